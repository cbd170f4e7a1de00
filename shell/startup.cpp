// From the entry point to a ready main window, and back out.
#include "shell/startup.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "files/alarm_file.h"
#include "files/data_file.h"
#include "files/file_steps.h"
#include "files/file_ui.h"
#include "files/time_file.h"
#include "platform/sys/file_util.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/platform_init.h"
#include "shell/command_dispatch.h"
#include "shell/dialog_helpers.h"
#include "shell/display_filter.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/run_outcome.h"
#include "shell/shell_state.h"
#include "shell/stop_request.h"
#include "shell/toolbar.h"
#include "shell/unattended.h"
#include "state/read_ini.h"
#include "state/startup_mode.h"
#include "store/averages.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "teletext/teletext_hooks.h"

namespace {

long long g_started = 0;  // when this run began, seconds since the epoch

files::FileDialogResult run_file_dialog(const files::FileDialogRequest& rq, bool save) {
  ui::FileDialogOptions o;
  o.title = rq.title;
  o.default_ext = rq.default_ext;
  o.initial_name = rq.initial_name;
  o.must_exist = rq.must_exist;
  o.overwrite_prompt = rq.overwrite_prompt;
  for (const auto& f : rq.filters) o.filters.push_back({f.description, f.pattern});
  files::FileDialogResult r;
  long error = 0;
  std::string path;
  const ui::FileDialogResult res = save ? ui::save_file_dialog(hwndMain, o, path, &error)
                                        : ui::open_file_dialog(hwndMain, o, path, &error);
  if (res == ui::FileDialogResult::Chosen && path.size() < rq.max_path) r.path = path;
  if (res == ui::FileDialogResult::Failed) r.error = error ? error : 1;
  return r;
}

files::FileDialogRequest data_request(const std::string& title, const std::string& initial) {
  files::FileDialogRequest rq;
  rq.title = title;
  rq.default_ext = "DAT";
  rq.initial_name = initial;
  rq.filters = {{"Data Files (*.DAT)", "*.*"}, {"Backup Files (*.BAK)", "*.BAK"}};
  return rq;
}

}  // namespace

int CMUFileOpen(const std::string& initial, std::string& path) {
  files::FileDialogRequest rq = data_request("Open Share Data File", initial);
  rq.must_exist = true;
  const files::FileDialogResult r = run_file_dialog(rq, false);
  if (r.error) {
    caption_alert("WARNING", "GetOpenFileName returned Error #" + std::to_string(r.error),
                  ui::BoxIcon::Exclamation);
    return 0;
  }
  path = r.path;
  return path.empty() ? 0 : 1;
}

int CMUFileSave(const std::string& initial, std::string& path) {
  files::FileDialogRequest rq = data_request("Save Share Data File", initial);
  rq.overwrite_prompt = true;
  const files::FileDialogResult r = run_file_dialog(rq, true);
  if (r.error) {
    caption_alert("WARNING", "GetOpenFileName returned Error #" + std::to_string(r.error),
                  ui::BoxIcon::Exclamation);
    return 0;
  }
  path = r.path;
  return path.empty() ? 0 : 1;
}

void connect_report_hooks() {
  store_alert = [](const char* text) { alert(text); };
  files::FileUi fu;
  fu.alert = [](const std::string& t) { alert(t); };
  fu.warning = [](const std::string& c, const std::string& t) {
    caption_alert(c, t, ui::BoxIcon::Exclamation);
  };
  fu.question = [](const std::string& t) { return q_alert(t) == 1; };
  fu.write_win = [](const std::string& t) { WriteWin(t); };
  fu.write_status = [](const std::string& t) { WriteStatus(t); };
  fu.choose_file_to_open = [](const files::FileDialogRequest& rq) { return run_file_dialog(rq, false); };
  fu.choose_file_to_save = [](const files::FileDialogRequest& rq) { return run_file_dialog(rq, true); };
  fu.run_progress = [](files::FileSteps& steps) { run_file_steps(steps); };
  // Unattended runs are handled by alert and q_alert themselves (log and the answer table).
  fu.unattended = false;
  files::set_file_ui(std::move(fu));

  teletext_hooks.alert = [](const char* t) { alert(t); };
  teletext_hooks.q_alert = [](const char* t) { return q_alert(t); };
  teletext_hooks.write_win = [](const char* t) { WriteWin(t); };
  teletext_hooks.write_status = [](const char* t) { WriteStatus(t); };
  teletext_hooks.set_text = [](DialogHandle dlg, int id, const char* t) {
    ui::set_item_text(dlg, id, t ? t : "");
  };
  teletext_hooks.busy_mouse = [] { busy_mouse(); };
  teletext_hooks.choose_file = [](const char* pattern) {
    ui::FileDialogOptions o;
    o.title = "Open";
    o.initial_name = pattern ? pattern : "";
    o.must_exist = true;
    o.filters = {{"Page Definition Files (*.PAG)", "*.PAG"}, {"All Files (*.*)", "*.*"}};
    std::string path;
    return ui::open_file_dialog(hwndMain, o, path) == ui::FileDialogResult::Chosen ? path : std::string();
  };
}

void CheckTele400DL() {
  int zero = 0, shares = 0;
  if (np_in_range() && lalloc)
    for (int i = 0; i < 60; ++i)
      if (share_in_use(i)) {
        ++shares;
        if (get_pr(i, np) == 0.0f) ++zero;
      }
  bTele400DL = zero > shares / 2 ? 1 : 0;
}

bool Check_Save() {
  if (!data_changed) return true;
  ResetGrp();
  const bool saved = save_at_exit([] { return SaveDate() == 1; });
  do_names();
  return saved;
}

void close_main_window(ui::Window main) {
  if (!Check_Save()) {
    if (bOffLine) {
      run_failed(RunFailure::kSaveFailed, "Data not saved at exit: " + files::last_save_problem());
    } else {
      alert(
          "The data could not be saved, so Quotix stays open.\nFree some disk space or use \"Save as\", "
          "then choose Exit again.");
      return;
    }
  }
  ui::destroy_window(main);
}

namespace {

// Names of the files the program saves through temporary files in the working folder.
const std::vector<std::string> kSavedFiles = {"SLDATA.DAT", "SLDATA.BAK", "SBDATA.DAT", "SBDATA.BAK",
                                              "alarm.dat",  "Time.dat",   "SNAMES.NNN", "SLDATA.BAD"};

// The start-up load and what the run makes of it. False when an unattended run must end here.
bool load_share_data(bool* loaded) {
  const StartupLoad result = load_at_startup(bOffLine != 0);
  *loaded = result == StartupLoad::kLoaded;
  if (*loaded) {
    if (!platform::file_exists("SLDATA.DAT")) data_changed = 1;  // the backup was read: save it anew
    return true;
  }
  // No usable file: start from an empty store rather than whatever a partial load left.
  zero_data();
  if (result == StartupLoad::kNewUser) {
    WriteWin("No share data loaded: starting with an empty store\r\n");
    return true;
  }
  if (!bOffLine) {
    WriteWin(result == StartupLoad::kUnreadable
                 ? "SLDATA.DAT could not be read: it is kept, and the first save asks before replacing it\r\n"
                 : "No share data loaded: SLDATA.DAT is missing; \"Read Backup\" restores SLDATA.BAK\r\n");
    return true;
  }
  // Unattended: nothing is downloaded or saved over a history that did not load.
  const std::string problem = last_load_problem();
  if (result == StartupLoad::kMissingBesideBackup) {
    run_failed(RunFailure::kDataUnreadable,
               problem + ": start Quotix and use \"Read Backup\" in the File menu to restore it");
  } else if (!log_unwritable()) {
    std::fprintf(stderr, "%s\n", problem.c_str());  // the log has it already
  }
  run_failed(RunFailure::kDataUnreadable, "Capture not saved: SLDATA.DAT could not be read");
  return false;
}

// The single auto-load: the download, the save when there is something to keep, the exit. A
// close-down asked for before the download skips it (the run then fails for want of prices); one
// asked for during it cancels it.
void single_auto_load() {
  if (!stop_requested()) send_command(hwndMain, 205);
  if (!ui::is_window(hwndMain)) return;
  if (judge_unattended_download(true)) {
    send_command(hwndMain, 101);
    if (!last_save_data_ok())
      run_failed(RunFailure::kSaveFailed, "Capture not saved: " + files::last_save_problem());
  } else {
    // Nothing captured is kept: the exit must not save a day without prices either.
    WriteWin("Nothing new to save: the data files are left as they were\r\n");
    data_changed = 0;
  }
  if (ui::is_window(hwndMain)) send_command(hwndMain, 104);
}

}  // namespace

void close_down() {
  if (ui::is_window(hwndMain)) ui::kill_timer(hwndMain, kTimer1);
  if (lalloc || d != nullptr) free_store();
}

int sh_init() {
  g_started = static_cast<long long>(std::time(nullptr));
  // 1. Start-up values (lalloc is set by the allocation itself).
  WinVer = 31;
  tbot = 0;
  weight = 1.0f;
  count = 0;
  nn = kSlots;
  page = 1;
  bAuto = 0;
  bIgnore = 1;
  // 2. The store's blocks.
  alloc_store();
  if (lalloc) {
    // 3. No custom-control library here: nothing to check.
    // 4. Empty store, default options.
    InitData();
    // 5. Timer 1 at 100 ms.
    if (!ui::set_timer(hwndMain, kTimer1, kTimerPeriodMs)) alert("Too Many Clocks");
    // 6. Configuration.
    IniCallbacks cb;
    cb.write_win = [](const char* t) { WriteWin(t); };
    cb.alert = [](const char* t) { alert(t); };
    cb.select_group = [](const char* t) { select_chooser_text(t); };
    ReadIni(cb);
    // Temporary files that a killed save left behind (never those of this run's saves).
    platform::remove_stale_temp_files(".", kSavedFiles, g_started);
    // 7. The share data file.
    bool loaded = false;
    if (!load_share_data(&loaded)) return 0;
    // 8.
    ttop = np;
    fullns = ns;
    // 9. Alarms, display order and chooser selection. A new user's empty folder has neither
    // file; the defaults then stand without a message about a corrupt alarm file.
    if (loaded || platform::file_exists("alarm.dat")) AlarmIn();
    // 10. The share list ends at the first empty name.
    int n = 0;
    while (n < ns && n < kSlots && d2->shareName[n][0] != '\0') ++n;
    fullns = ns = nns = static_cast<int16_t>(n);
    char line[64];
    std::snprintf(line, sizeof line, "Correct no of shares is %d\r\n", n);
    WriteWin(line);
    // 11, 12.
    ZeroEndPrices();
    for (int i = ns + 1; i < kMaxShares; ++i) d2->shareName[i][0] = '\0';
    // 13. Page labels.
    if (loaded) do_names();
    // 14, 15.
    bAvg = 1;
    ttop = np;
    ui::enable_menu_item(hwndMain, 612, false);
    sync_toolbar_states(hwndMain);
    // The three option marks show their flags from the start (the menu's template marks all three).
    ui::check_menu_item(hwndMain, 810, bAuto != 0);
    ui::check_menu_item(hwndMain, 807, bCheckCRC != 0);
    ui::check_menu_item(hwndMain, 808, bIgnore != 0);
    // 16. Auto-load modes.
    if (bOffLine) {
      const std::string day = date_text(Gettime());
      if (bDaily) {
        lastddate = read_last_save_date();
      } else {
        char msg[80];
        std::snprintf(msg, sizeof msg, bCheckCRC ? "Auto Load on %s\r\n" : "Auto Load with CRC off on %s\r\n",
                      day.c_str());
        WriteWin(msg);
        WriteStatus(msg);
        single_auto_load();
        return ui::is_window(hwndMain) ? 1 : 0;
      }
    }
    // 17.
    ttop = np;
    tbot = 0;
    // 18. The teletext font (made by the teletext display module).
    if (shell_hooks.init_fonts && !shell_hooks.init_fonts(hwndMain)) alert("datafile problem");
    // 19. The chooser.
    fill_chooser();
    if (Alarm->findSelection != 0) {
      const int sel = ui::list_selection(hwndChooser);
      if (sel >= 0) SetSort(ui::list_text(hwndChooser, sel).c_str());
    }
    do_names();
    // 20.
    ui::invalidate(hwndMain);
    CheckTele400DL();
    nn = kSlots;
    // 21.
    if (np > 247) {
      WriteWin("Warning, you should use Prune Data soon, \r\n");
      WriteWin("to selectively reduce your data.\r\n");
      if (np > 248 && q_alert("Do you want to Prune the data now?") && command_available(610))
        send_command(hwndMain, 610);
    }
  }
  // 22.
  if (!lalloc) {
    alert(
        "Not enough memory.\nYour machine must have at least 4Mbytes of Memory\nTry Closing some other "
        "applications");
    return 0;
  }
  return 1;
}

int WINMAIN(const std::string& command_line, bool show, const std::function<void()>& after_start) {
  select_startup_mode(command_line);
  // Nobody can answer a box in an auto-load mode, nor headless a box that the automation script
  // did not: the table answers it, and an auto-load run logs it. (The shell's own alert and
  // q_alert never reach a box there; this catches boxes any module shows directly.)
  if (bOffLine || ui::is_offscreen()) ui::automation::set_box_policy(unattended_box_answer);
  if (!InitApplication()) return 1;
  connect_report_hooks();
  register_builtin_commands();
  install_shell_extensions();
  // A single auto-load runs its whole job inside sh_init and has closed the window by then.
  const int ready = InitInstance(show);
  if (!ready) {
    if (ui::is_window(hwndMain)) ui::destroy_window(hwndMain);
    return run_exit_status();
  }
  if (after_start) after_start();
  const int code = ui::run_message_loop();
  return code != 0 ? code : run_exit_status();
}
