// Drops one page from a packet stream.
#include "sim/page_filter.h"

#include "sim/teletext_coding.h"

namespace sim {

PageDropFilter::PageDropFilter(std::unique_ptr<PacketSource> inner, int page)
    : inner_(std::move(inner)), page_(page) {}

bool PageDropFilter::next_packet(uint8_t packet[kPacketSize]) {
  // Every page ends at a header, so a carousel never leaves this loop for long.
  for (;;) {
    if (!inner_->next_packet(packet)) return false;
    int a = hamming84_decode(packet[0]), b = hamming84_decode(packet[1]);
    if (a < 0 || b < 0) return true;  // unreadable address: a decoder drops it too
    int magazine = a & 7;
    int row = (a >> 3) | (b << 1);
    if (row != 0) {
      if (!dropping_[magazine]) return true;
      continue;
    }
    int units = hamming84_decode(packet[2]), tens = hamming84_decode(packet[3]);
    int c11 = hamming84_decode(packet[9]);
    if (c11 >= 0 && (c11 & 1)) {
      for (bool& d : dropping_) d = false;
    }
    dropping_[magazine] = false;
    int page = ((magazine == 0 ? 8 : magazine) << 8) | (tens << 4) | units;
    if (units >= 0 && tens >= 0 && page == page_) {
      dropping_[magazine] = true;
      packet[2] = hamming84_encode(0xF);
      packet[3] = hamming84_encode(0xF);
    }
    return true;
  }
}

}  // namespace sim
