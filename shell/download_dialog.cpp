// The download dialog, the download's share list view and the wiring of the download commands.
#include "shell/download_dialog.h"

#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include "platform/ui/dialog.h"
#include "platform/ui/modal.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/missing_dialog.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_list.h"
#include "shell/share_lists_dialog.h"
#include "shell/shell_state.h"
#include "shell/window_gaps.h"
#include "state/download_state.h"
#include "teletext/day_csv.h"
#include "teletext/download_loop.h"
#include "teletext/editor_launch.h"
#include "ttxgrab/ttxgrab.h"

namespace {

constexpr int kListView = 202;  // the share list's mode for a download
constexpr int kIdBar = 3007;    // where the progress bar goes

QPointer<QProgressBar> g_bar;  // the open download dialog's bar of pages done

void no_editor() {
  alert("Cannot start a text editor\nSet VISUAL or EDITOR to the editor you use");
}

void register_download_dialogs() {
  using ui::ControlKind;
  using ui::ControlTemplate;
  for (const char* name : {"TELELINE", "TELELINE2"}) {
    std::vector<ControlTemplate> c = {
        ControlTemplate(ControlKind::ShadedText, kIdTopLine, "", {8, 6, 184, 11}),
        ControlTemplate(ControlKind::StaticText, kIdStatus, "", {8, 22, 184, 20}),
    };
    for (int s = 0; s < 4; ++s)
      c.emplace_back(ControlKind::StaticText, kIdSlotProgress + s, "", ui::Rect{8, 46 + 10 * s, 184, 9});
    c.emplace_back(ControlKind::StaticText, kIdBar, "", ui::Rect{8, 88, 184, 10});
    c.emplace_back(ControlKind::DefaultButton, kIdCancel, "Cancel", ui::Rect{75, 104, 50, 14});
    const bool t2000 = name[8] == '2';
    ui::register_dialog(ui::DialogTemplate(name, t2000 ? "Teletext 2000" : "Teletext", 200, 124, c));
  }
  register_missing_dialog();
}

void run_download_dialog() {
  window_gaps_begin();
  ui::dialog_box(bT2000 ? "TELELINE2" : "TELELINE", hwndMain, TELEPROC);
  window_gaps_end();
}

void open_list_view() {
  // Without the share list module the pages are parsed without a view.
  if (init_list_hook == nullptr) {
    download_view_opened(0);
    return;
  }
  init_list(hwndMain, kListView | (static_cast<int>(count) << 16));
}

// The bar over the placeholder control, showing "3 of 9 pages".
void make_bar(ui::Window dlg) {
  QWidget* place = ui::widget_of(ui::item(dlg, kIdBar));
  if (place == nullptr) return;
  g_bar = new QProgressBar(place->parentWidget());
  g_bar->setGeometry(place->geometry());
  g_bar->setRange(0, 1);
  g_bar->setValue(0);
  g_bar->setFormat("%v of %m pages");
  g_bar->setTextVisible(true);
  g_bar->show();
}

void show_download_progress(int done, int requested) {
  if (!g_bar) return;
  g_bar->setRange(0, std::max(requested, 1));
  g_bar->setValue(std::min(done, std::max(requested, 1)));
}

void set_main_timer(unsigned ms) {
  if (ui::is_window(hwndMain)) ui::set_timer(hwndMain, kTimer1, ms);
}

}  // namespace

ui::LParam TELEPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      make_bar(dlg);
      download_dialog_start(dlg);
      return 1;
    case ui::Msg::Command:
      download_command(ui::command_id(wp));
      return 1;
    case ui::Msg::Close:
      download_cancel();
      // Inside a call of the adapter library the cancel waits for the call; it closes the dialog.
      if (!download_running() && ui::is_dialog(dlg)) ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

void adapter_yield(void*) {
  // Only under the download dialog: the main window is then disabled, so no menu command can
  // start inside the library's call.
  if (adapter_waiting || !download_running()) return;
  adapter_waiting = true;
  ui::process_pending_and_timers();
  adapter_waiting = false;
}

ui::LParam download_list_view_proc(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      // Beside the download dialog, not over it: its Cancel stays in view.
      if (ui::is_window(hDlg_Top)) ui::place_beside(dlg, hDlg_Top);
      download_view_opened(dlg);
      return 1;
    case ui::Msg::Command: {
      const int id = ui::command_id(wp);
      if (id == kCmdGroupStart || id == kCmdPoll) {
        // The idle pump of this dialog's loop: the steps belong to the download dialog.
        if (ui::is_window(hDlg_Top)) ui::send_message(hDlg_Top, ui::Msg::Command, wp, 0);
        return 1;
      }
      if (id == 1 || id == 2) {
        if (hDlg_Tele == dlg) hDlg_Tele = 0;
        ui::end_dialog(dlg, id);
      }
      return 1;
    }
    case ui::Msg::Close:
      if (hDlg_Tele == dlg) hDlg_Tele = 0;
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

void install_download() {
  register_download_dialogs();
  download_ui.run_dialog = run_download_dialog;
  download_ui.close_dialog = [](DialogHandle dlg) {
    if (ui::is_dialog(dlg)) ui::end_dialog(dlg, 1);
  };
  download_ui.run_missing = run_missing_dialog;
  download_ui.open_list_view = open_list_view;
  download_ui.close_list_view = [](DialogHandle view) {
    if (ui::is_dialog(view)) ui::end_dialog(view, 1);
  };
  download_ui.hide_list_controls = [](DialogHandle view) {
    for (int id : {194, 109, 2201, 108}) hide(view, id);
    // The view's own procedure has no "Show yesterday" and no sector choice: their controls
    // would do nothing there.
    for (int id : {slist::kYesterday, slist::kGroups}) hide(view, id);
  };
  download_ui.set_timer = set_main_timer;
  ttxgrab_set_yield_hook(adapter_yield, nullptr);
  download_ui.show_progress = show_download_progress;
  download_list_proc = download_list_view_proc;
  shell_hooks.read_tdata = [](ui::Window) { read_tdata(); };
  register_command(cmd(Cmd::ReadCsvDay), [](ui::Window main) { read_csv_day(main); });
  register_command(cmd(Cmd::EditSequence), [](ui::Window) {
    if (!EditSequenceFile()) no_editor();
  });
  register_command(cmd(Cmd::EditPageDef), [](ui::Window) {
    if (!EditPageDefinitionFile()) no_editor();
  });
}
