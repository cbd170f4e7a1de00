// Schedules a service's pages into packets.
#include "sim/carousel_service.h"

#include <algorithm>

#include "sim/services.h"

namespace sim {

CarouselService::CarouselService(ContentSource source, ServiceOptions options)
    : source_(std::move(source)), options_(options) {
  refresh(platform::local_time());
}

void CarouselService::refresh(const platform::LocalTime& now) {
  int key = day_number({now.year, now.month, now.day}) * 2 + (now.hour >= 9);
  if (key == content_key_) return;
  content_key_ = key;
  content_ = source_(now);
  magazines_.clear();
  rounds_.assign(content_.pages.size(), 0);
  for (size_t i = 0; i < content_.pages.size(); ++i) {
    const CarouselPage& p = content_.pages[i];
    if (p.page == options_.drop_page || p.subpages.empty()) continue;
    int magazine = content_.serial ? 0 : (p.page >> 8) & 7;
    auto it = std::find_if(magazines_.begin(), magazines_.end(), [&](const Magazine& m) {
      return ((content_.pages[m.pages.front()].page >> 8) & 7) == magazine || content_.serial;
    });
    if (it == magazines_.end()) {
      magazines_.emplace_back();
      it = magazines_.end() - 1;
    }
    it->pages.push_back(i);
  }
  for (Magazine& m : magazines_) {
    size_t packets = 0;
    for (size_t i : m.pages) {
      const PageContent& p = content_.pages[i].subpages.front();
      packets += 1 + (p.links ? 1 : 0);
      for (int r = 1; r <= 25; ++r) packets += p.rows[r] ? 1 : 0;
    }
    m.cycle_packets = static_cast<double>(std::max<size_t>(1, packets));
  }
}

void CarouselService::queue_next_page(Magazine& m, const platform::LocalTime& now) {
  const size_t index = m.pages[m.next];
  m.next = (m.next + 1) % m.pages.size();
  const CarouselPage& cp = content_.pages[index];
  size_t n = cp.subpages.size();
  size_t sub = options_.subpage_interval_ms ? (platform::now_ms() / options_.subpage_interval_ms) % n
                                            : rounds_[index] % n;
  ++rounds_[index];
  const PageContent& page = cp.subpages[sub];
  std::array<uint8_t, 32> header = demo_header_text(content_.name, page.page, now);
  for (const Packet& p : build_page_packets(page, header.data())) m.queue.push_back(p);
}

bool CarouselService::next_packet(uint8_t packet[kPacketSize]) {
  if (magazines_.empty()) {
    refresh(platform::local_time());
    if (magazines_.empty()) return false;
  }
  Magazine* next = &magazines_[0];
  for (Magazine& m : magazines_) {
    if (m.pass < next->pass) next = &m;
  }
  Magazine& m = *next;
  if (m.queue.empty()) {
    // A new page: the moment to follow the date, between whole pages.
    const platform::LocalTime now = platform::local_time();
    const int before = content_key_;
    refresh(now);
    if (content_key_ != before) return next_packet(packet);
    queue_next_page(m, now);
  }
  std::copy(m.queue.front().begin(), m.queue.front().end(), packet);
  m.queue.pop_front();
  m.pass += 1.0 / m.cycle_packets;
  return true;
}

std::unique_ptr<CarouselService> make_demo_service(int channel, ServiceOptions options) {
  DemoService kind = demo_service_of(channel);
  if (kind != DemoService::city_prices && kind != DemoService::serial_prices &&
      kind != DemoService::closing_prices) {
    return nullptr;
  }
  return std::make_unique<CarouselService>(
      [channel, extra = options.extra_pages](const platform::LocalTime& now) {
        return demo_content(channel, now, extra);
      },
      options);
}

}  // namespace sim
