// Turns menu commands, button clicks and chooser choices into operations.
#include "shell/command_dispatch.h"

#include <map>
#include <string>

#include "files/alarm_file.h"
#include "files/data_file.h"
#include "files/time_file.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/price_check.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/toolbar.h"
#include "state/startup_mode.h"
#include "store/averages.h"
#include "store/share_store.h"
#include "teletext/download_loop.h"

namespace {

std::map<int, CommandHandler>& handlers() {
  static std::map<int, CommandHandler> h;
  return h;
}

// Every command of the main menu, for greying the ones without an operation.
constexpr int kMenuCommands[] = {110,  100,  101, 111, 102, 108, 115, 103, 109, 106, 107, 104, 616,  613,
                                 611,  612,  614, 615, 200, 201, 202, 204, 205, 206, 300, 301, 1010, 1011,
                                 1012, 1013, 400, 401, 402, 403, 500, 504, 501, 502, 505, 506, 503,  507,
                                 600,  601,  602, 603, 604, 610, 605, 606, 607, 608, 609, 617, 618,  619,
                                 620,  621,  805, 812, 806, 810, 807, 808, 811, 701, 703, 105};

void toggle(ui::Window main, int id, int16_t& flag) {
  flag = flag ? 0 : 1;
  ui::check_menu_item(main, id, flag != 0);
}

bool save_date() {
  return SaveDate() == 1;
}

// Downloads: the preparation, the download itself, and its follow-up.
void download(ui::Window main, int id) {
  switch (id) {
    case 202:
      bRes = 1;
      MinState = 0;
      break;
    case 204:
      bRes = 1;
      MinState = 1;
      break;
    case 205:
      bRes = 1;
      MinState = 2;
      break;
    default:
      bRes = 0;
      MinState = 3;
      break;
  }
  if (bTele) send_command(main, cmd(Cmd::TeletextWindow));
  hDlg_Res = hDlg_Top = hDlg_Tele = 0;
  WriteWin("**Loading Teletext Data**\r\n");
  WriteStatus("Loading Teletext Pages...");
  bAvg = bBuySell = 0;
  if (shell_hooks.read_tdata == nullptr) {
    WriteWin("Teletext download is not available in this version\r\n");
    bAvg = 1;
    return;
  }
  shell_hooks.read_tdata(main);
  const bool aborted = State == static_cast<int>(PumpState::kAborted);
  if (MinState != 3 && State == 0) {
    if (!bDone4) pcheck();
    ttop = np;
    if (bAvg == 0) shell_pavgupd();
    if (shell_hooks.download_follow_up) shell_hooks.download_follow_up(main);
  }
  if (State == static_cast<int>(PumpState::kAborted)) {
    State = 0;
    if (bRes) {
      // The download itself removed the time points it had added.
      alert("Download aborted");
    } else {
      alert("Results Download aborted");
    }
    bAvg = 1;
  }
  // One line in the text window and the status line says how it ended.
  const std::string report = download_report(aborted);
  WriteWin(report + "\r\n");
  WriteStatus(report);
}

void open_file(ui::Window main) {
  // The file replaces the store: changes not yet saved would be gone without a word.
  if (data_changed && q_alert("Opening a file discards the changes not yet saved.\nContinue?") != 1) return;
  if (SelectFile(files::kLoadV5) != 1) return;
  bAvg = bBuySell = 0;
  shell_pavg();
  ttop = np;
  if (shell_hooks.buysell) shell_hooks.buysell();
  data_changed = 1;
  do_names();
  (void)main;
}

void read_backup(ui::Window) {
  // Declined, or a backup that did not load: the store is as it was, and so is its alarm block.
  if (pinbak(files::kLoadV5) != 0) return;
  // The store now differs from "SLDATA.DAT": exit must offer to save it, or the next start
  // quietly brings back the file the user went back from.
  data_changed = 1;
  AlarmIn();
  fill_chooser();
  ttop = np;
  do_names();
}

bool g_last_save_ok = true;

void save_data(ui::Window) {
  ResetGrp();
  g_last_save_ok = save_data_files(save_date);
  do_names();
}

void save_as(ui::Window) {
  ResetGrp();
  SelectFileSave(files::kSaveV5);
  do_names();
}

void remove_discontinuities() {
  busy_mouse();
  RemoveDiscontinuities();
  arrow_mouse();
}

void full_averages(ui::Window) {
  bAvg = 0;
  busy_mouse();
  shell_pavg();
  arrow_mouse();
  if (q_alert("Do you want to remove discontinuties now (recommend Yes)")) remove_discontinuities();
}

void edit_command(ui::Window main, int id) {
  switch (id) {
    case 616:
      ui::edit_do(hwndTextWin, ui::EditAction::Undo);
      break;
    case 613:
      ui::enable_menu_item(main, 612, true);
      ui::edit_do(hwndTextWin, ui::EditAction::Cut);
      break;
    case 611:
      ui::enable_menu_item(main, 612, true);
      ui::edit_do(hwndTextWin, ui::EditAction::Copy);
      break;
    case 612:
      ui::edit_do(hwndTextWin, ui::EditAction::Paste);
      break;
    case 614:
      ui::enable_menu_item(main, 612, false);
      ui::edit_do(hwndTextWin, ui::EditAction::Clear);
      break;
    case 615:
      ui::edit_set_selection(hwndTextWin, 0, -1);
      break;  // everything, however long
    default:
      break;
  }
}

void about(ui::Window main) {
  init_proc(
      main, "AboutBox",
      [](ui::Window dlg, ui::Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
        if (m == ui::Msg::Command && (ui::command_id(wp) == 1 || ui::command_id(wp) == 2)) {
          ui::end_dialog(dlg, 1);
          return 1;
        }
        return m == ui::Msg::InitDialog ? 1 : 0;
      },
      0);
}

}  // namespace

void register_command(int id, CommandHandler handler) {
  handlers()[id] = std::move(handler);
  if (ui::is_window(hwndMain)) {
    ui::enable_menu_item(hwndMain, id, true);
    sync_toolbar_states(hwndMain);
  }
}

bool last_save_data_ok() {
  return g_last_save_ok;
}

bool command_available(int id) {
  return handlers().count(id) != 0;
}

void register_builtin_commands() {
  register_command(cmd(Cmd::Open), open_file);
  register_command(cmd(Cmd::ReadBackup), read_backup);
  register_command(cmd(Cmd::SaveData), save_data);
  register_command(cmd(Cmd::SaveAs), save_as);
  register_command(cmd(Cmd::Exit), [](ui::Window main) { ui::send_message(main, ui::Msg::Close); });
  for (Cmd c : {Cmd::Undo, Cmd::Cut, Cmd::Copy, Cmd::Paste, Cmd::Delete, Cmd::SelectAll})
    register_command(cmd(c), [c](ui::Window main) { edit_command(main, cmd(c)); });
  register_command(cmd(Cmd::CheckLatest), [](ui::Window) { pcheck(); });
  for (Cmd c : {Cmd::LoadT400, Cmd::LoadT2000, Cmd::LoadT2000And400, Cmd::LoadResults})
    register_command(cmd(c), [c](ui::Window main) { download(main, cmd(c)); });
  register_command(cmd(Cmd::FullAverages), full_averages);
  register_command(cmd(Cmd::RemoveDiscont), [](ui::Window) { remove_discontinuities(); });
  register_command(cmd(Cmd::AutoOldest), [](ui::Window main) { toggle(main, cmd(Cmd::AutoOldest), bAuto); });
  register_command(cmd(Cmd::CrcChecking),
                   [](ui::Window main) { toggle(main, cmd(Cmd::CrcChecking), bCheckCRC); });
  register_command(cmd(Cmd::IgnoreAdverts),
                   [](ui::Window main) { toggle(main, cmd(Cmd::IgnoreAdverts), bIgnore); });
  register_command(cmd(Cmd::About), about);
}

void update_menu_states(ui::Window main) {
  for (int id : kMenuCommands) ui::enable_menu_item(main, id, command_available(id));
  sync_toolbar_states(main);
}

void send_command(ui::Window main, int id) {
  ui::send_message(main, ui::Msg::Command, ui::make_wparam(static_cast<unsigned>(id), 0), 0);
}

bool button_clicked(ui::Window main, int k) {
  if (k >= 0 && k < kPageButtons) {
    popup_subpage(main, k);
    return true;
  }
  static constexpr int kToolbarCommand[13] = {110, 101, 205, 613, 611, 612, 300, 0, 0, 0, 0, 811, 106};
  static constexpr const char* kToolbarMenu[13] = {nullptr,       nullptr, nullptr,  nullptr,  nullptr,
                                                   nullptr,       nullptr, "scport", "scanal", "scype",
                                                   "alarmchoice", nullptr, nullptr};
  if (k >= kToolbarFirst && k < kToolbarFirst + 13) {
    const int j = k - kToolbarFirst;
    if (kToolbarMenu[j]) {
      popup_menu(main, kToolbarMenu[j]);
    } else if (command_available(kToolbarCommand[j])) {
      send_command(main, kToolbarCommand[j]);
    }
    return j != 11;  // the Teletext Window button's identifier is also a menu command's: stop here
  }
  // 14..24: the teletext controls, known by their handles: the page-number box shares the
  // identifier of "Get Page", and the review bar that of "Browse".
  if (k >= 14 && k <= 24) {
    if (shell_hooks.teletext_button) shell_hooks.teletext_button(main, k);
    return false;
  }
  return true;
}

void dispatch_command(ui::Window main, int id, ui::Notify code) {
  if (id == kIdChooser) {
    if (code == ui::Notify::CloseUp) chooser_closed();
    return;
  }
  if (id == kIdTextWin) {
    if (code == ui::Notify::ErrSpace) caption_alert("Quotix", "Out of memory.", ui::BoxIcon::Stop);
    return;
  }
  auto it = handlers().find(id);
  if (it == handlers().end()) return;  // not built yet, or not a command
  // A menu item that is greyed does nothing, also when its number arrives another way.
  if (ui::has_menu_item(main, id) && !ui::is_menu_item_enabled(main, id) && id != 612) return;
  it->second(main);
  // The command may have greyed or enabled items (Cut and Copy enable Paste): the buttons follow.
  if (ui::is_window(main)) sync_toolbar_states(main);
}

int pump_command(int state, bool* to_download_dialog) {
  *to_download_dialog = false;
  switch (static_cast<PumpState>(state)) {
    case PumpState::kWait:
      return kSliceCommand;
    case PumpState::kDownload:
      *to_download_dialog = true;
      return kSliceCommand;
    case PumpState::kDownloadPage:
      *to_download_dialog = true;
      return 7001;
    case PumpState::kBuySell:
    case PumpState::kDateDelete1:
    case PumpState::kDateDelete2:
    case PumpState::kAverages1:
    case PumpState::kAverages2:
    case PumpState::kAverages3:
    case PumpState::kAnalysis1:
    case PumpState::kAnalysis2:
    case PumpState::kAnalysis3:
      return state;
    default:
      return 0;
  }
}

void idle_pump(ui::Window idle_dialog) {
  if (state_code() == static_cast<int>(PumpState::kDownloadWait)) {
    if (TimCnt > 100) State = static_cast<int16_t>(PumpState::kWait);
    return;
  }
  bool to_download = false;
  const int command = pump_command(state_code(), &to_download);
  if (command == 0) return;
  const ui::Window target = to_download ? hDlg_Top : idle_dialog;
  if (ui::is_window(target))
    ui::send_message(target, ui::Msg::Command, ui::make_wparam(static_cast<unsigned>(command), 0), 0);
}
