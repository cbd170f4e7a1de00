// The front end: binding the library, the instance set, page requests and the top line.
#include "teletext/front_end.h"

#include <string>
#include <vector>

#include "teletext_fixture.h"

namespace {

using tttest::FakeGrabber;

// Gives the tests an adapter to open: the adapter count is 1 and an 80-byte TTXSETUP.INF exists.
// Without that file init_teletext opens nothing, as the failed-open test shows by removing it.
class FrontEndTest : public TeletextTest {
 protected:
  void SetUp() override {
    TeletextTest::SetUp();
    nAdapt = 1;
    put("TTXSETUP.INF", std::string(80, '\0'));
  }
};

TEST_F(FrontEndTest, BindsTheNineExportsOfTheLinkedLibrary) {
  GrabberApi api = ttxgrab_exports();
  ASSERT_TRUE(bind_grabber(api));
  EXPECT_EQ(ttx.OPENTTXGRABBER, &OPENTTXGRABBER);
  EXPECT_EQ(ttx.READTXCRC, &READTXCRC);
  EXPECT_EQ(ttx.CLOSETTXGRABBER, &CLOSETTXGRABBER);
  // Only one entry is cleared, yet the check below looks at OPENTTXGRABBER, which was bound a
  // moment ago. Binding is all or nothing, and a failed attempt also drops the earlier binding.
  api.READFASTLINKS = nullptr;
  EXPECT_FALSE(bind_grabber(api));  // one missing export leaves nothing bound
  EXPECT_EQ(ttx.OPENTTXGRABBER, nullptr);
  EXPECT_EQ(init_teletext(), 0);
  req_telepage(1, 1, 100, -1);  // unbound calls do nothing
  EXPECT_EQ(GetPage(1), 0);
}

TEST_F(FrontEndTest, OpensAFullSetAndTidiesTheShareNames) {
  add_shares({"BP   ", "   ", "Shell"});
  bDone4 = 1;
  CurrentGrab[0] = 3;
  CurrentGrab[1] = 2;
  // The result is the handle in the first slot: 1 here, and 5 for a second opening, since handle
  // numbers run on.
  EXPECT_EQ(init_teletext(), 1);
  EXPECT_EQ(FakeGrabber::get().open_handles, (std::vector<TtxHandle>{1, 2, 3, 4}));
  EXPECT_EQ(std::vector<TtxHandle>(hGrab, hGrab + 4), (std::vector<TtxHandle>{1, 2, 3, 4}));
  EXPECT_EQ(bDone4, 0);
  EXPECT_EQ(CurrentGrab[0], 0);
  EXPECT_EQ(CurrentGrab[1], 0);
  EXPECT_EQ(std::string(TopLine, 3), "   ");
  EXPECT_STREQ(d2->shareName[0], "BP");
  // A name made of blanks keeps one space instead of becoming empty.
  EXPECT_STREQ(d2->shareName[1], " ");
  EXPECT_STREQ(d2->shareName[2], "Shell");

  Close3Channs();
  // Slots 1 to 3 are closed and the first instance stays open. fini_teletext then closes just
  // handle 1, so no handle is closed twice.
  EXPECT_EQ(FakeGrabber::get().closed, (std::vector<TtxHandle>{2, 3, 4}));
  fini_teletext();
  EXPECT_EQ(FakeGrabber::get().closed, (std::vector<TtxHandle>{2, 3, 4, 1}));
  EXPECT_EQ(std::vector<TtxHandle>(hGrab, hGrab + 4), (std::vector<TtxHandle>{0, 0, 0, 0}));

  // A set reopened within a download keeps bDone4.
  bDone4 = 1;
  // Handles 1 to 4 are used up, so the reopened set starts at 5. Unlike init_teletext above, this
  // path must leave bDone4 as it was.
  EXPECT_EQ(reopen_teletext(), 5);
  EXPECT_EQ(bDone4, 1);
}

TEST_F(FrontEndTest, OpeningASetClosesTheOneLeftOpen) {
  EXPECT_EQ(init_teletext(), 1);
  EXPECT_EQ(init_teletext(), 5);
  // The second opening has to release handles 1 to 4 before it overwrites hGrab, or they could no
  // longer be reached for closing.
  EXPECT_EQ(FakeGrabber::get().closed, (std::vector<TtxHandle>{1, 2, 3, 4}));
  EXPECT_EQ(std::vector<TtxHandle>(hGrab, hGrab + 4), (std::vector<TtxHandle>{5, 6, 7, 8}));
}

TEST_F(FrontEndTest, AFailedOpenLeavesNoInstanceOpen) {
  struct Case {
    const char* name;
    bool config;
    bool first_fails;
    int opens;
  };
  // When the first open fails, the other three slots are still tried and get handles 1, 2 and 3.
  // That partial set must be closed again, which is why three opens are expected and not none.
  const Case cases[] = {{"no adapter record", false, false, 0}, {"no adapter", true, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGrabber::reset();
    if (c.config)
      put("TTXSETUP.INF", std::string(80, '\0'));
    else
      std::remove("TTXSETUP.INF");
    FakeGrabber::get().first_open_fails = c.first_fails;
    EXPECT_EQ(init_teletext(), 0);
    const FakeGrabber& g = FakeGrabber::get();
    EXPECT_EQ(static_cast<int>(g.open_handles.size()), c.opens);
    // Comparing the two lists checks that every opened handle was closed exactly once and in the
    // order of opening.
    EXPECT_EQ(g.closed, g.open_handles);
    EXPECT_EQ(std::vector<TtxHandle>(hGrab, hGrab + 4), (std::vector<TtxHandle>{0, 0, 0, 0}));
  }
}

TEST_F(FrontEndTest, RequestsShowWhereTheyGo) {
  struct Case {
    const char* name;
    DialogHandle top;
    int subpage;
    const char* text;
  };
  // A nonzero hDlg_Top sends the text to control 3002 of that dialog; with 0 it goes to the status
  // line. Sub-page -1 reads as "Any Sub Page".
  const Case cases[] = {
      {"any sub-page", 0, -1, "Request for Channel 1 Page 100 Any Sub Page"},
      {"one sub-page", 0, 3, "Request for Channel 1 Page 100 Sub Page 3"},
      {"download open", 9, -1, "Request for Channel 1 Page 100 Any Sub Page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGrabber::reset();
    status.clear();
    texts.clear();
    hDlg_Top = c.top;
    req_telepage(4, 1, 100, c.subpage);
    EXPECT_EQ(FakeGrabber::get().requests, (std::vector<tttest::Request>{{4, 1, 100, c.subpage, 10}}));
    // A request is followed by one PAGEREADY call, even though nothing is scripted and the answer
    // is 0.
    EXPECT_EQ(FakeGrabber::get().page_ready_calls, 1);
    if (c.top) {
      EXPECT_EQ(text_of(c.top, 3002), c.text);
      EXPECT_TRUE(status.empty());
    } else {
      EXPECT_EQ(status, std::vector<std::string>{c.text});
    }
  }
}

// A text as broadcast: bit 7 set where it makes the number of one bits odd.
std::string with_odd_parity(const std::string& text) {
  std::string out = text;
  // The count covers the low seven bits. 'A' (0x41) has two one bits and becomes 0xC1, while 'C'
  // (0x43) has three and stays as it is.
  for (char& c : out)
    if (__builtin_popcount(static_cast<unsigned char>(c) & 0x7F) % 2 == 0) c = static_cast<char>(c | 0x80);
  return out;
}

TEST_F(FrontEndTest, AnUnchangedHeaderCountsAsNoAerial) {
  const std::string aired = with_odd_parity("FOURTEXT 451  Thu 24 Dec 19:12:30");
  struct Step {
    const char* header;  // nullptr: the library answers 0
    int no_aerial;
    const char* shown;
  };
  // The steps build on each other, so their order matters. A new header sets the count to 0, the
  // same header again makes it 1, no header makes it 2 and keeps the old text, and a change of one
  // digit in the clock sets it back to 0. The control-byte text is split into pieces because a hex
  // escape would otherwise swallow the digits of 221.
  const Step steps[] = {
      {"QXTEXT 221 Fri 18 Feb 22:20/23", 0, "  QXTEXT 221 Fri 18 Feb 22:20/23"},
      {"QXTEXT 221 Fri 18 Feb 22:20/23", 1, "  QXTEXT 221 Fri 18 Feb 22:20/23"},
      {nullptr, 2, "  QXTEXT 221 Fri 18 Feb 22:20/23"},
      {"QXTEXT 221 Fri 18 Feb 22:20/24", 0, "  QXTEXT 221 Fri 18 Feb 22:20/24"},
      {"\x03"
       "QXTEXT\x87"
       "221\xff",
       0, "   QXTEXT 221 "},
      {aired.c_str(), 0, "  FOURTEXT 451  Thu 24 Dec 19:12:30"},
  };
  hGrab[0] = 1;
  // Starting at 7 proves that the first header resets the count; from 0 a missing reset would go
  // unnoticed.
  NoAerialCnt = 7;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.header ? s.header : "no header");
    if (s.header) FakeGrabber::get().headers.push_back(s.header);
    EXPECT_EQ(process_tl(kView), s.header ? 1 : 0);
    EXPECT_EQ(NoAerialCnt, s.no_aerial);
    std::string shown = s.shown;
    // The shown line is 40 wide: two leading blanks and the 38 header bytes. OldTl must hold the
    // same text as the screen, also after a step without a header.
    shown.resize(40, ' ');
    EXPECT_EQ(text_of(kView, 3001), shown);
    EXPECT_EQ(std::string(OldTl), shown);
  }
}

TEST_F(FrontEndTest, ReadsThePageIntoTheBuffer) {
  int busy = 0;
  teletext_hooks.busy_mouse = [&] { ++busy; };
  // The pattern restarts every 251 bytes, which is out of step with the 40-character rows, so a
  // copy shifted by a row would not compare equal.
  for (int i = 0; i < 1000; ++i) FakeGrabber::get().page[i] = static_cast<uint8_t>(i % 251);
  FakeGrabber::get().check_word = 0xBEEF;
  EXPECT_EQ(GetPage(1), 0xBEEF);
  EXPECT_EQ(std::memcmp(TPage.text, FakeGrabber::get().page, 1000), 0);
  EXPECT_EQ(busy, 1);
}

TEST(CleanLine, TurnsControlAndHighBytesIntoSpaces) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"abc", "abc"}, {"\x01x\x1f", " x "}, {"\x80\xff~", "  ~"}, {"", ""}};
  for (const Case& c : cases) {
    // clean_line works in place and keeps the length, so each case needs a writable copy of its
    // literal.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    clean_line(buf);
    EXPECT_STREQ(buf, c.out);
  }
}

TEST_F(FrontEndTest, TheTopLineShowsFortyCharacters) {
  // Five characters more than the line holds, so the cut at 40 shows.
  const std::string text(45, 'x');
  disp_topline(kView, text.c_str());
  EXPECT_EQ(text_of(kView, 3001), std::string(40, 'x'));
  EXPECT_EQ(text, std::string(45, 'x'));  // the caller's text is left alone
}

}  // namespace
