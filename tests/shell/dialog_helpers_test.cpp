// The shared dialog helpers over real controls, and the unattended boxes, on the offscreen platform.
#include "shell/dialog_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "shell/report.h"
#include "shell/shell_state.h"
#include "state/startup_mode.h"
#include "support/scratch_dir.h"

namespace {

// Runs the dialog helpers against real edit, scroll bar and drop-down controls in one small
// window, built before each test and destroyed after it. The put helpers write to a control found
// by window and id, the FN helpers read it back, and the tests compare the two. Nobody clicks the
// message boxes: the automation layer records them and hands out queued answers. The helpers share
// globals with the tests, such as bOffLine, hwndTextWin and lastpage, so a test sets those it
// depends on before the call.
constexpr int kEdit = 10, kBar = 20, kList = 30;

class HelperTest : public quotix_test::ScratchDirTest {
 protected:
  void SetUp() override {
    // The base set-up runs first and its tear-down last. Resetting the automation state lets a
    // test count boxes from zero, which the checks for exactly one box rely on.
    quotix_test::ScratchDirTest::SetUp();
    ui::automation::reset();
    win_ = ui::create_window(ui::default_window_proc, "helpers", {0, 0, 400, 300});
    ASSERT_NE(win_, 0u);
    ui::create_control(win_, ui::ControlKind::Edit, kEdit, "", {10, 10, 200, 20});
    ui::create_control(win_, ui::ControlKind::HScrollBar, kBar, "", {10, 40, 200, 16});
    const ui::Window list =
        ui::create_control(win_, ui::ControlKind::DropDownList, kList, "", {10, 70, 200, 100});
    for (const char* t : {"All", "Banks", "Breweries", "Oils"}) ui::list_add(list, t);
  }
  void TearDown() override {
    // The text window that some tests create is a child of win_ and goes with it, so its handle is
    // cleared here. A stale handle, or bOffLine left at 1, would carry over into the next test.
    ui::destroy_window(win_);
    hwndTextWin = 0;
    bOffLine = 0;
    quotix_test::ScratchDirTest::TearDown();
  }
  ui::Window bar() const { return ui::item(win_, kBar); }
  ui::Window win_ = 0;
};

TEST_F(HelperTest, FNstrReadsAsMuchAsTheBufferHolds) {
  struct Case {
    const char* held;
    const char* typed;
    size_t size;
    const char* read;
  };
  // size counts the terminating zero: with 37, a text of 36 characters comes back whole and one of
  // 37 loses its final full stop; with 6, five letters remain. The length of the held text must
  // not matter.
  const Case cases[] = {
      {"", "ABCDEFGHIJKLMNOPQRST", 64, "ABCDEFGHIJKLMNOPQRST"},  // more than 14 into an empty buffer
      {"0123456789012345678", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 64, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"unchanged text of 23 ch", "unchanged text of 23 ch", 64, "unchanged text of 23 ch"},
      {"", "a comment of exactly thirty-six ch..", 37, "a comment of exactly thirty-six ch.."},
      {"", "a comment of thirty-seven characters.", 37, "a comment of thirty-seven characters"},
      {"", "ABCDEFGHIJKLMNOPQRST", 6, "ABCDE"},  // never beyond the buffer
      {"old", "", 64, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    char buf[64] = {};
    std::strncpy(buf, c.held, sizeof buf - 1);
    pputs(win_, kEdit, c.typed);
    EXPECT_EQ(FNstr(win_, kEdit, buf, c.size), static_cast<int>(std::strlen(c.read)));
    EXPECT_STREQ(buf, c.read);
  }
}

TEST_F(HelperTest, NumberAndDateFieldsReadBackWhatWasPut) {
  // The value comes back with two decimals, so 12.345 is read as 12.35.
  pputf(win_, kEdit, 12.345);
  EXPECT_FLOAT_EQ(FNval(win_, kEdit), 12.35f);
  pputi(win_, kEdit, -42);
  EXPECT_EQ(FNival(win_, kEdit), -42);
  pputd(win_, kEdit, 0);
  EXPECT_EQ(ui::get_item_text(win_, kEdit), "No Date");
  EXPECT_EQ(FNdate(win_, kEdit), 0);
  const DayNumber day = rdat(4, 7, 95);
  pputd(win_, kEdit, day);
  EXPECT_EQ(FNdate(win_, kEdit), day);
  // The second literal is split because a hex escape takes in all hex digits that follow, so
  // "\x0112" would be one escape. Its text starts with a control character and must read as 0
  // although digits follow.
  for (const char* empty : {"",
                            "\x01"
                            "12"}) {
    pputs(win_, kEdit, empty);
    EXPECT_EQ(FNval(win_, kEdit), 0.0f);
    EXPECT_EQ(FNival(win_, kEdit), 0);
  }
}

TEST_F(HelperTest, ComboEntryIsFoundByItsBeginningWhateverTheCase) {
  char buf[32];
  // The assertion is fatal because the failed search below is judged by the selection made here.
  ASSERT_TRUE(cputs(win_, kList, "bre"));
  FNcstr(win_, kList, buf, sizeof buf);
  EXPECT_STREQ(buf, "Breweries");
  EXPECT_FALSE(cputs(win_, kList, "Gold"));
  FNcstr(win_, kList, buf, sizeof buf);
  EXPECT_STREQ(buf, "Breweries") << "a failed search keeps the selection";
}

TEST_F(HelperTest, ScrollKeepsTheValueInItsRange) {
  struct Case {
    const char* name;
    ui::ScrollCode code;
    int thumb, min, max, step, value_in, value_out;
  };
  // Steps are clipped to the range: page down from 79 by 5 would be 84 and gives 81. Thumb
  // positions use the bar's own scale of 0 to 3 x max, so with max 81 the end is 243 and must map
  // back to 81.
  const Case cases[] = {
      {"line down at the top stays", ui::ScrollCode::LineDown, 0, 1, 81, 5, 81, 81},
      {"line up at the bottom stays", ui::ScrollCode::LineUp, 0, 1, 81, 5, 1, 1},
      {"page down stops at max", ui::ScrollCode::PageDown, 0, 1, 81, 5, 79, 81},
      {"page up", ui::ScrollCode::PageUp, 0, 1, 81, 5, 30, 25},
      {"top", ui::ScrollCode::Top, 0, 1, 81, 5, 40, 1},
      {"bottom", ui::ScrollCode::Bottom, 0, 1, 81, 5, 40, 81},
      {"thumb at the middle", ui::ScrollCode::ThumbPosition, 120, 1, 81, 5, 1, 40},
      {"thumb at the end", ui::ScrollCode::ThumbPosition, 243, 1, 81, 5, 1, 81},
      {"one value only: no division by zero", ui::ScrollCode::ThumbPosition, 0, 3, 3, 1, 3, 3},
      {"one value only, line down", ui::ScrollCode::LineDown, 0, 3, 3, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bar is emptied for each case so that scroll has to set the range itself, and lastpage
    // goes back to -1 so that no case depends on the one before.
    ui::set_scroll_range(bar(), 0, 0);
    lastpage = -1;
    int v = c.value_in;
    scroll(c.code, bar(), c.thumb, c.min, c.max, c.step, &v);
    EXPECT_EQ(v, c.value_out);
    // Both start at -1, a value the checks reject, so a range that was not filled in cannot pass.
    int lo = -1, hi = -1;
    ui::scroll_range(bar(), lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 3 * c.max) << "an empty range becomes 0 .. 3 x max";
  }
}

TEST_F(HelperTest, ScrollAnswersWhetherTheThumbMoved) {
  ui::set_scroll_range(bar(), 0, 243);
  lastpage = -1;
  int v = 1;
  EXPECT_EQ(scroll(ui::ScrollCode::LineDown, bar(), 0, 1, 81, 5, &v), 1);
  // The values 1 to 81 span 80 steps on a bar 243 wide, and 243 / 80 is about 3, which fits a move
  // of one step from the minimum.
  EXPECT_EQ(ui::scroll_pos(bar()), 3);
  EXPECT_EQ(scroll(ui::ScrollCode::LineUp, bar(), 0, 1, 81, 5, &v), 1);
  EXPECT_EQ(scroll(ui::ScrollCode::LineUp, bar(), 0, 1, 81, 5, &v), 0) << "already at the minimum";
}

TEST_F(HelperTest, CheckScrollPlacesTheThumbAlsoForASingleValue) {
  // 50 is halfway through 0 to 100, so the thumb belongs halfway along 0 to 300. With min equal to
  // max there is no span to divide by, and the thumb goes to 0.
  check_scroll(win_, bar(), 0, 100, 50);
  EXPECT_EQ(ui::scroll_pos(bar()), 150);
  check_scroll(win_, bar(), 7, 7, 7);
  EXPECT_EQ(ui::scroll_pos(bar()), 0);
}

TEST_F(HelperTest, UnattendedBoxesAreLoggedAndAnsweredByTheTable) {
  hwndTextWin = ui::create_control(win_, ui::ControlKind::MultiEdit, 801, "", {10, 100, 300, 150});
  // From here on no box may appear: texts go to autoread.log and the alert also to the text
  // window. The two questions get different answers under the same setting, so the answer depends
  // on the question's text.
  bOffLine = 1;
  alert("Download aborted");
  EXPECT_EQ(q_alert("Overwriting data for today \nContinue?"), 1);
  EXPECT_EQ(q_alert("Loading Backup destroys currrent data\n Continue?"), 0);
  EXPECT_TRUE(ui::automation::boxes().empty()) << "no box is shown to nobody";
  const std::string log = get("autoread.log");
  EXPECT_NE(log.find("Download aborted"), std::string::npos);
  EXPECT_NE(log.find("Overwriting data for today \nContinue? - Yes"), std::string::npos);
  EXPECT_NE(log.find("Continue? - No"), std::string::npos);
  EXPECT_EQ(ui::get_text(hwndTextWin).find("Download aborted") != std::string::npos, true);
}

TEST_F(HelperTest, AFullTextWindowDropsTextsAndWarnsOncePerRun) {
  hwndTextWin = ui::create_control(win_, ui::ControlKind::MultiEdit, 801, "", {10, 100, 300, 150});
  // The warning comes once per run, so the report state is reset for it to be due again. With a
  // capacity of 12, ten characters fit, "abc" and "def" would make 13 and are dropped, and "gh"
  // fills the window exactly.
  reset_report_state();
  text_window_capacity = 12;
  EXPECT_EQ(WriteWin("0123456789"), 1);
  EXPECT_EQ(WriteWin("abc"), 0);
  EXPECT_EQ(WriteWin("def"), 0);
  EXPECT_EQ(WriteWin("gh"), 1) << "what still fits is shown";
  EXPECT_EQ(ui::get_text(hwndTextWin), "0123456789gh");
  ASSERT_EQ(ui::automation::boxes().size(), 1u);
  EXPECT_EQ(ui::automation::boxes()[0].text, "Text Window is full\nSelect Text and Press Delete");
  // Unattended, the dropped text still reaches the log.
  bOffLine = 1;
  EXPECT_EQ(WriteWin("late line\r\n"), 0);
  EXPECT_NE(get("autoread.log").find("late line"), std::string::npos);
  // TearDown does not reset this global, so the small capacity is replaced here before other tests
  // write to a text window.
  text_window_capacity = 4 * 1024 * 1024;
}

TEST_F(HelperTest, InteractiveQuestionsAskTheUser) {
  // The answer is queued before the question because q_alert returns only once it has one.
  // bOffLine is 0 here, so the box is really raised and recorded.
  ui::automation::queue_box_answer(ui::BoxAnswer::No);
  EXPECT_EQ(q_alert("You may need to save the data.\nSave Now?"), 0);
  ASSERT_EQ(ui::automation::boxes().size(), 1u);
  EXPECT_EQ(ui::automation::boxes()[0].caption, "Quotix");
}

}  // namespace
