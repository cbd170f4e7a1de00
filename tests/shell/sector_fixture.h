// A main window made by the program's own procedure over a small store, with the sector and
// group dialogs, the bar charts and the share edit installed; helpers to fill the store.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/bar_charts.h"
#include "shell/command_dispatch.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/resources/menus.h"
#include "shell/sector_dialogs.h"
#include "shell/share_list.h"
#include "shell/shell_state.h"
#include "state/startup_mode.h"
#include "store/dates.h"
#include "store/groups.h"
#include "store/prices.h"
#include "store/share_store.h"

class SectorDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    register_menus();
    register_dialogs();
    install_share_list();
    install_sector_dialogs();
    install_bar_charts();
  }
  void SetUp() override {
    ui::automation::reset();
    ASSERT_TRUE(alloc_store());
    InitData();
    bOffLine = 0;
    State = 0;
    bTele400DL = 0;
    main_ = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 820, 560}, 0, 0, ui::kHidden);
    ASSERT_NE(main_, 0u);
    ui::set_menu(main_, "EditFileMenu");
    update_menu_states(main_);
    hwndTextWin = ui::create_control(main_, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
  }
  void TearDown() override {
    ui::automation::reset();
    ui::set_window_proc(main_, ui::default_window_proc);
    ui::destroy_window(main_);
    hwndMain = hwndTextWin = hwndStatus = hwndChooser = 0;
    free_store();
  }
  // Shares named in slot order, one day priced 100, in display order; sector s of slot i from
  // sector_of(i).
  template <typename Sector>
  static void fill(const std::vector<std::string>& names, Sector sector_of) {
    const int n = static_cast<int>(names.size());
    for (int i = 0; i < n; ++i) {
      std::snprintf(d2->shareName[i], kNameSize, "%s", names[i].c_str());
      d->sector[i] = static_cast<int16_t>(sector_of(i));
      set_prices(i, 0, 100.0f);
    }
    fullns = ns = nns = static_cast<int16_t>(n);
    for (int i = 0; i < kSlots; ++i) {
      const int16_t v = static_cast<int16_t>(i < n ? i : -1);
      Alarm->shareAt[i] = Alarm->savedShareAt[i] = Alarm->positionOf[i] = Alarm->savedPositionOf[i] = v;
    }
    np = 0;
    d->dates[0] = datetoi("3/7/95");
    bAvg = bBuySell = 1;
    data_changed = 0;
  }
  static void fill(const std::vector<std::string>& names) {
    fill(names, [](int) { return 0; });
  }
  // Groups A {S0, S1}, B {S2}, C {S3, S4, S5} over S0..S9, BPB and BP.
  void three_groups() {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("S" + std::to_string(i));
    names.push_back("BPB");
    names.push_back("BP");
    fill(names);
    GrpCnt = 0;
    for (const char* g : {"A", "B", "C"}) AddGrp(g);
    for (int s : {0, 1}) SetGrpData(0, s);
    SetGrpData(1, 2);
    for (int s : {3, 4, 5}) SetGrpData(2, s);
    fill_chooser();
  }
  // Runs the group dialog with the action, from command 403.
  void groups(const ui::automation::DialogAction& action) {
    ui::automation::on_dialog("SECTGROUP", action);
    ASSERT_TRUE(ui::automation::menu_command(main_, 403));
    EXPECT_EQ(ui::automation::pending_dialog_actions(), 0);
  }

  ui::Window main_ = 0;
};
