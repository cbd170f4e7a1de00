// A generated teletext service: its pages as a carousel of packets, headers with a running clock.
//
// Timing as on air: every page goes out as one burst (header, links, rows back to back: 20-27
// packets, about 30 ms at 16 packets a field), and a page comes round once a cycle, 16 s of
// broadcast time by default. The time between pages is filled with time-filling headers (page
// mFF of the magazine just sent), which end the page before them and keep a receiver's clock
// running. Broadcast time is counted in packets at 800 a second, so a transmission that sends
// packets k times as fast runs the whole cycle k times as fast.
//
// Parallel mode spreads each magazine's pages evenly over the cycle, the magazines interleaved
// page by page; serial mode sends the pages in page order with header bit C11 set. Each time a
// page comes round it sends its next sub-page (or, with an interval, the sub-page of the moment
// in broadcast time). Headers are made as they go out, with the date and time of
// platform::clock(); the content is rebuilt when the date changes or the clock passes 9 o'clock.
// Not thread-safe: call from the thread that pulls the packets.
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

// Packets a second of broadcast time (16 a field, 50 fields a second).
constexpr double kBroadcastPacketsPerSecond = 800;
// A service's cycle as on air (13-25 s on real services).
constexpr uint32_t kDefaultCycleMs = 16000;

struct ServiceOptions {
  int drop_page = 0;  // a page (0x100-0x8FF) that never goes on air; 0 = none
  uint32_t subpage_interval_ms =
      0;                // 0: next sub-page every round; else turn every interval (broadcast time)
  int extra_pages = 0;  // programme pages added to the demo service (0-300)
  // One round of the pages in broadcast time; a service whose pages need longer takes as long as
  // they need. 0 = pages back to back, no filling.
  uint32_t cycle_ms = kDefaultCycleMs;
};

class CarouselService : public PacketSource {
 public:
  using ContentSource = std::function<ServiceContent(const platform::LocalTime&)>;
  explicit CarouselService(ContentSource source, ServiceOptions options = {});

  bool next_packet(uint8_t packet[kPacketSize]) override;

  // What is on air now.
  const ServiceContent& content() const { return content_; }
  const ServiceOptions& options() const { return options_; }
  // Packets of one round, pages and filling (the first sub-page of each page counted).
  uint64_t cycle_packets() const { return cycle_packets_; }

 private:
  void refresh(const platform::LocalTime& now);
  void queue_next_page(const platform::LocalTime& now);
  void time_filling(uint8_t packet[kPacketSize]);

  ContentSource source_;
  ServiceOptions options_;
  ServiceContent content_;
  int content_key_ = -1;         // day number * 2 + (hour >= 9)
  std::vector<size_t> order_;    // indexes into content_.pages: one round
  size_t next_ = 0;              // next entry of order_
  std::deque<Packet> queue_;     // the packets of the page being sent
  double filling_per_page_ = 0;  // time-filling packets after each page
  double filling_owed_ = 0;
  uint64_t cycle_packets_ = 0;
  uint64_t sent_ = 0;      // packets sent: the service's broadcast time
  int last_page_ = 0x100;  // the page sent last: its magazine's time-filling header follows
  Packet filling_{};       // the time-filling header, rebuilt when the clock moves
  uint32_t filling_ms_ = 0;
  int filling_page_ = 0;
  std::vector<uint64_t> rounds_;  // per page: times it went on air
};

// The demo service of a generated channel (1, 2 or 4); nullptr for the others.
std::unique_ptr<CarouselService> make_demo_service(int channel, ServiceOptions options = {});

}  // namespace sim
