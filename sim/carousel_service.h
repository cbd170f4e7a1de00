// A generated teletext service: its pages as a carousel of packets, headers with a running clock.
//
// Parallel mode interleaves the magazines packet by packet, each magazine sending its pages in
// page order and getting a share of the packets in proportion to the length of its cycle, so that
// every magazine's cycle takes about as long as the whole service's; serial mode sends every page whole, in
// page order, with header bit C11 set. Each time a page comes round it sends its next sub-page (or, with an
// interval, the sub-page of the moment). Headers are made as they go out, with the date and time of
// platform::clock(); the content is rebuilt when the date changes or the clock passes 9 o'clock. Not
// thread-safe: call from the thread that pulls the packets.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sys/clock.h"
#include "sim/demo_pages.h"
#include "sim/packet_source.h"

namespace sim {

struct ServiceOptions {
  int drop_page = 0;                 // a page (0x100-0x8FF) that never goes on air; 0 = none
  uint32_t subpage_interval_ms = 0;  // 0: next sub-page every round; else turn every interval
  int extra_pages = 0;               // programme pages lengthening the demo cycle (0-300)
};

class CarouselService : public PacketSource {
 public:
  using ContentSource = std::function<ServiceContent(const platform::LocalTime&)>;
  explicit CarouselService(ContentSource source, ServiceOptions options = {});

  bool next_packet(uint8_t packet[kPacketSize]) override;

  // What is on air now.
  const ServiceContent& content() const { return content_; }
  const ServiceOptions& options() const { return options_; }

 private:
  struct Magazine {
    std::vector<size_t> pages;  // indexes into content_.pages, in page order
    size_t next = 0;
    std::deque<Packet> queue;  // the packets of the page being sent
    double pass = 0;           // share of its cycle sent: the magazine furthest behind goes next
    double cycle_packets = 1;  // packets of one round of its pages
  };
  void refresh(const platform::LocalTime& now);
  void queue_next_page(Magazine& m, const platform::LocalTime& now);

  ContentSource source_;
  ServiceOptions options_;
  ServiceContent content_;
  int content_key_ = -1;             // day number * 2 + (hour >= 9)
  std::vector<Magazine> magazines_;  // one in serial mode
  std::vector<uint64_t> rounds_;     // per page: times it went on air
};

// The demo service of a generated channel (1, 2 or 4); nullptr for the others.
std::unique_ptr<CarouselService> make_demo_service(int channel, ServiceOptions options = {});

}  // namespace sim
