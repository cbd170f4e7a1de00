// The alarm set-up and alarm dialogs through their controls, and the alarms' step of the
// download follow-up, on a real main window offscreen.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/alarms.h"
#include "analysis/share_analysis.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "shell/alarm_commands.h"
#include "shell/alarm_display.h"
#include "shell/alarm_setup.h"
#include "shell/analysis_commands.h"
#include "shell/download_follow_up.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/resources/alarm_dialogs.h"
#include "shell/resources/share_dialogs.h"
#include "shell/shell_state.h"
#include "state/download_state.h"
#include "state/startup_mode.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"

namespace au = ui::automation;
namespace aid = alarms_ids;
namespace w = alarm_word;

namespace {

// Drives the alarm set-up and alarm list dialogs by queuing a handler for a dialog template and
// then calling the code that opens it; the handler reads and clicks the controls and closes the
// dialog, after which the opening call returns. The fixture builds a new share store and a real
// main window for each test. Tests write settings, prices and mode flags straight into the globals
// the shell reads, then check those globals, the recorded message boxes and the text window. The
// last tests run the download follow-up and the desktop notice over the same state.
class AlarmDialogTest : public ::testing::Test {
 protected:
  // Registration comes before any dialog opens, and the store is allocated before InitData and the
  // Alarm fields touch it. A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    au::reset();
    register_dialogs();
    register_share_dialogs();
    install_analysis();
    install_alarms();
    ASSERT_TRUE(alloc_store());
    InitData();
    main_ = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 800, 500});
    ASSERT_NE(main_, 0u);
    // The shell writes its log lines through this global handle, and text_window reads them back
    // from it.
    hwndTextWin = ui::create_control(main_, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
    ui::set_timer(main_, kTimer1, kTimerPeriodMs);
    // With the settings at zero, a test gets just the alarms it switches on itself.
    std::memset(Alarm->alarmSettings, 0, sizeof Alarm->alarmSettings);
    Alarm->zeroPriceAlarm = 0;
    for (int p = 0; p < kPortfolios; ++p) nport[p] = 0;
    data_changed = bBuySell = 0;
    bTele400DL = bOffLine = bDone4 = 0;
    State = 0;
    MinState = static_cast<int16_t>(LoadKind::k400);
  }
  // The default window procedure is put in place before the window is destroyed, so the closing
  // messages do not reach MAINWNDPROC. The handles, the notifier and the mode flags are globals
  // that outlive the test, so they are cleared for the next one.
  void TearDown() override {
    au::reset();
    ui::kill_timer(main_, kTimer1);
    ui::set_window_proc(main_, ui::default_window_proc);
    ui::destroy_window(main_);
    hwndMain = hwndTextWin = hwndStatus = hwndChooser = 0;
    free_store();
    reset_report_state();
    alarm_notifier = nullptr;
    bOffLine = bDaily = bDone4 = bTele400DL = 0;
    MinState = 0;
    State = 0;
  }
  // A share with prices at consecutive days ending 4/7/95; np the newest.
  static int add(const char* name, std::initializer_list<float> prices) {
    // The next free slot is the current count, so shares get slots 0, 1, 2 in the order they are
    // added.
    const int s = fullns;
    std::snprintf(d2->shareName[s], kNameSize, "%s", name);
    const int n = static_cast<int>(prices.size());
    int t = 0;
    for (float p : prices) {
      // With four prices the offsets run -3, -2, -1, 0, giving 1/7/95 to 4/7/95. The dates are
      // shared by all shares and rewritten on each call, so the shares of one test need the same
      // number of prices.
      d->dates[t] = PreviousDay(rdat(4, 7, 95), t - (n - 1));
      set_pr(s, t++, p);
    }
    // These hold the index of the newest time point, not a count: one price gives 0.
    np = ttop = static_cast<int16_t>(n - 1);
    fullns = ns = nns = static_cast<int16_t>(s + 1);
    // Each share stands at the position of its own slot, so the expected rows follow the order of
    // the add calls.
    Alarm->shareAt[s] = Alarm->positionOf[s] = Alarm->savedShareAt[s] = Alarm->savedPositionOf[s] =
        static_cast<int16_t>(s);
    return s;
  }
  // Appends to the first portfolio. nport[0] is both the count and the next free index, so it goes
  // up only after both fields are written.
  static void hold(int slot, float bought) {
    d->holdShare[0][nport[0]] = static_cast<int16_t>(slot);
    d->holdBuyPrice[0][nport[0]] = bought;
    ++nport[0];
  }
  // Gives the rows in list order, and an empty vector for an empty list, so a whole list can be
  // compared at once.
  static std::vector<std::string> list_lines(ui::Window dlg, int id) {
    std::vector<std::string> v;
    const ui::Window box = ui::item(dlg, id);
    for (int i = 0; i < ui::list_count(box); ++i) v.push_back(ui::list_text(box, i));
    return v;
  }
  static bool checked(ui::Window dlg, int id) { return ui::is_checked(ui::item(dlg, id)); }
  static bool enabled(ui::Window dlg, int id) { return ui::is_enabled(ui::item(dlg, id)); }
  std::string text_window() const { return ui::get_text(hwndTextWin); }
  // As a member it is constructed before SetUp and destroyed after TearDown, so the folder
  // outlasts the window and the store.
  quotix_test::ScratchDir scratch_;  // the working folder, where an unattended run writes its log
  ui::Window main_ = 0;
};

// Check box, word, and the edit it enables (0: none).
struct Flag {
  // box and edit are control ids, while word is an index into alarmSettings.
  int box, word, edit;
};
// The zero price option is missing here because it lives in zeroPriceAlarm, outside the settings
// array; the tests handle it on its own.
constexpr Flag kFlags[] = {{aid::kBelowBuyPrice, w::kBelowBuyPrice, 0},
                           {aid::kHoldingStopLoss, w::kHoldingStopLoss, aid::kHoldingStopLossPercent},
                           {aid::kRise, w::kRise, aid::kRisePercent},
                           {aid::kFall, w::kFall, aid::kFallPercent},
                           {aid::kHighestRecorded, w::kHighestRecorded, 0},
                           {aid::kHighestSince, w::kHighestSince, aid::kHighestSinceDate},
                           {aid::kLowestSince, w::kLowestSince, aid::kLowestSinceDate},
                           {aid::kHighAlarm, w::kHighAlarm, 0},
                           {aid::kLowAlarm, w::kLowAlarm, 0},
                           {aid::kShareStopLoss, w::kShareStopLoss, aid::kShareStopLossPercent},
                           {aid::kToWindow, w::kToWindow, 0},
                           {aid::kToDialog, w::kToDialog, 0}};
struct Field {
  int edit, word;
};
// Plain numbers only. The two date words are left out because they show as dates, with 0 as "No
// Date". The look-back has no flag of its own in kFlags.
constexpr Field kNumbers[] = {{aid::kHoldingStopLossPercent, w::kHoldingStopLossPercent},
                              {aid::kRisePercent, w::kRisePercent},
                              {aid::kFallPercent, w::kFallPercent},
                              {aid::kLookBackDays, w::kLookBackDays},
                              {aid::kShareStopLossPercent, w::kShareStopLossPercent}};

// Every word shows in its control, and what the controls hold on OK comes back as the words.
TEST_F(AlarmDialogTest, SetUpShowsAndStoresEveryWord) {
  // The second pass inverts every flag of the first, so each check box is seen both on and off.
  for (int pattern = 0; pattern < 2; ++pattern) {
    SCOPED_TRACE(pattern == 0 ? "even flags on" : "odd flags on");
    int k = 0;
    for (const Flag& f : kFlags) Alarm->alarmSettings[f.word] = static_cast<int16_t>((k++ + pattern) % 2);
    Alarm->zeroPriceAlarm = static_cast<int16_t>(pattern);
    k = 0;
    // The numbers run 10 to 14 in the first pass and 11 to 15 in the second. They differ within a
    // pass, so two fields swapped by mistake would show.
    for (const Field& f : kNumbers) Alarm->alarmSettings[f.word] = static_cast<int16_t>(10 + k++ + pattern);
    Alarm->alarmSettings[w::kHighestSinceDate] = static_cast<int16_t>(rdat(2, 10, 94));
    Alarm->alarmSettings[w::kLowestSinceDate] = 0;
    int16_t before[kAlarmWords];
    // The copy covers every settings word, so the comparison after OK also catches a change to a
    // word that the tables above do not name.
    std::memcpy(before, Alarm->alarmSettings, sizeof before);
    data_changed = 0;
    // The handler is queued before init_alarms, which returns only once the dialog has closed.
    au::on_dialog("ALARMS", [&](ui::Window dlg) {
      for (const Flag& f : kFlags) EXPECT_EQ(checked(dlg, f.box), Alarm->alarmSettings[f.word] != 0) << f.box;
      EXPECT_EQ(checked(dlg, aid::kZeroPrice), pattern == 1);
      for (const Field& f : kNumbers)
        EXPECT_EQ(au::text(dlg, f.edit), std::to_string(Alarm->alarmSettings[f.word])) << f.edit;
      EXPECT_EQ(au::text(dlg, aid::kHighestSinceDate), "2/10/94");
      EXPECT_EQ(au::text(dlg, aid::kLowestSinceDate), "No Date");
      au::click(dlg, aid::kOk);
    });
    init_alarms(main_);
    EXPECT_EQ(std::memcmp(before, Alarm->alarmSettings, sizeof before), 0) << "nothing changed";
    EXPECT_EQ(data_changed, 0);
  }

  // New values typed into every field (enabled while every flag is on), then every check box
  // clicked once: OK reads the fields whatever the flags.
  for (const Flag& f : kFlags) Alarm->alarmSettings[f.word] = 1;
  Alarm->zeroPriceAlarm = 0;
  au::on_dialog("ALARMS", [&](ui::Window dlg) {
    int k = 0;
    for (const Field& f : kNumbers) EXPECT_TRUE(au::type(dlg, f.edit, std::to_string(30 + k++)));
    EXPECT_TRUE(au::type(dlg, aid::kHighestSinceDate, "No Date"));
    EXPECT_TRUE(au::type(dlg, aid::kLowestSinceDate, "1/3/95"));
    // The clicks come after the typing because switching a flag off also disables its edit.
    for (const Flag& f : kFlags) au::click(dlg, f.box);
    au::click(dlg, aid::kZeroPrice);
    au::click(dlg, aid::kOk);
  });
  init_alarms(main_);
  for (const Flag& f : kFlags) EXPECT_EQ(Alarm->alarmSettings[f.word], 0) << f.box;
  EXPECT_EQ(Alarm->zeroPriceAlarm, 1);
  int k = 0;
  // k++ is all right inside the macro, since EXPECT_EQ evaluates each argument once. The values
  // run 30 to 34 in table order, as typed.
  for (const Field& f : kNumbers) EXPECT_EQ(Alarm->alarmSettings[f.word], 30 + k++) << f.edit;
  EXPECT_EQ(Alarm->alarmSettings[w::kHighestSinceDate], 0);
  // The settings are signed 16-bit words, so the stored day is cast back to DayNumber before it is
  // compared.
  EXPECT_EQ(static_cast<DayNumber>(Alarm->alarmSettings[w::kLowestSinceDate]), rdat(1, 3, 95));
  EXPECT_EQ(data_changed, 1);
}

// Each edit is enabled exactly while its flag is set: on opening and after each click.
TEST_F(AlarmDialogTest, SetUpEnablesEachEditWithItsFlag) {
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE(on ? "flags on" : "flags off");
    for (const Flag& f : kFlags) Alarm->alarmSettings[f.word] = static_cast<int16_t>(on);
    au::on_dialog("ALARMS", [&](ui::Window dlg) {
      for (const Flag& f : kFlags) {
        if (f.edit == 0) continue;
        EXPECT_EQ(enabled(dlg, f.edit), on == 1) << "opening, " << f.edit;
        // Two clicks return the flag to where it started, so each pass tries both directions
        // whichever state it opened in.
        au::click(dlg, f.box);
        EXPECT_EQ(enabled(dlg, f.edit), on == 0) << "first click, " << f.edit;
        // The word changes while the dialog is still open, without waiting for OK. That is why
        // Cancel cannot take a check box back.
        EXPECT_EQ(Alarm->alarmSettings[f.word], on ? 0 : 1) << "the word flips at once";
        au::click(dlg, f.box);
        EXPECT_EQ(enabled(dlg, f.edit), on == 1) << "second click, " << f.edit;
      }
      EXPECT_TRUE(enabled(dlg, aid::kLookBackDays)) << "the look-back serves both rise and fall";
      au::click(dlg, aid::kCancel);
    });
    init_alarms(main_);
  }
}

TEST_F(AlarmDialogTest, SetUpCancelKeepsTheCheckBoxesButNotTheTypedFields) {
  Alarm->alarmSettings[w::kRisePercent] = 20;
  // The fall flag is on so that its percent edit can be typed into in the second half of the test.
  // The rise edit gets enabled by the click on its box.
  Alarm->alarmSettings[w::kFall] = 1;
  data_changed = 0;
  au::on_dialog("ALARMS", [&](ui::Window dlg) {
    au::click(dlg, aid::kRise);
    EXPECT_TRUE(au::type(dlg, aid::kRisePercent, "55"));
    au::click(dlg, aid::kCancel);
  });
  init_alarms(main_);
  EXPECT_EQ(Alarm->alarmSettings[w::kRise], 1);
  // Typed text reaches the words only on OK, so the 55 is dropped with the dialog and 20 stays.
  EXPECT_EQ(Alarm->alarmSettings[w::kRisePercent], 20);
  EXPECT_EQ(data_changed, 1) << "the flipped flag is a change to save";

  // A typed value that differs is a change too; out-of-range numbers are held in range.
  data_changed = 0;
  au::on_dialog("ALARMS", [&](ui::Window dlg) {
    EXPECT_TRUE(au::type(dlg, aid::kFallPercent, "-5"));
    // 70000 does not fit a signed 16-bit word; cut to 16 bits it would become 4464. It is held at
    // 32767 instead, and -5 is held at 0.
    EXPECT_TRUE(au::type(dlg, aid::kLookBackDays, "70000"));
    au::click(dlg, aid::kOk);
  });
  init_alarms(main_);
  EXPECT_EQ(Alarm->alarmSettings[w::kFallPercent], 0);
  EXPECT_EQ(Alarm->alarmSettings[w::kLookBackDays], 32767);
  // The look-back going from 0 to 32767 is the change here, since the fall percent was already 0
  // before -5 was held at 0.
  EXPECT_EQ(data_changed, 1);
}

TEST_F(AlarmDialogTest, SetUpRefusesADateThatIsNoDate) {
  Alarm->alarmSettings[w::kFallPercent] = 20;
  Alarm->alarmSettings[w::kFall] = Alarm->alarmSettings[w::kHighestSince] = 1;
  bool still_open = false;
  au::on_dialog("ALARMS", [&](ui::Window dlg) {
    // This valid value is typed before the refused OK and not again, so finding 5 at the end shows
    // that the refusal kept the other fields' text.
    EXPECT_TRUE(au::type(dlg, aid::kFallPercent, "5"));
    EXPECT_TRUE(au::type(dlg, aid::kHighestSinceDate, "31/2/95"));
    au::click(dlg, aid::kOk);
    // Noted inside the handler, because by the time init_alarms returns the dialog has closed.
    still_open = ui::is_window(dlg) && ui::is_dialog(dlg);
    au::type(dlg, aid::kHighestSinceDate, "28/2/95");
    au::click(dlg, aid::kOk);
  });
  init_alarms(main_);
  EXPECT_TRUE(still_open);
  // An ASSERT, since the next line indexes the first box.
  ASSERT_EQ(au::boxes().size(), 1u);
  EXPECT_EQ(au::boxes()[0].text, "\"31/2/95\" is not a date.\nType a date such as 4/7/95, or No Date");
  EXPECT_EQ(static_cast<DayNumber>(Alarm->alarmSettings[w::kHighestSinceDate]), rdat(28, 2, 95));
  EXPECT_EQ(Alarm->alarmSettings[w::kFallPercent], 5);
}

// A portfolio line of a short name leads to its share; the dialog stays open and shows what the
// alarms find after the edit.
TEST_F(AlarmDialogTest, AlarmDialogListsBothKindsAndOpensTheShareOfALine) {
  add("SHELL", {100, 100, 100, 121});
  // The expected 26.32 % is the fall from the highest price to the newest, taken on the newest:
  // (120 - 95) / 95. It is above the limit of 20 set below.
  const int bp = add("BP", {100, 120, 110, 95});
  hold(bp, 90);
  // High alarms are stored in tenths: 1205 is 120.5, which SHELL's newest price of 121 has passed.
  // The 130 typed later comes back as 1300.
  Alarm->hiAlarm[0] = 1205;
  Alarm->alarmSettings[w::kHoldingStopLoss] = 1;
  Alarm->alarmSettings[w::kHoldingStopLossPercent] = 20;
  Alarm->alarmSettings[w::kHighAlarm] = 1;
  std::string edited;
  std::vector<std::string> after_edit;
  bool fixed_pitch = false;
  au::on_dialog("ALARMDISP", [&](ui::Window dlg) {
    EXPECT_EQ(list_lines(dlg, alarmdisp_ids::kPortfolioList),
              std::vector<std::string>{"BP         Portfolio Stoploss 26.32 %"});
    EXPECT_EQ(list_lines(dlg, alarmdisp_ids::kSharesList),
              std::vector<std::string>{"SHELL        reached high alarm 121.00 "});
    // QFontInfo tells about the font really in use, where QFont would give only the one asked for.
    // The names are padded with spaces, so the columns line up only in a fixed pitch.
    fixed_pitch = QFontInfo(ui::widget_of(ui::item(dlg, alarmdisp_ids::kSharesList))->font()).fixedPitch();
    // Selecting a line opens the share's edit dialog before au::select returns, so its handler has
    // to be queued first, from inside this one.
    au::on_dialog("SEDIT", [&](ui::Window edit) {
      edited = au::text(edit, sedit::kName);
      au::click(edit, sedit::kCancel);
    });
    au::select(dlg, alarmdisp_ids::kPortfolioList, 0);
    EXPECT_TRUE(ui::is_dialog(dlg)) << "the alarm dialog stays open";
    // The high alarm raised in the share edit dialog: the line goes.
    au::on_dialog("SEDIT", [&](ui::Window edit) {
      EXPECT_EQ(au::text(edit, sedit::kName), "SHELL");
      au::type(edit, sedit::kHiAlarm, "130");
      au::click(edit, sedit::kOk);
    });
    au::select(dlg, alarmdisp_ids::kSharesList, 0);
    // Read again after the edit dialog has closed: 121 is below the new limit of 130, so the list
    // should now be empty.
    after_edit = list_lines(dlg, alarmdisp_ids::kSharesList);
    au::click(dlg, alarmdisp_ids::kOk);
  });
  EXPECT_TRUE(command_available(505) && command_available(506));
  // Goes through the main window's command handling instead of calling init_alarmdisp directly, so
  // the command's registration is tested too.
  ui::send_message(main_, ui::Msg::Command, ui::make_wparam(506, 0), 0);
  EXPECT_EQ(edited, "BP");
  // The streamed element is evaluated only when the check fails, so an empty vector is not
  // indexed.
  EXPECT_TRUE(after_edit.empty()) << after_edit[0];
  EXPECT_EQ(Alarm->hiAlarm[0], 1300);
  EXPECT_TRUE(fixed_pitch);
  EXPECT_TRUE(au::boxes().empty());
}

TEST_F(AlarmDialogTest, AlarmDialogWithOneTimePoint) {
  // One price leaves np at 0, with no earlier day to compare against.
  add("BP", {100});
  Alarm->alarmSettings[w::kHighestRecorded] = 1;
  oth->shareValue[0] = 51.0f;  // left from an earlier store
  // The old value and code are planted so that a list filled from leftovers would show a line. The
  // dialog must instead open empty, with one message.
  alarmCode[0] = 5;
  au::on_dialog("ALARMDISP", [&](ui::Window dlg) {
    EXPECT_TRUE(list_lines(dlg, alarmdisp_ids::kSharesList).empty());
    au::click(dlg, alarmdisp_ids::kOk);
  });
  init_alarmdisp(main_);
  ASSERT_EQ(au::boxes().size(), 1u);
  EXPECT_EQ(au::boxes()[0].text, kTooFewTimePointsText);
}

// After a download: the alarms before the indicators (which raise the recorded maximum to the
// day's price), the dialog only when the download did not check the prices itself, and with
// nobody at the screen the lines once in the text window.
TEST_F(AlarmDialogTest, DownloadFollowUpRunsTheAlarmsBeforeTheIndicators) {
  struct Case {
    const char* name;
    bool to_window, to_dialog, done4, offline;
    int lines_in_window;  // times the alarm line is written
    bool dialog;
  };
  // With nobody at the screen the line is written once whether one option or both are on, and no
  // dialog opens.
  const Case cases[] = {
      {"neither option", false, false, false, false, 0, false},
      {"to the window", true, false, false, false, 1, false},
      {"to the dialog", false, true, false, false, 0, true},
      {"to the dialog after a checked download", false, true, true, false, 0, false},
      {"both", true, true, false, false, 1, true},
      {"both, unattended", true, true, false, true, 1, false},
      {"the dialog, unattended", false, true, false, true, 1, false},
  };
  add("ALPHA", {100, 120});
  constexpr const char* kLine = "ALPHA        Highest recorded at 120.00";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because the indicators of the case before left it at 120, and the
    // day's price of 120 must pass the recorded maximum for the alarm to be found.
    d->maxPrice[0] = 110.0f;
    Alarm->alarmSettings[w::kHighestRecorded] = 1;
    Alarm->alarmSettings[w::kToWindow] = c.to_window;
    Alarm->alarmSettings[w::kToDialog] = c.to_dialog;
    bDone4 = c.done4;
    bOffLine = c.offline;
    // The indicators run only for a load that includes Teletext 2000; without them there would be
    // no line to compare the alarm's place with.
    MinState = static_cast<int16_t>(LoadKind::k2000And400);
    ui::set_text(hwndTextWin, "");
    bool opened = false;
    std::vector<std::string> shown;
    // Queued even where no dialog is expected, so that an unwanted one is recorded and closed
    // instead of left waiting. The reset after the follow-up drops a handler that was not used.
    au::on_dialog("ALARMDISP", [&](ui::Window dlg) {
      opened = true;
      shown = list_lines(dlg, alarmdisp_ids::kSharesList);
      au::click(dlg, alarmdisp_ids::kOk);
    });
    shell_hooks.download_follow_up(main_);
    au::reset();
    EXPECT_EQ(opened, c.dialog);
    if (c.dialog) {
      // A list row ends in a space that the search text for the window leaves out.
      EXPECT_EQ(shown, std::vector<std::string>{std::string(kLine) + " "});
    }
    const std::string log = text_window();
    size_t n = 0;
    for (size_t at = log.find(kLine); at != std::string::npos; at = log.find(kLine, at + 1)) ++n;
    EXPECT_EQ(n, static_cast<size_t>(c.lines_in_window)) << log;
    const size_t indicators = log.find("Market Indicators run for 4/7/95");
    // Must hold before the order is checked: npos is the largest size_t, so a missing indicators
    // line would let the comparison below pass.
    ASSERT_NE(indicators, std::string::npos) << log;
    if (c.lines_in_window) {
      EXPECT_LT(log.find(kLine), indicators);
    }
    EXPECT_FLOAT_EQ(d->maxPrice[0], 120.0f) << "the indicators ran after the alarms";
  }
}

// bTele400DL follows the new day before the indicators read it, whatever the alarm options.
TEST_F(AlarmDialogTest, DownloadFollowUpRefreshesTheTeletext400Flag) {
  // Thirty of the forty shares have no price on the newest of three days, which is enough for the
  // follow-up to treat that day as partial.
  for (int s = 0; s < 40; ++s) {
    char name[kNameSize];
    std::snprintf(name, sizeof name, "S%02d", s);
    add(name, {100, 100, s < 30 ? 0.0f : 110.0f});
  }
  struct Case {
    bool before;
    float unpriced_price;  // the newest price of the 30 unpriced shares
    int16_t after;
  };
  // Each case starts with the flag opposite to the expected result, so a follow-up that left the
  // flag alone would fail.
  for (const Case& c : {Case{false, 0.0f, 1}, Case{true, 105.0f, 0}}) {
    SCOPED_TRACE(c.before ? "a full day after a partial one" : "a partial day");
    // Index 2 is the newest day, 4/7/95; the two earlier days keep their prices throughout.
    for (int s = 0; s < 30; ++s) set_pr(s, 2, c.unpriced_price);
    bTele400DL = c.before;
    MinState = static_cast<int16_t>(LoadKind::k2000);
    ui::set_text(hwndTextWin, "");
    shell_hooks.download_follow_up(main_);
    EXPECT_EQ(bTele400DL, c.after);
    // The indicators evaluate the day before a partial one.
    EXPECT_NE(
        text_window().find(c.after ? "Market Indicators run for 3/7/95" : "Market Indicators run for 4/7/95"),
        std::string::npos)
        << text_window();
  }
}

TEST_F(AlarmDialogTest, TheDailyModeTellsTheDesktopWhatTheAlarmsFound) {
  struct Text {
    int shares, portfolio;
    const char* text;
  };
  // A count of zero is left out of the text, a count of one drops the plural, and two zeros give
  // an empty text.
  for (const Text& t :
       {Text{3, 1, "Quotix: 3 share alarms, 1 portfolio alarm"}, Text{1, 0, "Quotix: 1 share alarm"},
        Text{0, 2, "Quotix: 2 portfolio alarms"}, Text{0, 0, ""}})
    EXPECT_EQ(alarm_notice_text(t.shares, t.portfolio), t.text) << t.shares << " " << t.portfolio;

  // Static, so that the notifier can reach it without a capture. It therefore has to be emptied
  // before each case.
  static std::vector<std::string> sent;
  alarm_notifier = [](const std::string& text) {
    sent.push_back(text);
    return true;
  };
  add("ALPHA", {100, 120});
  const int bp = add("BP", {100, 90});
  // Bought at 150 and now at 90, BP gives the one portfolio alarm. ALPHA's 120 over its recorded
  // 110 gives the one share alarm.
  hold(bp, 150);
  struct Case {
    const char* name;
    bool offline, daily, to_window, conditions;
    const char* notice;  // nullptr: none sent
  };
  const Case cases[] = {
      {"daily, alarms found", true, true, true, true, "Quotix: 1 share alarm, 1 portfolio alarm"},
      {"daily, the dialog option alone", true, true, false, true, "Quotix: 1 share alarm, 1 portfolio alarm"},
      {"daily, nothing found", true, true, true, false, nullptr},
      {"daily, the alarms not run after downloads", true, true, false, false, nullptr},
      {"the single auto-load", true, false, true, true, nullptr},
      {"interactive", false, false, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    bOffLine = c.offline;
    bDaily = c.daily;
    Alarm->alarmSettings[w::kToWindow] = c.to_window;
    // The dialog option is on only where the window option is off and an alarm is wanted. In the
    // case where alarms are not run after downloads, both options are therefore off.
    Alarm->alarmSettings[w::kToDialog] = !c.to_window && c.conditions;
    Alarm->alarmSettings[w::kHighestRecorded] = Alarm->alarmSettings[w::kBelowBuyPrice] = c.conditions;
    d->maxPrice[0] = 110.0f;
    // Kept well above BP's prices, so that BP does not add a second share alarm to the count.
    d->maxPrice[bp] = 200.0f;
    au::on_dialog("ALARMDISP", [](ui::Window dlg) { au::click(dlg, alarmdisp_ids::kOk); });
    alarms_after_download(main_);
    au::reset();
    EXPECT_EQ(sent, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
  }
}

}  // namespace
