// Whole-program runs of the sector names, the share groups and the sector bar charts on the
// sample store with results records, and of the "Teletext400" group kept by downloads from
// ttxsim; the files read back afterwards.
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "capture_check.h"
#include "shrmgr_run.h"
#include "store/groups.h"
#include "ttxsim_process.h"

namespace {

// Earnings and dividends (pence) of the twelve sample shares: Banks ALPHA..DELTA, Oils
// ECHO..HOTEL, Stores INDIA..LIMA.
constexpr float kEps[kSampleShares] = {11, 6, 8, 0, 10, 10, 10, 10, 5, 5, 5, 5};
constexpr float kDividend[kSampleShares] = {6, 6, 4, 4, 5, 4, 3, 6, 2, 2, 2, 2};

class SectorRun : public ShrmgrRun {
 protected:
  void SetUp() override {
    ShrmgrRun::SetUp();
    before_save_ = [] {
      for (int s = 0; s < kSampleShares; ++s) {
        ResultsYear y = rmb[s].years[0];
        y.year = 1994;
        y.eps = kEps[s];
        y.dividend = kDividend[s];
        rmb[s].years[0] = y;
      }
    };
    write_sample_store();
  }
  // Where the screenshots go: QUOTIX_SCREENSHOT_DIR when set, else the working folder.
  std::string shots() const {
    const char* env = std::getenv("QUOTIX_SCREENSHOT_DIR");
    return env ? env : dir_;
  }
};

TEST_F(SectorRun, RenamingStoresToToolsKeepsItsShares) {
  const std::string script =
      "dialog SECTOREDIT\n"
      "  expect-caption Edit Sector Names\n"
      "  select 101 5\n  expect 102 Stores\n  type 102 Tools\n  click 105\n"
      "  capture " +
      shots() +
      "/sector-names.png\n"
      "  click 1\n"
      "end\n"
      "menu 402\n"
      "choose Tools\n"
      "expect-label 0 IN-LI\n"
      "menu 101\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  with_saved_store([] {
    EXPECT_STREQ(sectors[5], "Tools");
    for (int s = 8; s < kSampleShares; ++s) EXPECT_EQ(d->sector[s], 5) << s;
  });
}

TEST_F(SectorRun, AGroupOfAlphaAndEchoSurvivesSaveAndARestart) {
  const std::string script =
      "dialog SECTGROUP\n"
      "  expect-caption Define Share Groupings\n"
      "  type 102 Growth\n  click 103\n"
      "  select-text 905 ALPHA\n  click 902\n  select-text 905 ECHO\n  click 902\n"
      "  capture " +
      shots() +
      "/share-groups.png\n"
      "  click 1\n"
      "end\n"
      "menu 403\n"
      "choose Growth\n"
      "expect-label 0 AL-EC\n"
      "menu 101\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  EXPECT_EQ(run({}, "choose Growth\nexpect-label 0 AL-EC\nchoose Favourites\nexpect-label 0 CH-JU\n"), 0)
      << err_;
  with_saved_store([] {
    ASSERT_EQ(GrpCnt, 2);
    EXPECT_STREQ(Alarm->groupName[1], "Growth");
    std::vector<int> members;
    for (int s = 0; s < kSlots; ++s)
      if (IsInGroup(1, s)) members.push_back(s);
    EXPECT_EQ(members, (std::vector<int>{0, 4}));
  });
}

// ALPHA PE 121 / 11 = 11, BRAVO 20, CHARLIE 10, DELTA 0: Banks average 10.25; its four shares
// in their sector's chart, and a share's bar opening its edit dialog.
TEST_F(SectorRun, SectorsByPeRatioOpenABanksChartAndAShare) {
  const std::string script =
      "dialog BARGRAPH\n"
      "  expect-caption All Sectors\n"
      "  expect-checked 110 1\n"
      "  expect 300 Banks\n  expect 301 Oils\n  expect 305 Stores\n"
      "  capture " +
      shots() +
      "/sectors-pe.png\n"
      "  dialog BARGRAPH\n"
      "    expect-caption Banks\n"
      "    expect 300 ALPHA\n    expect 301 BRAVO\n    expect 302 CHARLIE\n    expect 303 DELTA\n"
      "    dialog SEDIT\n      expect 102 BRAVO\n      expect 123 20.00\n      click 2\n    end\n"
      "    popup 1020\n"
      "    click 114\n"
      "    click 107\n"
      "  end\n"
      "  click 300\n"
      "  click 107\n"
      "end\n"
      "menu 400\n"
      "expect-boxes 0\n";
  EXPECT_EQ(run({}, script), 0) << err_;
}

// From the toolbar's PE + Yield pop-up; Oils by yield: 100 x (dividend x 1.25) / 100, ECHO 6.25.
TEST_F(SectorRun, SectorsByYieldFromTheToolbarOpenTheOilsChart) {
  const std::string script =
      "dialog BARGRAPH\n"
      "  expect-checked 109 1\n"
      "  dialog BARGRAPH\n"
      "    expect-caption Oils\n"
      "    expect-checked 109 1\n"
      "    expect 300 ECHO\n    expect 303 HOTEL\n    expect 340 6.2\n    expect 343 7.5\n"
      "    capture " +
      shots() +
      "/sector-shares-yield.png\n"
      "    click 110\n    expect-checked 110 1\n"
      "    click 107\n"
      "  end\n"
      "  click 301\n"
      "  click 107\n"
      "end\n"
      "popup 401\n"
      "button 34\n";
  EXPECT_EQ(run({}, script), 0) << err_;
  for (const char* name : {"sector-names", "share-groups", "sectors-pe", "sector-shares-yield"}) {
    struct stat st;
    if (stat((shots() + "/" + name + ".png").c_str(), &st) == 0) {
      EXPECT_GT(st.st_size, 1000) << name;
    }
  }
}

// A page of yesterday's closing prices and two of today's: the demo shares of other pages get
// no price today.
constexpr const char* kSequence = "*2\n4,451,1\n*4\n1,221,3\n1,222,2\n";

// Downloads from ttxsim into the demo store with a group "Teletext400" that holds a share no page
// carries: afterwards the group holds exactly the shares priced at the last time point.
class Teletext400Run : public ShrmgrRun {
 protected:
  void TearDown() override {
    ttxsim_.stop();
    ShrmgrRun::TearDown();
  }
  void make_folder(const std::string& name) {
    dir_ = scratch_->file(name);
    ASSERT_EQ(mkdir(dir_.c_str(), 0755), 0) << dir_;
    for (const char* f : {"SHARES.SEQ", "TTXSETUP.INF", "shrmgr.ini", "popular.pag"})
      put(f, quotix_test::read_file(std::string(SOURCE_DIR) + "/data/" + f));
    put("SHARES.SEQ", kSequence);
    ASSERT_TRUE(write_demo_store(dir_));
    put("Time.dat", std::string("1/5/95") + '\0');
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(alloc_store());
    InitData();
    ASSERT_EQ(pbin(files::kLoadV5), 0);
    ASSERT_EQ(AlarmIn(), 0);
    const int extra = fullns;
    std::snprintf(d2->shareName[extra], kNameSize, "NOTONAIR");
    Alarm->shareAt[extra] = Alarm->savedShareAt[extra] = static_cast<int16_t>(extra);
    Alarm->positionOf[extra] = Alarm->savedPositionOf[extra] = static_cast<int16_t>(extra);
    fullns = ns = nns = static_cast<int16_t>(extra + 1);
    GrpCnt = 0;
    AddGrp("Growth");
    AddGrp(kTeletext400Group);
    SetGrpData(1, extra);
    EXPECT_EQ(pout(files::kSaveV5), 0);
    EXPECT_EQ(AlarmOut(), 0);
    free_store();
    ASSERT_EQ(chdir(cwd), 0);
  }
  quotix_test::TtxsimProcess ttxsim_;
};

TEST_F(Teletext400Run, EveryLoadOfThe400PagesLeavesTheSharesPricedAtTheLastTimePoint) {
  const std::string pty = ttxsim_.start(TTXSIM_PATH, {"--fast", "--speed", "10", "--duration", "900", "--out",
                                                      scratch_->file("ttxsim-broadcast.txt")});
  ASSERT_FALSE(pty.empty()) << "ttxsim did not start";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string script;
  };
  const Case cases[] = {
      {"teletext400", {}, "menu 202\nmenu 101\n"},
      {"auto-load", {"load"}, ""},  // the daily load of Teletext 2000 + 400
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_folder(c.name);
    EXPECT_EQ(run(c.args, c.script, {"QUOTIX_DATE=1995-05-02 10:00", "TTXGRAB_COM1=" + pty}), 0)
        << err_ << get("autoread.log");
    with_saved_store([] {
      const int g = FindGroup(kTeletext400Group);
      ASSERT_EQ(g, 1);
      std::vector<int> members, priced;
      for (int s = 0; s < kSlots; ++s)
        if (IsInGroup(g, s)) members.push_back(s);
      for (int s = 0; s < fullns; ++s)
        if (share_in_use(s) && get_prices(s, np) != 0.0f) priced.push_back(s);
      EXPECT_FALSE(priced.empty());
      EXPECT_LT(priced.size() + 1, static_cast<size_t>(fullns)) << "some shares are not on these pages";
      EXPECT_EQ(members, priced);
      EXPECT_FALSE(IsInGroup(g, fullns - 1)) << "NOTONAIR has no price";
      EXPECT_EQ(d->dates[np], rdat(2, 5, 95));
    });
  }
}

}  // namespace
