// The broadcast manifest: what a service sent, written and read back exactly.
#include "sim/broadcast_manifest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/sys/clock.h"

namespace {

// The fake clock fixes the date, so both services are built for Tuesday 2 May 1995 at 14:00 on
// every run. dropped applies to channel 1 only, and 0 drops nothing.
sim::BroadcastManifest sample(int dropped) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1995, 5, 2, 14, 0);
  sim::BroadcastManifest m = sim::demo_manifest();
  sim::add_service(m, sim::demo_content(1, platform::local_time()), dropped);
  sim::add_service(m, sim::demo_content(4, platform::local_time()));
  return m;
}

TEST(Manifest, WritesAndReadsBackEveryRecord) {
  sim::BroadcastManifest m = sample(0);
  ASSERT_FALSE(m.results.empty());
  // Airings, host events and clock values are set by hand, so the checks below can compare them
  // with literals. The pages here are hex, while the host value 451 is decimal.
  m.airings = {{1, 0x221, 0x0001, 812.5}, {4, 0x453, 0x0002, 16812.5}};
  m.host = {{40.0, "tune", 4}, {41.5, "request", 451}, {20100.0, "last", 0}};
  m.has_clock = true;
  m.clock_ms = 21000;
  // This needs 13 digits, too many for 32 bits or for a stream's default precision of six, but a
  // double holds it exactly.
  m.unix_ms = 1798000000123.0;
  std::string path = testing::TempDir() + "manifest.txt";
  ASSERT_TRUE(sim::write_manifest(m, path));
  sim::BroadcastManifest r;
  ASSERT_TRUE(sim::read_manifest(path, &r));
  // The sizes are asserted before each loop, because a shorter list read back would be indexed
  // past its end.
  ASSERT_EQ(r.shares.size(), m.shares.size());
  for (size_t i = 0; i < m.shares.size(); ++i) {
    EXPECT_EQ(r.shares[i].name, m.shares[i].name);
    EXPECT_EQ(r.shares[i].full_name, m.shares[i].full_name);
    EXPECT_EQ(r.shares[i].sector, m.shares[i].sector);
  }
  // Services come back in the order they were added, so channel 1 is at index 0.
  ASSERT_EQ(r.services.size(), 2u);
  EXPECT_EQ(r.services[0].name, "INFOVIEW");
  EXPECT_EQ(r.services[0].date, (sim::Date{1995, 5, 2}));
  ASSERT_EQ(r.pages.size(), m.pages.size());
  for (size_t i = 0; i < m.pages.size(); ++i) {
    EXPECT_EQ(r.pages[i].page, m.pages[i].page);
    EXPECT_EQ(r.pages[i].subpages, m.pages[i].subpages);
    EXPECT_EQ(r.pages[i].kind, m.pages[i].kind);
    EXPECT_EQ(r.pages[i].price_date, m.pages[i].price_date);
  }
  ASSERT_EQ(r.prices.size(), m.prices.size());
  for (size_t i = 0; i < m.prices.size(); ++i) {
    EXPECT_EQ(r.prices[i].name, m.prices[i].name);
    EXPECT_DOUBLE_EQ(r.prices[i].price, m.prices[i].price);  // quarters survive two decimals
    EXPECT_EQ(r.prices[i].page, m.prices[i].page);
    EXPECT_EQ(r.prices[i].subpage, m.prices[i].subpage);
  }
  ASSERT_EQ(r.results.size(), m.results.size());
  for (size_t i = 0; i < m.results.size(); ++i) {
    EXPECT_EQ(r.results[i].full_name, m.results[i].full_name);
    EXPECT_EQ(r.results[i].results.share, m.results[i].results.share);
    EXPECT_DOUBLE_EQ(r.results[i].results.profit, m.results[i].results.profit);
    EXPECT_DOUBLE_EQ(r.results[i].results.prev_total_div, m.results[i].results.prev_total_div);
  }
  ASSERT_EQ(r.airings.size(), 2u);
  EXPECT_EQ(r.airings[1].channel, 4);
  EXPECT_EQ(r.airings[1].page, 0x453);
  EXPECT_EQ(r.airings[1].subcode, 2);
  EXPECT_DOUBLE_EQ(r.airings[1].ms, 16812.5);
  ASSERT_EQ(r.host.size(), 3u);
  EXPECT_EQ(r.host[1].what, "request");
  EXPECT_EQ(r.host[1].value, 451);
  EXPECT_DOUBLE_EQ(r.host[1].ms, 41.5);
  EXPECT_TRUE(r.has_clock);
  EXPECT_DOUBLE_EQ(r.unix_ms, 1798000000123.0);
  std::remove(path.c_str());
}

TEST(Manifest, ADroppedPageIsListedAsNeverBroadcastWithNoPrices) {
  sim::BroadcastManifest m = sample(0x222);
  bool listed = false;
  for (const auto& p : m.pages) {
    // A page number is matched together with its channel, since the manifest holds two services.
    // The listed flag makes the test fail if the page is left out altogether instead of being
    // marked.
    if (p.page == 0x222 && p.channel == 1) {
      listed = true;
      EXPECT_FALSE(p.on_air);
    } else {
      EXPECT_TRUE(p.on_air);
    }
  }
  EXPECT_TRUE(listed);
  for (const auto& p : m.prices) EXPECT_FALSE(p.channel == 1 && p.page == 0x222);
}

TEST(Manifest, AMalformedFileLeavesTheResultUntouched) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The first case has a well-formed share record before the bad one, so a reader that stored
  // records as it went would already have changed the result.
  const Case cases[] = {{"unknown record", "share,0,A,B,1\nbogus,1\n"},
                        {"missing field", "price,1,221,1,Albion Bk,12.5\n"},
                        {"not a number", "page,1,221,x,prices,1995-05-02,1\n"},
                        {"bad date", "service,1,INFOVIEW,parallel,May 2\n"}};
  std::string path = testing::TempDir() + "bad_manifest.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Opening it also truncates the previous case's text.
    std::ofstream(path) << c.text;
    sim::BroadcastManifest out;
    // The entry put in beforehand shows both kinds of damage: a reader that cleared first would
    // leave none, one that appended could leave more than one.
    out.services.push_back({9, "KEEP", false, {}});
    EXPECT_FALSE(sim::read_manifest(path, &out));
    ASSERT_EQ(out.services.size(), 1u);
    EXPECT_EQ(out.services[0].name, "KEEP");
  }
  std::remove(path.c_str());
  sim::BroadcastManifest out;
  // A file that cannot be opened must also return false, just like a malformed one.
  EXPECT_FALSE(sim::read_manifest("/nonexistent/manifest.txt", &out));
}

}  // namespace
