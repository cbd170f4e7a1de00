// The sequence reader: load kinds, sections and their dates, groups, every line kind.
#include "teletext/page_sequence.h"

#include <string>
#include <vector>

#include "platform/sys/file_util.h"
#include "store/dates.h"
#include "store/time_points.h"
#include "teletext_fixture.h"

namespace {

// The example sequence: a Teletext 2000 section with pages A and B, a Teletext 400 section with C.
const char kExample[] =
    "! example sequence\n"
    "*2\n"
    "1,221,4\n"
    "1,222,4 Adjust\n"
    "*4\n"
    "2,101,1\n";

class SequenceTest : public TeletextTest {
 protected:
  void SetUp() override {
    TeletextTest::SetUp();
    clock_->set_local_time(1995, 5, 3, 10);  // a Wednesday, after 9 o'clock
    for (int s = 0; s < 4; ++s) hGrab[s] = static_cast<TtxHandle>(11 + s);
  }
  void TearDown() override {
    if (file_) std::fclose(file_);
    TeletextTest::TearDown();
  }

  // Opens the sequence text as "SHARES.SEQ" for a download of the given kind.
  void open(const std::string& text, LoadKind kind) {
    put("SHARES.SEQ", text);
    MinState = static_cast<int16_t>(kind);
    CheckSeq();
    if (file_) std::fclose(file_);
    file_ = platform::open_file("shares.seq", "r");
    ASSERT_NE(file_, nullptr);
    begin_sequence();
  }

  // One group start as the download does it: up to four reader calls. Describes the group as
  // "date [T2000]: channel,page,count[/sub-page] ..." with the date of LoadIndex as the group
  // is parsed (after it is formed); "" for a group without slots.
  std::string group(int* result) {
    CurrentGrab[0] = 0;
    lastchan = 0;
    tttest::FakeGrabber::get().requests.clear();
    for (int s = 0; s < 4; ++s) {
      *result = read_a_line(0, file_);
      if (*result == kSeqEnd || *result == kSeqGroupEnd || *result == kSeqSpecialEnd || CurrentGrab[0] > 3)
        break;
    }
    if (CurrentGrab[0] == 0) return "";
    std::string text = LoadIndex >= 0 ? date_text(d->dates[LoadIndex]) : "unset";
    if (bT2000) text += " T2000";
    text += ":";
    const auto& req = tttest::FakeGrabber::get().requests;
    EXPECT_EQ(static_cast<int>(req.size()), CurrentGrab[0]);
    for (int i = 0; i < CurrentGrab[0] && i < static_cast<int>(req.size()); ++i) {
      EXPECT_EQ(req[i].handle, hGrab[i]) << "slot " << i << " asked on another instance";
      EXPECT_EQ(req[i].priority, 10);
      EXPECT_EQ(req[i].channel, chans[i]);
      EXPECT_EQ(req[i].page, pag[i]);
      text += " " + std::to_string(chans[i]) + "," + std::to_string(pag[i]) + "," + std::to_string(loop[i]);
      if (req[i].subcode != -1) text += "/" + std::to_string(req[i].subcode);
    }
    return text;
  }

  // Every non-empty group of the whole download.
  std::vector<std::string> groups() {
    std::vector<std::string> out;
    for (int g = 0; g < 100; ++g) {
      int result = 0;
      std::string text = group(&result);
      if (!text.empty()) out.push_back(text);
      if (result == kSeqEnd) break;
    }
    return out;
  }

  FILE* file_ = nullptr;
};

TEST_F(SequenceTest, LoadKindsReadTheirSectionsUnderTheirDates) {
  struct Case {
    const char* name;
    LoadKind kind;
    int hour;
    std::vector<std::string> groups;
    int t2000_before;  // bT2000 as CheckSeq leaves it
  };
  const Case cases[] = {
      {"Teletext 400", LoadKind::k400, 10, {"3/5/95: 2,101,1"}, 0},
      {"Teletext 400 before 9", LoadKind::k400, 8, {"2/5/95: 2,101,1"}, 0},
      {"Teletext 2000", LoadKind::k2000, 10, {"2/5/95 T2000: 1,221,4 1,222,4"}, 1},
      {"both", LoadKind::k2000And400, 10, {"2/5/95 T2000: 1,221,4 1,222,4", "3/5/95: 2,101,1"}, 1},
      {"both before 9", LoadKind::k2000And400, 8, {"2/5/95 T2000: 1,221,4 1,222,4", "2/5/95: 2,101,1"}, 1},
      {"results", LoadKind::kResults, 10, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cut_time_points(-1);
    clock_->set_local_time(1995, 5, 3, c.hour);
    open(kExample, c.kind);
    EXPECT_EQ(bT2000, c.t2000_before);
    EXPECT_EQ(groups(), c.groups);
    EXPECT_EQ(read_a_line(0, file_), kSeqEnd) << "reading goes on after its end";
  }
  EXPECT_TRUE(alerts.empty());
}

TEST_F(SequenceTest, APendingGroupKeepsItsSectionAndLayout) {
  // Every page on channel 1: the "*4" line must not move the pending Teletext 2000 group to
  // today, and a page line of another channel must not change the pending group's layout row.
  open("*2\n1,221,4\n*4\n1,101,1\n1,102,1\n3,103,2\n3,104,2\n", LoadKind::k2000And400);
  int result = 0;
  EXPECT_EQ(group(&result), "2/5/95 T2000: 1,221,4");
  EXPECT_EQ(result, kSeqGroupEnd);
  EXPECT_EQ(group(&result), "3/5/95: 1,101,1 1,102,1");
  EXPECT_EQ(cha, 1) << "the line that ended the group changed the layout of its pages";
  EXPECT_EQ(group(&result), "3/5/95: 3,103,2 3,104,2");  // the ending line is read again, not lost
  EXPECT_EQ(cha, 3);
  EXPECT_EQ(group(&result), "");
  EXPECT_EQ(result, kSeqEnd);
  EXPECT_EQ(np, 1);  // two dates, two time points
}

TEST_F(SequenceTest, AGroupHoldsAtMostFourSlots) {
  open("1,201,1\n1,202,1\n1,203,1\n1,204,1\n1,205,1\n", LoadKind::k400);
  EXPECT_EQ(groups(),
            (std::vector<std::string>{"3/5/95: 1,201,1 1,202,1 1,203,1 1,204,1", "3/5/95: 1,205,1"}));
}

TEST_F(SequenceTest, CountsUpTo49AreAccepted) {
  struct Case {
    const char* line;
    int result;
    int loop_value;
    const char* alert;
  };
  const Case cases[] = {{"1,221,49\n", kSeqLine, 49, nullptr},
                        {"1,221,50\n", kSeqEnd, 0, "Loop variable must be less than 49"},
                        {"1,221,1\n", kSeqLine, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    alerts.clear();
    loop[0] = 0;
    open(std::string(c.line) + "1,222,3\n", LoadKind::k400);
    EXPECT_EQ(read_a_line(0, file_), c.result);
    EXPECT_EQ(loop[0], c.loop_value);
    if (c.alert) {
      EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
      EXPECT_EQ(read_a_line(0, file_), kSeqEnd) << "the download goes on after the message";
    } else {
      EXPECT_TRUE(alerts.empty());
    }
  }
}

TEST_F(SequenceTest, UnusableLinesArePassedOver) {
  open(
      "! comment\n"
      " indented comment\n"
      "\r\n"
      "\n"
      "x,221,4\n"  // not numbers
      "1,abc,4\n"
      "1,221\n"     // no count
      "11,221,4\n"  // channel outside the format rows
      "0,221,4\n"
      "1,221,0\n"  // count 0
      "1,221,-3\n"
      "1,99,4\n"        // no such page
      "1,99999999,4\n"  // beyond 16 bits
      "1,221,4\n",
      LoadKind::k400);
  EXPECT_EQ(groups(), std::vector<std::string>{"3/5/95: 1,221,4"});
  EXPECT_EQ(window.size(), 9u);
  EXPECT_EQ(window[0], "Sequence line passed over: x,221,4\r\n");
}

TEST_F(SequenceTest, PageLinesFillTheirSlot) {
  Ref[0] = 5;
  bAutoSub[1] = 1;
  open("1,221,4 Adjust\n1,222,3,text\n", LoadKind::k400);
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);
  EXPECT_EQ(Ref[0], -1);
  EXPECT_EQ(bAutoSub[0], 1);
  EXPECT_EQ(bAutoSub[1], 0);
  EXPECT_EQ(lastchan, 1);
  EXPECT_EQ(CurrentGrab[0], 2);
  EXPECT_EQ(status.back(), "Request for Channel 1 Page 222 Any Sub Page");
}

TEST_F(SequenceTest, ASequenceWithoutMarkersIsDatedByItsFirstPageLine) {
  struct Case {
    const char* name;
    int hour;
    const char* date;
  };
  const Case cases[] = {{"after 9", 10, "3/5/95"}, {"before 9", 8, "2/5/95"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cut_time_points(-1);
    clock_->set_local_time(1995, 5, 3, c.hour);
    LoadIndex = 0;  // a stale value from an earlier download
    open("1,221,4\n", LoadKind::k2000And400);
    EXPECT_EQ(LoadIndex, kLoadIndexUnset);
    EXPECT_EQ(groups(), std::vector<std::string>{std::string(c.date) + ": 1,221,4"});
  }
}

TEST_F(SequenceTest, MarkersAndBreaks) {
  open("*x other marker\n#\n1,221,1\n#R\n1,222,1\n", LoadKind::k400);
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);  // an other marker uses up a call
  EXPECT_EQ(CurrentGrab[0], 0);
  EXPECT_EQ(read_a_line(0, file_), kSeqGroupEnd);
  EXPECT_EQ(State, 7003);
  EXPECT_EQ(bBreak, 1);
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);
  bBreak = 0;
  TimCnt = 5;
  EXPECT_EQ(read_a_line(0, file_), kSeqGroupEnd);  // "#R" is a break outside results loads
  EXPECT_EQ(bBreak, 1);
  EXPECT_EQ(TimCnt, 0);
}

TEST_F(SequenceTest, ASearchTextLineFillsAOneSubPageSlot) {
  add_shares({"BP", "FTSE"});
  open("$FTSE,1,250,2,3,FT-SE 100, Index\r\n$Nobody,1,251,-1,0,Dow\n", LoadKind::k400);
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);
  EXPECT_EQ(Ref[0], 1);
  EXPECT_EQ(loop[0], 1);
  EXPECT_EQ(subpag, 2);
  EXPECT_EQ(miss_len, 3);
  EXPECT_STREQ(seastr, "FT-SE 100, Index\r\n");
  EXPECT_EQ(tttest::FakeGrabber::get().requests.back(), (tttest::Request{11, 1, 250, 2, 10}));
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);
  EXPECT_EQ(Ref[1], -1);  // no such share: parsed as a price-column page
  EXPECT_EQ(tttest::FakeGrabber::get().requests.back(), (tttest::Request{12, 1, 251, -1, 10}));
}

TEST_F(SequenceTest, ASearchTextLineOfAnotherChannelStartsTheNextGroup) {
  add_shares({"FTSE"});
  open("1,221,4\n$FTSE,2,250,-1,1,FT\n", LoadKind::k400);
  EXPECT_EQ(groups(), (std::vector<std::string>{"3/5/95: 1,221,4", "3/5/95: 2,250,1"}));
}

TEST_F(SequenceTest, APositionFileLineOfAnotherChannelEndsTheGroupAfterIt) {
  open("@prices,2,230,-1\n1,221,4\n1,222,4\n@more,1,231,3\n", LoadKind::k400);
  EXPECT_EQ(read_a_line(0, file_), kSeqSpecialEnd);  // at the start of a group: a group of its own
  EXPECT_EQ(Ref[0], -2);
  EXPECT_EQ(loop[0], 1);
  EXPECT_STREQ(seastr, "prices.pag");
  EXPECT_EQ(lastchan, 0);
  EXPECT_EQ(TimCnt, 0);
  // The same channel as the group's: the group goes on.
  EXPECT_EQ(groups(), std::vector<std::string>{"3/5/95: 1,221,4 1,222,4 1,231,1/3"});
  EXPECT_STREQ(seastr, "more.pag");
}

TEST_F(SequenceTest, ResultsLinesCountOnlyInResultsLoads) {
  const char kResultsSeq[] = "1,221,4\n%1,300\n#Results\n[Results]1,2\n%1,301\n%2,302\n";
  bIgnore = 1;
  open(kResultsSeq, LoadKind::kResults);
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);  // "[": the section marker
  EXPECT_EQ(bResults, 1);
  EXPECT_EQ(bIgnore, 0);
  EXPECT_EQ(CurrentGrab[0], 0);
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);
  EXPECT_EQ(loop[0], 15);
  EXPECT_EQ(Ref[0], -1);
  EXPECT_EQ(subpag, -1);
  EXPECT_EQ(read_a_line(0, file_), kSeqLine);  // a results line never ends a group by its channel
  EXPECT_EQ(chans[1], 2);
  EXPECT_EQ(read_a_line(0, file_), kSeqEnd);

  bResults = 0;
  bIgnore = 1;
  open(kResultsSeq, LoadKind::k400);
  EXPECT_EQ(groups(), std::vector<std::string>{"3/5/95: 1,221,4"});
  EXPECT_EQ(bResults, 0);
  EXPECT_EQ(bIgnore, 1);
}

TEST_F(SequenceTest, CheckSeqTakesTheFirstMarker) {
  struct Case {
    const char* name;
    const char* text;
    LoadKind kind;
    int t2000;
  };
  const Case cases[] = {
      {"2000 first", "1,1,1\n*2\n*4\n", LoadKind::k2000And400, 1},
      {"400 first", "*4\n*2\n", LoadKind::k2000And400, 0},
      {"other marker first", "*x\n*2\n", LoadKind::k2000And400, 0},
      {"no marker", "1,221,4\n", LoadKind::k2000And400, 0},
      {"load kind 0", "*2\n", LoadKind::k400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bT2000 = 1;
    put("shares.seq", c.text);
    MinState = static_cast<int16_t>(c.kind);
    CheckSeq();
    EXPECT_EQ(bT2000, c.t2000);
  }
  std::remove("shares.seq");
  CheckSeq();
  EXPECT_EQ(alerts, std::vector<std::string>{"Cannot find SHARES.SEQ"});
}

TEST_F(SequenceTest, ALastLineWithoutLineFeedIsFetched) {
  open("1,221,4\n1,222,4", LoadKind::k400);
  EXPECT_EQ(groups(), std::vector<std::string>{"3/5/95: 1,221,4 1,222,4"});
}

TEST_F(SequenceTest, NoRoomForTheSectionsDateEndsReading) {
  for (int t = 0; t < kTimePoints; ++t) d->dates[t] = PreviousDay(datetoi("1/1/94"), t);
  np = kMaxNp;
  open(kExample, LoadKind::k2000And400);
  EXPECT_EQ(groups(), std::vector<std::string>{});
  EXPECT_EQ(alerts, std::vector<std::string>{kTooManyDatesText});
}

TEST_F(SequenceTest, ClosestDayIsThePreviousTradingDay) {
  struct Case {
    const char* name;
    int day;  // of May 1995; 1 May was a Monday
    const char* expected;
  };
  const Case cases[] = {{"Monday", 1, "28/4/95"},  {"Tuesday", 2, "1/5/95"}, {"Wednesday", 3, "2/5/95"},
                        {"Saturday", 6, "5/5/95"}, {"Sunday", 7, "5/5/95"},  {"next Monday", 8, "5/5/95"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock_->set_local_time(1995, 5, c.day, 12);
    EXPECT_EQ(date_text(ClosestDay(-1)), c.expected);
  }
}

}  // namespace
