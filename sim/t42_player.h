// Plays a recorded .t42 file (42-byte packets back to back) as a broadcast service.
//
// The shared recordings hold each sub-page once, so looping the file makes a carousel whose
// sub-pages rotate as on air. Packets are sent as recorded, errors included; a trailing part
// packet is left out. With a live clock the six clock digits of each header (columns 32-39,
// outside the check word) show the time of platform::clock() in the recording's own layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/packet_source.h"

namespace sim {

class T42Player : public PacketSource {
 public:
  // bytes: whole packets; loop: start again after the last packet (false: the stream ends).
  explicit T42Player(std::vector<uint8_t> bytes, bool loop = true);
  // Reads a file; nullptr when it cannot be read or holds no whole packet.
  static std::unique_ptr<T42Player> open(const std::string& path, bool loop = true);

  bool next_packet(uint8_t packet[kPacketSize]) override;
  void set_live_clock(bool on) { live_clock_ = on; }

  size_t packet_count() const { return bytes_.size() / kPacketSize; }
  // Whole passes through the file completed so far.
  uint64_t passes() const { return passes_; }

 private:
  std::vector<uint8_t> bytes_;
  bool loop_;
  bool live_clock_ = false;
  size_t next_ = 0;  // packet index
  uint64_t passes_ = 0;
};

}  // namespace sim
