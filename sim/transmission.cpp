// The broadcast's timing, the never-sent page and the fault injection.
#include "sim/transmission.h"

#include "sim/teletext_coding.h"

namespace sim {

// Turns platform time into packets and applies the faults. run_until works out from the time since
// its last call how many packets are due, pulls up to that many from each service through next(),
// which leaves out the never-sent page, and shows each one to the observer. Only packets of a
// tuned service go on through loss and bit flips to the sink.
int Transmission::add_service(uint16_t word, PacketSource* source, std::string name) {
  Service s;
  s.word = word;
  s.source = source;
  s.name = std::move(name);
  services_.push_back(std::move(s));
  return static_cast<int>(services_.size()) - 1;
}

void Transmission::set_never_page(int index, int page) {
  Service& s = services_[index];
  if (page < 100 || page > 899) {
    s.never_magazine = -1;
    return;
  }
  // Magazine 8 is coded as 0: page 888 gives magazine 0, tens 8, units 8.
  s.never_magazine = (page / 100) & 7;
  s.never_tens = page / 10 % 10;
  s.never_units = page % 10;
}

void Transmission::set_speed(double speed) {
  speed_ = speed > 0 ? speed : 1;
}

void Transmission::set_packets_per_second(double rate) {
  rate_ = rate > 0 ? rate : rate_;
}

void Transmission::set_noise(double bit_flip_probability, double packet_loss_probability, uint64_t seed) {
  bit_flip_ = bit_flip_probability;
  packet_loss_ = packet_loss_probability;
  rng_ = seed ? seed : 0x9E3779B97F4A7C15ull;
}

// splitmix64: small, fast and the same on every platform.
uint64_t Transmission::random() {
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Transmission::restart(uint32_t now_ms) {
  started_ = true;
  last_ms_ = now_ms;
  owed_ = 0;
}

bool Transmission::next(Service& s, uint8_t packet[kPacketSize]) {
  for (;;) {
    if (s.ended || !s.source->next_packet(packet)) {
      s.ended = true;
      return false;
    }
    if (s.never_magazine < 0) return true;
    int a = hamming84_decode(packet[0]), b = hamming84_decode(packet[1]);
    // An address with a double error cannot be matched to a page, so the packet is sent as it is.
    if (a < 0 || b < 0) return true;
    // Three magazine bits, then five row bits, low bit first: a = 9 and b = 2 give magazine 1 and
    // row 1 | 4 = 5.
    int magazine = a & 7, row = (a >> 3) | (b << 1);
    if (row == 0) {
      // A header of the same magazine ends the gap; in serial mode a header of any magazine does.
      bool ends = s.dropping_serial || magazine == s.never_magazine;
      if (ends) s.dropping = false;
      int units = hamming84_decode(packet[2]), tens = hamming84_decode(packet[3]);
      if (magazine == s.never_magazine && units == s.never_units && tens == s.never_tens) {
        int c11 = hamming84_decode(packet[9]);
        s.dropping = true;
        s.dropping_serial = c11 >= 0 && (c11 & 1);
        continue;
      }
      return true;
    }
    if (s.dropping && magazine == s.never_magazine) continue;
    return true;
  }
}

void Transmission::run_until(uint32_t now_ms, const std::function<bool(uint16_t word)>& receiving,
                             const Sink& sink) {
  if (!started_) restart(now_ms);
  // Unsigned subtraction stays right when the clock wraps.
  uint32_t elapsed = now_ms - last_ms_;
  last_ms_ = now_ms;
  if (elapsed > kMaxBacklogMs) elapsed = kMaxBacklogMs;
  owed_ += elapsed * packets_per_second() / 1000.0;
  // At 800 a second, two calls 1 ms apart owe 0.8 and then 1.6: the second sends one packet and
  // carries 0.6.
  uint64_t due = static_cast<uint64_t>(owed_);
  owed_ -= static_cast<double>(due);

  uint8_t packet[kPacketSize];
  for (size_t i = 0; i < services_.size(); ++i) {
    Service& s = services_[i];
    bool tuned = s.on_air && receiving && receiving(s.word);
    for (uint64_t n = 0; n < due; ++n) {
      if (!next(s, packet)) break;
      ++s.sent;
      if (observer_) {
        packet_at_ms_ = now_ms;
        packet_lag_ms_ = static_cast<double>(due - 1 - n) * 1000.0 / packets_per_second();
        observer_(static_cast<int>(i), packet);
      }
      // The stream has already moved on and been counted by here, tuned or not.
      if (!tuned || !sink) continue;
      if (packet_loss_ > 0 && uniform() < packet_loss_) continue;
      if (bit_flip_ > 0) {
        for (int byte = 0; byte < kPacketSize; ++byte) {
          for (int bit = 0; bit < 8; ++bit) {
            if (uniform() < bit_flip_) packet[byte] ^= static_cast<uint8_t>(1u << bit);
          }
        }
      }
      sink(packet);
    }
  }
}

}  // namespace sim
