// The adapter library capturing the generated price pages through both links of the simulator.
//
// The sample sequence's price pages, every numbered sub-page, are requested from the library
// as the program does; every capture must pass its check word, and its rows and prices must be
// those the broadcast record says went on air. The broadcast runs as on air (16 packets a field,
// a 16 s cycle) on a fake clock, so the library's 500 ms capture delay meets real timing.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/serial_port.h"
#include "sim/broadcast_manifest.h"
#include "sim/bus_card.h"
#include "sim/page_collector.h"
#include "sim/serial_controller.h"
#include "sim/services.h"
#include "sim/simulator.h"
#include "support/scratch_dir.h"
#include "ttxgrab/grabber.h"
#include "ttxgrab/serial_link.h"
#include "ttxgrab/ttxgrab.h"

namespace {

constexpr uint16_t kBase = 0x300;

struct Wanted {
  int channel, page, subpage;  // page 100-899
};

// The price pages of data/SHARES.SEQ ("channel,page,sub-pages" lines), each numbered sub-page.
std::vector<Wanted> sequence_pages() {
  std::ifstream in(simtest::source_dir() + "/data/SHARES.SEQ");
  std::vector<Wanted> out;
  std::string line;
  while (std::getline(in, line)) {
    int channel, page, subpages;
    if (line.empty() || line[0] < '0' || line[0] > '9') continue;
    if (std::sscanf(line.c_str(), "%d,%d,%d", &channel, &page, &subpages) != 3) continue;
    for (int s = 1; s <= subpages; ++s) out.push_back({channel, page, s});
  }
  return out;
}

// The layout of each generated channel's price pages (data/shrmgr.ini).
int layout_of(int channel) {
  return channel == 1 ? 1 : channel == 2 ? 2 : 10;
}

int hex_page(int page) {
  return page / 100 << 8 | page / 10 % 10 << 4 | page % 10;
}

struct Capture {
  Wanted wanted;
  int subcode = -1;
  uint16_t check = 0, sent_check = 0;
  uint8_t page[1000] = {};
  platform::LocalTime at{};
};

// The adapter record of data/TTXSETUP.INF, with the port type and base for the link under test.
bool write_record(const std::string& dir, int port_type) {
  std::ifstream in(simtest::source_dir() + "/data/TTXSETUP.INF", std::ios::binary);
  std::string rec((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (rec.size() < 80) return false;
  rec[73] = static_cast<char>(port_type);
  rec[74] = static_cast<char>(kBase & 0xFF);
  rec[75] = static_cast<char>(kBase >> 8);
  std::ofstream out(dir + "/TTXSETUP.INF", std::ios::binary);
  out.write(rec.data(), 80);
  return static_cast<bool>(out);
}

// A fake clock whose waits let the simulated serial adapter answer the library: each wait runs
// the adapter's end of the line and waits (in real time) until the bytes it wrote have crossed
// the pseudo-terminal, so that fake time does not run ahead of the kernel.
class LineClock final : public platform::Clock {
 public:
  uint32_t now_ms() override { return fake_.now_ms(); }
  uint32_t ticks() override { return fake_.ticks(); }
  platform::LocalTime local_time() override { return fake_.local_time(); }
  void sleep_ms(uint32_t ms) override {
    if (line_) serve();
    fake_.advance(ms);
  }
  void advance(uint32_t ms) { fake_.advance(ms); }
  void set_local_time(int y, int mo, int d, int h) { fake_.set_local_time(y, mo, d, h); }
  void attach(sim::SerialLine* line) { line_ = line; }

 private:
  static int waiting(int fd) {
    int n = 0;
    return fd >= 0 && ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
  }
  void serve() {
    auto* link = dynamic_cast<ttxgrab::SerialLink*>(&ttxgrab::link());
    const int fd = link ? link->fd() : -1;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    const int before = waiting(fd);
    const uint64_t written = line_->written();
    line_->pump();
    // The library waits for a reply: until its command has crossed, nothing is queued.
    while (line_->pending() == 0 && line_->written() == written &&
           std::chrono::steady_clock::now() < give_up) {
      sched_yield();
      line_->pump();
    }
    const int expect = before + static_cast<int>(line_->written() - written);
    while (waiting(fd) >= 0 && waiting(fd) < expect && std::chrono::steady_clock::now() < give_up)
      sched_yield();
  }

  platform::FakeClock fake_{1000};
  sim::SerialLine* line_ = nullptr;
};

class CaptureTest : public ::testing::TestWithParam<int> {  // the port type: 0 bus card, 1 COM1
 protected:
  void SetUp() override {
    platform::set_clock(&clock_);
    clock_.set_local_time(1995, 5, 2, 14);  // a Tuesday afternoon: today's prices on air
    scratch_ = std::make_unique<quotix_test::ScratchDir>();
    ASSERT_TRUE(scratch_->ok()) << scratch_->error();
    dir_ = scratch_->path();
    ASSERT_TRUE(write_record(dir_, GetParam()));
    ttxgrab::reset_state();
    std::string error;
    ASSERT_TRUE(simulator_.start(sim::SimulatorOptions(), &error)) << error;
    if (GetParam() == 0) {
      card_ = std::make_unique<sim::BusCard>(simulator_.adapter().bus(), kBase);
      ttxgrab_set_port_reader(
          [](void* card, uint16_t port) { return static_cast<sim::BusCard*>(card)->read_port(port); },
          card_.get());
    } else {
      ASSERT_TRUE(pty_.open());
      controller_ = std::make_unique<sim::SerialController>(simulator_.adapter());
      line_ = std::make_unique<sim::SerialLine>(*controller_, pty_.master_fd());  // 9600 baud
      clock_.attach(line_.get());
      setenv("TTXGRAB_COM1", pty_.slave_path().c_str(), 1);
    }
  }
  void TearDown() override {
    STOPDLL();
    ttxgrab_set_port_reader(nullptr, nullptr);
    ttxgrab::reset_state();
    unsetenv("TTXGRAB_COM1");
    clock_.attach(nullptr);
    platform::set_clock(nullptr);
    scratch_.reset();
  }

  // Requests every wanted sub-page on its own instance, as the program does (priority 10), and
  // polls every 100 ms until all came or `limit_ms` passed. Each instance closes once it has its page.
  std::vector<Capture> capture(const std::vector<Wanted>& wanted, uint32_t limit_ms, uint32_t* took_ms) {
    struct Open {
      Wanted w;
      TtxHandle h;
    };
    std::vector<Open> open;
    for (const Wanted& w : wanted) {
      TtxHandle h = OPENTTXGRABBER();
      EXPECT_NE(h, 0);
      if (!h) return {};
      SETPAGENO(h, w.channel, w.page, sim::subcode_of_subpage(w.subpage), 10);
      open.push_back({w, h});
    }
    std::vector<Capture> got;
    const uint32_t start = platform::now_ms();
    while (!open.empty() && platform::now_ms() - start < limit_ms) {
      for (size_t i = 0; i < open.size();) {
        if (!PAGEREADY(open[i].h)) {
          ++i;
          continue;
        }
        Capture c;
        c.wanted = open[i].w;
        c.check = READPAGE(open[i].h, c.page);
        c.subcode = READSUBCODE(open[i].h);
        c.sent_check = READTXCRC(open[i].h);
        c.at = platform::local_time();
        got.push_back(c);
        CLOSETTXGRABBER(open[i].h);
        open.erase(open.begin() + static_cast<long>(i));
      }
      clock_.advance(100);
    }
    *took_ms = platform::now_ms() - start;
    for (const Open& o : open)
      ADD_FAILURE() << "never came: " << o.w.channel << "/" << o.w.page << "/" << o.w.subpage;
    return got;
  }

  LineClock clock_;
  std::unique_ptr<quotix_test::ScratchDir> scratch_;
  std::string dir_;
  sim::Simulator simulator_;
  std::unique_ptr<sim::BusCard> card_;
  platform::PseudoTerminal pty_;
  std::unique_ptr<sim::SerialController> controller_;
  std::unique_ptr<sim::SerialLine> line_;
};

TEST_P(CaptureTest, EverySubpageOfTheSequencesPricePagesArrivesAsBroadcast) {
  const std::vector<Wanted> wanted = sequence_pages();
  ASSERT_EQ(wanted.size(), 22u);  // 451-453, 221-222, 321-323 and their numbered sub-pages
  uint32_t took_ms = 0;
  std::vector<Capture> got = capture(wanted, 900000, &took_ms);
  RecordProperty("broadcast_seconds", static_cast<int>(took_ms / 1000));
  ASSERT_EQ(got.size(), wanted.size());

  ASSERT_TRUE(simulator_.write_broadcast(dir_ + "/broadcast.txt"));
  sim::BroadcastManifest manifest;
  ASSERT_TRUE(sim::read_manifest(dir_ + "/broadcast.txt", &manifest));
  for (const Capture& c : got) {
    const Wanted& w = c.wanted;
    SCOPED_TRACE(testing::Message() << "channel " << w.channel << " page " << w.page << "/" << w.subpage);
    EXPECT_EQ(c.subcode, sim::subcode_of_subpage(w.subpage));
    EXPECT_EQ(c.check, c.sent_check) << "the page as read is the page as sent";

    // Rows 1-23 as transmitted (the content is a function of the moment).
    sim::ServiceContent content = sim::demo_content(w.channel, c.at);
    const sim::PageContent* sent = nullptr;
    for (const sim::CarouselPage& p : content.pages) {
      for (const sim::PageContent& s : p.subpages) {
        if (s.page == hex_page(w.page) && s.subcode == c.subcode) sent = &s;
      }
    }
    ASSERT_NE(sent, nullptr);
    for (int r = 1; r <= 23; ++r) {
      std::string want(40, ' '), seen(40, ' ');
      for (int col = 0; col < 40; ++col) {
        if (sent->rows[r]) want[col] = static_cast<char>((*sent->rows[r])[col]);
        seen[col] = static_cast<char>(c.page[r * 40 + col] & 0x7F);
      }
      EXPECT_EQ(seen, want) << "row " << r;
    }

    // The prices read at the layout's columns are the manifest's for that sub-page.
    simtest::CollectedPage pg;
    for (int r = 1; r <= 24; ++r) {
      simtest::Row row;
      std::copy(c.page + r * 40, c.page + r * 40 + 40, row.begin());
      pg.rows[r] = row;
    }
    std::vector<simtest::Seen> seen = simtest::read_price_page(pg, sim::demo_layout(layout_of(w.channel)));
    std::vector<sim::ManifestPrice> listed;
    for (const sim::ManifestPrice& p : manifest.prices) {
      if (p.channel == w.channel && p.page == hex_page(w.page) && p.subpage == w.subpage) listed.push_back(p);
    }
    ASSERT_FALSE(listed.empty());
    ASSERT_EQ(seen.size(), listed.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].name, listed[i].name);
      EXPECT_DOUBLE_EQ(seen[i].price, listed[i].price) << listed[i].name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothLinks, CaptureTest, ::testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) { return i.param ? "Serial" : "BusCard"; });

}  // namespace
