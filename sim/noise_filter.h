// Flips bits of a packet stream at a set error rate, repeatably from a seed (weak reception).
#pragma once

#include <cstdint>
#include <memory>

#include "sim/packet_source.h"

namespace sim {

class NoiseFilter : public PacketSource {
 public:
  // Each bit of each packet is flipped with probability bit_error_rate (0 to 1). The flips
  // depend only on the seed and the position in the stream, so a run repeats exactly.
  NoiseFilter(std::unique_ptr<PacketSource> inner, double bit_error_rate, uint64_t seed);

  bool next_packet(uint8_t packet[kPacketSize]) override;
  uint64_t flipped_bits() const { return flipped_; }

 private:
  uint64_t random();    // splitmix64
  uint64_t next_gap();  // bits to pass before the next flip
  std::unique_ptr<PacketSource> inner_;
  double rate_;
  uint64_t state_;
  uint64_t gap_;  // bits left before the next flip
  uint64_t flipped_ = 0;
};

}  // namespace sim
