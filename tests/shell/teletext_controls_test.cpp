// Command 811 and the teletext controls on a real main window, with a scripted grabber.
#include <QFontDatabase>

#include <cstring>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "platform/sys/clock.h"
#include "platform/sys/file_util.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/window_dc.h"
#include "shell/command_dispatch.h"
#include "shell/extensions.h"
#include "shell/startup.h"
#include "shell/teletext_controls.h"
#include "state/read_ini.h"
#include "support/scratch_dir.h"
#include "teletext/adapter_config.h"
#include "teletext/browse.h"
#include "teletext/download_loop.h"
#include "teletext/fake_grabber.h"
#include "teletext/recording_file.h"
#include "teletext/tele_state.h"
#include "teletext/teletext_view.h"

namespace {

using tttest::FakeGrabber;
using tttest::Request;

// The image is 25 rows of 40 characters without line ends, so row 1 starts at offset 40. A row1
// longer than 40 characters would run on into row 2.
std::string image_of(int page, const std::string& row1 = "") {
  std::string img(1000, ' ');
  const std::string header = "        CEEFAX " + std::to_string(page) + " Fri 18 Feb";
  img.replace(0, header.size(), header);
  img.replace(40, row1.size(), row1);
  return img;
}

class TeletextControlsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(scratch_.ok());
    // The search for the adapter's configuration file starts in the empty scratch folder, so a
    // file on the machine running the test cannot change the result.
    adapter_config_root = scratch_.path();
    ui::set_menu(main_, "EditFileMenu");
    register_builtin_commands();
    install_teletext_window();
    FakeGrabber::reset();
    ASSERT_TRUE(bind_grabber(FakeGrabber::api()));
    nAdapt = 2;  // the card: no configuration file needed
    // These flags are globals that outlive a window, so each test sets them before it opens one.
    bTdem = 0;
    bOnAir = 1;
    bHold = 0;
    bBrowsing = 0;
    hGrabTop = 0;
    connect_report_hooks();
    // A whole repaint releases a hold, so a first paint still pending could end a hold that a test
    // has just set.
    ui::process_pending();  // the main window's first paint
  }
  void TearDown() override {
    // Command 811 toggles, so it is sent only while the window is open. It has to come before the
    // grabber is unbound, because closing the window also closes its grabber instance.
    if (bTele) menu(811);
    unbind_grabber();
    tele_window_hooks = {};
    shell_hooks = {};
    adapter_config_root = "/";
    MainWindowTest::TearDown();
  }
  void menu(int id) { send_command(main_, id); }
  // Sends what a real click sends: the control's id in wparam and its handle in lparam. The
  // assertion leaves just this helper, so after a missing button the calling test still runs on.
  void click(int k) {
    ASSERT_TRUE(ui::is_window(hwndButton[k])) << k;
    ui::send_message(main_, ui::Msg::Command,
                     ui::make_wparam(static_cast<unsigned>(ui::control_id(hwndButton[k])), 0),
                     static_cast<ui::LParam>(hwndButton[k]));
  }
  void type_page(const std::string& text) { ui::set_text(hWndInput, text); }
  std::string box() const { return ui::get_text(hWndInput); }
  std::string caption(int k) const { return ui::get_text(hwndButton[k]); }
  // Returns the requests made since the previous call and moves the mark past them. Tests also
  // call it for that effect alone, to drop requests they don't want to check.
  std::vector<Request> new_requests() {
    std::vector<Request>& all = FakeGrabber::get().requests;
    std::vector<Request> out(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return out;
  }
  std::vector<int> requested_pages() {
    std::vector<int> pages;
    // Channel and page are folded into one number: page 150 on channel 3 is 3150.
    for (const Request& r : new_requests()) pages.push_back(r.channel * 1000 + r.page);
    return pages;
  }

  quotix_test::ScratchDir scratch_;
  platform::ScopedFakeClock clock_;
  size_t seen_ = 0;
};

}  // namespace

TEST_F(TeletextControlsTest, TheWindowComesWithItsControlsAndGoesWithThem) {
  // Taken before opening, to check at the end that closing gives the text window its old place
  // back.
  const ui::Rect text_before = ui::window_rect(hwndTextWin);
  menu(811);
  ASSERT_EQ(bTele, 1);
  EXPECT_TRUE(ui::is_menu_item_checked(main_, 811));
  // Opening the window asks for page 100 on channel 1 without any click.
  EXPECT_EQ(requested_pages(), std::vector<int>{1100});
  EXPECT_EQ(box(), "100");
  const char* captions[] = {"Ch1",      "Ch2",  "Ch3",    "Ch4",     "Ch5", "Ch6",
                            "Get Page", "Copy", "Browse", "Off Air", "Hold"};
  // Buttons 14 to 24 match the captions in order: 14 is "Ch1", 20 "Get Page", 24 "Hold".
  for (int k = 14; k <= 24; ++k) EXPECT_EQ(caption(k), captions[k - 14]);
  // The view at the top left of the work area, the controls beside it, the text window below.
  const ui::Rect view = ui::window_rect(hTeleWin);
  EXPECT_EQ(view.x, 137);
  EXPECT_EQ(view.y, 30);
  EXPECT_EQ(view.w, 320);
  EXPECT_EQ(view.h, 225);
  const ui::Rect ch3 = ui::window_rect(hwndButton[16]);
  // 457 is the view's right edge, 137 + 320. From there the controls are placed in multiples of cw
  // and ch.
  EXPECT_EQ(ch3.x, 457 + 3 * cw);
  EXPECT_EQ(ch3.y, 30 + 5 * ch);
  const ui::Rect hold = ui::window_rect(hwndButton[24]);
  EXPECT_EQ(hold.x, 457 + 11 * cw);
  EXPECT_EQ(hold.y, 30 + 11 * ch);
  EXPECT_EQ(ui::window_rect(hWndInput).y, 30 + ch);
  // 255 is the view's bottom edge, 30 + 225.
  EXPECT_GE(ui::window_rect(hwndTextWin).y, 255);
  // The view itself is disabled. The double-clicks in the tests below are sent to the main window,
  // in its own coordinates.
  EXPECT_FALSE(ui::is_enabled(hTeleWin));

  menu(811);
  EXPECT_EQ(bTele, 0);
  EXPECT_EQ(bStopTele, 1);
  EXPECT_FALSE(ui::is_menu_item_checked(main_, 811));
  for (int k = 14; k <= 24; ++k) EXPECT_EQ(hwndButton[k], 0u);
  EXPECT_EQ(hTeleWin, 0u);
  EXPECT_EQ(hWndInput, 0u);
  EXPECT_EQ(FakeGrabber::get().closed.size(), FakeGrabber::get().open_handles.size());
  EXPECT_EQ(ui::window_rect(hwndTextWin).y, text_before.y);
}

TEST_F(TeletextControlsTest, AChannelButtonAsksForPage100ThenThePageInTheBox) {
  menu(811);
  // Drops the request for page 100 made by the opening.
  new_requests();
  type_page("150");
  click(20);  // Get Page
  EXPECT_EQ(requested_pages(), std::vector<int>{1150});
  type_page("333");  // typed but not fetched: the channel button overwrites it
  click(16);         // Ch3
  // The channel button first asks for page 100 of the new channel, then for the page last fetched.
  // That is 150, not the 333 waiting in the box.
  EXPECT_EQ(requested_pages(), (std::vector<int>{3100, 3150}));
  EXPECT_EQ(box(), "150");
  EXPECT_EQ(TeleChans, 3);
  click(17);  // Ch4
  new_requests();
  type_page("222");
  click(20);
  EXPECT_EQ(requested_pages(), std::vector<int>{4222});
  // Numbers outside 100 to 899 leave the page as it was.
  for (const char* typed : {"1234", "99", "", "abc"}) {
    SCOPED_TRACE(typed);
    type_page(typed);
    // The click still makes a request, but for the old page 222, and the box is set back to it.
    click(20);
    EXPECT_EQ(requested_pages(), std::vector<int>{4222});
    EXPECT_EQ(box(), "222");
  }
  // Every request reopens the instance.
  EXPECT_GE(FakeGrabber::get().closed.size(), 8u);
}

TEST_F(TeletextControlsTest, EveryAirSwitchEndsHeldAndTheFirstWholeRepaintReleasesIt) {
  menu(811);
  click(23);  // Off Air
  EXPECT_EQ(bOnAir, 0);
  EXPECT_EQ(caption(23), "On Air");
  // The scroll bar exists while off air and is gone again once the button puts the window back on
  // air.
  EXPECT_NE(hWndScroll, 0u);
  EXPECT_EQ(bHold, 1);
  EXPECT_EQ(caption(24), "No Hold");
  // Repainting parts of the window must not release the hold, or the switch's own caption changes
  // would end it at once.
  ui::process_pending();  // the caption changes repaint parts of the window
  EXPECT_EQ(bHold, 1);
  // Invalidating the whole window is what releases the hold at the next paint.
  ui::invalidate(main_);
  ui::process_pending();
  EXPECT_EQ(bHold, 0);
  EXPECT_EQ(caption(24), "Hold");
  click(23);  // On Air
  EXPECT_EQ(bOnAir, 1);
  EXPECT_EQ(caption(23), "Off Air");
  EXPECT_EQ(hWndScroll, 0u);
  EXPECT_EQ(bHold, 1);
  click(24);
  EXPECT_EQ(bHold, 0);
  // A double-click releases a hold too; on the view's edge it does nothing else.
  click(24);
  new_requests();
  // The page is written straight into TPage, as no download loop runs here to fill it.
  std::memcpy(TPage.text, image_of(100, "see 150").data(), 1000);
  // A cell is 8 by 9 pixels, so y = 30 + 9 + 4 is the middle of row 1, while x = 137 lies on the
  // view's left edge.
  ui::send_message(main_, ui::Msg::LButtonDblClk, 0, ui::make_lparam(137, 30 + 9 + 4));
  EXPECT_EQ(bHold, 0);
  // Now the column is inside the view, but y = 30 lies on its top edge. The request list is
  // checked after both clicks, so neither may have fetched a page.
  ui::send_message(main_, ui::Msg::LButtonDblClk, 0, ui::make_lparam(137 + 5 * 8 + 2, 30));
  EXPECT_TRUE(new_requests().empty());
  // x = 137 + 5 * 8 + 2 falls in column 5 of row 1, the middle digit of "150" in "see 150". A hit
  // on one digit is enough to fetch the whole number.
  ui::send_message(main_, ui::Msg::LButtonDblClk, 0, ui::make_lparam(137 + 5 * 8 + 2, 30 + 9 + 4));
  EXPECT_EQ(requested_pages(), std::vector<int>{1150});
}

TEST_F(TeletextControlsTest, WithoutAnAdapterTheWindowOpensOffAirForGood) {
  nAdapt = 1;  // looks for the configuration file, which is not there
  // The second round shows that closing undoes the forced off-air state, and that the next opening
  // asks about the card again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The answer is queued first because the box comes up inside the menu command.
    ui::automation::queue_box_answer(ui::BoxAnswer::No);  // "Do you have a Teletext card installed?"
    menu(811);
    EXPECT_EQ(bTdem, 1);
    EXPECT_EQ(bOnAir, 0);
    EXPECT_EQ(caption(23), "On Air");
    // With the button disabled, the user cannot switch on air without an adapter.
    EXPECT_FALSE(ui::is_enabled(hwndButton[23]));
    EXPECT_NE(hWndScroll, 0u);
    click(22);  // Browse
    EXPECT_EQ(ui::automation::boxes().back().text, "Must be On Air to browse");
    menu(811);
    EXPECT_EQ(bOnAir, 1);
    EXPECT_EQ(hWndScroll, 0u);
  }
}

TEST_F(TeletextControlsTest, BrowseRecordsFromThePageInTheBox) {
  menu(811);
  // A recording left for channel 2 makes Browse ask before it starts.
  ASSERT_TRUE(quotix_test::write_file(recording_name(2), "old"));
  click(15);  // Ch2
  // Typed after the channel click, since a channel button overwrites the box.
  type_page("221");
  ui::automation::queue_box_answer(ui::BoxAnswer::Yes);
  // Drops the requests of the channel switch, so that the list below holds the browse's own.
  new_requests();
  click(22);
  EXPECT_EQ(ui::automation::boxes().back().text,
            "Browse File already exists for this channel\nDo you want to delete it?");
  EXPECT_FALSE(platform::file_exists(recording_name(2)));
  EXPECT_EQ(bBrowsing, 1);
  EXPECT_TRUE(browsing());
  EXPECT_EQ(MinPag, 221);
  EXPECT_EQ(caption(22), "No Browse");
  // Browsing starts at the page in the box, which also becomes the lower limit MinPag.
  EXPECT_EQ(requested_pages(), std::vector<int>{2221});
  click(22);
  EXPECT_EQ(bBrowsing, 0);
  EXPECT_FALSE(browsing());
  EXPECT_EQ(caption(22), "Browse");
  EXPECT_EQ(box(), "100");
  // Stopping goes back to page 100 of the same channel, in the box as well as on the grabber.
  EXPECT_EQ(requested_pages(), std::vector<int>{2100});
  // No adapter: nothing happens but the message.
  bTdem = 1;
  click(22);
  EXPECT_EQ(ui::automation::boxes().back().text, "Choose Off Air\nYou need a teletext card for this option");
  EXPECT_EQ(bBrowsing, 0);
}

TEST_F(TeletextControlsTest, CopyPlacesBothFormsAndPasteWritesTheText) {
  menu(811);
  std::string page = image_of(221);
  // The literal is split after \x06 because a hex escape takes in all hex digits that follow, and
  // the C of "Cray" is one.
  page.replace(40 * 9, 12,
               "\x06"
               "Cray El  195\x5C");
  std::memcpy(TPage.text, page.data(), 1000);
  // Disabled beforehand, so that finding it enabled afterwards proves Copy did it.
  ui::enable_menu_item(main_, 612, false);
  click(21);
  EXPECT_TRUE(ui::is_menu_item_enabled(main_, 612));
  const std::string text = ui::clipboard_text();
  // In the text form the control code 0x06 turns into a blank and the byte 0x5C into a one-half
  // sign, its teletext meaning.
  EXPECT_NE(text.find(" Cray El  195\u00BD"), std::string::npos);
  const std::vector<unsigned char> block = ui::clipboard_data(ui::register_clipboard_format("TeleText"));
  ASSERT_EQ(block.size(), 1100u);
  // The "TeleText" form keeps 0x5C as a backslash. Its rows are 42 bytes apart, not 40, so row 9
  // starts at 378.
  EXPECT_EQ(std::string(block.begin() + 9 * 42, block.begin() + 9 * 42 + 14), " Cray El  195\\");
  // Emptied first, so the text found below can only come from the paste.
  ui::set_text(hwndTextWin, "");
  menu(612);
  EXPECT_NE(ui::get_text(hwndTextWin).find("Cray El  195\u00BD"), std::string::npos);
}

TEST_F(TeletextControlsTest, ConcealedTextHidesAndShowsAgainAndCopiesAsShown) {
  menu(811);
  // The Conceal button has its own handle outside hwndButton, so click() cannot reach it.
  ASSERT_NE(hWndReveal, 0u);
  EXPECT_EQ(ui::get_text(hWndReveal), "Conceal");
  const ui::Rect reveal = ui::window_rect(hWndReveal);
  EXPECT_EQ(reveal.y, 30 + 13 * ch);
  // The button sits lower than the others, so the text window has to start below it as well as
  // below the view.
  EXPECT_GE(ui::window_rect(hwndTextWin).y, reveal.y + reveal.h);
  std::string page = image_of(150, "Quiz: who?");
  page.replace(80, 8,
               "\x18"
               "ANSWER ");  // row 2, concealed to the row's end
  std::memcpy(TPage.text, page.data(), 1000);
  draw_tele_page();
  // The ink in row 2's cells 1 to 6.
  auto ink = [] {
    // Row 2 covers y 18 to 26 at 9 pixels a row, and cells 1 to 6 cover x 8 to 55. These are the
    // six letters of "ANSWER"; cell 0 holds the conceal code.
    const ui::Surface* s = ui::surface_of(hTeleWin);
    int n = 0;
    for (int y = 18; y < 27; ++y)
      for (int x = 8; x < 56; ++x) n += s->pixel(x, y) != ui::kBlack;
    return n;
  };
  const int shown = ink();
  // Without this check an empty view would pass the later comparison with shown.
  EXPECT_GT(shown, 20);
  const auto click_reveal = [this] {
    ui::send_message(main_, ui::Msg::Command, ui::make_wparam(kTeleReveal, 0),
                     static_cast<ui::LParam>(hWndReveal));
  };
  click_reveal();
  EXPECT_EQ(ui::get_text(hWndReveal), "Reveal");
  EXPECT_EQ(ink(), 0);
  // Copy takes the page as shown, in all three forms: the picture is the view's.
  click(21);
  EXPECT_EQ(ui::clipboard_text().find("ANSWER"), std::string::npos);
  EXPECT_NE(ui::clipboard_text().find("Quiz: who?"), std::string::npos);
  const QImage picture = ui::clipboard_image();
  ASSERT_EQ(picture.size(), QSize(320, 225));
  // QImage treats pictures of different formats as unequal, so the clipboard's is converted before
  // the pixels are compared.
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
            ui::surface_of(hTeleWin)->image().copy(0, 0, 320, 225));
  click_reveal();
  EXPECT_EQ(ui::get_text(hWndReveal), "Conceal");
  EXPECT_EQ(ink(), shown);
  // The window opens again with concealed text shown.
  click_reveal();
  menu(811);
  EXPECT_EQ(hWndReveal, 0u);
  menu(811);
  EXPECT_EQ(ui::get_text(hWndReveal), "Conceal");
}
