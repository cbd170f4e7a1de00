// Schedules a service's pages into packets: whole pages, spread over a cycle, time filling between.
#include "sim/carousel_service.h"

#include <algorithm>

#include "sim/services.h"

namespace sim {

namespace {

// Plays a service's pages as a packet stream. next_packet() empties queue_, then pays out the
// time-filling headers owed, and only then refreshes the content and queues the next page, so new
// content never cuts a page in two. refresh() sets the order of a round and the filling each page
// earns. sent_ counts both kinds of packet and serves as the clock of broadcast time.
size_t packets_of(const PageContent& p) {
  size_t n = 1 + (p.links ? 1 : 0);
  for (int r = 1; r <= 25; ++r) n += p.rows[r] ? 1 : 0;
  return n;
}

}  // namespace

CarouselService::CarouselService(ContentSource source, ServiceOptions options)
    : source_(std::move(source)), options_(options) {
  refresh(platform::local_time());
}

void CarouselService::refresh(const platform::LocalTime& now) {
  // Changes at midnight and at 9:00: day 10000 gives 20000 before nine and 20001 after, and the
  // next day starts at 20002.
  int key = day_number({now.year, now.month, now.day}) * 2 + (now.hour >= 9);
  if (key == content_key_) return;
  content_key_ = key;
  const size_t before = content_.pages.size();
  content_ = source_(now);
  // The same pages as before keep their place in the round and their sub-page turn, so a
  // page does not come round early when the content changes.
  if (content_.pages.size() != before) {
    // rounds_ is indexed by position in content_.pages, so a list of another length needs new
    // counters.
    rounds_.assign(content_.pages.size(), 0);
    next_ = 0;
  }

  // Each magazine's pages spread evenly over the round: the i-th of n at (i + 1/2) / n.
  struct Slot {
    double at;
    int magazine;
    size_t index;
  };
  std::vector<Slot> slots;
  std::vector<int> count(8, 0);
  for (const CarouselPage& p : content_.pages) {
    // Skips the same pages as the loop below, so count[m] is at least 1 wherever it divides.
    if (p.page != options_.drop_page && !p.subpages.empty()) ++count[(p.page >> 8) & 7];
  }
  std::vector<int> seen(8, 0);
  uint64_t packets = 0;
  for (size_t i = 0; i < content_.pages.size(); ++i) {
    const CarouselPage& p = content_.pages[i];
    if (p.page == options_.drop_page || p.subpages.empty()) continue;
    int m = (p.page >> 8) & 7;
    // Two pages of magazine 1 land at 0.25 and 0.75 and a single page of magazine 2 at 0.5, so
    // they go out 1, 2, 1. In serial mode the index itself is the key and keeps the source's
    // order.
    double at = content_.serial ? static_cast<double>(i) : (seen[m]++ + 0.5) / count[m];
    slots.push_back({at, content_.serial ? 0 : m, i});
    packets += packets_of(p.subpages.front());
  }
  std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
    return a.at != b.at ? a.at < b.at : a.magazine < b.magazine;
  });
  order_.clear();
  for (const Slot& s : slots) order_.push_back(s.index);
  if (order_.empty()) return;
  // An equal page count can still give a shorter order_, for instance when a page lost its
  // sub-pages.
  if (next_ >= order_.size()) next_ = 0;

  const uint64_t wanted = static_cast<uint64_t>(options_.cycle_ms * kBroadcastPacketsPerSecond / 1000.0);
  // Keeps the unsigned subtraction below from wrapping. With 16000 ms wanted is 12800; 200 pages
  // of 25 packets take 5000, which leaves 39 filling packets after each page.
  cycle_packets_ = std::max(wanted, packets);
  filling_per_page_ = static_cast<double>(cycle_packets_ - packets) / static_cast<double>(order_.size());
}

// Needs a non-empty order_. refresh() puts only pages with sub-pages there, so n is not 0.
void CarouselService::queue_next_page(const platform::LocalTime& now) {
  const size_t index = order_[next_];
  next_ = (next_ + 1) % order_.size();
  const CarouselPage& cp = content_.pages[index];
  const size_t n = cp.subpages.size();
  size_t sub = rounds_[index] % n;
  if (options_.subpage_interval_ms) {
    const uint64_t broadcast_ms = static_cast<uint64_t>(sent_ * 1000 / kBroadcastPacketsPerSecond);
    // After 8000 packets broadcast_ms is 10000; with an interval of 4000 and three sub-pages, that
    // is turn 2, the third one.
    sub = (broadcast_ms / options_.subpage_interval_ms) % n;
  }
  ++rounds_[index];
  const PageContent& page = cp.subpages[sub];
  last_page_ = page.page;
  std::array<uint8_t, 32> header = demo_header_text(content_.name, page.page, now);
  for (const Packet& p : build_page_packets(page, header.data())) queue_.push_back(p);
}

void CarouselService::time_filling(uint8_t packet[kPacketSize]) {
  const int page = (last_page_ & 0xF00) | 0xFF;
  const uint32_t now = platform::now_ms();
  // Within one millisecond the header is reused, as many fillings can be pulled in a row.
  if (page != filling_page_ || now != filling_ms_) {
    filling_page_ = page;
    filling_ms_ = now;
    HeaderControl control;
    control.serial = content_.serial;
    std::array<uint8_t, 32> text = demo_header_text(content_.name, page, platform::local_time());
    build_header(filling_.data(), page, kAnySubcode, control, text.data());
  }
  std::copy(filling_.begin(), filling_.end(), packet);
}

bool CarouselService::next_packet(uint8_t packet[kPacketSize]) {
  if (order_.empty()) {
    refresh(platform::local_time());
    if (order_.empty()) return false;
  }
  if (queue_.empty()) {
    // The fraction carries over: at 39.5 a page, 39 fillings follow the first page and 40 the
    // second.
    if (filling_owed_ >= 1) {
      filling_owed_ -= 1;
      time_filling(packet);
      ++sent_;
      return true;
    }
    // A new page: the moment to follow the date, between whole pages.
    const platform::LocalTime now = platform::local_time();
    refresh(now);
    if (order_.empty()) return false;
    queue_next_page(now);
    filling_owed_ += filling_per_page_;
  }
  std::copy(queue_.front().begin(), queue_.front().end(), packet);
  queue_.pop_front();
  ++sent_;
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
