// Whole headless downloads from the simulated broadcast over the in-process bus card, on a fake
// clock: the load kinds, a page that never comes, Cancel, and pages damaged on the way.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/clock.h"
#include "shell/shell_state.h"
#include "sim/broadcast_manifest.h"
#include "sim/bus_card.h"
#include "sim/demo_market.h"
#include "sim/simulator.h"
#include "state/download_state.h"
#include "state/read_ini.h"
#include "state/startup_mode.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_maintenance.h"
#include "store/share_slots.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"
#include "teletext/download_loop.h"
#include "teletext/front_end.h"
#include "teletext/results.h"
#include "teletext/snames_file.h"
#include "teletext/teletext_hooks.h"
#include "teletext/tname_table.h"
#include "ttxgrab/grabber.h"
#include "ttxgrab/ttxgrab.h"

namespace {

// Runs whole downloads with the simulator, the bus card and the download loop in one process,
// where time moves on a fake clock. SetUp prepares the adapter record, store, layouts and
// recording hooks; start() puts a broadcast on air and binds the grabber to the card; run() writes
// the sequence file and carries the download through read_tdata(). Expected prices and results
// come from the manifest the simulator writes, not from fixed numbers. Tests with several cases
// call fresh() for each, which drops the simulator, so start() has to follow it.
constexpr uint16_t kCardBase = 0x300;

// Goes through the d/m/yy text that datetoi reads: 2 May 1995 becomes "2/5/95", and a year such as
// 2000 keeps both digits as "00".
DayNumber day_of(const sim::Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%d/%d/%02d", date.day, date.month, date.year % 100);
  return datetoi(text);
}

// One download against a fresh broadcast: a Tuesday afternoon, the demo shares in the store with
// time points for Thursday and Friday before, so today and Monday are both new.
class SimDownload : public quotix_test::ScratchDirTest {
 protected:
  void SetUp() override {
    // fresh() runs SetUp again on the same clock_, so this also takes the time back to 14:00 after
    // a case has advanced it.
    clock_->set_local_time(1995, 5, 2, 14);
    // The sample adapter record with port type 0: the bus card at kCardBase.
    std::string rec = quotix_test::read_file(std::string(SOURCE_DIR) + "/data/TTXSETUP.INF");
    // Bytes 73 to 75 are overwritten next, so a short or unread record must stop the test here.
    ASSERT_GE(rec.size(), 80u);
    rec[73] = 0;
    // The port address is stored low byte first: 0x300 becomes 0x00 and then 0x03.
    rec[74] = static_cast<char>(kCardBase & 0xFF);
    rec[75] = static_cast<char>(kCardBase >> 8);
    quotix_test::ScratchDirTest::SetUp();
    put("TTXSETUP.INF", rec);
    nAdapt = 0;

    // Allocation comes first, as InitData and the share names and dates below need the store in
    // place.
    ASSERT_TRUE(alloc_store());
    InitData();
    ASSERT_TRUE(alloc_Tbuf());
    // The layouts of data/shrmgr.ini the requested pages use: channel 1 and the closing pages.
    std::memset(tf, 0, sizeof tf);
    tf[1] = {1, 6, 22, 2, 22, 13, 33, 9};
    // Zeros stand here where tf[1] and tf[10] give the second pair of name and price columns.
    tf[2] = {2, 6, 22, 2, 0, 13, 0, 9};
    tf[10] = {10, 5, 23, 3, 23, 14, 34, 9};
    Ignore[0] = 0;
    const auto& shares = sim::demo_shares();
    for (size_t i = 0; i < shares.size(); ++i)
      std::snprintf(d2->shareName[i], kNameSize, "%s", shares[i].name.c_str());
    fullns = ns = nns = static_cast<int16_t>(shares.size());
    d->dates[0] = datetoi("27/4/95");
    d->dates[1] = datetoi("28/4/95");
    // Index of the newest time point, not a count. The first day a download adds therefore lands
    // at index 2, which the tests read directly.
    np = 1;

    teletext_hooks = {};
    // Messages are collected rather than failed at once, because some tests provoke them; a test
    // that expects none checks the list itself.
    teletext_hooks.alert = [this](const char* t) { alerts.push_back(t); };
    teletext_hooks.q_alert = [this](const char* t) {
      alerts.push_back(t);
      return 0;
    };
    // Keeps the whole history of control texts, so a test can find a status that was later
    // overwritten.
    teletext_hooks.set_text = [this](DialogHandle, int id, const char* t) { shown.push_back({id, t}); };
    download_ui = {};
    bCheckCRC = 1;
    bIgnore = 1;
    bAuto = 0;
    bNameOnly = 0;
    State = 0;
    // The library's state belongs to the process and outlives the fixture, so it is reset both
    // here and in TearDown.
    ttxgrab::reset_state();
  }

  void TearDown() override {
    download_ui = {};
    teletext_hooks = {};
    unbind_grabber();
    STOPDLL();
    // The hook holds a raw pointer to card_, so it is removed before the card is destroyed; the
    // card in turn goes before the simulator whose bus it was built on.
    ttxgrab_set_port_reader(nullptr, nullptr);
    ttxgrab::reset_state();
    free_Tbuf();
    free_store();
    card_.reset();
    simulator_.reset();
    quotix_test::ScratchDirTest::TearDown();
  }

  // Puts the broadcast on air and binds the adapter library to the card.
  void start(const sim::SimulatorOptions& options) {
    // A failed ASSERT in here returns from start() alone; the calling test goes on with the
    // failure recorded.
    std::string error;
    simulator_ = std::make_unique<sim::Simulator>();
    ASSERT_TRUE(simulator_->start(options, &error)) << error;
    card_ = std::make_unique<sim::BusCard>(simulator_->adapter().bus(), kCardBase);
    // Installed before binding, so the library already reads its ports from the card when it is
    // bound.
    ttxgrab_set_port_reader(&sim::BusCard::read_hook, card_.get());
    ASSERT_TRUE(bind_grabber(ttxgrab_exports()));
  }

  // Gives each case of a table its own fixture within one test. The first call also discards the
  // one the framework has just set up, and hooks installed by the previous case are cleared with
  // it.
  void fresh() {
    TearDown();
    // Neither TearDown nor SetUp empties these two, so the last case's texts would otherwise count
    // for the next.
    shown.clear();
    alerts.clear();
    SetUp();
  }

  void run(LoadKind kind, const std::string& sequence) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // read_tdata() opens it.
    std::ofstream("SHARES.SEQ", std::ios::binary) << sequence;
    MinState = static_cast<int16_t>(kind);
    read_tdata();
  }

  // The prices the broadcast carried on the given pages (channel, page as shown).
  std::vector<sim::ManifestPrice> aired_prices(const std::vector<std::pair<int, int>>& pages) {
    // EXPECT is used because ASSERT cannot appear in a function that returns a value; if a step
    // fails the list may come back empty, so callers that depend on it check for that.
    EXPECT_TRUE(simulator_->write_broadcast("broadcast.txt"));
    sim::BroadcastManifest m;
    EXPECT_TRUE(sim::read_manifest("broadcast.txt", &m));
    // Wanted pages are given in decimal and turned into the manifest's form digit by digit: 453
    // gives 4 << 8 | 5 << 4 | 3, which is 0x453.
    std::vector<sim::ManifestPrice> out;
    for (const sim::ManifestPrice& p : m.prices)
      for (const auto& want : pages)
        if (p.channel == want.first &&
            p.page == (want.second / 100 << 8 | want.second / 10 % 10 << 4 | want.second % 10))
          out.push_back(p);
    return out;
  }

  // Answers the first slot whose name matches exactly, or -1. A name stored with a suffix is not
  // found, so the long-name test takes its slot from the demo list instead.
  static int slot_of(const std::string& name) {
    for (int s = 0; s < fullns; ++s)
      if (name == d2->shareName[s]) return s;
    return -1;
  }
  static int time_point_of(DayNumber day) {
    // Runs up to and including np, since np is the index of the last time point.
    for (int t = 0; t <= np; ++t)
      if (d->dates[t] == day) return t;
    return -1;
  }
  int times_shown(int id, const std::string& text) const {
    int n = 0;
    for (const auto& h : shown) n += h.first == id && h.second == text;
    return n;
  }

  // Declared first, so the fake clock is in force before the simulator exists and is destroyed
  // after it.
  platform::ScopedFakeClock clock_{1000};
  std::unique_ptr<sim::Simulator> simulator_;
  std::unique_ptr<sim::BusCard> card_;
  std::vector<std::string> alerts;
  std::vector<std::pair<int, std::string>> shown;
};

TEST_F(SimDownload, EachLoadKindFilesItsPricesUnderItsDates) {
  struct Case {
    LoadKind kind;
    const char* sequence;
    std::vector<std::pair<int, int>> pages;  // channel, page
    std::vector<const char*> added;          // the new time points, oldest first
    bool names_file;
  };
  // Page 453 carries Monday's closing prices and pages 221 and 222 today's. The combined load
  // therefore adds two time points and takes np from 1 to 3, the older day first.
  const Case cases[] = {
      {LoadKind::k400, "1,221,3\n", {{1, 221}}, {"2/5/95"}, false},
      {LoadKind::k2000, "*2\n4,453,2\n", {{4, 453}}, {"1/5/95"}, true},
      {LoadKind::k2000And400, "*2\n4,453,2\n*4\n1,222,2\n", {{4, 453}, {1, 222}}, {"1/5/95", "2/5/95"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    fresh();
    start(sim::SimulatorOptions());
    download_ui.run_missing = [] {
      ADD_FAILURE() << "a page of the broadcast was reported missing";
      return kMissingAccept;
    };
    run(c.kind, c.sequence);

    EXPECT_EQ(State, 0);
    for (const std::string& a : alerts) ADD_FAILURE() << "unexpected message: " << a;
    ASSERT_EQ(np, 1 + static_cast<int>(c.added.size()));
    // Indexes 0 and 1 hold the two days stored by SetUp.
    for (size_t i = 0; i < c.added.size(); ++i) EXPECT_EQ(d->dates[2 + i], datetoi(c.added[i]));
    const std::vector<sim::ManifestPrice> aired = aired_prices(c.pages);
    ASSERT_FALSE(aired.empty());
    for (const sim::ManifestPrice& p : aired) {
      SCOPED_TRACE(p.name);
      const int s = slot_of(p.name);
      const int t = time_point_of(day_of(p.price_date));
      ASSERT_GE(s, 0);
      // Rejects -1 for an unknown day as well as the two old time points.
      ASSERT_GE(t, 2) << "filed under a new time point";
      EXPECT_FLOAT_EQ(get_pr(s, t), static_cast<float>(p.price));
      // The price must appear nowhere else. In the combined load this also requires that no share
      // is on both pages, or its other price would fail here.
      for (int other = 0; other <= np; ++other)
        if (other != t) {
          EXPECT_FLOAT_EQ(get_pr(s, other), 0) << "time point " << other;
        }
    }
    const std::string names = quotix_test::read_file(kSnamesFile);
    // A load of today's prices alone must leave no names file, while the kinds with closing prices
    // must write one.
    EXPECT_EQ(!names.empty(), c.names_file) << names;
    if (c.names_file) {
      for (const sim::ManifestPrice& p : aired)
        if (p.channel == 4) {
          // The newline before and the blank after make the name match whole at the start of a
          // line, so a longer name that contains it does not count.
          EXPECT_NE(names.find("\n" + p.name + " "), std::string::npos) << p.name;
        }
    }
  }
}

// A name typed longer than the ten characters a download delivers ("WessexChm A" for the
// broadcast's "WessexChm") is cut to those ten once the share lists' lookups have examined it;
// from then on the download finds it.
TEST_F(SimDownload, ALongStoredNameIsPricedOnceTheListLookupsCutIt) {
  struct Case {
    const char* what;
    const char* suffix;  // after the broadcast's 9-character name
    bool looked_up;
  };
  const Case cases[] = {
      {"11 characters, never looked up", " A", false},
      {"11 characters, looked up", " A", true},
      {"13 characters, looked up", " plc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const auto& shares = sim::demo_shares();
    // Just nine-character names will do: the suffix begins with a blank, which becomes the tenth
    // character, so a cut to ten leaves the broadcast's name and one blank.
    for (size_t i = 0; i < shares.size(); ++i)
      if (shares[i].name.size() == 9)
        std::snprintf(d2->shareName[i], kNameSize, "%s%s", shares[i].name.c_str(), c.suffix);
    if (c.looked_up) {
      EXPECT_EQ(FindShareIndex(0, "Shell"), -1);  // a lookup examines every name
    }
    start(sim::SimulatorOptions());
    run(LoadKind::k400, "1,221,3\n");
    EXPECT_EQ(State, 0);
    int long_names = 0;
    for (const sim::ManifestPrice& p : aired_prices({{1, 221}})) {
      if (p.name.size() != 9) continue;
      SCOPED_TRACE(p.name);
      ++long_names;
      // The slot comes from the demo list, in whose order SetUp filled the store, because the
      // stored name may still carry its suffix.
      const int s = sim::demo_share_index(p.name);
      // "WessexChm plc" cut to ten characters is "WessexChm "; the comparison with the aired name
      // requires the trailing blank to be gone too.
      EXPECT_EQ(d2->shareName[s], c.looked_up ? p.name : p.name + c.suffix);
      // Time point 2 is today. Without the lookup the long name matches nothing and its price
      // stays 0.
      EXPECT_FLOAT_EQ(get_pr(s, 2), c.looked_up ? static_cast<float>(p.price) : 0.0f);
    }
    // Fails if page 221 carried no nine-character name, when the loop would have checked nothing.
    EXPECT_GT(long_names, 0);
  }
}

TEST_F(SimDownload, APageNeverBroadcastIsReportedMissing) {
  struct Case {
    int button;
    int state;
    int time_points;  // np afterwards
  };
  // Accept ends normally and keeps today as time point 2; Abort ends like a cancel, with np still
  // 1.
  const Case cases[] = {{kMissingAccept, 0, 2}, {kMissingAbort, 999, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    fresh();
    sim::SimulatorOptions options;
    // Keeps page 222 off the air while the sequence below still asks for two of its sub-pages.
    options.never = 222;
    start(options);
    int asked = 0;
    MissingReport report;
    // The report is taken inside the callback, while the download is still waiting for its answer.
    download_ui.run_missing = [&] {
      ++asked;
      report = CheckWhatsLeft();
      return c.button;
    };
    run(LoadKind::k400, "1,221,3\n1,222,2\n");

    EXPECT_EQ(State, c.state);
    EXPECT_EQ(asked, 1);
    // Entries follow the order of the sequence lines, 221 at 0 and 222 at 1. The missing list puts
    // a comma after each number, so two sub-pages read "1,2,".
    EXPECT_EQ(report.page[0], "") << "page 221 came whole";
    EXPECT_EQ(report.page[1], "222");
    EXPECT_EQ(report.missing[1], "1,2,");
    EXPECT_EQ(report.advice, "No subpages found for page 222.  Check Aerial connection");
    EXPECT_EQ(np, c.time_points);
    if (c.state == 0) {
      // What did arrive is kept.
      for (const sim::ManifestPrice& p : aired_prices({{1, 221}})) {
        SCOPED_TRACE(p.name);
        EXPECT_FLOAT_EQ(get_pr(slot_of(p.name), 2), static_cast<float>(p.price));
      }
    }
  }
}

// An auto-load run has nobody to answer the dialog: the report goes to the log, what came is kept.
TEST_F(SimDownload, AnAutoLoadReportsANeverBroadcastPageAndKeepsWhatCame) {
  sim::SimulatorOptions options;
  options.never = 222;
  start(options);
  std::vector<std::string> window;
  teletext_hooks.write_win = [&](const char* t) { window.push_back(t); };
  int asked = 0;
  // Answers Abort, so a dialog shown by mistake would upset the final State as well as the count.
  download_ui.run_missing = [&] { return ++asked, kMissingAbort; };
  // SetUp does not set this flag, so it is put back to 0 by hand after the run.
  bOffLine = 1;
  run(LoadKind::k400, "1,221,3\n1,222,2\n");
  bOffLine = 0;

  EXPECT_EQ(asked, 0) << "no dialog";
  EXPECT_EQ(State, 0);
  // State alone reads like a full success; the end reason is what tells that pages were missing.
  EXPECT_EQ(download_end_reason, DownloadEnd::kPagesMissing);
  EXPECT_NE(std::find(window.begin(), window.end(), "Page 222 did not arrive: sub pages 1,2, missing\r\n"),
            window.end());
  EXPECT_NE(
      std::find(window.begin(), window.end(), "No subpages found for page 222.  Check Aerial connection\r\n"),
      window.end());
  for (const sim::ManifestPrice& p : aired_prices({{1, 221}})) {
    SCOPED_TRACE(p.name);
    EXPECT_FLOAT_EQ(get_pr(slot_of(p.name), np), static_cast<float>(p.price));
  }
}

TEST_F(SimDownload, CancelKeepsTheStoreAndTheNamesFile) {
  start(sim::SimulatorOptions());
  // Recognisable contents: the closing section would replace them if the names file were written
  // before the whole download succeeded.
  const std::string old_names = "1 28/4/95\nOld       :1.000000\n";
  std::ofstream(kSnamesFile, std::ios::binary) << old_names;
  // The idle pump's steps, 15 ms apart, until the closing prices are in and the second section's
  // group has started; then the Cancel button.
  bool second_section = false;
  download_ui.run_dialog = [&] {
    download_dialog_start(5);
    for (int i = 0; i < 100000 && download_running() && !second_section; ++i) {
      download_command(State == 6001 ? kCmdGroupStart : kCmdPoll);
      // Time stands still unless advanced here, so without this step no further page would come;
      // the loop's limit ends the test if the second group never starts.
      clock_->advance(kDownloadTimerMs);
      // The first requested page changes to 222 when the second group starts, which means the
      // first section is done.
      second_section = pag[0] == 222;
    }
    download_command(kIdCancel);
  };
  run(LoadKind::k2000And400, "*2\n4,453,2\n*4\n1,222,2\n");

  EXPECT_TRUE(second_section);
  EXPECT_EQ(State, 999);
  EXPECT_FALSE(download_running());
  EXPECT_EQ(quotix_test::read_file(kSnamesFile), old_names);
  EXPECT_EQ(np, 1);
  EXPECT_EQ(d->dates[1], datetoi("28/4/95"));
  // Looks one past np, where the closing prices would have gone, so an entry left behind there is
  // caught even though np hides it.
  EXPECT_EQ(d->dates[2], 0);
  for (int s = 0; s < fullns; ++s) EXPECT_FLOAT_EQ(get_pr(s, 2), 0) << d2->shareName[s];
}

// The results page of channel 1, one announcement a sub-page: every company in the store gets
// its figures, the one left out is reported, a second load changes nothing, and a cancelled load
// keeps what it filed.
class SimResults : public SimDownload {
 protected:
  // The base class must run first: it allocates the store and clears the hooks, so a write_win set
  // earlier would be lost.
  void SetUp() override {
    SimDownload::SetUp();
    teletext_hooks.write_win = [this](const char* t) { window.push_back(t); };
    // Cleared first, so that the table holds just the simulator's vocabulary.
    std::memset(translation, 0, sizeof translation);
    for (const std::string& line : sim::results_vocabulary()) PlaceTrans(line.c_str());
    // Every share with its own record; every third full name in capitals with " GROUP".
    const auto& shares = sim::demo_shares();
    for (size_t i = 0; i < shares.size(); ++i) {
      std::string full = shares[i].full_name;
      // These names are spelled differently from the broadcast's, and the load must still match
      // them. The six characters of " GROUP" are added only up to a total of 20, so a name of 14
      // takes them and one of 15 does not.
      if (i % 3 == 0) {
        for (char& c : full) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (full.find(" GROUP") == std::string::npos && full.size() + 6 <= 20) full += " GROUP";
      }
      // Record i belongs to share i, which lets the tests index rmb directly with a result's share
      // number.
      slookup[i] = static_cast<int16_t>(i);
      NewResult(static_cast<int>(i), full.c_str());
    }
  }
  // Needs start() but no load: the list comes from the simulator, so a test can read it and alter
  // the store beforehand.
  std::vector<sim::ManifestResult> announced() {
    EXPECT_TRUE(simulator_->write_broadcast("broadcast.txt"));
    sim::BroadcastManifest m;
    EXPECT_TRUE(sim::read_manifest("broadcast.txt", &m));
    return m.results;
  }
  void load() { run(LoadKind::kResults, "#Results\n[Results]1,260\n%1,260\n"); }
  // Copies the raw bytes of every record, so a comparison covers fields that no test names.
  static std::vector<uint8_t> records() {
    const auto* p = reinterpret_cast<const uint8_t*>(rmb);
    return std::vector<uint8_t>(p, p + sizeof(ResultsRecord) * kSlots);
  }
  std::vector<std::string> window;
};

TEST_F(SimResults, EveryAnnouncedCompanyInTheStoreGetsItsFigures) {
  start(sim::SimulatorOptions());
  const std::vector<sim::ManifestResult> results = announced();
  ASSERT_GE(results.size(), 3u);
  // The first announced company is not in the store.
  const sim::ManifestResult& absent = results[0];
  // The whole field is cleared first, so nothing of the longer old name remains behind the new
  // one.
  std::memset(rmb[absent.results.share].fullName, 0, sizeof rmb[0].fullName);
  std::snprintf(rmb[absent.results.share].fullName, sizeof rmb[0].fullName, "Someone Else");
  int views = 0;
  // The hook does the filing itself through Process_Results, and its count shows whether a
  // repeated transmission was handed over twice.
  download_ui.results_page = [&views](int, int) {
    Process_Results(0);
    ++views;
  };
  load();
  EXPECT_EQ(State, 0);
  for (const std::string& a : alerts) ADD_FAILURE() << "unexpected message: " << a;
  EXPECT_EQ(views, static_cast<int>(results.size())) << "each announcement once";
  const std::string left_out = "Result for " + absent.full_name + " but could not find in list\r\n";
  for (const sim::ManifestResult& mr : results) {
    SCOPED_TRACE(mr.full_name);
    const sim::DemoResults& x = mr.results;
    const ResultsRecord& r = rmb[x.share];
    if (&mr == &absent) {
      EXPECT_EQ(int16_t(r.years[0].year), 0);
      continue;
    }
    // The tolerance grows with the figure: 0.0001 around 0 and 0.0251 around 250, to allow for
    // float storage.
    auto near = [](float got, double want) { EXPECT_NEAR(got, want, 1e-4 * (1 + std::fabs(want))); };
    EXPECT_EQ(int16_t(r.years[0].year), 1995);
    near(r.years[0].turnover, x.turnover);
    near(r.years[0].profit, x.profit);
    near(r.years[0].eps, x.eps);
    near(r.years[0].dividend, x.total_div);
    EXPECT_EQ(int16_t(r.years[1].year), 1994);
    near(r.years[1].turnover, x.prev_turnover);
    near(r.years[1].profit, x.prev_profit);
    near(r.years[1].eps, x.prev_eps);
    near(r.years[1].dividend, x.prev_total_div);
    // A final announcement fills finalDiv and leaves interimDiv at 0; an interim one does the
    // reverse.
    near(x.final_results ? r.finalDiv : r.interimDiv, x.dividend);
    near(x.final_results ? r.interimDiv : r.finalDiv, 0);
    // Rebuilds the comment's page row: a leading blank, the first comment line, then padding to 40
    // columns. The record keeps the first 36 of these, trailing blanks included.
    std::string row;
    for (const sim::DemoResults& aired : sim::demo_results(sim::Date{1995, 5, 2}))
      if (aired.share == x.share) row = " " + aired.comment[0];
    row.resize(40, ' ');
    EXPECT_EQ(std::string(r.notes), row.substr(0, 36));
  }
  int reported = 0;
  for (const std::string& line : window) reported += line == left_out;
  EXPECT_EQ(reported, 1) << left_out;

  // The same day again: nothing changes.
  const std::vector<uint8_t> after_first = records();
  load();
  EXPECT_EQ(State, 0);
  EXPECT_TRUE(records() == after_first);
}

TEST_F(SimResults, ACancelledLoadKeepsWhatItFiled) {
  start(sim::SimulatorOptions());
  const std::vector<sim::ManifestResult> results = announced();
  ASSERT_GE(results.size(), 3u);
  int filed = 0;
  download_ui.results_page = [&filed](int, int) {
    Process_Results(0);
    // Cancels from within the hook once the second announcement is filed, so exactly two records
    // should hold figures for 1995.
    if (++filed == 2) download_cancel();
  };
  load();
  EXPECT_EQ(State, 999);
  // SetUp sets this to 1, so the 0 comes from the load itself.
  EXPECT_EQ(bIgnore, 0) << "a cancelled results load leaves advert skipping off";
  int with_figures = 0;
  for (const sim::ManifestResult& mr : results) with_figures += rmb[mr.results.share].years[0].year == 1995;
  EXPECT_EQ(with_figures, 2);
}

TEST_F(SimDownload, ADamagedPageIsTakenAtItsNextTransmission) {
  sim::SimulatorOptions options;
  options.noise = 1e-4;  // about every other page has a flipped bit
  // A fixed seed keeps the damage repeatable, so that at least one check failure can be counted on
  // below.
  options.seed = 7;
  start(options);
  download_ui.run_missing = [] {
    ADD_FAILURE() << "a damaged page was never received whole";
    return kMissingAccept;
  };
  run(LoadKind::k400, "1,221,3\n");

  EXPECT_EQ(State, 0);
  EXPECT_GE(times_shown(kIdStatus, "CRC Fail"), 1);
  EXPECT_GT(crc_fcnt, 0);
  // Keeps the last text that was not empty, so a later clearing of the control does not hide it.
  // "P221 (123)" shows all three requested sub-pages as received.
  std::string progress;
  for (const auto& h : shown)
    if (h.first == kIdSlotProgress && !h.second.empty()) progress = h.second;
  EXPECT_EQ(progress, "P221 (123)");
  // Only pages that passed their check word were read: every price is the one aired.
  for (const sim::ManifestPrice& p : aired_prices({{1, 221}})) {
    SCOPED_TRACE(p.name);
    EXPECT_FLOAT_EQ(get_pr(slot_of(p.name), 2), static_cast<float>(p.price));
  }
}

}  // namespace
