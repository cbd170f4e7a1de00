// Test helpers: teletext packets built by hand, and a packet source that plays a list of them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sim/packet_source.h"
#include "sim/teletext_coding.h"

namespace simtest {

using Packet = std::array<uint8_t, sim::kPacketSize>;

inline void put_address(Packet& p, int magazine, int row) {
  p[0] = sim::hamming84_encode((magazine & 7) | ((row & 1) << 3));
  p[1] = sim::hamming84_encode(row >> 1);
}

// 40 characters of text (padded with spaces), odd parity.
inline void put_text(uint8_t* out, const std::string& text, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = sim::with_odd_parity(i < text.size() ? text[i] : ' ');
}

struct Header {
  int magazine = 1;  // 1-8
  int tens = 0, units = 0;
  int subcode = 0;  // S4 S3 S2 S1 as hex digits, e.g. 0x0012
  bool erase = false;
  bool serial = false;
  std::string text = "";  // header columns 8-39
};

inline Packet header(const Header& h) {
  Packet p{};
  put_address(p, h.magazine, 0);
  uint8_t* d = p.data() + 2;
  d[0] = sim::hamming84_encode(h.units);
  d[1] = sim::hamming84_encode(h.tens);
  d[2] = sim::hamming84_encode(h.subcode & 15);
  d[3] = sim::hamming84_encode(((h.subcode >> 4) & 7) | (h.erase ? 8 : 0));
  d[4] = sim::hamming84_encode((h.subcode >> 8) & 15);
  d[5] = sim::hamming84_encode((h.subcode >> 12) & 3);
  d[6] = sim::hamming84_encode(0);
  d[7] = sim::hamming84_encode(h.serial ? 1 : 0);
  put_text(d + 8, h.text, 32);
  return p;
}

// A decimal page number 100-899 as a header.
inline Packet header(int page, int subcode = 0, const std::string& text = "", bool erase = false) {
  Header h;
  h.magazine = page / 100;
  h.tens = page / 10 % 10;
  h.units = page % 10;
  h.subcode = subcode;
  h.text = text;
  h.erase = erase;
  return header(h);
}

inline Packet row(int magazine, int row_number, const std::string& text) {
  Packet p{};
  put_address(p, magazine, row_number);
  put_text(p.data() + 2, text, 40);
  return p;
}

// Packet 27 designation 0: four links (coded as page units, tens, then four filler bytes)
// and the check word raw in the last two bytes.
inline Packet links_packet(int magazine, uint16_t check_word) {
  Packet p{};
  put_address(p, magazine, 27);
  uint8_t* d = p.data() + 2;
  d[0] = sim::hamming84_encode(0);
  for (int i = 1; i < 38; ++i) d[i] = sim::hamming84_encode(15);
  d[38] = static_cast<uint8_t>(check_word >> 8);
  d[39] = static_cast<uint8_t>(check_word & 0xFF);
  return p;
}

class ListSource : public sim::PacketSource {
 public:
  explicit ListSource(std::vector<Packet> packets, bool loop = false)
      : packets_(std::move(packets)), loop_(loop) {}
  bool next_packet(uint8_t packet[sim::kPacketSize]) override {
    if (next_ == packets_.size()) {
      if (!loop_ || packets_.empty()) return false;
      next_ = 0;
    }
    std::memcpy(packet, packets_[next_++].data(), sim::kPacketSize);
    ++pulled_;
    return true;
  }
  size_t pulled() const { return pulled_; }

 private:
  std::vector<Packet> packets_;
  bool loop_;
  size_t next_ = 0;
  size_t pulled_ = 0;
};

}  // namespace simtest
