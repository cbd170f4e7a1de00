// A main window made by the program's own window procedure, with the toolbar installed, a text
// window and an allocated, empty store; the shell's globals are reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/autodload.h"
#include "shell/main_window.h"
#include "shell/resources/menus.h"
#include "shell/shell_state.h"
#include "state/startup_mode.h"
#include "files/time_file.h"
#include "shell/timer_tick.h"
#include "shell/tips.h"
#include "shell/toolbar.h"
#include "store/share_store.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::automation::reset();
    register_menus();
    install_toolbar();
    ASSERT_TRUE(alloc_store());
    InitData();
    reset_globals();
    main_ = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 820, 560}, 0, 0, ui::kHidden);
    ASSERT_NE(main_, 0u);
    ui::show_window(main_, true);  // a hidden frame reports no client size yet
    hwndTextWin = ui::create_control(main_, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
    tick_read_pointer = [](ui::Window, int& x, int& y) {
      x = pointer_x;
      y = pointer_y;
    };
  }
  void TearDown() override {
    tick_read_pointer = nullptr;
    tick_tele_refresh = nullptr;
    autodload_load = nullptr;
    remove_tip();
    // Without the program's shut-down (close_down, the quit request that would end later loops).
    if (ui::is_window(main_)) {
      ui::set_window_proc(main_, ui::default_window_proc);
      ui::destroy_window(main_);
    }
    free_store();
    reset_globals();
    hwndMain = hwndTextWin = hwndStatus = 0;
  }
  static void reset_globals() {
    TimCnt = 0;
    bDial = bDaily = bLoading = bTele = bStopTele = 0;
    bT2000Daily = 0;
    bCheckCRC = 1;
    FirstTime = 0;
    lastddate = 0;
    oxpos = oypos = 0;
    ns = 0;
  }
  // Ticks until the next pointer watch has run (TimCnt a multiple of 10).
  void tick_to_watch() {
    do TimerTick(main_);
    while (TimCnt % 10 != 0);
  }
  void point_at(int x, int y) {
    pointer_x = x;
    pointer_y = y;
  }
  std::string status() const { return ui::get_text(hwndStatus); }
  std::string text_window() const { return ui::get_text(hwndTextWin); }

  ui::Window main_ = 0;
  static inline int pointer_x = 0;
  static inline int pointer_y = 0;
};
