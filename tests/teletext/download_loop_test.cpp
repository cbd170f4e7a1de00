// Whole downloads against a scripted broadcast: groups, sub-page handling, ends, start checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "download_test_world.h"
#include "platform/sys/file_util.h"
#include "store/prices.h"
#include "store/time_points.h"
#include "teletext/snames_file.h"

namespace {

constexpr int kStatus = kIdStatus;
constexpr int kSlot0 = kIdSlotProgress;

// The fixture's store ends at 1/5/95 and its clock stands at 2/5/95, so the load must add column 2
// for today. Three groups must run one after another, and each page may be requested only once.
TEST_F(DownloadTest, OnePagePerGroupLandsEveryPriceAndEnds) {
  air().send(1, 221, 1, page_with(share_row("BP", "  361", "Shell", "  729\\")));
  air().send(2, 222, 1, page_with(share_row("Tesco", "  229")));
  air().send(1, 223, 1, page_with(share_row("Boots", "  512{")));
  // Alternating channels: every page line makes its own group.
  run(LoadKind::k400, "1,221,1\n2,222,1\n1,223,1\n");

  EXPECT_EQ(State, 0);
  EXPECT_FALSE(download_running());
  ASSERT_EQ(np, 2) << "today's time point is added after 1/5/95";
  EXPECT_EQ(d->dates[2], datetoi("2/5/95"));
  // In the fixture's share order BP, Shell, Tesco, Boots. The character after the digits carries
  // the fraction: "729\" reads as 729.5 and "512{" as 512.25.
  const float expected[] = {361, 729.5f, 229, 512.25f};
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(d2->shareName[s]);
    EXPECT_FLOAT_EQ(get_pr(s, 2), expected[s]);
    // Yesterday's column stays at 0, since a Teletext 400 load stores under today only.
    EXPECT_FLOAT_EQ(get_pr(s, 1), 0);
  }
  EXPECT_EQ(DLCnt, 4);
  EXPECT_EQ(download_end_reason, DownloadEnd::kComplete);
  EXPECT_EQ(requests_of(221), 1);
  EXPECT_EQ(requests_of(223), 1);
  EXPECT_EQ(get(kSnamesFile), "") << "a Teletext 400 load writes no T-name file";
  EXPECT_EQ(data_changed, 1) << "the day's prices are not saved yet";
}

TEST_F(DownloadTest, SubPagesAreCountedOnceAndShownInTheProgress) {
  struct Sent {
    int sub;
    bool damaged;
  };
  struct Case {
    const char* name;
    const char* line;
    std::vector<Sent> sent;
    bool ignore;
    const char* shown;     // a status text that must appear once
    const char* progress;  // the slot's last progress text
  };
  // The progress text shows what the slot holds at its end. With an adjustable count of 2,
  // sub-page 3 is first refused but raises the count, so its second transmission completes "123".
  // With a count of 5, seeing 1 again after 4 ends the slot at "1234.", the dot standing for the
  // fifth that never came. Sub-code 60 is refused without raising the count, so 1 and 2 are
  // enough.
  const Case cases[] = {
      {"a repeat is reported once",
       "1,221,3\n",
       {{1, false}, {2, false}, {2, false}, {3, false}},
       false,
       "P.221/2 repeated",
       "P221 (123)"},
      {"sub-page 0 of a paged page is ignored",
       "1,221,3\n",
       {{0, false}, {1, false}, {2, false}, {3, false}},
       true,
       "P.221/0 Ignored",
       "P221 (123)"},
      {"sub-page 0 of a single page is taken",
       "1,221,1\n",
       {{0, false}},
       true,
       "Found Requested Page 221/Sub Page 0",
       "P221 (0)"},
      {"an adjustable count grows to the page",
       "1,221,2,Adjust\n",
       {{3, false}, {1, false}, {2, false}, {3, false}},
       false,
       "P.221/3 Out of Range",
       "P221 (123)"},
      {"an adjustable count shrinks at the wrap",
       "1,221,5,Adjust\n",
       {{1, false}, {2, false}, {3, false}, {4, false}, {1, false}},
       false,
       "P.221/1 repeated",
       "P221 (1234.)"},
      {"a sub-code beyond 49 is out of range",
       "1,221,2,Adjust\n",
       {{60, false}, {1, false}, {2, false}},
       false,
       "P.221/60 Out of Range",
       "P221 (12)"},
      {"a damaged page is taken at its next transmission",
       "1,221,2\n",
       {{1, true}, {1, false}, {2, false}},
       false,
       "CRC Fail",
       "P221 (12)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This has to come before the settings below: it runs TearDown and SetUp, which clear bIgnore,
    // the download_ui hooks and the scripted broadcast.
    fresh();
    bIgnore = c.ignore ? 1 : 0;
    // Every slot must finish from what is sent, without waiting for a sub-page that never comes.
    download_ui.run_missing = [] {
      ADD_FAILURE() << "the slot waited for a missing sub-page";
      return kMissingAccept;
    };
    // Every transmission carries the same price row, so the price check below holds whichever
    // sub-page was stored. A damaged one differs only in its sent check word, which counts because
    // the fixture sets bCheckCRC to 1.
    for (const Sent& s : c.sent) air().send(1, 221, s.sub, page_with(share_row("BP", "  361")), s.damaged);
    run(LoadKind::k400, c.line);
    EXPECT_EQ(State, 0);
    EXPECT_EQ(times_shown(kStatus, c.shown), 1);
    EXPECT_EQ(last_non_empty(kSlot0), c.progress);
    EXPECT_FLOAT_EQ(get_pr(0, np), 361);
    // The fake removes a transmission from the queue when it delivers it, so an empty queue shows
    // that the slot did not finish before the last one.
    EXPECT_TRUE(air().air[std::make_pair(1, 221)].empty()) << "every transmission was looked at";
  }
}

// The slot's instance still asks for its page: an ignored advert leaves every request standing.
TEST_F(DownloadTest, AnIgnoredSubPageLeavesTheRequestsStanding) {
  bIgnore = 1;
  // Sub-page 0 has no rows and comes first, so it is skipped while both pages are still
  // outstanding. Asking again for either page would raise its count of requests above 1.
  air().send(1, 221, 0);
  air().send(1, 221, 1, page_with(share_row("BP", "  361")));
  air().send(1, 221, 2);
  air().send(1, 222, 1, page_with(share_row("Shell", "  729")));
  run(LoadKind::k400, "1,221,2\n1,222,1\n");
  EXPECT_EQ(State, 0);
  EXPECT_EQ(times_shown(kStatus, "P.221/0 Ignored"), 1);
  EXPECT_EQ(requests_of(221), 1);
  EXPECT_EQ(requests_of(222), 1);
  EXPECT_FLOAT_EQ(get_pr(0, np), 361);
}

TEST_F(DownloadTest, OutOfRangeGoesToTheTextWindowOnlyInATeletext2000Section) {
  struct Case {
    LoadKind kind;
    const char* sequence;
    bool in_window;
  };
  // Both sequences ask for one sub-page without Adjust, so sub-page 2 is refused and sub-page 1
  // then completes the slot. Only the load kind and the "*2" section line differ.
  const Case cases[] = {{LoadKind::k400, "1,221,1\n", false}, {LoadKind::k2000, "*2\n1,221,1\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    fresh();
    air().send(1, 221, 2);
    air().send(1, 221, 1, page_with(share_row("BP", "  361")));
    run(c.kind, c.sequence);
    EXPECT_EQ(State, 0);
    EXPECT_EQ(times_shown(kStatus, "P.221/2 Out of Range"), 1);
    // The text window receives whole lines ending in "\r\n", while the status control gets the
    // bare text, so the two are searched for different strings.
    const bool written = std::find(window.begin(), window.end(), "P.221/2 Out of Range\r\n") != window.end();
    EXPECT_EQ(written, c.in_window);
  }
}

TEST_F(DownloadTest, ATeletext2000LoadWritesTheNamesFile) {
  air().send(1, 221, 1, page_with(share_row("BP", "  361", "Shell", "  729\\")));
  run(LoadKind::k2000, "*2\n1,221,1\n");
  EXPECT_EQ(State, 0);
  // The first line holds the number of names and today's date. Each following line pads the name
  // to 11 characters and gives the price with six decimals, so the half of "729\" appears as
  // .500000.
  EXPECT_EQ(get(kSnamesFile), "2 2/5/95\nBP         :361.000000\nShell      :729.500000\n");
  // Monday's closing prices (the trading day before Tuesday) go to 1/5/95.
  EXPECT_EQ(np, 1);
  EXPECT_FLOAT_EQ(get_pr(0, 1), 361);
}

// Runs the dialog by hand: a few polls, then the Cancel button.
// Runs the dialog as the idle pump does for a number of steps, then presses Cancel.
void cancel_after_steps(int steps) {
  // The steps are captured by value because the hook runs later, inside run(). Install it after
  // any fresh(), which clears download_ui.
  download_ui.run_dialog = [steps] {
    download_dialog_start(5);
    // State 6001 means that a group is waiting to be started, and any other state gets a poll. The
    // loop stops early if the download ends by itself, but Cancel is sent in either case.
    for (int i = 0; i < steps && download_running(); ++i)
      download_command(State == 6001 ? kCmdGroupStart : kCmdPoll);
    download_command(kIdCancel);
  };
}

// A results page gives one announcement a sub-page: all of them are taken, however many, until
// the first repeats; the view opens once and the download closes it at its end.
TEST_F(DownloadTest, AResultsPageIsReadUntilItsSubPagesRepeat) {
  std::vector<int> announced;
  int closed = 0;
  download_ui.results_page = [&announced](int slot, int sub) {
    EXPECT_EQ(slot, 0);
    announced.push_back(sub);
  };
  download_ui.close_results_view = [&closed] { ++closed; };
  std::vector<int> expected;
  // Twenty different sub-pages followed by the first again: the repeat ends the page and is not
  // announced, so the hook must see exactly 1 to 20 in order.
  for (int sub = 1; sub <= 20; ++sub) {
    air().send(1, 260, sub, page_with(" Company " + std::to_string(sub)));
    expected.push_back(sub);
  }
  air().send(1, 260, 1, page_with(" Company 1"));
  run(LoadKind::kResults, "1,221,1\n#Results\n[Results]1,260\n%1,260\n");
  EXPECT_EQ(State, 0);
  EXPECT_EQ(announced, expected);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(bIgnore, 1) << "a results load that ends normally turns advert skipping back on";
  EXPECT_EQ(times_shown(kStatus, "P.260/1 repeated"), 1);
}

TEST_F(DownloadTest, CancelLeavesTheStoreAndTheNamesFileAsTheyWere) {
  put(kSnamesFile, "1 1/5/95\nOld        :1.000000\n");
  air().send(1, 221, 1, page_with(share_row("BP", "  361")));
  // At most three steps run before Cancel, while the fake delivers a page only on the third
  // PAGEREADY poll after its request.
  cancel_after_steps(3);
  run(LoadKind::k2000And400, "*2\n1,221,1\n*4\n1,222,1\n");
  EXPECT_EQ(State, 999);
  EXPECT_EQ(get(kSnamesFile), "1 1/5/95\nOld        :1.000000\n");
  EXPECT_EQ(np, 1);
  EXPECT_EQ(d->dates[0], datetoi("28/4/95"));
  EXPECT_EQ(d->dates[1], datetoi("1/5/95"));
  // The slot after the last time point must be back to 0 as well: lowering np alone would leave a
  // stray date behind it.
  EXPECT_EQ(d->dates[2], 0);
  EXPECT_EQ(data_changed, 0) << "nothing of a cancelled download is left to save";
}

TEST_F(DownloadTest, AnAbortRemovesOnlyTheTimePointsItAdded) {
  // The load takes np from 1 to 3, with Monday in column 2 and today in column 3. The abort must
  // remove both and stop there, leaving 28/4/95 as the last day.
  set_dates({"27/4/95", "28/4/95"});  // today (2/5/95) and Monday (1/5/95) are both new
  cancel_after_steps(400);
  air().send(1, 221, 1, page_with(share_row("BP", "  361")));
  // The Teletext 2000 page arrives, the Teletext 400 page never does.
  run(LoadKind::k2000And400, "*2\n1,221,1\n*4\n1,222,1\n");
  EXPECT_EQ(State, 999);
  EXPECT_EQ(np, 1);
  EXPECT_EQ(d->dates[1], datetoi("28/4/95"));
  // Page 221 belongs to the Teletext 2000 section, so its 361 went to Monday in column 2. Removing
  // the time point has to clear that price too, or the next day added there would inherit it.
  EXPECT_FLOAT_EQ(get_pr(0, 2), 0);
}

TEST_F(DownloadTest, CancelAfterOverwritingTodayPutsTheDayBack) {
  // A Teletext 2000 + 400 load already ran today: Monday's and today's columns are there, with
  // a price typed by hand among today's.
  set_dates({"28/4/95", "1/5/95", "2/5/95"});
  set_pr(0, 1, 350);
  set_pr(0, 2, 355);
  // Shell is on no page that is sent, so this price survives only if the whole day is put back,
  // not just the shares that were captured again.
  set_pr(1, 2, 12.5f);
  d2->foundToday[1] = 1;
  answer_yes = true;
  cancel_after_steps(400);
  air().send(1, 221, 1, page_with(share_row("BP", "  361")));
  run(LoadKind::k2000And400, "*2\n1,221,1\n*4\n1,222,1\n");
  // Comparing the whole list also proves that the question is asked once, although the load covers
  // two days that are already stored.
  ASSERT_EQ(questions, std::vector<std::string>{"Overwriting data for today \nContinue?"});
  EXPECT_EQ(State, 999);
  ASSERT_EQ(np, 2);
  EXPECT_EQ(d->dates[2], datetoi("2/5/95"));
  // The Teletext 2000 page brought 361 for Monday, so 350 here means that the earlier value was
  // restored. Monday needs this as much as today, because the load writes both columns.
  EXPECT_FLOAT_EQ(get_pr(0, 1), 350) << "Monday's price, captured again, is as before";
  EXPECT_FLOAT_EQ(get_pr(0, 2), 355);
  EXPECT_FLOAT_EQ(get_pr(1, 2), 12.5f);
  EXPECT_EQ(d2->foundToday[1], 1);
}

TEST_F(DownloadTest, FailedStartsLeaveEveryTimePoint) {
  struct Case {
    const char* name;
    bool no_adapter;
    const char* today_column;  // date of time point np - 1 (the overwrite question), or null
    const char* message;
  };
  // The two starts fail in different ways: one has no adapter to open, the other has its overwrite
  // question answered with no. Both must end in state 999 with np unchanged.
  const Case cases[] = {
      {"no adapter", true, nullptr, "Teletext Hardware failed to initialise"},
      {"today's data is kept", false, "2/5/95", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // Without a date in the case the fixture's two days stay, neither of them today, so no
    // overwrite question can get in the way of the adapter error.
    if (c.today_column) set_dates({"28/4/95", c.today_column, "3/5/95"});
    const int np_before = np;
    air().no_adapter = c.no_adapter;
    answer_yes = false;
    // The page is on air in both cases, so it is the failed start, not an empty broadcast, that
    // stops the load.
    air().send(1, 221, 1, page_with(share_row("BP", "  361")));
    run(LoadKind::k400, "1,221,1\n");
    EXPECT_EQ(State, 999);
    EXPECT_EQ(np, np_before);
    if (c.message) {
      EXPECT_EQ(alerts, std::vector<std::string>{c.message});
    }
    if (c.today_column) {
      EXPECT_EQ(questions, std::vector<std::string>{"Overwriting data for today \nContinue?"});
    }
    // A missing adapter switches bTdem on and has its own end reason. Declining the question
    // leaves bTdem at 0 and counts as an abort.
    EXPECT_EQ(bTdem, c.no_adapter ? 1 : 0);
    EXPECT_EQ(download_end_reason, c.no_adapter ? DownloadEnd::kNoAdapter : DownloadEnd::kAborted);
    bTdem = 0;
  }
}

TEST_F(DownloadTest, TheOverwriteQuestionNeedsTwoTimePoints) {
  // Today is the only time point, so the load writes 361 straight into column 0, adds no column
  // and asks nothing.
  set_dates({"2/5/95"});  // np 0: there is no time point before it
  air().send(1, 221, 1, page_with(share_row("BP", "  361")));
  run(LoadKind::k400, "1,221,1\n");
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(State, 0);
  EXPECT_EQ(np, 0);
  EXPECT_FLOAT_EQ(get_pr(0, 0), 361);
}

TEST_F(DownloadTest, AutoOldestDeleteMakesRoomForBothSections) {
  // 250 days ending 28/4/95; the load adds Monday 1/5/95 and Tuesday 2/5/95.
  DayNumber day = datetoi("28/4/95");
  // Filled from the newest day backwards, one trading day at a time, so that the dates rise with
  // the index and every column is in use.
  for (int t = kMaxNp; t >= 0; --t) {
    d->dates[t] = day;
    day = PreviousDay(day, -1);
  }
  np = kMaxNp;
  // Read before the load shifts the columns. Two days are added to a full store, so the two oldest
  // go and the date at index 2 moves to index 0.
  const DayNumber third_oldest = d->dates[2];
  bAuto = 1;
  air().send(1, 221, 1, page_with(share_row("BP", "  361")));
  air().send(1, 222, 1, page_with(share_row("Shell", "  729")));
  run(LoadKind::k2000And400, "*2\n1,221,1\n*4\n1,222,1\n");
  EXPECT_EQ(State, 0);
  EXPECT_TRUE(alerts.empty());
  ASSERT_EQ(np, kMaxNp);
  EXPECT_EQ(d->dates[0], third_oldest);
  EXPECT_EQ(d->dates[kMaxNp - 1], datetoi("1/5/95"));
  EXPECT_EQ(d->dates[kMaxNp], datetoi("2/5/95"));
  // After the shift Monday and today are the last two columns: BP from the Teletext 2000 section
  // lands in the first of them, Shell from the Teletext 400 section in the second.
  EXPECT_FLOAT_EQ(get_pr(0, kMaxNp - 1), 361);
  EXPECT_FLOAT_EQ(get_pr(1, kMaxNp), 729);
}

TEST_F(DownloadTest, FullTimePointsWithoutAutoDeleteStopBeforeTheAdapter) {
  // The offset runs from -kMaxNp at the oldest column to 0 at the newest, which fills the store up
  // to 28/4/95 with no room for today. The fixture has set bAuto to 0, so nothing may be deleted
  // to make room.
  for (int t = 0; t <= kMaxNp; ++t) d->dates[t] = PreviousDay(datetoi("28/4/95"), t - kMaxNp);
  np = kMaxNp;
  run(LoadKind::k400, "1,221,1\n");
  EXPECT_EQ(State, 999);
  EXPECT_EQ(alerts, std::vector<std::string>{kTooManyDatesText});
  EXPECT_EQ(download_end_reason, DownloadEnd::kStoreFull);
  EXPECT_TRUE(air().instances.empty());
}

TEST_F(DownloadTest, APageThatNeverComesOpensTheMissingPagesDialog) {
  struct Case {
    std::vector<int> buttons;  // answers, in turn
    int state;
  };
  // Only sub-page 1 of 3 is ever sent. After a retry nothing new arrives, so the dialog must open
  // a second time before Accept can end the download.
  const Case cases[] = {{{kMissingAccept}, 0}, {{kMissingAbort}, 999}, {{kMissingRetry, kMissingAccept}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons.size());
    fresh();
    size_t asked = 0;
    MissingReport report;
    download_ui.run_missing = [&] {
      report = CheckWhatsLeft();
      // The index stays on the last answer if the dialog opens too often, but asked keeps
      // counting, so the check against the number of buttons still catches the extra opening.
      return c.buttons[std::min(asked++, c.buttons.size() - 1)];
    };
    air().send(1, 221, 1, page_with(share_row("BP", "  361")));
    run(LoadKind::k400, "1,221,3\n");
    EXPECT_EQ(State, c.state);
    EXPECT_EQ(asked, c.buttons.size());
    EXPECT_EQ(report.page[0], "221");
    EXPECT_EQ(report.missing[0], "2,3,");
  }
}

TEST_F(DownloadTest, TheMissingPagesAdviceFollowsTheGaps) {
  struct Case {
    int loop;
    std::vector<int> received;
    const char* missing;
    const char* advice;
  };
  // The gaps decide the advice. If only the end is missing, the text proposes the last sub-page
  // received as the new count, 3 instead of 5 in the first case. With two missing it suggests
  // Accept, with eight it offers ReTry as well. A hole before a received sub-page points to a weak
  // signal, and nothing received at all to the aerial.
  const Case cases[] = {
      {5,
       {1, 2, 3},
       "4,5,",
       "Final sub pages are missing. It may help to change line in SHARES.SEQ from 1,221,5 to 1,221,3.  "
       "In the meantime suggest you press Accept"},
      {10,
       {1, 2},
       "3,4,5,6,7,8,9,10,",
       "Final sub pages are missing. It may help to change line in SHARES.SEQ from 1,221,10 to 1,221,2.  "
       "In the meantime try either ReTry or Accept"},
      {5,
       {1, 3, 5},
       "2,4,",
       "A number of subpages are missing for page 221. You may have a weak signalPress Abort.  Then try "
       "switching off CRC checking in the Teletext menu or check Aerial connections"},
      {3, {}, "1,2,3,", "No subpages found for page 221.  Check Aerial connection"},
      // Sub-pages missing on both sides of the one received: a gap, not a shorter page.
      {3,
       {2},
       "1,3,",
       "A number of subpages are missing for page 221. You may have a weak signalPress Abort.  Then try "
       "switching off CRC checking in the Teletext menu or check Aerial connections"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // No download runs here: the slot tables are filled by hand in the state CheckWhatsLeft reads.
    // Slot 0 has fewer sub-pages done than its loop count, while slot 1 has reached its count of 1
    // and must stay out of the report.
    GrabEnd = 2;
    pag[0] = 221, chans[0] = 1, loop[0] = static_cast<int16_t>(c.loop), slot_done[0] = 0;
    pag[1] = 222, chans[1] = 1, loop[1] = 1, slot_done[1] = 1;  // finished: not reported
    // The cases do not call fresh(), so without this the sub-pages received in one case would
    // still count as received in the next.
    std::memset(bSubCodes, 0, sizeof bSubCodes);
    for (int n : c.received) bSubCodes[0][n] = 1;
    slot_done[0] = static_cast<int16_t>(c.received.size());
    const MissingReport r = CheckWhatsLeft();
    EXPECT_EQ(r.page[0], "221");
    EXPECT_EQ(r.missing[0], c.missing);
    EXPECT_EQ(r.page[1], "");
    EXPECT_EQ(r.advice, c.advice);
  }
}

TEST_F(DownloadTest, NoSequenceFileEndsAtOnceAndKeepsTheNamesFile) {
  put(kSnamesFile, "0 1/5/95\n");
  // read_tdata is called directly because run() would first write the SHARES.SEQ that has to be
  // absent.
  MinState = static_cast<int16_t>(LoadKind::k2000);
  read_tdata();
  EXPECT_EQ(State, 0);
  EXPECT_EQ(get(kSnamesFile), "0 1/5/95\n");
  EXPECT_NE(std::find(alerts.begin(), alerts.end(), "Cannot find SHARES.SEQ"), alerts.end());
  EXPECT_EQ(download_end_reason, DownloadEnd::kNoSequence);
  EXPECT_EQ(data_changed, 0);
}

// The adapter's line fails after the first page: the download ends at the next poll, keeps the
// price that came, says so once and polls no further.
TEST_F(DownloadTest, ALostAdapterEndsTheDownloadAtOnceKeepingWhatCame) {
  // Static because the hook below captures nothing and can only reach a variable of static
  // storage. It is set to false again on the next line since it keeps its value if the test is
  // repeated in the same process.
  static bool lost = false;
  lost = false;
  ttx_link_lost = [] { return lost ? 1 : 0; };
  air().send(1, 221, 1, page_with(share_row("BP", "  361")));
  int polls_after = 0;
  download_ui.run_dialog = [&polls_after] {
    download_dialog_start(5);
    // The limit makes a download that ignores the lost line fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 5000 && download_running(); ++i) {
      // Page 221 taken, page 222 never comes: the line goes.
      if (!lost && slot_done[0] >= 1) lost = true;
      // Counted before the command is sent, so the step that first sees the lost line is included
      // in the two allowed.
      if (lost) ++polls_after;
      download_command(State == 6001 ? kCmdGroupStart : kCmdPoll);
    }
  };
  run(LoadKind::k400, "1,221,1\n1,222,1\n");
  // The hook is a global that DownloadTest's own SetUp and TearDown do not touch, so it is removed
  // here, before the checks.
  ttx_link_lost = nullptr;
  EXPECT_EQ(State, 0);
  EXPECT_EQ(download_end_reason, DownloadEnd::kAdapterLost);
  EXPECT_LE(polls_after, 2);
  EXPECT_FLOAT_EQ(get_pr(0, 2), 361) << "the partial day stays in the store";
  EXPECT_EQ(std::count(window.begin(), window.end(), "Adapter lost during download\r\n"), 1);
  EXPECT_EQ(times_shown(kStatus, "Adapter lost during download"), 1);
}

// "SNAMES.NNN" that cannot be written is reported like any other failed save.
TEST_F(DownloadTest, ANamesFileThatCannotBeWrittenIsReported) {
  put(kSnamesFile, "1 1/5/95\nOld        :1.000000\n");
  air().send(1, 221, 1, page_with(share_row("BP", "  361")));
  // Armed only once the old names file is in place, and set back to -1 right after the load so
  // that the fault does not reach later writes.
  platform::set_write_fault_after(10);
  run(LoadKind::k2000, "*2\n1,221,1\n");
  platform::set_write_fault_after(-1);
  EXPECT_TRUE(snames_not_saved);
  EXPECT_NE(std::find(alerts.begin(), alerts.end(), "Error reading/writing file"), alerts.end());
  EXPECT_NE(std::find(window.begin(), window.end(), "Error reading/writing file SNAMES.NNN: disk full\r\n"),
            window.end());
  EXPECT_EQ(get(kSnamesFile), "1 1/5/95\nOld        :1.000000\n") << "the old file is whole";
}

TEST_F(DownloadTest, ANamesOnlyDownloadLeavesTheStoreAlone) {
  set_dates({"27/4/95", "28/4/95"});
  bNameOnly = 1;
  // Newco is not among the fixture's shares. It counts in DLCnt all the same, so both names are
  // expected there.
  air().send(1, 221, 1, page_with(share_row("BP", "  361", "Newco", "   12")));
  run(LoadKind::k2000, "*2\n1,221,1\n");
  bNameOnly = 0;
  EXPECT_EQ(State, 0);
  EXPECT_EQ(DLCnt, 2);
  EXPECT_EQ(np, 1) << "the time point the reader added for the names is removed again";
  EXPECT_EQ(d->dates[1], datetoi("28/4/95"));
  // Column 2 is where the temporary time point stood, and its date must be cleared along with np.
  EXPECT_EQ(d->dates[2], 0);
  EXPECT_EQ(data_changed, 0);
}

}  // namespace

namespace {

TEST_F(DownloadTest, WithoutAHeaderTheInstancesRestartEvery140ReadsUntilNoAerial) {
  // Every header read now returns 0, and nothing is queued for the page either, so only the count
  // of failed reads can end this download.
  air().no_header = true;
  run(LoadKind::k400, "1,221,1\n");
  EXPECT_EQ(State, 0);
  EXPECT_EQ(times_shown(kStatus, "No Aerial Connection"), 1);
  // The request of the group start, then one restart after every 140 failed header reads
  // (141, 281, ... 1261); the one past 1200 ends the download.
  EXPECT_EQ(requests_of(221), 10);
}

}  // namespace

namespace {

TEST_F(DownloadTest, NoStepRunsWhileTheMissingPagesDialogIsOpen) {
  int asked = 0;
  download_ui.run_missing = [&asked] {
    ++asked;
    // The hook is called from inside a running step, so the commands below re-enter
    // download_command. An unchanged TopCnt shows that they are dropped, and the download must
    // still count as running.
    const int32_t polls = TopCnt;
    // The dialog's own loop keeps the idle pump sending its commands.
    for (int i = 0; i < 5; ++i) download_command(kCmdPoll);
    download_command(kCmdGroupStart);
    EXPECT_EQ(TopCnt, polls);
    EXPECT_TRUE(download_running());
    return kMissingAccept;
  };
  // Neither page is ever sent. Accepting the gap in the first group ends the whole download, so
  // page 222 on the other channel is never requested.
  run(LoadKind::k400, "1,221,1\n2,222,1\n");  // 222 is a group of its own
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(State, 0);
  EXPECT_EQ(requests_of(222), 0) << "the next group was never started";
}

}  // namespace

namespace {

TEST_F(DownloadTest, EveryEndClosesItsInstancesAndReportsWhatItDid) {
  struct Page {
    int page, subcode;
    const char* name;
    const char* price;
  };
  const Page p221{221, 1, "BP", "  361"}, p222{222, 1, "Shell", "  729"}, p230{230, 0, "Tesco", "  255"};
  struct Case {
    const char* name;
    LoadKind kind;
    const char* sequence;
    std::vector<Page> aired;
    int cancel_after;  // steps before Cancel, 0: none
    const char* report;
    std::vector<std::string> progress;  // "done/requested" as the bar was told
  };
  // Only pages of the sections being loaded count as requested: a Teletext 400 load of the
  // two-section sequence reports 1 of 1. A page given up as missing stays in the total, so that
  // progress stops at 1/2. Both sections together name both days, 1/5 and 2/5.
  const Case cases[] = {
      {"Teletext 400",
       LoadKind::k400,
       "1,221,1\n1,222,1\n",
       {p221, p222},
       0,
       "Loaded 2 of 2 pages, 2 prices, 2/5 (Teletext 400)",
       {"0/2", "1/2", "2/2"}},
      {"both sections",
       LoadKind::k2000And400,
       "*2\n1,221,1\n*4\n1,222,1\n",
       {p221, p222},
       0,
       "Loaded 2 of 2 pages, 2 prices, 1/5 (Teletext 2000) and 2/5 (Teletext 400)",
       {"0/2", "1/2", "2/2"}},
      {"Teletext 400 of a sequence with both",
       LoadKind::k400,
       "*2\n1,221,1\n*4\n1,222,1\n",
       {p221, p222},
       0,
       "Loaded 1 of 1 pages, 1 prices, 2/5 (Teletext 400)",
       {"0/1", "1/1"}},
      {"a position-file page",
       LoadKind::k400,
       "1,221,1\n@pos,1,230,0\n",
       {p221, p230},
       0,
       "Loaded 2 of 2 pages, 2 prices, 2/5 (Teletext 400)",
       {"0/2", "1/2", "2/2"}},
      {"a page missing, accepted",
       LoadKind::k400,
       "1,221,1\n1,222,1\n",
       {p221},
       0,
       "Loaded 1 of 2 pages, 1 prices, 2/5 (Teletext 400)",
       {"0/2", "1/2"}},
      {"cancelled",
       LoadKind::k400,
       "1,221,1\n1,222,1\n",
       {p221},
       40,
       "Download aborted after 1 of 2 pages: nothing kept, the store is as it was",
       {"0/2", "1/2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    put("pos.pag", "Tesco,6,11\n");
    std::vector<std::string> progress;
    // Every call is recorded and the whole list compared, so a repeated or skipped step of the bar
    // fails as well. The first entry is expected before any page has arrived.
    download_ui.show_progress = [&](int done, int requested) {
      progress.push_back(std::to_string(done) + "/" + std::to_string(requested));
    };
    download_ui.run_missing = [] { return kMissingAccept; };
    // For a count of 0 the run_dialog hook stays unset, as fresh() left it, and the download runs
    // to its own end.
    if (c.cancel_after) cancel_after_steps(c.cancel_after);
    for (const Page& p : c.aired) air().send(1, p.page, p.subcode, page_with(share_row(p.name, p.price)));
    run(c.kind, c.sequence);
    // State 999 marks an abort and selects the wording that says nothing was kept. Any other end
    // reports the pages, the prices and the days loaded.
    EXPECT_EQ(download_report(State == 999), c.report);
    EXPECT_EQ(progress, c.progress);
    EXPECT_TRUE(air().instances.empty()) << "no instance stays open after the download";
  }
}

}  // namespace
