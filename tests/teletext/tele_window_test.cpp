// The teletext window's steps against a scripted grabber: the refresh of each tick, browsing
// and the recording, the review of the recording, and navigation.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "support/folder_faults.h"
#include "teletext/browse.h"
#include "teletext/download_loop.h"
#include "teletext/recording_file.h"
#include "teletext/review.h"
#include "teletext/tele_state.h"
#include "teletext/tele_window.h"
#include "teletext_fixture.h"

namespace {

using tttest::FakeGrabber;
using tttest::Request;

// A page image: row 0 a broadcast header naming the page, row 1 a text, row 24 prompts.
std::string image_of(int page, const std::string& row1 = "", const std::string& row24 = "") {
  // A page is 25 rows of 40 bytes, so row r starts at byte 40 * r and the image is 1000 bytes
  // long. Each replace below removes as many bytes as it puts in, which keeps that length.
  std::string img(1000, ' ');
  // Eight spaces and "CEEFAX " put the page number at column 15, inside the columns FindPagPos
  // looks at. With three digits the header is 38 bytes and fits row 0. The literal is split after
  // \x03 because the digits that follow would otherwise be read as part of the hex escape.
  const std::string header = "        CEEFAX " + std::to_string(page) +
                             " Fri 18 Feb\x03"
                             "22:21/42";
  img.replace(0, header.size(), header);
  img.replace(40, row1.size() > 40 ? 40 : row1.size(), row1.substr(0, 40));
  img.replace(960, row24.size() > 40 ? 40 : row24.size(), row24.substr(0, 40));
  return img;
}

// The library's synthesised link row: red, green, yellow and cyan prompts at 0, 10, 20, 30.
std::string link_row() {
  std::string r(40, ' ');
  r[0] = 0x01, r[10] = 0x02, r[20] = 0x03, r[30] = 0x06;
  return r;
}

// Puts the window's globals into a known browsing-off, not-held state and turns the window's hooks
// into recorders, so that a test can run single steps and then compare what was drawn, shown and
// asked for.
class TeleWindowTest : public TeletextTest {
 protected:
  void SetUp() override {
    // Must come first: the base clears hGrabTop, sets nAdapt to 0 and resets and binds the fake
    // grabber, which would undo the settings below.
    TeletextTest::SetUp();
    TeleChans = 1;
    TelePag = 100;
    bOnAir = 1;
    bBrowsing = 0;
    bTeleOK = 1;
    bTdem = 0;
    bHold = 0;
    LastSearchPage = 0;
    review_restart();
    std::memset(FastLinks, 0, sizeof FastLinks);
    FastTextCount = 0;
    tele_page_recorded = false;
    nAdapt = 1;
    DestroyBrowse();
    hGrabTop = FakeGrabber::open();
    tele_window_hooks = {};
    tele_window_hooks.draw_page = [this] {
      std::string row1(TPage.text + 40, TPage.text + 80);
      // On a row of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
      // is erased and "page " is recorded.
      row1.erase(row1.find_last_not_of(' ') + 1);
      drawn.push_back("page " + row1);
    };
    tele_window_hooks.draw_header = [this](const uint8_t* row) {
      drawn.push_back("header " + std::to_string(FindPagPos(row)));
    };
    // Toggles bHold, so a step that finds its page leaves the window held. Tests that go on
    // stepping must set bHold back to 0 themselves.
    tele_window_hooks.do_hold = [this] {
      bHold = bHold ? 0 : 1;
      ++holds;
    };
    tele_window_hooks.show_page_number = [this](int page) { box = page; };
    tele_window_hooks.place_review_bar = [this](int max, int value) { bar = {max, value}; };
  }
  void TearDown() override {
    // The hooks capture this, so they are cleared before the fixture goes away.
    DestroyBrowse();
    tele_window_hooks = {};
    TeletextTest::TearDown();
  }

  // The next header read brings the page's rolling header; the next ready test answers ready.
  void broadcast(int rolling_page, bool ready, const std::string& page = "") {
    // Headers and ready answers are queued, one of each per call, but the page is copied into the
    // fake at once: of two broadcasts made before a refresh, only the second page would remain. A
    // page given here must hold at least 1000 bytes.
    FakeGrabber& g = FakeGrabber::get();
    // TelePag's digits stand at columns 1 to 3, left of the columns FindPagPos searches, while the
    // rolling number starts at column 13. "P100  CEEFAX 201 Fri" therefore reads as 201.
    std::string h = "P" + std::to_string(TelePag) + "  CEEFAX " + std::to_string(rolling_page) + " Fri";
    g.headers.push_back(h);
    g.ready.push_back(ready ? 1 : 0);
    if (!page.empty()) std::memcpy(g.page, page.data(), 1000);
  }
  // Requests since the last call.
  std::vector<Request> new_requests() {
    // Works by position in the fake's growing list, so a call whose result is dropped serves to
    // forget the requests made so far.
    std::vector<Request>& all = FakeGrabber::get().requests;
    std::vector<Request> out(all.begin() + static_cast<long>(seen_requests_), all.end());
    seen_requests_ = all.size();
    return out;
  }
  // A recording that does not exist reads as an empty string.
  static std::string recording(int channel = 1) {
    std::ifstream in(recording_name(channel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Opening the stream truncates the file, so each call replaces the earlier recording. The
  // strings are written as they are, which lets a test leave a partial image at the end.
  static void write_recording(const std::vector<std::string>& images, int channel = 1) {
    std::ofstream out(recording_name(channel), std::ios::binary);
    for (const std::string& i : images) out << i;
  }
  // Page numbers of the recording's images in order.
  static std::vector<int> recorded_pages(int channel = 1) {
    const std::string r = recording(channel);
    std::vector<int> pages;
    // Steps over whole images only; a shorter tail is not counted.
    for (size_t at = 0; at + 1000 <= r.size(); at += 1000)
      pages.push_back(FindPagPos(reinterpret_cast<const uint8_t*>(r.data() + at)));
    return pages;
  }

  std::vector<std::string> drawn;
  int holds = 0;
  int box = 0;
  std::pair<int, int> bar{-1, -1};
  size_t seen_requests_ = 0;
};

}  // namespace

TEST_F(TeleWindowTest, ARefreshDrawsTheHeaderUntilThePageComesThenThePage) {
  broadcast(201, false);
  tele_refresh();
  EXPECT_EQ(drawn, (std::vector<std::string>{"header 201"}));
  broadcast(202, true, image_of(202, "TEXT", link_row()));
  FakeGrabber::get().links[0] = 203;
  tele_refresh();
  EXPECT_EQ(drawn.back(), "page TEXT");
  EXPECT_FALSE(tele_page_recorded);
  EXPECT_EQ(FastLinks[0], 203);
  // The count matches the four prompt codes in link_row, although only links[0] was set here.
  EXPECT_EQ(FastTextCount, 4);

  // Held: no header read, nothing drawn.
  bHold = 1;
  broadcast(203, true);
  tele_refresh();
  EXPECT_EQ(drawn.size(), 2u);
  // The header queued while held is still waiting, which shows that the refresh did not read it.
  EXPECT_EQ(FakeGrabber::get().headers.size(), 1u);
}

TEST_F(TeleWindowTest, FastLinksAreReadUnlessTheAdapterIsKindTwo) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    nAdapt = static_cast<int16_t>(kind);
    // The fake lives through both turns of the loop, so its count has to start again for each
    // kind.
    FakeGrabber::get().link_reads = 0;
    FakeGrabber::get().links[2] = 300;
    broadcast(201, true, image_of(201, "", link_row()));
    tele_refresh();
    EXPECT_EQ(FakeGrabber::get().link_reads, kind == 1 ? 1 : 0);
    // A click on the yellow prompt follows its link, with kind 1 only.
    new_requests();
    // Column 25 lies between the yellow prompt at 20 and the cyan one at 30, so the click belongs
    // to links[2], page 300.
    tele_double_click(25, 24);
    EXPECT_EQ(new_requests().size(), kind == 1 ? 1u : 0u);
  }
}

TEST_F(TeleWindowTest, SixFailedHeaderReadsReopenTheInstanceAndAskAgain) {
  TelePag = 150;
  TeleChans = 3;
  const TtxHandle first = hGrabTop;
  // Five failures only raise the count; the handle stays open and nothing is asked for. The sixth
  // reopens and sets the count back to 0.
  for (int i = 1; i <= 5; ++i) tele_refresh();  // no header: every read fails
  EXPECT_EQ(NoAerialCnt, 5);
  EXPECT_TRUE(FakeGrabber::get().closed.empty());
  EXPECT_TRUE(new_requests().empty());
  std::memcpy(TopLine, "xyzabc", 6);
  tele_refresh();
  EXPECT_EQ(NoAerialCnt, 0);
  EXPECT_EQ(FakeGrabber::get().closed, std::vector<TtxHandle>{first});
  EXPECT_NE(hGrabTop, first);
  // hGrabTop is already the new handle here, so the page and channel in use are asked for again on
  // the new instance.
  EXPECT_EQ(new_requests(), (std::vector<Request>{{hGrabTop, 3, 150, -1, 10}}));
  // Of "xyzabc" the first three bytes have become spaces and the rest is kept.
  EXPECT_EQ(std::string(TopLine, 4), "   a");
}

TEST(BrowsePages, PageNumbersAndSubPageIndicators) {
  const struct {
    const char* name;
    int column;
    const char* text;
    int page;
  } headers[] = {{"in the header", 15, "201", 201},
                 {"first column counted", 10, "350", 350},
                 {"last column counted", 27, "899", 899},
                 {"too far left", 9, "201", -1},
                 {"too far right", 28, "201", -1},
                 {"two digits", 15, "20", -1},
                 {"with their parity bits", 15,
                  "2\xB0"
                  "1",
                  201}};
  // A number counts when its first digit is at column 10 to 27, so 899 at 27 may run on to column
  // 29. The parity case holds because 0xB0 without its top bit is 0x30, the digit 0.
  for (const auto& h : headers) {
    SCOPED_TRACE(h.name);
    std::string row(40, ' ');
    row.replace(static_cast<size_t>(h.column), std::strlen(h.text), h.text);
    EXPECT_EQ(FindPagPos(reinterpret_cast<const uint8_t*>(row.data())), h.page);
  }

  const struct {
    const char* name;
    int at;  // byte of the page where the text goes
    const char* text;
    bool found;
    int current, total;
  } indicators[] = {{"on row 1", 75, " 2/3", true, 2, 3},
                    {"two digits each side", 150, "13/15", true, 13, 15},
                    {"10/12 has a 0 before the slash", 75, "10/12", false, 0, 0},
                    {"a 0 after the slash", 75, " 1/0", false, 0, 0},
                    {"on row 21", 850, " 4/5", true, 4, 5},
                    {"a control code before", 75,
                     "\x07"
                     "3/4",
                     true, 3, 4},
                    {"past byte 164 of the top rows", 166, " 2/3", false, 0, 0}};
  // The offsets count from the start of the page: 75 is row 1, column 35; 150 is row 3, column 30;
  // 850 is row 21, column 10.
  for (const auto& c : indicators) {
    SCOPED_TRACE(c.name);
    std::string page(1000, ' ');
    page.replace(static_cast<size_t>(c.at), std::strlen(c.text), c.text);
    int cur = 0, tot = 0;
    EXPECT_EQ(GetSubPag(reinterpret_cast<const uint8_t*>(page.data()), &cur, &tot), c.found);
    // The two outputs are compared only when an indicator was found; the test asks nothing of them
    // otherwise.
    if (c.found) {
      EXPECT_EQ(cur, c.current);
      EXPECT_EQ(tot, c.total);
    }
  }
}

TEST_F(TeleWindowTest, BrowsingTakesTheLowestSeenPageFromTheFirst) {
  CreateBrowse(200);
  // The pages are seen out of order, yet come back as 210, 230, 240: the choice goes by page
  // number and not by arrival.
  for (int p : {199, 240, 210, 230}) BrowseFind(reinterpret_cast<const uint8_t*>(image_of(p).data()));
  EXPECT_EQ(FindNextBr(), 210);
  EXPECT_EQ(FindNextBr(), 230);
  BrowseFind(reinterpret_cast<const uint8_t*>(image_of(210).data()));  // taken stays taken
  EXPECT_EQ(FindNextBr(), 240);
  EXPECT_EQ(FindNextBr(), -1);  // 199 lies below the first page
  // Then the first fast link when it lies above the first page, else the page after it.
  FastLinks[0] = 250;
  EXPECT_EQ(browse_fallback(), 250);
  FastLinks[0] = 150;
  EXPECT_EQ(browse_fallback(), 201);
  FastLinks[0] = 0;  // no link
  EXPECT_EQ(browse_fallback(), 201);
}

TEST_F(TeleWindowTest, EachSubPageIsRecordedOnceThenTheNextPageIsAskedFor) {
  CreateBrowse(221);
  // Marks 222 as seen, so that there is a page to move on to once 221 is complete.
  BrowseFind(reinterpret_cast<const uint8_t*>(image_of(222).data()));
  new_requests();
  const struct {
    int subcode;
    const char* indicator;
    // A running total over the whole table, not the number added by one arrival.
    int images_after;
    bool next_page;  // 222 is asked for
  } arrivals[] = {{2, " 2/3", 1, false},
                  {2, " 2/3", 1, false},  // a repeated 2 is not recorded again
                  {1, " 1/3", 2, false},
                  {2, " 3/3", 2, false},  // indicator and sub-code disagree
                  {3, " 3/3", 3, true}};
  // The rows depend on one another. Sub-pages 2 and 1 of 3 are recorded and 221 is asked for again
  // each time; only when 3 arrives under its own sub-code is the set complete and 222 requested.
  for (const auto& a : arrivals) {
    SCOPED_TRACE(a.indicator + std::to_string(a.subcode));
    FakeGrabber::get().subcode = a.subcode;
    const std::string img = image_of(221, std::string(30, ' ') + a.indicator);
    std::memcpy(TPage.text, img.data(), 1000);
    BrowseSave(hGrabTop);
    EXPECT_EQ(recorded_pages().size(), static_cast<size_t>(a.images_after));
    const std::vector<Request> r = new_requests();
    if (a.next_page) {
      EXPECT_EQ(r, (std::vector<Request>{{hGrabTop, 1, 222, -1, 10}}));
    } else if (std::string(a.indicator) == " 3/3") {
      EXPECT_TRUE(r.empty());  // a capture that is not the sub-page it says: nothing asked
    } else {
      EXPECT_EQ(r, (std::vector<Request>{{hGrabTop, 1, 221, -1, 10}}));
    }
  }
  EXPECT_EQ(TelePag, 222);
  EXPECT_EQ(browse_table[221], kTaken);
  EXPECT_EQ(browse_table[222], kTaken);

  // No indicator, or "10/12" (not one): recorded at once, then the next page.
  for (const std::string& row1 : {std::string("no indicator"), std::string(30, ' ') + "10/12"}) {
    // Without an indicator there is no sub-page to tick off, so both passes record an image of
    // 222, the second one although 222 was just recorded. That gives the two 222s at the end of
    // the list.
    FakeGrabber::get().subcode = 10;
    const std::string img = image_of(222, row1);
    std::memcpy(TPage.text, img.data(), 1000);
    BrowseSave(hGrabTop);
  }
  EXPECT_EQ(recorded_pages(), (std::vector<int>{221, 221, 221, 222, 222}));
}

TEST_F(TeleWindowTest, APageThatDoesNotComeIsGivenUpAfter200Ticks) {
  TelePag = 221;
  bBrowsing = 1;
  CreateBrowse(221);
  broadcast(230, false);
  tele_refresh();  // 230 is seen in the rolling header
  new_requests();
  // The refresh above was tick 1, so this loop ends on tick 200, the last one that still waits.
  for (int tick = 2; tick <= 200; ++tick) {
    broadcast(230, false);
    tele_refresh();
  }
  EXPECT_TRUE(new_requests().empty());
  broadcast(230, false);
  tele_refresh();  // the 201st tick without a page
  EXPECT_EQ(new_requests(), (std::vector<Request>{{hGrabTop, 1, 230, -1, 10}}));
  // The wait starts again from 0 for the new page, which is why the next loop also needs 201
  // ticks.
  EXPECT_EQ(browse_wait, 0);
  // With nothing seen left, the page after the first.
  for (int tick = 1; tick <= 201; ++tick) {
    broadcast(230, false);
    tele_refresh();
  }
  EXPECT_EQ(new_requests(), (std::vector<Request>{{hGrabTop, 1, 222, -1, 10}}));
}

TEST_F(TeleWindowTest, AShortAppendIsCutOffAndToldOnce) {
  FolderFaults disk;
  const std::string folder = dir_ + "/small";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // Twelve images need 12000 bytes and the disk has 8192, so some append must fail. Where such a
  // disk cannot be mounted the test is skipped.
  if (!disk.mount_small_disk(folder, 8192)) GTEST_SKIP() << "no small disk can be mounted here";
  // The recording's name is relative, so the working directory decides that it lands on the small
  // disk.
  ASSERT_EQ(chdir(folder.c_str()), 0);
  CreateBrowse(221);
  int written = 0;
  for (int i = 0; i < 12; ++i) {
    const std::string img = image_of(300 + i);
    std::memcpy(TPage.text, img.data(), 1000);
    TelePag = static_cast<int16_t>(300 + i);
    written += SaveTeleDem() ? 1 : 0;
  }
  // How many images fit depends on the file system's own use of space, so only the bounds are
  // fixed: at least one and fewer than twelve.
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 12);
  const std::string r = recording();
  EXPECT_EQ(r.size(), static_cast<size_t>(1000 * written));  // whole images only
  for (int i = 0; i < written; ++i)
    EXPECT_EQ(FindPagPos(reinterpret_cast<const uint8_t*>(r.data() + 1000 * i)), 300 + i);
  // Later appends may fail too, but one message stands for them all and names the first page lost:
  // with 8 images written, page 308.
  ASSERT_EQ(window.size(), 1u);
  EXPECT_NE(window[0].find("Page " + std::to_string(300 + written) + " was not recorded: telech1.dem"),
            std::string::npos)
      << window[0];
  EXPECT_NE(window[0].find("disk full"), std::string::npos) << window[0];
  // Leaves the small disk before the disk object goes out of scope and TearDown runs.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

TEST_F(TeleWindowTest, TheReviewShowsTheWantedPageAndRollsTheOthersHeaders) {
  bOnAir = 0;
  write_recording({image_of(221, "ONE"), image_of(222, "TWO"), image_of(221, "SUB2"), image_of(223, "TRE")});
  // The first step takes the first image's page as the one wanted.
  tele_refresh();
  EXPECT_EQ(LastSearchPage, 221);
  EXPECT_EQ(TelePag, 221);
  EXPECT_EQ(box, 221);
  EXPECT_EQ(drawn, (std::vector<std::string>{"page ONE"}));
  EXPECT_EQ(bHold, 1);
  // The bar runs over image indexes, so four images give a maximum of 3.
  EXPECT_EQ(bar, std::make_pair(3, 0));
  EXPECT_TRUE(tele_page_recorded);
  // Released: the other images show their header row only; the wanted one again, whole.
  bHold = 0;
  drawn.clear();
  // Each step reads one image, starting after the one already shown. SUB2 and ONE are both page
  // 221 and hold the window again, hence the release after every step.
  for (int i = 0; i < 4; ++i) {
    tele_refresh();
    bHold = 0;
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"header 222", "page SUB2", "header 223", "page ONE"}));
  EXPECT_EQ(bar, std::make_pair(3, 0));  // wrapped from the last image to the first
  // currpos is the byte after the image just read: image 0 ends at 1000.
  EXPECT_EQ(currpos, 1000);
}

TEST_F(TeleWindowTest, APageNotRecordedIsGivenUpAfterOnePass) {
  bOnAir = 0;
  write_recording({image_of(221), image_of(222), image_of(223)});
  tele_refresh();  // 221 found
  bHold = 0;
  TelePag = 223;  // recorded further on: found within the pass
  tele_refresh();
  tele_refresh();
  // LastSearchPage changes only now that 223 has been found; it is the page to fall back on when a
  // later search fails.
  EXPECT_EQ(LastSearchPage, 223);
  EXPECT_EQ(bHold, 1);
  bHold = 0;
  status.clear();
  TelePag = 400;
  for (int i = 0; i < 2; ++i) tele_refresh();
  EXPECT_EQ(TelePag, 400);
  EXPECT_TRUE(status.empty());
  // The reads for page 400 go on from the end and wrap: 221, 222, then 223. With three images
  // recorded, the third read completes the pass, and TelePag returns to 223.
  tele_refresh();  // the third image read for it: one whole pass
  EXPECT_EQ(TelePag, 223);
  EXPECT_EQ(box, 223);
  EXPECT_EQ(status, (std::vector<std::string>{"Page 400 is not in the recording of channel 1"}));
}

TEST_F(TeleWindowTest, WithoutARecordingTheReviewLeavesThePageShown) {
  bTdem = 1;
  const std::string shown = image_of(150, "SHOWN");
  std::memcpy(TPage.text, shown.data(), 1000);
  // Stepping stays silent when the file is missing, whereas moving the review bar raises an alert.
  for (int i = 0; i < 3; ++i) tele_refresh();
  EXPECT_TRUE(drawn.empty());
  EXPECT_TRUE(alerts.empty());
  EXPECT_TRUE(status.empty());
  EXPECT_EQ(std::string(TPage.text, TPage.text + 1000), shown);
}

TEST_F(TeleWindowTest, TheReviewBarShowsTheImageItStandsAt) {
  ScrollReview(static_cast<int>(ReviewScroll::kLineDown), 0);
  EXPECT_EQ(alerts, (std::vector<std::string>{"Error opening file telech1.dem"}));
  // Half an image: nothing to move over.
  write_recording({std::string(500, 'x')});
  // 500 bytes hold no whole image, so there is no position to show.
  ScrollReview(static_cast<int>(ReviewScroll::kLineDown), 0);
  EXPECT_TRUE(drawn.empty());
  write_recording({image_of(221, "ONE"), image_of(221, "TWO"), image_of(221, "TRE"), "partial"});
  const struct {
    ReviewScroll code;
    // Matters for the two thumb codes only; the other moves pass 0.
    int thumb;
    int image;
  } moves[] = {{ReviewScroll::kThumbPosition, 2, 2}, {ReviewScroll::kLineDown, 0, 2},  // the last whole image
               {ReviewScroll::kPageUp, 0, 1},        {ReviewScroll::kTop, 0, 0},
               {ReviewScroll::kLineUp, 0, 0},        {ReviewScroll::kBottom, 0, 2},
               {ReviewScroll::kThumbTrack, 9, 2}};
  const char* rows[] = {"page ONE", "page TWO", "page TRE"};
  // Each move starts from where the last one ended. Line down at image 2 and line up at image 0
  // stay put, and thumb 9 is brought back to 2, the last whole image.
  for (const auto& m : moves) {
    ScrollReview(static_cast<int>(m.code), m.thumb);
    EXPECT_EQ(TelePagNo, m.image);
    EXPECT_EQ(drawn.back(), rows[m.image]);
    EXPECT_EQ(bar, std::make_pair(2, m.image));
  }
  // The file is 3007 bytes long; the 7 bytes of "partial" do not count as an image.
  EXPECT_EQ(TotTelePag, 3);
}

TEST_F(TeleWindowTest, ADoubleClickOnAPageNumberAsksForIt) {
  const std::string page = image_of(100, "", link_row());
  std::memcpy(TPage.text, page.data(), 1000);
  // The columns the clicks rely on: 150 at 6 to 8, 99 at 20 and 21, 1234 at 26 to 29, 950 at 32 to
  // 34. A click on the 3 of 1234, column 28, gives 123.
  put_row(5, "  see 150 for news, 99 or 1234, 950");
  put_row(7,
          "\x0D"
          "Title 420");
  new_requests();
  const struct {
    const char* name;
    int column, row;
    int asked;  // 0: nothing
  } clicks[] = {{"the middle digit", 7, 5, 150},
                {"the first digit", 6, 5, 150},
                {"a letter", 3, 5, 0},
                {"two digits", 21, 5, 0},
                {"the first three of four", 28, 5, 123},
                {"past 899", 33, 5, 0},
                {"the lower half of a double-height row", 8, 8, 420}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    // A click that is followed changes TelePag, so it is set back for the cases that must leave it
    // alone.
    TelePag = 100;
    tele_double_click(c.column, c.row);
    const std::vector<Request> r = new_requests();
    if (c.asked == 0) {
      EXPECT_TRUE(r.empty());
      EXPECT_EQ(TelePag, 100);
    } else {
      EXPECT_EQ(r, (std::vector<Request>{{hGrabTop, 1, c.asked, -1, 10}}));
      EXPECT_EQ(TelePag, c.asked);
      EXPECT_EQ(box, c.asked);
    }
  }
}

TEST_F(TeleWindowTest, AClickOnTheLinkRowFollowsThePromptAtOrLeftOfIt) {
  const int16_t links[4] = {101, 200, 300, 0};
  std::memcpy(FakeGrabber::get().links, links, sizeof links);
  std::string row24 = link_row();
  // With the red prompt gone, column 5 has no prompt at or left of it. Column 10 still gives 200
  // and not 101, so the link goes with the prompt's colour and not with its order in the row.
  row24[0] = ' ';  // the first prompt from column 10
  broadcast(100, true, image_of(100, "", row24));
  tele_refresh();
  new_requests();
  const struct {
    int column;
    int asked;
  } clicks[] = {{5, 0}, {10, 200}, {25, 300}, {30, 0}};  // the cyan link is none
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.column);
    tele_double_click(c.column, 24);
    const std::vector<Request> r = new_requests();
    // Ends the test on a mismatch, since r[0] is read next.
    ASSERT_EQ(r.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(r[0].page, c.asked);
    }
  }
  // A page from the recording carries no links.
  tele_page_recorded = true;
  // The same click asked for page 300 a moment ago; only the recorded mark has changed.
  tele_double_click(25, 24);
  EXPECT_TRUE(new_requests().empty());
}
