// The small tables of the shell: unattended answers, idle-pump commands, field and status texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell/command_dispatch.h"
#include "shell/dialog_helpers.h"
#include "shell/report.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/unattended.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Of the listed prompts, the overwrite of today's data and the save get a yes. Loading a backup
// and pruning get a no, and so does a question that is unlisted or empty, so a new prompt is
// declined until it is given an answer of its own.
TEST(UnattendedAnswers, KeepTheDataAndLetTheJobGoOn) {
  struct Case {
    const char* question;
    bool yes;
  };
  const Case cases[] = {
      {"Cannot find input file \nSwap disks if necessary \nContinue", false},
      {"Overwriting data for today \nContinue?", true},
      {"You may need to save the data.\nSave Now?", true},
      {"Loading Backup destroys currrent data\n Continue?", false},
      {"Do you want to Prune the data now?", false},
      {"A question nobody listed", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(unattended_answer(c.question), c.yes);
  }
}

TEST(IdlePump, SendsEachStateItsCommand) {
  struct Case {
    int state;
    int command;
    bool to_download;
  };
  const Case cases[] = {
      {0, 0, false},           {999, 0, false},         {5001, 4096, false},     {6001, 4096, true},
      {7001, 7001, true},      {7003, 0, false},        {0x4004, 0x4004, false}, {0x7006, 0x7006, false},
      {0x7007, 0x7007, false}, {0x9001, 0x9001, false}, {0xA001, 0xA001, false}, {0xB001, 0xB001, false},
      {0xC001, 0xC001, false}, {0xD001, 0xD001, false}, {0xE001, 0xE001, false}, {0xE002, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The flag starts as the opposite of what is expected, so a pump_command that forgot to write
    // it would fail in each case, those expecting false included.
    bool to_download = !c.to_download;
    EXPECT_EQ(pump_command(c.state, &to_download), c.command);
    EXPECT_EQ(to_download, c.to_download);
  }
}

TEST(IdlePump, QuietDownloadWaitTurnsIntoTheWaitState) {
  State = 7003;
  // The wait ends on a strict comparison: TimCnt 100 keeps state 7003, and 101 moves on to 5001.
  TimCnt = 100;
  idle_pump(0);
  EXPECT_EQ(State, 7003) << "100 ticks are not yet more than 100";
  TimCnt = 101;
  idle_pump(0);
  EXPECT_EQ(State, 5001);
  // State is a global, so it is put back to idle for the tests that follow.
  State = 0;
}

TEST(FieldTexts, RealsShowTwoDecimalsWithTheirLimits) {
  struct Case {
    double v;
    const char* text;
  };
  // A tiny negative value must not show as "-0.00". The upper limit lies between the last two
  // cases: 1e10 is still written out in full, while 1.5e10 gives the fixed text "9999".
  const Case cases[] = {{1.005e-11, "0.00"}, {-5e-11, "0.00"},         {0.0, "0.00"},   {12.345, "12.35"},
                        {-3.5, "-3.50"},     {1e10, "10000000000.00"}, {1.5e10, "9999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(real_text(c.v), c.text);
  }
}

TEST(StatusLine, ControlCharactersBecomeBlanksAndLongTextsAreCut) {
  // Each control character becomes one blank, so CR LF leaves two and the text keeps its length.
  EXPECT_EQ(status_text("a\r\nb\tc"), "a  b c");
  // 0x0d is replaced but 0x0e passes through unchanged, so not every code below 0x20 counts as a
  // control character here.
  EXPECT_EQ(status_text(std::string(1, '\x0d') + "x" + std::string(1, '\x0e')), " x\x0e");
  EXPECT_EQ(status_text(std::string(300, 'z')).size(), kStatusChars);
}

}  // namespace

namespace {

// The latest day counts as partial when more than half of the first 60 shares lack its price.
TEST(PartialDay, CountsTheSharesOfTheFirstSixtySlots) {
  ASSERT_TRUE(alloc_store());
  struct Case {
    const char* name;
    int shares;    // slots in use
    int unpriced;  // of them, without a price at np
    int deleted;   // further slots, deleted and unpriced
    int16_t expected;
  };
  // The limit is strict: 31 of 60 is more than half, 30 of 60 is not, and with twelve shares it
  // falls between 6 and 7. In the full store the unpriced shares fill slots 0 to 30, well inside
  // the first sixty.
  const Case cases[] = {
      {"a full store, 31 of 60 unpriced", 100, 31, 0, 1},
      {"a full store, 30 of 60 unpriced", 100, 30, 0, 0},
      {"twelve shares all priced", 12, 0, 0, 0},
      {"twelve shares, 7 unpriced", 12, 7, 0, 1},
      {"twelve shares, 6 unpriced", 12, 6, 0, 0},
      {"deleted shares do not count", 12, 0, 20, 0},
      {"no shares", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    // np is the index of the latest day, so the prices below are written at day 1 and day 0 stays
    // without any.
    np = 1;
    d->dates[0] = rdat(1, 5, 95);
    d->dates[1] = rdat(2, 5, 95);
    fullns = ns = static_cast<int16_t>(c.shares + c.deleted);
    // Deleted slots follow the live ones and carry a name starting with "?". If they counted, the
    // case with 12 priced shares and 20 deleted ones would have 20 of 32 unpriced and come out
    // partial.
    for (int s = 0; s < fullns; ++s) {
      std::snprintf(d2->shareName[s], kNameSize, s < c.shares ? "SHARE%d" : "?GONE%d", s);
      // A price of 0 stands for a missing one.
      set_pr(s, 1, s < c.unpriced || s >= c.shares ? 0.0f : 100.0f);
    }
    CheckTele400DL();
    EXPECT_EQ(bTele400DL, c.expected);
  }
  bTele400DL = 0;
  free_store();
}

}  // namespace
