// Toolbar buttons, their clicks, the tips and the page-button names of the pointer watch.
#include <QImage>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "main_window_fixture.h"
#include "platform/ui/capture.h"
#include "shell/extensions.h"
#include "shell/report.h"
#include "store/share_store.h"

namespace {

// One row for each toolbar button. The row index is the button index j, which also selects
// hwndButton[kToolbarFirst + j], toolbar_bitmap(j, ...) and tip_string(j + 3), so rows must stay
// in screen order and a new button needs its row at the right place.
struct ButtonCase {
  int id;
  int x_offset;  // x - 24cw
  const char* tip;
  int command;  // sent by a click, or the first item of the menu it opens
};
// Left to right, with the group gaps folded into the offsets.
const ButtonCase kButtonCases[] = {
    {120, 0, " Load Data", 110},
    {130, 25, " Save Data", 101},
    {190, 60, " Teletext Load", 205},
    {140, 85, " Cut", 613},
    {150, 120, " Copy", 611},
    {160, 145, " Paste", 612},
    {180, 180, " Plot Graphs", 300},
    {210, 205, " Portfolio", 1010},
    {220, 230, " Analyse", 504},
    {230, 255, " PE + Yield", 400},
    {240, 280, " Alarms Setup + Check", 505},
    {200, 315, " Teletext Window", 811},
    {170, 340, " Print", 106},
};

// Written by the command handlers of the click test. It outlives a single click, so that test
// clears it before each button and then compares the whole list, which catches a command sent
// twice as well as a wrong one.
std::vector<int> g_sent;

}  // namespace

using Toolbar = MainWindowTest;

TEST_F(Toolbar, ButtonsSitAtTheirPlacesWithTheirIdentifiersAndTips) {
  // The loop indexes kButtonCases without a bound check, so the table needs at least
  // kToolbarButtons rows.
  for (int j = 0; j < kToolbarButtons; ++j) {
    SCOPED_TRACE(kButtonCases[j].tip);
    const ui::Window b = hwndButton[kToolbarFirst + j];
    ASSERT_TRUE(ui::is_window(b));
    EXPECT_EQ(ui::parent_of(b), main_);
    EXPECT_EQ(ui::control_id(b), kButtonCases[j].id);
    const ui::Rect r = ui::window_rect(b);
    // The start of the row scales with the character width cw, while the offsets between buttons
    // are fixed pixels.
    EXPECT_EQ(r.x, 24 * cw + kButtonCases[j].x_offset);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.w, kToolbarBitmapSize);
    EXPECT_LE(r.y + r.h, 30);  // inside the band the pointer watch looks at
    // Tip numbers 3 to 15 belong to the thirteen buttons and 16 to the chooser; the numbers just
    // outside that range, 2 and 17, must give an empty string.
    EXPECT_EQ(tip_string(j + 3), kButtonCases[j].tip);
  }
  EXPECT_EQ(tip_string(16), " Sector/Group Chooser");
  EXPECT_EQ(tip_string(2), "");
  EXPECT_EQ(tip_string(17), "");
}

TEST_F(Toolbar, ClicksSendTheirCommandsOrOpenTheirMenus) {
  for (const ButtonCase& c : kButtonCases)
    register_command(c.command, [id = c.command](ui::Window) { g_sent.push_back(id); });
  // Command 200 gets a handler too, so that a click which passed on the button's identifier as a
  // command would show up in g_sent and fail the comparison with {811}.
  register_command(200, [](ui::Window) { g_sent.push_back(200); });
  for (const ButtonCase& c : kButtonCases) {
    SCOPED_TRACE(c.tip);
    g_sent.clear();
    // A menu button's pop-up is answered with its first item, which only that menu holds.
    ui::automation::queue_popup_choice(c.command);
    ASSERT_TRUE(ui::automation::click(main_, c.id));
    ui::automation::wait_idle();
    // The Teletext Window button (identifier 200) toggles the window only, never command 200.
    EXPECT_EQ(g_sent, std::vector<int>{c.command});
    // A button that sends its command directly opens no pop-up to use the queued choice, hence the
    // reset before the next button queues its own.
    ui::automation::reset();
  }
}

TEST_F(Toolbar, BitmapsAreDistinctAndPressedOnesLookSunk) {
  for (int j = 0; j < kToolbarButtons; ++j) {
    SCOPED_TRACE(j);
    const QImage up = toolbar_bitmap(j, false), down = toolbar_bitmap(j, true);
    ASSERT_EQ(up.size(), QSize(kToolbarBitmapSize, kToolbarBitmapSize));
    EXPECT_NE(up, down);
    // Raised: light top-left edge; sunk: a dark one.
    EXPECT_EQ(QColor(up.pixel(1, 5)), QColor(Qt::white));
    EXPECT_NE(QColor(down.pixel(1, 5)), QColor(Qt::white));
    // Comparing with the earlier buttons only is enough to check each pair once.
    for (int k = 0; k < j; ++k) EXPECT_NE(up, toolbar_bitmap(k, false)) << "same picture as button " << k;
    // Resource numbers derive from the button identifier: Load Data, 120, has its raised picture
    // at 1120 and its pressed one at 3120. By the same rule 1330 would need a button 330, which is
    // not in the table, so a null image is expected.
    EXPECT_EQ(toolbar_resource_bitmap(kButtonCases[j].id + 1000), up);
    EXPECT_EQ(toolbar_resource_bitmap(kButtonCases[j].id + 3000), down);
  }
  EXPECT_TRUE(toolbar_resource_bitmap(1330).isNull());
}

TEST_F(Toolbar, AHeldButtonShowsItsPressedBitmap) {
  auto* b = qobject_cast<QPushButton*>(ui::widget_of(hwndButton[kToolbarFirst + 1]));
  ASSERT_NE(b, nullptr);
  // Reads the picture back from the icon the button currently holds. The fixed format matters
  // because QImage equality also compares formats, and a pixmap may convert to a different one.
  auto shown = [&] {
    return b->icon().pixmap(b->iconSize()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  EXPECT_EQ(shown(), toolbar_bitmap(1, false));
  // Emitting the signals directly switches the picture without a real mouse press, and no clicked
  // signal follows, so no command is triggered here.
  emit b->pressed();
  EXPECT_EQ(shown(), toolbar_bitmap(1, true));
  emit b->released();
  EXPECT_EQ(shown(), toolbar_bitmap(1, false));
}

TEST_F(Toolbar, SavesAScreenshotOfTheBand) {
  const char* dir = getenv("QUOTIX_BINARY_DIR");
  const QImage shot = ui::grab_widget(ui::frame_of(main_));
  ASSERT_FALSE(shot.isNull());
  // The last button starts 340 pixels right of 24cw, so a margin of 420 takes in the whole row.
  const QImage band = shot.copy(0, 0, 24 * cw + 420, 40);
  const std::string base = std::string(dir ? dir : ".") + "/toolbar";
  EXPECT_TRUE(band.save(QString::fromStdString(base + ".png")));
  // The fast transformation does not smooth, so each pixel becomes a sharp 3 by 3 block.
  EXPECT_TRUE(band.scaled(band.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .save(QString::fromStdString(base + "_x3.png")));
}

struct TipCase {
  const char* name;
  int x_minus_24cw;  // pointer x relative to 24cw; chooser cases use chooser_x instead
  int chooser_x;     // in units of cw when not 0
  const char* tip;   // nullptr: no tip
};

TEST_F(Toolbar, ThePointerWatchTipsTheButtonUnderThePointer) {
  // A button covers the pixels strictly between its offset and its offset + 25. Pixel 25 is
  // therefore the end of Load Data and the start of Save Data and belongs to neither, and Print,
  // at 340, answers up to 364 but not at 365.
  const TipCase cases[] = {
      {"border of the first two buttons", 25, 0, nullptr},
      {"just inside the second", 26, 0, " Save Data"},
      {"left edge of the first, exclusive", 0, 0, nullptr},
      {"inside the first", 1, 0, " Load Data"},
      {"gap before Teletext Load", 50, 0, nullptr},
      {"inside Teletext Load", 61, 0, " Teletext Load"},
      {"last button", 364, 0, " Print"},
      {"right of the last button", 365, 0, nullptr},
      {"over the chooser", 0, 5, " Sector/Group Chooser"},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no tip and a zeroed last position, because the watch leaves an
    // existing tip alone when the pointer has not moved.
    remove_tip();
    oxpos = oypos = 0;
    // A marker text, so that a case without a tip can prove that the status line was not
    // rewritten.
    WriteStatus("before");
    const int x = c.chooser_x ? c.chooser_x * cw : 24 * cw + c.x_minus_24cw;
    point_at(x, 10);
    tick_to_watch();
    if (c.tip == nullptr) {
      EXPECT_EQ(hwndTip, 0u);
      EXPECT_EQ(status(), "before");
      continue;
    }
    ASSERT_TRUE(ui::is_window(hwndTip));
    EXPECT_EQ(std::string(tip), c.tip);
    EXPECT_EQ(status(), c.tip);
    EXPECT_EQ(ui::parent_of(hwndTip), main_);
    EXPECT_EQ(ui::control_id(hwndTip), kIdTip);
    EXPECT_FALSE(ui::is_enabled(hwndTip));
    const ui::Rect r = ui::window_rect(hwndTip);
    // The tip opens 20 pixels below and 10 to the right of the pointer, which stands at y = 10.
    EXPECT_EQ(r.y, 10 + 20);
    EXPECT_EQ(r.x, x + 10);
  }
}

TEST_F(Toolbar, TheTipWindowIsYellowWithTheTextInIt) {
  point_at(24 * cw + 26, 12);
  tick_to_watch();
  ASSERT_TRUE(ui::is_window(hwndTip));
  const ui::Rect r = ui::window_rect(hwndTip);
  // Wide enough for the text in the tip font.
  EXPECT_GT(r.w, 5 + 5 * static_cast<int>(std::string(" Save Data").size()));
  EXPECT_GE(r.h, 12);
  const QImage shot = ui::grab_widget(ui::widget_of(hwndTip));
  ASSERT_FALSE(shot.isNull());
  int yellow = 0, dark = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor p(shot.pixel(x, y));
      if (p == QColor(255, 255, 0)) ++yellow;
      if (p.red() < 100 && p.green() < 100) ++dark;
    }
  EXPECT_GT(yellow, shot.width() * shot.height() / 2);
  EXPECT_GT(dark, 10);  // the text
  // A black border all round, and the text ends before it: its last letter is whole.
  const int w = shot.width(), h = shot.height();
  int frame_black = 0, text_right = 0;
  for (int x = 0; x < w; ++x)
    frame_black += (QColor(shot.pixel(x, 0)) == Qt::black) + (QColor(shot.pixel(x, h - 1)) == Qt::black);
  for (int y = 0; y < h; ++y)
    frame_black += (QColor(shot.pixel(0, y)) == Qt::black) + (QColor(shot.pixel(w - 1, y)) == Qt::black);
  // Each corner is counted once with its row and once with its column, so a full border gives 2w +
  // 2h, not four less: a 60 by 16 window gives 152.
  EXPECT_EQ(frame_black, 2 * w + 2 * h);
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x)
      if (QColor(shot.pixel(x, y)).red() < 100) text_right = std::max(text_right, x);
  // The border is column w - 1, so column w - 2 has to stay free of dark pixels. Testing red alone
  // suffices, since the yellow background has full red.
  EXPECT_LT(text_right, w - 2) << "the text touches the right border";
}

TEST_F(Toolbar, ARestingPointerKeepsItsTipAndAMoveOrLeavingTheBandReplacesIt) {
  point_at(24 * cw + 30, 10);
  tick_to_watch();
  const ui::Window first = hwndTip;
  ASSERT_TRUE(ui::is_window(first));
  tick_to_watch();
  EXPECT_EQ(hwndTip, first);  // resting: the same window

  // A move of one pixel inside the same button is enough to destroy the old window and open a new
  // one.
  point_at(24 * cw + 31, 10);
  tick_to_watch();
  EXPECT_FALSE(ui::is_window(first));
  EXPECT_TRUE(ui::is_window(hwndTip));
  EXPECT_EQ(std::string(tip), " Save Data");

  const ui::Window second = hwndTip;
  point_at(24 * cw + 31, 40);  // below the band
  tick_to_watch();
  EXPECT_FALSE(ui::is_window(second));
  EXPECT_EQ(hwndTip, 0u);
  // Leaving the band also forgets the last pointer position.
  EXPECT_EQ(oxpos, 0);
  EXPECT_EQ(oypos, 0);
  EXPECT_EQ(status(), " Save Data");  // the status line keeps the text
}

TEST_F(Toolbar, PageButtonsNameTheirFirstAndLastShare) {
  // All slots are named, not just the first ns, because the expected text of the last button reads
  // the name in slot 2000.
  for (int i = 0; i < kSlots; ++i) std::snprintf(rmb[i].fullName, sizeof rmb[i].fullName, "Company %d", i);
  struct Case {
    const char* name;
    int ns;
    int k;
    const char* status;
  } cases[] = {
      {"first button", 2000, 0, "Shares from 'Company 0' to 'Company 239'"},
      {"a middle button", 2000, 4, "Shares from 'Company 960' to 'Company 1199'"},
      {"last button past the shares", 2000, 9, "Shares from 'Company 2000' to 'Company 1999'"},
      {"no shares at all", 0, 0, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ns = static_cast<int16_t>(c.ns);
    WriteStatus("unchanged");
    // The middle of button k's band: y = 30 + 2ch k + ch.
    point_at(cw + 5, 30 + 2 * ch * c.k + ch);
    tick_to_watch();
    EXPECT_EQ(status(), c.status);
  }
  // Both side edges, cw and 11cw, are outside, and so is y = 30. The ten buttons are 2ch high
  // each, so 20ch + 29 still falls in the last one, number 9.
  EXPECT_EQ(page_button_at(cw, 40, cw, ch), -1);
  EXPECT_EQ(page_button_at(11 * cw, 40, cw, ch), -1);
  EXPECT_EQ(page_button_at(cw + 1, 30, cw, ch), -1);
  EXPECT_EQ(page_button_at(cw + 1, 20 * ch + 29, cw, ch), 9);
}

TEST_F(Toolbar, AButtonIsGreyedWithItsCommandAndAPopUpItemWithItsCommand) {
  ui::set_menu(main_, "EditFileMenu");
  struct Case {
    const char* name;
    std::vector<int> greyed;  // commands greyed in the menu
    std::vector<int> off;     // toolbar buttons (j) greyed
  };
  // A button that opens a pop-up goes grey only when all the items of that pop-up are grey, so one
  // of four portfolios is not enough.
  const Case cases[] = {
      {"nothing greyed", {}, {}},
      {"Paste and Plot Graphs", {612, 300}, {5, 6}},
      {"one portfolio of four: the button stays", {1010}, {}},
      {"every portfolio", {1010, 1011, 1012, 1013}, {7}},
      {"every analysis", {504, 501, 502}, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Menu states persist between cases, so everything is enabled first. The pop-up items that are
    // not the first of their menu are missing from kButtonCases and need the separate list below.
    for (int j = 0; j < kToolbarButtons; ++j)
      if (kButtonCases[j].command) ui::enable_menu_item(main_, kButtonCases[j].command, true);
    for (int id : {1011, 1012, 1013, 501, 502}) ui::enable_menu_item(main_, id, true);
    for (int id : c.greyed) ui::enable_menu_item(main_, id, false);
    sync_toolbar_states(main_);
    for (int j = 0; j < kToolbarButtons; ++j) {
      const bool off = std::find(c.off.begin(), c.off.end(), j) != c.off.end();
      EXPECT_EQ(ui::is_enabled(hwndButton[kToolbarFirst + j]), !off) << kButtonCases[j].tip;
    }
  }
  // The greyed item of the pop-up cannot be chosen; the others can.
  ui::enable_menu_item(main_, 1010, false);
  // A refused choice makes track_popup return 0 instead of a command. The last case left the
  // portfolio items enabled, so 1010 is the only grey one here.
  ui::automation::queue_popup_choice(1010);
  EXPECT_EQ(ui::track_popup(main_, "scport", false), 0);
  ui::automation::queue_popup_choice(1011);
  EXPECT_EQ(ui::track_popup(main_, "scport", false), 1011);
}
