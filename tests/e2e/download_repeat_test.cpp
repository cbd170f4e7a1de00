// Five downloads in one process from ttxsim on a pseudo-terminal, cancelled at different moments
// and completed: nothing one leaves behind stalls or misleads the next.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "sim/broadcast_manifest.h"
#include "sim/demo_market.h"
#include "state/download_state.h"
#include "state/read_ini.h"
#include "state/startup_mode.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"
#include "support/scratch_dir.h"
#include "teletext/download_loop.h"
#include "teletext/front_end.h"
#include "teletext/teletext_hooks.h"
#include "teletext/tname_table.h"
#include "ttxsim_process.h"

namespace {

// Runs ttxsim as a separate process and puts five downloads through one adapter binding, three
// cancelled at different page counts and two left to finish. SetUp builds the store, the page
// layout and the hooks; download() stands in for the dialog, sending commands to the download loop
// while the set_text hook counts found pages and so decides when to cancel. Completed runs leave
// one price map each, and today's time point is cut again before the next run. The maps are
// compared with the broadcast manifest once the simulator has stopped.
constexpr const char* kToday = "1995-05-02 14:00";  // a Tuesday
constexpr const char* kSequence = "1,221,3\n1,222,2\n@popular,1,230,0\n";
constexpr int kStepMs = 15;       // the idle pump's pace while the download dialog is open
constexpr int kGiveUpMs = 60000;  // a download still running then has stalled
// Out of reach: only about 4000 steps of 15 ms fit into kGiveUpMs, against 1,073,741,824 pages,
// which still fits an int.
constexpr int kNeverCancel = 1 << 30;

class RepeatedDownloads : public quotix_test::ScratchDirTest {
 protected:
  void SetUp() override {
    // Fixes today, so that a completed run's new time point can be checked against 2/5/95.
    setenv("QUOTIX_DATE", kToday, 1);
    quotix_test::ScratchDirTest::SetUp();
    for (const char* f : {"TTXSETUP.INF", "popular.pag"})
      put(f, quotix_test::read_file(std::string(SOURCE_DIR) + "/data/" + f));
    put("SHARES.SEQ", kSequence);
    nAdapt = 0;
    // The store must exist before InitData and before the writes through d and d2 below; TearDown
    // frees the two buffers in reverse order.
    ASSERT_TRUE(alloc_store());
    InitData();
    ASSERT_TRUE(alloc_Tbuf());
    std::memset(tf, 0, sizeof tf);
    tf[1] = {1, 6, 22, 2, 22, 13, 33, 9};
    Ignore[0] = 0;
    const auto& shares = sim::demo_shares();
    for (size_t i = 0; i < shares.size(); ++i)
      std::snprintf(d2->shareName[i], kNameSize, "%s", shares[i].name.c_str());
    fullns = ns = nns = static_cast<int16_t>(shares.size());
    d->dates[0] = datetoi("1/5/95");
    // np is the index of the newest time point, not a count: with dates[0] alone it is 0, and a
    // completed download makes it 1.
    np = 0;
    teletext_hooks = {};
    // Compares just the 20 characters of the fixed prefix, so whatever follows it in the status
    // text does not matter.
    teletext_hooks.set_text = [this](DialogHandle, int id, const char* t) {
      if (id == kIdStatus && std::strncmp(t, "Found Requested Page", 20) == 0) ++found_;
    };
    teletext_hooks.alert = [](const char* t) { ADD_FAILURE() << "message: " << t; };
    download_ui = {};
    download_ui.run_missing = [] {
      ADD_FAILURE() << "a page of the broadcast was reported missing";
      return kMissingAbort;
    };
    bCheckCRC = 1;
    bIgnore = 1;
    bAuto = 0;
    bNameOnly = 0;
    MinState = static_cast<int16_t>(LoadKind::k400);
  }

  void TearDown() override {
    // Needed when an ASSERT ends the test early; after a full run the simulator has already been
    // stopped once.
    stop_simulator();
    download_ui = {};
    teletext_hooks = {};
    unbind_grabber();
    free_Tbuf();
    free_store();
    unsetenv("QUOTIX_DATE");
    quotix_test::ScratchDirTest::TearDown();
  }

  // Starts ttxsim with the demo broadcast ten times as fast as on air; its pseudo-terminal.
  std::string start_simulator() {
    return ttxsim_.start(TTXSIM_PATH, {"--fast", "--speed", "10", "--out", dir_ + "/broadcast.txt"});
  }
  void stop_simulator() { ttxsim_.stop(); }

  // One download as the dialog runs it: a step every 15 ms of the real clock; Cancel once
  // cancel_after pages have been found. False when it neither ended nor was cancelled in time.
  bool download(int cancel_after) {
    bool in_time = true;
    found_ = 0;
    // The lambda refers to locals of download(), so it is valid only during this call; each
    // download installs its own before read_tdata() runs it.
    download_ui.run_dialog = [&] {
      download_dialog_start(1);
      const uint32_t start = platform::now_ms();
      while (download_running()) {
        // Tested before the first command, so a cancel_after of 0 cancels a download that has
        // started but has not yet been polled once.
        if (found_ >= cancel_after) {
          download_command(kIdCancel);
          break;
        }
        if (platform::now_ms() - start > static_cast<uint32_t>(kGiveUpMs)) {
          // A stalled download is cancelled too, so that read_tdata() can return and the test can
          // report the stall.
          in_time = false;
          download_command(kIdCancel);
          break;
        }
        // State 6001 waits for the group to be started; in other states a poll moves the download
        // on.
        download_command(State == 6001 ? kCmdGroupStart : kCmdPoll);
        platform::sleep_ms(kStepMs);
      }
    };
    read_tdata();
    return in_time;
  }

  quotix_test::TtxsimProcess ttxsim_;
  int found_ = 0;
};

TEST_F(RepeatedDownloads, EachEndsAsItShouldAndTheCompletedOnesHoldTheBroadcastPrices) {
  const std::string port = start_simulator();
  ASSERT_FALSE(port.empty());
  // Set before binding, which happens once for all five runs, so whatever a cancelled run leaves
  // in the adapter library meets the next one.
  setenv("TTXGRAB_COM1", port.c_str(), 1);
  ASSERT_TRUE(bind_grabber(ttxgrab_exports()));

  struct Run {
    const char* name;
    int cancel_after;  // pages found before Cancel
  };
  // Each completed run comes straight after a cancelled one.
  const Run runs[] = {
      {"cancelled at once", 0},  {"cancelled at the first page", 1}, {"completed", kNeverCancel},
      {"cancelled part-way", 3}, {"completed again", kNeverCancel},
  };
  std::vector<std::map<int, float>> captured;  // slot -> price at today's time point
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    const int16_t np_before = np;
    ASSERT_TRUE(download(r.cancel_after)) << "the download stalled";
    if (r.cancel_after != kNeverCancel) {
      EXPECT_EQ(State, 999);
      EXPECT_EQ(np, np_before) << "a cancelled download adds no time point";
      continue;
    }
    EXPECT_EQ(State, 0);
    ASSERT_EQ(np, 1);
    EXPECT_EQ(d->dates[1], datetoi("2/5/95"));
    // A price of 0 means none was filed; leaving those slots out lets the map's size be compared
    // with the number of aired prices.
    std::map<int, float> prices;
    for (int s = 0; s < fullns; ++s)
      if (get_pr(s, 1) != 0) prices[s] = get_pr(s, 1);
    captured.push_back(prices);
    State = 0;
    cut_time_points(0);  // the next download captures today afresh
  }
  stop_simulator();
  unsetenv("TTXGRAB_COM1");

  sim::BroadcastManifest m;
  ASSERT_TRUE(sim::read_manifest(dir_ + "/broadcast.txt", &m));
  std::map<int, float> aired;
  for (const sim::ManifestPrice& p : m.prices) {
    // The manifest writes a page's decimal digits as hex digits, so page 221 is 0x221. Just the
    // three pages named in kSequence count.
    if (p.channel != 1 || (p.page != 0x221 && p.page != 0x222 && p.page != 0x230)) continue;
    for (int s = 0; s < fullns; ++s)
      if (p.name == d2->shareName[s]) aired[s] = static_cast<float>(p.price);
  }
  // Without this an empty manifest would let the comparison loop pass with nothing compared.
  ASSERT_FALSE(aired.empty());
  ASSERT_EQ(captured.size(), 2u);
  for (size_t i = 0; i < captured.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "first completed" : "second completed");
    EXPECT_EQ(captured[i].size(), aired.size());
    for (const auto& [slot, price] : aired) {
      SCOPED_TRACE(d2->shareName[slot]);
      // Indexing a slot that was not captured yields 0, which shows up as a wrong price; the sizes
      // were compared before this can add entries.
      EXPECT_FLOAT_EQ(captured[i][slot], price);
    }
  }
}

}  // namespace
