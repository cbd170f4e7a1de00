// Takes one page out of a broadcast, as when a service stops carrying it.
//
// The page's header goes out as a time-filling header (page number xFF of the same magazine),
// which ends the magazine's previous page as the real header would; its other packets are left
// out until the next header that ends it (the magazine's next in parallel mode, any in serial).
#pragma once

#include <memory>

#include "sim/packet_source.h"

namespace sim {

class PageDropFilter : public PacketSource {
 public:
  PageDropFilter(std::unique_ptr<PacketSource> inner, int page);  // page 0x100-0x8FF
  bool next_packet(uint8_t packet[kPacketSize]) override;

 private:
  std::unique_ptr<PacketSource> inner_;
  int page_;
  bool dropping_[8] = {};  // by magazine 0-7
};

}  // namespace sim
