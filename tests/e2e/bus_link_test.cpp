// The day's capture over the bus link: shrmgr's unattended load run in this process, the
// adapter library reading a simulated card, the stored prices compared with the broadcast.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "capture_check.h"
#include "files/alarm_file.h"
#include "files/data_file.h"
#include "shell/startup.h"
#include "sim/broadcast_manifest.h"
#include "sim/bus_card.h"
#include "sim/demo_market.h"
#include "sim/simulator.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"
#include "ttxgrab/ttxgrab.h"

namespace {

constexpr uint16_t kCardBase = 0x300;

TEST(BusLinkCapture, StoresThePricesTheCardReceived) {
  // Both this process's clock and the library's take the same day as today.
  setenv("QUOTIX_DATE", "1995-05-02 10:00", 1);
  quotix_test::ScratchDir scratch(quotix_test::ScratchDir::kStay, "quotix-buslink");
  ASSERT_TRUE(scratch.ok()) << scratch.error();
  const std::string dir = scratch.path();
  ASSERT_EQ(system(("cp '" SOURCE_DIR "'/data/* '" + dir + "/'").c_str()), 0);
  // The adapter record: port type 0 (the bus card) at kCardBase.
  std::string rec = quotix_test::read_file(dir + "/TTXSETUP.INF");
  ASSERT_GE(rec.size(), 80u);
  rec[73] = 0;
  rec[74] = static_cast<char>(kCardBase & 0xFF);
  rec[75] = static_cast<char>(kCardBase >> 8);
  std::ofstream(dir + "/TTXSETUP.INF", std::ios::binary) << rec;

  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ASSERT_TRUE(write_demo_store("."));

  // The broadcast ten times as fast as on air; the card answers the library's port reads.
  sim::Simulator simulator;
  sim::SimulatorOptions options;
  options.speed = 10;
  std::string error;
  ASSERT_TRUE(simulator.start(options, &error)) << error;
  sim::BusCard card(simulator.adapter().bus(), kCardBase);
  ttxgrab_set_port_reader(&sim::BusCard::read_hook, &card);
  const int code = WINMAIN("load", false);
  ttxgrab_set_port_reader(nullptr, nullptr);
  ASSERT_TRUE(simulator.write_broadcast(dir + "/broadcast.txt"));
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(code, 0);

  sim::BroadcastManifest m;
  ASSERT_TRUE(sim::read_manifest(dir + "/broadcast.txt", &m));
  CaptureCheck c;
  ASSERT_TRUE(check_capture(dir, &m, requested_pages(dir + "/SHARES.SEQ"), &c, &error)) << error;
  EXPECT_EQ(c.date, "1995-05-02");
  EXPECT_GT(c.prices_checked, 0);
  for (const std::string& mismatch : c.mismatches) ADD_FAILURE() << mismatch;
  EXPECT_GT(c.pages_sent, 0);
  EXPECT_EQ(c.pages_read, c.pages_sent);
  EXPECT_EQ(c.subpages_read, c.subpages_sent);
  EXPECT_EQ(c.priced, static_cast<int>(sim::demo_shares().size()));
  const std::string log = quotix_test::read_file(dir + "/autoread.log");
  EXPECT_NE(log.find("Auto Load on 2/5/95\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("**Loading Teletext Data**\r\n"), std::string::npos) << log;
}

}  // namespace
