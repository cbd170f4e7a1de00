// The points where the program's other modules plug into the main window.
//
// The main window works without any of them: a missing hook means the feature is not there yet,
// and its menu commands stay greyed. A module fills its hooks and registers its commands from
// install_shell_extensions() (shell/extensions.cpp), which runs once before the main window is
// created.
#pragma once

#include <functional>

#include "platform/ui/window.h"

struct ShellHooks {
  // Window creation, after the page buttons and labels: create the toolbar buttons into
  // hwndButton[25..37] (shell/shell_state.h; cw and ch are measured by then).
  void (*create_toolbar)(ui::Window main) = nullptr;
  // Every timer-1 message. Without it the tick only counts TimCnt and clears bDial.
  void (*timer_tick)(ui::Window main) = nullptr;
  // The main window is being destroyed (tip window, fonts).
  void (*destroy)(ui::Window main) = nullptr;
  // The teletext download of the kind in MinState (0 Teletext 400, 1 Teletext 2000, 2 both,
  // 3 results), run by the download commands after their preparation. It leaves State 0 when
  // it ended normally and 999 when the user aborted it.
  void (*read_tdata)(ui::Window main) = nullptr;
  // After a price download that ended normally, once pcheck and the averages have run: the
  // buy/sell update, the alarms (window and dialog options), the market indicators after a
  // Teletext 2000 load and the Teletext 400 group after a load of the 400 pages, in that order
  // (shell/download_follow_up.h: one step each).
  void (*download_follow_up)(ui::Window main) = nullptr;
  // The buy/sell indications after prices changed: the full run after a data file is loaded,
  // the fast run after a hand entry. Each does nothing while bBuySell is 1.
  void (*buysell)() = nullptr;
  void (*fast_buysell)() = nullptr;
  // Start-up, once the store is loaded: make the teletext font and give it to the text window.
  // Answer false when the font cannot be made ("datafile problem" is then shown).
  bool (*init_fonts)(ui::Window main) = nullptr;
  // A repaint of the whole main window while the teletext view is held (bHold): release the hold.
  void (*do_hold)(ui::Window main) = nullptr;
  // A left double-click in the main window (x, y in client pixels).
  void (*double_click)(ui::Window main, int x, int y) = nullptr;
  // A click on one of the teletext controls hwndButton[14..24] (k its index).
  void (*teletext_button)(ui::Window main, int k) = nullptr;
  // A vertical scroll bar of the main window moved (the teletext review bar): the platform's
  // scroll code and thumb position.
  void (*review_scroll)(ui::Window main, ui::Window bar, int code, int pos) = nullptr;
  // The chart window of a kind (1001..1005) for a share slot, opened from a dialog. Until it is
  // set, the dialogs' chart choices are greyed.
  void (*init_graph)(ui::Window owner, int kind, int slot) = nullptr;
};
inline ShellHooks shell_hooks;

// A menu command's operation. Registering enables its menu item; the dispatch runs it after the
// main window's own preparation for that command.
using CommandHandler = std::function<void(ui::Window main)>;
void register_command(int id, CommandHandler handler);
// True when the command has an operation (its menu item is enabled).
bool command_available(int id);

// Fills the hooks and registers the commands of every module that is built.
void install_shell_extensions();
