// A broadcast service as the decoder model receives it: a stream of 42-byte packets.
#pragma once

#include <cstdint>

namespace sim {

constexpr int kPacketSize = 42;  // two Hamming 8/4 address bytes, 40 data bytes (odd parity)

class PacketSource {
 public:
  virtual ~PacketSource() = default;
  // Writes the next packet of the stream. A carousel never ends; a finite stream answers
  // false at its end.
  virtual bool next_packet(uint8_t packet[kPacketSize]) = 0;
};

}  // namespace sim
