// A results load in the whole program: shrmgr run in this process with its window offscreen, the
// adapter library reading a simulated card, an automation script choosing "Load Results...",
// capturing the results view and the results dialog, closing the view of a second load and
// saving. The saved records are compared with the broadcast's announcements.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "files/alarm_file.h"
#include "files/data_file.h"
#include "platform/ui/script.h"
#include "shell/automation_script.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "sim/broadcast_manifest.h"
#include "sim/bus_card.h"
#include "sim/demo_market.h"
#include "sim/simulator.h"
#include "store/share_slots.h"
#include "store/share_store.h"
#include "ttxgrab/ttxgrab.h"

namespace {

constexpr uint16_t kCardBase = 0x300;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The demo shares with their full names (every third in capitals with " GROUP"), less the
// company `absent`; the company `first` stands first in the display order.
void write_results_store(int absent, int first) {
  ASSERT_TRUE(alloc_store());
  InitData();
  const auto& shares = sim::demo_shares();
  const int n = static_cast<int>(shares.size());
  for (int i = 0; i < n; ++i) {
    std::snprintf(d2->shareName[i], kNameSize, "%s", shares[i].name.c_str());
    d->sector[i] = static_cast<int16_t>(shares[i].sector);
    std::string full = i == absent ? std::string("Not On Air") : shares[i].full_name;
    if (i % 3 == 0 && i != absent) {
      for (char& c : full) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (full.find(" GROUP") == std::string::npos && full.size() + 6 <= 20) full += " GROUP";
    }
    slookup[i] = static_cast<int16_t>(i);
    NewResult(i, full.c_str());
  }
  ns = fullns = nns = static_cast<int16_t>(n);
  for (int i = 0; i < kSlots; ++i) {
    int16_t v = static_cast<int16_t>(i < n ? i : -1);
    if (i == 0) v = static_cast<int16_t>(first);
    if (i == first) v = 0;
    Alarm->shareAt[i] = Alarm->savedShareAt[i] = v;
  }
  for (int i = 0; i < kSlots; ++i)
    if (Alarm->shareAt[i] >= 0)
      Alarm->positionOf[Alarm->shareAt[i]] = Alarm->savedPositionOf[Alarm->shareAt[i]] =
          static_cast<int16_t>(i);
  EXPECT_EQ(pout(files::kSaveV5), 0);
  EXPECT_EQ(AlarmOut(), 0);
  free_store();
}

TEST(ResultsLoad, FilesTheAnnouncementsAndShowsThemInTheView) {
  setenv("QUOTIX_DATE", "1995-05-02 10:00", 1);
  char tmpl[] = "/tmp/quotix-results-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  ASSERT_EQ(system(("cp '" SOURCE_DIR "'/data/* '" + dir + "/'").c_str()), 0);
  std::string rec = read_all(dir + "/TTXSETUP.INF");
  ASSERT_GE(rec.size(), 80u);
  rec[73] = 0;  // port type 0: the bus card at kCardBase
  rec[74] = static_cast<char>(kCardBase & 0xFF);
  rec[75] = static_cast<char>(kCardBase >> 8);
  std::ofstream(dir + "/TTXSETUP.INF", std::ios::binary) << rec;

  const std::vector<sim::DemoResults> aired = sim::demo_results(sim::Date{1995, 5, 2});
  ASSERT_GE(aired.size(), 3u);
  const int absent = aired[0].share, first = aired[1].share;
  const auto& shares = sim::demo_shares();

  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  write_results_store(absent, first);
  const std::string script =
      "dialog RESDISPLAY\n"
      "  capture resdisplay.png\n"
      "end\n"
      "menu 206\n"
      "expect-boxes 0\n"
      "expect-text Result for " +
      shares[absent].full_name +
      " but could not find in list\n"
      "dialog SLIST\n"
      "  dialog SEDIT\n"
      "    dialog RESULTS\n"
      "      expect 102 " +
      shares[first].name +
      "\n"
      "      expect 211 1995\n"
      "      expect 212 1994\n"
      "      capture results.png\n"
      "      click 2\n"
      "    end\n"
      "    click 134\n"
      "    click 2\n"
      "  end\n"
      "  click 113\n"
      "  click 2\n"
      "end\n"
      "menu 602\n"
      // A second load whose view is closed at once: the download's Cancel.
      "dialog RESDISPLAY\n"
      "  close\n"
      "end\n"
      "menu 206\n"
      "expect-box Results Download aborted\n"
      "menu 101\n"
      "quit 0\n";
  std::ofstream("results.script") << script;

  sim::Simulator simulator;
  sim::SimulatorOptions options;
  options.speed = 20;
  std::string error;
  ASSERT_TRUE(simulator.start(options, &error)) << error;
  sim::BusCard card(simulator.adapter().bus(), kCardBase);
  ttxgrab_set_port_reader(&sim::BusCard::read_hook, &card);
  register_script_lines();
  bool loaded = false;
  const int code = WINMAIN("", false, [&loaded, &error] {
    loaded = ui::script::load_file("results.script", error);
    if (loaded) ui::script::start(hwndMain);
  });
  ttxgrab_set_port_reader(nullptr, nullptr);
  EXPECT_TRUE(loaded) << error;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ui::script::failures(), 0);

  // What "Save Data" wrote: every announced company in the store has its figures.
  ASSERT_TRUE(alloc_store());
  InitData();
  ASSERT_EQ(pbin(files::kLoadV5), 0);
  for (const sim::DemoResults& x : aired) {
    SCOPED_TRACE(shares[x.share].full_name);
    const ResultsRecord& r = rmb[x.share];
    if (x.share == absent) {
      EXPECT_EQ(int16_t(r.years[0].year), 0);
      continue;
    }
    EXPECT_EQ(int16_t(r.years[0].year), 1995);
    EXPECT_NEAR(r.years[0].turnover, x.turnover, 1e-4 * (1 + std::fabs(x.turnover)));
    EXPECT_NEAR(r.years[0].profit, x.profit, 1e-4 * (1 + std::fabs(x.profit)));
    EXPECT_EQ(int16_t(r.years[1].year), 1994);
    EXPECT_NEAR(r.years[1].eps, x.prev_eps, 1e-4 * (1 + x.prev_eps));
  }
  free_store();
  ASSERT_EQ(chdir(cwd), 0);

  for (const char* png : {"resdisplay.png", "results.png"}) {
    EXPECT_GT(read_all(dir + "/" + png).size(), 1000u) << png;
    if (const char* shots = std::getenv("QUOTIX_SCREENSHOT_DIR")) {
      EXPECT_EQ(system(("cp '" + dir + "/" + png + "' '" + shots + "/'").c_str()), 0) << png;
    }
  }
  if (!HasFailure())
    EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
  else
    std::fprintf(stderr, "kept %s\n", dir.c_str());
}

}  // namespace
