// The generated services as a receiver sees them: prices read back at the configured columns,
// check words that pass, headers with the date and a running clock, serial and parallel order.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/sys/clock.h"
#include "sim/carousel_service.h"
#include "sim/page_collector.h"
#include "sim/services.h"
#include "sim/teletext_coding.h"

namespace {

using simtest::read_price_page;
using simtest::Seen;

std::vector<simtest::CollectedPage> run(sim::PacketSource& s, platform::FakeClock& clock, int packets) {
  simtest::PageCollector pc;
  uint8_t p[42];
  for (int i = 0; i < packets; ++i) {
    if (!s.next_packet(p)) break;
    pc.add(p);
    if (i % 16 == 15) clock.advance(20);  // 16 packets a field, 50 fields a second
  }
  // Pages still open at the end may lack rows: only pages ended by a header are kept.
  EXPECT_EQ(pc.bad_packets(), 0);
  return pc.pages();
}

// Every header of a stream and where each page's packets went, the clock moving as in run().
struct Header {
  uint64_t at;             // packet number
  int page, subcode;       // 0x100-0x8FF (0xmFF for time filling), as sent
  int burst;               // packets of its magazine right after it, before any other packet
  std::string text;        // columns 0-39, parity stripped, 0-7 spaces
  std::string clock_then;  // the platform clock when it went out, hh:mm:ss
};
struct Trace {
  std::vector<Header> headers;
};
Trace trace(sim::PacketSource& s, platform::FakeClock& clock, uint64_t packets) {
  Trace t;
  uint8_t p[42];
  bool in_burst = false;
  for (uint64_t i = 0; i < packets; ++i) {
    if (!s.next_packet(p)) break;
    int a = sim::hamming84_decode(p[0]), b = sim::hamming84_decode(p[1]);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    int magazine = a & 7, row = (a >> 3) | (b << 1);
    if (row == 0) {
      Header h;
      h.at = i;
      int n[6];
      for (int k = 0; k < 6; ++k) n[k] = sim::hamming84_decode(p[2 + k]);
      h.page = (magazine ? magazine : 8) << 8 | n[1] << 4 | n[0];
      h.subcode = (n[5] & 3) << 12 | n[4] << 8 | (n[3] & 7) << 4 | n[2];
      h.burst = 0;
      h.text = std::string(8, ' ');
      for (int c = 8; c < 40; ++c) h.text += static_cast<char>(p[2 + c] & 0x7F);
      platform::LocalTime now = clock.local_time();
      char hms[16];
      std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", now.hour, now.minute, now.second);
      h.clock_then = hms;
      t.headers.push_back(h);
      in_burst = true;
    } else if (in_burst && ((t.headers.back().page >> 8) & 7) == magazine) {
      ++t.headers.back().burst;
    } else {
      in_burst = false;
    }
    if (i % 16 == 15) clock.advance(20);  // 16 packets a field, 50 fields a second
  }
  return t;
}

// Packets a sub-page sends after its header: packet 27/0 and the rows present; -1 if not on air.
int rows_and_links(const sim::ServiceContent& content, int page, int subcode) {
  for (const sim::CarouselPage& p : content.pages) {
    for (const sim::PageContent& sub : p.subpages) {
      if (sub.page != page || sub.subcode != subcode) continue;
      int n = sub.links ? 1 : 0;
      for (int r = 1; r <= 25; ++r) n += sub.rows[r] ? 1 : 0;
      return n;
    }
  }
  return -1;
}

struct ChannelCase {
  int channel;
  int format;
  bool serial;
};
const ChannelCase kChannels[] = {{1, 1, false}, {2, 2, true}, {4, 10, false}};

TEST(DemoService, EveryPriceOnAirReadsBackAtTheConfiguredColumns) {
  for (const ChannelCase& cc : kChannels) {
    SCOPED_TRACE(cc.channel);
    platform::ScopedFakeClock clock;
    clock->set_local_time(1995, 5, 2, 14, 30);  // a Tuesday afternoon
    auto service = sim::make_demo_service(cc.channel);
    ASSERT_TRUE(service);
    std::vector<simtest::CollectedPage> pages =
        run(*service, clock.get(), static_cast<int>(service->cycle_packets() * 5));
    const sim::ServiceContent& content = service->content();
    const auto& shares = sim::demo_shares();
    std::map<std::pair<int, int>, std::vector<Seen>> sent;  // (page, sub-page) -> prices
    for (const sim::ListedPrice& p : content.prices) {
      if (p.page != sim::kPopularPage) sent[{p.page, p.subpage}].push_back({shares[p.share].name, p.price});
    }
    ASSERT_FALSE(sent.empty());
    std::set<std::pair<int, int>> checked;
    for (const simtest::CollectedPage& pg : pages) {
      int sub = sim::subpage_of_subcode(pg.subcode);
      auto it = sent.find({pg.page, sub});
      if (sub == 0 && sent.count({pg.page, 1})) {
        EXPECT_TRUE(read_price_page(pg, sim::demo_layout(cc.format)).empty())
            << "the advert reads as no share";
      }
      if (it == sent.end()) continue;
      std::vector<Seen> seen = read_price_page(pg, sim::demo_layout(cc.format));
      ASSERT_EQ(seen.size(), it->second.size()) << std::hex << pg.page << "/" << sub;
      for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, it->second[i].name);
        EXPECT_DOUBLE_EQ(seen[i].price, it->second[i].price) << seen[i].name;
      }
      checked.insert({pg.page, sub});
    }
    EXPECT_EQ(checked.size(), sent.size()) << "every sub-page came round";
    // All shares of the channel are there once: channel 4 all of them, 1 and 2 a half each.
    size_t listed = 0;
    for (const auto& kv : sent) listed += kv.second.size();
    EXPECT_EQ(listed, cc.channel == 4   ? shares.size()
                      : cc.channel == 1 ? shares.size() / 2
                                        : shares.size() - shares.size() / 2);
  }
}

TEST(DemoService, EveryPagePassesItsCheckWordAndCarriesTheServiceMode) {
  for (const ChannelCase& cc : kChannels) {
    SCOPED_TRACE(cc.channel);
    platform::ScopedFakeClock clock;
    auto service = sim::make_demo_service(cc.channel);
    std::vector<simtest::CollectedPage> pages =
        run(*service, clock.get(), static_cast<int>(service->cycle_packets() * 2));
    ASSERT_GE(pages.size(), service->content().pages.size());
    for (const simtest::CollectedPage& pg : pages) {
      SCOPED_TRACE(testing::Message() << std::hex << pg.page << "/" << pg.subcode);
      const uint8_t* rows[26];
      rows[0] = pg.header.data();
      for (int r = 1; r <= 25; ++r) rows[r] = pg.rows[r] ? pg.rows[r]->data() : nullptr;
      ASSERT_GE(pg.sent_check_word(), 0);
      EXPECT_EQ(pg.sent_check_word(), sim::page_check_word(rows));
      EXPECT_EQ(pg.serial, cc.serial);
      EXPECT_TRUE(pg.has_control(4)) << "erase";
    }
  }
}

TEST(DemoService, HeadersCarryTheDateWhereTheProgramReadsItAndARunningClock) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1995, 9, 5, 16, 59, 58);
  auto service = sim::make_demo_service(4);
  // Every header, time filling included, shows the clock of the moment it went out.
  std::vector<Header> headers = trace(*service, clock.get(), 8000).headers;
  ASSERT_FALSE(headers.empty());
  std::set<std::string> clocks;
  for (const Header& h : headers) {
    SCOPED_TRACE(h.at);
    EXPECT_EQ(h.text.substr(8, 8), "FOURTEXT");
    EXPECT_EQ(h.text.substr(26, 5), "Sep05");  // month at 26-28, day at 29-30
    char page[4];
    std::snprintf(page, sizeof page, "%03X", h.page);
    EXPECT_EQ(h.text.substr(17, 3), page);
    EXPECT_EQ(h.text.substr(32, 8), h.clock_then);
    clocks.insert(h.text.substr(32, 8));
  }
  EXPECT_TRUE(clocks.count("16:59:58"));
  EXPECT_TRUE(clocks.count("17:00:05")) << "the clock runs with the platform clock";
}

TEST(DemoService, SubpagesRotateWithTheAdvertAsSubpageZero) {
  // Each round the next sub-page (1, 2, 3, the advert 0); with an interval the sub-page of that
  // moment of broadcast time.
  struct Case {
    const char* name;
    uint32_t interval_ms;
  };
  const Case cases[] = {{"each round", 0}, {"every 12 s", 12000}, {"every 40 s", 40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedFakeClock clock;
    sim::ServiceOptions opt;
    opt.subpage_interval_ms = c.interval_ms;
    auto service = sim::make_demo_service(1, opt);
    std::vector<Header> headers = trace(*service, clock.get(), service->cycle_packets() * 9).headers;
    std::vector<int> order;
    for (const Header& h : headers) {
      if (h.page != 0x221) continue;
      int sub = sim::subpage_of_subcode(h.subcode);
      if (c.interval_ms) {
        EXPECT_EQ(sub, static_cast<int>((h.at * 1000 / 800 / c.interval_ms + 1) % 4)) << h.at;
      } else {
        EXPECT_EQ(sub, static_cast<int>((order.size() + 1) % 4)) << order.size();
      }
      order.push_back(sub);
    }
    ASSERT_GE(order.size(), 8u);
  }
}

TEST(DemoService, PricesFollowTheDateAndTheNineOClockChange) {
  // Channel 1 shows today's prices from 9 o'clock, the previous trading day's before; channel
  // 4 the previous trading day's closing prices. Monday's previous trading day is Friday.
  struct Case {
    const char* name;
    int channel, hour;
    sim::Date price_date;
  };
  const Case cases[] = {{"monday morning", 1, 8, {1995, 4, 28}},
                        {"monday afternoon", 1, 9, {1995, 5, 1}},
                        {"closing prices on monday", 4, 14, {1995, 4, 28}},
                        {"saturday shows friday", 1, 12, {1995, 5, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedFakeClock clock;
    int day = std::string(c.name).find("saturday") == 0 ? 6 : 1;
    clock->set_local_time(1995, 5, day, c.hour);
    auto service = sim::make_demo_service(c.channel);
    const auto& listed = service->content().listed_pages;
    bool found = false;
    for (const auto& p : listed) {
      if (p.kind == "prices") {
        EXPECT_EQ(p.price_date, c.price_date);
        found = true;
      }
    }
    EXPECT_TRUE(found);
    // The prices on air are the market's for that day.
    std::vector<double> market = sim::demo_prices(c.price_date);
    for (const auto& p : service->content().prices) EXPECT_EQ(p.price, market[p.share]);
  }
}

TEST(DemoService, ContentIsRebuiltWhenTheDateChangesOnAir) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1995, 5, 2, 23, 59, 50);
  auto service = sim::make_demo_service(4);
  uint8_t p[42];
  ASSERT_TRUE(service->next_packet(p));
  EXPECT_EQ(service->content().date, (sim::Date{1995, 5, 2}));
  clock->advance(20000);
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(service->next_packet(p));
  EXPECT_EQ(service->content().date, (sim::Date{1995, 5, 3}));
  EXPECT_EQ(service->content().listed_pages.back().price_date, (sim::Date{1995, 5, 2}));
}

TEST(DemoService, ADroppedPageNeverGoesOnAirAndNoOtherIsLost) {
  platform::ScopedFakeClock clock;
  sim::ServiceOptions opt;
  opt.drop_page = 0x222;
  auto dropped = sim::make_demo_service(1, opt);
  std::vector<simtest::CollectedPage> pages = run(*dropped, clock.get(), 40000);
  std::set<int> seen;
  for (const auto& pg : pages) seen.insert(pg.page);
  EXPECT_FALSE(seen.count(0x222));
  for (const auto& lp : dropped->content().listed_pages) {
    if (lp.page != 0x222) {
      EXPECT_TRUE(seen.count(lp.page)) << std::hex << lp.page;
    }
  }
}

TEST(DemoService, OnlyTheGeneratedChannelsHaveAService) {
  for (int ch = 0; ch <= sim::kChannelCount + 1; ++ch) {
    bool generated = ch == 1 || ch == 2 || ch == 4;
    EXPECT_EQ(sim::make_demo_service(ch) != nullptr, generated) << ch;
  }
}

}  // namespace

namespace {

TEST(DemoService, EveryPageGoesOutInOneBurstOnceARealisticCycle) {
  // A receiver reads a page half a second after its header: the page's packets must follow the
  // header at once, and the page (its next sub-page) must not come round again for a while.
  // At 800 packets a second a round lasts 13-25 s, with or without the extra programme pages.
  struct Case {
    int channel, extra;
  };
  const Case cases[] = {{1, 0}, {2, 0}, {4, 0}, {1, 300}, {4, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.channel << ", " << c.extra << " extra pages");
    platform::ScopedFakeClock clock;
    sim::ServiceOptions opt;
    opt.extra_pages = c.extra;
    auto service = sim::make_demo_service(c.channel, opt);
    const double cycle_s = service->cycle_packets() / 800.0;
    EXPECT_GE(cycle_s, 13.0);
    EXPECT_LE(cycle_s, 25.0);
    const uint64_t packets = service->cycle_packets() * 3 + 100;
    std::vector<Header> headers = trace(*service, clock.get(), packets).headers;
    std::map<int, std::vector<uint64_t>> sent;  // page -> packet numbers of its headers
    for (const Header& h : headers) {
      if ((h.page & 0xFF) == 0xFF || h.at + 30 > packets) continue;  // filling, or cut off at the end
      sent[h.page].push_back(h.at);
      EXPECT_EQ(h.burst, rows_and_links(service->content(), h.page, h.subcode))
          << std::hex << h.page << ": rows and links right after the header";
    }
    EXPECT_EQ(sent.size(), service->content().pages.size());
    for (const auto& kv : sent) {
      SCOPED_TRACE(testing::Message() << std::hex << kv.first);
      ASSERT_GE(kv.second.size(), 3u);
      for (size_t i = 1; i < kv.second.size(); ++i) {
        EXPECT_NEAR((kv.second[i] - kv.second[i - 1]) / 800.0, cycle_s, 0.1);
      }
    }
  }
}

TEST(DemoService, ACycleCanBeSetAndPagesFollowBackToBackWithoutOne) {
  struct Case {
    uint32_t cycle_ms;
    double min_s, max_s;  // one round, at 800 packets a second
  };
  const Case cases[] = {{30000, 29.9, 30.1}, {1000, 1.0, 2.0}, {0, 0.05, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycle_ms);
    platform::ScopedFakeClock clock;
    sim::ServiceOptions opt;
    opt.cycle_ms = c.cycle_ms;
    auto service = sim::make_demo_service(2, opt);
    std::vector<uint64_t> at;
    for (const Header& h : trace(*service, clock.get(), 60000).headers) {
      if (h.page == 0x321) at.push_back(h.at);
    }
    ASSERT_GE(at.size(), 2u);
    EXPECT_GE((at[1] - at[0]) / 800.0, c.min_s);
    EXPECT_LE((at[1] - at[0]) / 800.0, c.max_s);
  }
}

}  // namespace

namespace {

TEST(DemoPages, PriceFieldsPutTheGlyphAfterFourColumnsOfPence) {
  struct Case {
    double pence;
    const char* field;
  };
  const Case cases[] = {{56.25, "  56{"}, {123.5, " 123\\"}, {8.75, "   8}"},  {1063, "1063 "},
                        {9999, "9999 "},  {0.5, "   0\\"},   {99.999, " 100 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pence);
    EXPECT_EQ(sim::price_field(c.pence), c.field);
  }
}

}  // namespace
