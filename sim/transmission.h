// The broadcast as the adapter's aerial receives it: services on tuning words, each a packet
// stream sent at a steady rate on the platform clock, with optional faults.
//
// Every service's stream runs whether or not it is tuned (a carousel does not wait for the
// viewer); the packets of the tuned service go to the sink (the decoder). Time is taken from
// platform::clock() each time the adapter is used, so a fake clock runs a broadcast as fast
// as a test advances it. After a long idle spell only the last kMaxBacklogMs of packets are
// sent; the streams skip the rest.
//
// Faults, all off by default and seeded so that a run repeats exactly: flipped bits (a
// probability for each bit of the tuned service's packets), lost packets, and per service a
// page that is never sent (its header and the rows that follow it up to the next header of
// its magazine are dropped) and loss of signal (the service's stream runs on, nothing of it
// is received).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/packet_source.h"

namespace sim {

class Transmission {
 public:
  static constexpr double kPacketsPerField = 16;
  static constexpr double kFieldsPerSecond = 50;
  static constexpr uint32_t kMaxBacklogMs = 60000;

  // A service: the tuning word it is found on, and its stream (the caller keeps it alive).
  // A finite stream goes quiet at its end. Returns the service's index.
  int add_service(uint16_t word, PacketSource* source, std::string name = "");
  // A page (100-899) that service `index` never sends; 0 = none.
  void set_never_page(int index, int page);

  // Signal of service `index` on (default) or off: with it off a tuner set to it hears nothing.
  void set_on_air(int index, bool on) { services_[index].on_air = on; }

  // Rate: packets a second at normal speed (16 a field, 50 fields = 800) times `speed`.
  void set_speed(double speed);
  void set_packets_per_second(double rate);
  double packets_per_second() const { return rate_ * speed_; }

  // Faults: probability 0-1 that a bit is flipped, and that a packet is lost; seed of both.
  void set_noise(double bit_flip_probability, double packet_loss_probability, uint64_t seed);

  // Sends what is due at now_ms: every service's stream moves on; packets of the service on
  // `tuned_word` (0 = none) that `receiving(word)` accepts go to the sink, faults applied.
  using Sink = std::function<void(const uint8_t packet[kPacketSize])>;
  void run_until(uint32_t now_ms, const std::function<bool(uint16_t word)>& receiving, const Sink& sink);
  // Starts the streams' clock at now_ms (nothing is owed for the time before).
  void restart(uint32_t now_ms);

  // Observer of every packet a service puts on air (after the never-sent filter, before
  // faults), e.g. to record what was broadcast.
  using Observer = std::function<void(int service, const uint8_t packet[kPacketSize])>;
  void set_observer(Observer observer) { observer_ = std::move(observer); }
  // While the observer runs: when its packet was due on the platform clock, in ms after
  // `since` (packets are sent in bursts when the adapter is used; each has its own time).
  double packet_time_ms(uint32_t since) const {
    return static_cast<double>(static_cast<uint32_t>(packet_at_ms_ - since)) - packet_lag_ms_;
  }

  int services() const { return static_cast<int>(services_.size()); }
  uint16_t word(int index) const { return services_[index].word; }
  const std::string& name(int index) const { return services_[index].name; }
  uint64_t packets_sent(int index) const { return services_[index].sent; }

 private:
  struct Service {
    uint16_t word;
    PacketSource* source;
    std::string name;
    int never_magazine = -1;  // 0-7 (0 = 8), -1 = none
    int never_tens = 0, never_units = 0;
    bool dropping = false;  // inside the never-sent page
    bool dropping_serial = false;
    bool ended = false;
    bool on_air = true;
    uint64_t sent = 0;
  };
  bool next(Service& s, uint8_t packet[kPacketSize]);
  uint64_t random();
  double uniform() { return static_cast<double>(random() >> 11) * (1.0 / 9007199254740992.0); }

  std::vector<Service> services_;
  double rate_ = kPacketsPerField * kFieldsPerSecond;
  double speed_ = 1;
  double bit_flip_ = 0, packet_loss_ = 0;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
  bool started_ = false;
  uint32_t last_ms_ = 0;
  double owed_ = 0;  // packets due and not yet sent (fraction carried)
  Observer observer_;
  uint32_t packet_at_ms_ = 0;  // the observed packet: sent at this run_until time,
  double packet_lag_ms_ = 0;   // which was this long after the packet was due
};

}  // namespace sim
