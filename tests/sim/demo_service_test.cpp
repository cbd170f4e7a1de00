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
    std::vector<simtest::CollectedPage> pages = run(*service, clock.get(), 60000);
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
    std::vector<simtest::CollectedPage> pages = run(*service, clock.get(), 20000);
    ASSERT_GT(pages.size(), 20u);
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
  std::vector<simtest::CollectedPage> pages = run(*service, clock.get(), 8000);
  ASSERT_FALSE(pages.empty());
  std::set<std::string> clocks;
  for (const simtest::CollectedPage& pg : pages) {
    std::string h = pg.text(0);
    EXPECT_EQ(h.substr(8, 8), "FOURTEXT");
    EXPECT_EQ(h.substr(26, 5), "Sep05");  // month at 26-28, day at 29-30
    char page[4];
    std::snprintf(page, sizeof page, "%03X", pg.page);
    EXPECT_EQ(h.substr(17, 3), page);
    clocks.insert(h.substr(32, 8));
  }
  EXPECT_TRUE(clocks.count("16:59:58"));
  EXPECT_TRUE(clocks.count("17:00:05")) << "the clock runs with the platform clock";
}

TEST(DemoService, SubpagesRotateWithTheAdvertAsSubpageZero) {
  platform::ScopedFakeClock clock;
  auto service = sim::make_demo_service(1);
  std::vector<simtest::CollectedPage> pages = run(*service, clock.get(), 40000);
  std::vector<int> order;
  for (const auto& pg : pages) {
    if (pg.page == 0x221) order.push_back(sim::subpage_of_subcode(pg.subcode));
  }
  ASSERT_GE(order.size(), 8u);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>((i + 1) % 4)) << i;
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

TEST(DemoService, ExtraPagesMakeTheCycleAsLongAsALargeServices) {
  // Packets between two sends of page 451 at 16 packets a field (800 a second).
  auto cycle_seconds = [](int extra) {
    platform::ScopedFakeClock clock;
    sim::ServiceOptions opt;
    opt.extra_pages = extra;
    auto service = sim::make_demo_service(4, opt);
    std::vector<int> at;
    uint8_t p[42];
    for (int i = 0; i < 200000 && at.size() < 2; ++i) {
      service->next_packet(p);
      if (p[0] == sim::hamming84_encode(4) && p[1] == sim::hamming84_encode(0) &&
          p[2] == sim::hamming84_encode(1) && p[3] == sim::hamming84_encode(5)) {
        at.push_back(i);
      }
    }
    EXPECT_EQ(at.size(), 2u);
    return at.size() == 2 ? (at[1] - at[0]) / 800.0 : 0.0;
  };
  EXPECT_LT(cycle_seconds(0), 2.0);
  double large = cycle_seconds(300);
  EXPECT_GT(large, 8.0);
  EXPECT_LT(large, 25.0);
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
