// Loading and saving the share data file by mode; Open, Save as, Read Backup, the save sequences.
#include "files/data_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "files/alarm_file.h"
#include "files/data_transfer.h"
#include "files/file_ui.h"
#include "platform/sys/file_util.h"
#include "store/share_store.h"
#include "store/store_copy.h"

namespace files {
namespace {

const char kReadWriteError[] = "Error reading/writing file";
const char kDiskFull[] = "Error writing- Disk Full";
const char kWrongVersion[] = "Data is the wrong version-converting";
const char kReplaceUnreadable[] = "SLDATA.DAT could not be read when the program started. Replace it?";
const char kOfferBackup[] = "SLDATA.DAT is missing.\nRead the backup SLDATA.BAK instead?";

// "SLDATA.DAT" is on disk but did not load at start-up.
bool g_unreadable = false;
std::string g_load_problem;

// Records why a load failed and shows it in the text window after the load's own message.
void load_problem(const std::string& text) {
  g_load_problem = text;
  ui_write_win(text + "\r\n");
}

std::string format(const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

int version_of_mode(int mode) {
  return (mode == kLoadV4 || mode == kSaveV4) ? 4 : 5;
}
std::string base_of_mode(int mode) {
  return version_of_mode(mode) == 4 ? "SBDATA" : "SLDATA";
}

// The open and save dialogs remember the last name chosen.
std::string& last_dialog_name() {
  static std::string name;
  return name;
}

FileDialogRequest data_dialog(const char* title) {
  FileDialogRequest r;
  r.title = title;
  r.default_ext = "DAT";
  r.filters = {{"Data Files (*.DAT)", "*.*"}, {"Backup Files (*.BAK)", "*.BAK"}};
  r.path_must_exist = true;
  r.hide_read_only = true;
  r.max_path = 256;
  return r;
}

// Shows a dialog; empty on Cancel, and a failed dialog is reported with its error number.
std::string ask_for_file(const std::function<FileDialogResult(const FileDialogRequest&)>& dialog,
                         const FileDialogRequest& request) {
  if (!dialog) return "";
  const FileDialogResult result = dialog(request);
  if (result.error != 0) {
    ui_warning("WARNING", format("GetOpenFileName returned Error #%ld", result.error));
    return "";
  }
  if (!result.path.empty()) last_dialog_name() = result.path;
  return result.path;
}

// Opens base.DAT, asking to retry while it is missing; null when the user gives up.
FILE* open_with_retry(const std::string& base) {
  for (;;) {
    if (FILE* f = platform::open_file(base + ".DAT", "rb")) return f;
    if (!ui_question("Cannot find input file \nSwap disks if necessary \nContinue")) return nullptr;
  }
}

// Loads an opened data file by mode. A file of the other version is read again by version: from
// reopen itself when given (a file the user chose), else from the base name of that version.
int load(FILE* file, int mode, bool may_redirect, const std::string& name, const std::string& reopen = "") {
  if (file == nullptr) return -1;
  if (d == nullptr) {
    fclose(file);
    return -1;
  }
  g_load_problem.clear();
  int16_t version = 0;
  if (fread(&version, 2, 1, file) != 1) {
    fclose(file);
    ui_alert(kReadWriteError);
    load_problem(name + " ends before its header");
    return -1;
  }
  if (version != version_of_mode(mode)) {
    ui_alert(kWrongVersion);
    fclose(file);
    if (!may_redirect || (version != 4 && version != 5)) {
      load_problem(name + " has version " + std::to_string(version) + ", not " +
                   std::to_string(version_of_mode(mode)));
      return -1;
    }
    const int new_mode = version == 4 ? kLoadV4 : kLoadV5;
    if (!reopen.empty()) {
      const int r = load(platform::open_file(reopen, "rb"), new_mode, false, name);
      if (r != 0 && g_load_problem.empty()) load_problem(name + " could not be opened again");
      return r;
    }
    const std::string other = base_of_mode(new_mode) + ".DAT";
    const int r = load(open_with_retry(base_of_mode(new_mode)), new_mode, false, other);
    if (r != 0 && g_load_problem.empty())
      load_problem(name + " has version " + std::to_string(version) + " and " + other +
                   " could not be opened");
    return r;
  }

  DataHeader h;
  h.version = version;
  int16_t words[3];
  if (fread(words, 2, 3, file) != 3) {
    fclose(file);
    ui_alert(kReadWriteError);
    load_problem(name + " ends before its header");
    return -1;
  }
  h.np = words[0];
  h.ns = words[1];
  h.nns = words[2];
  if (!header_fits_store(h)) {
    fclose(file);
    ui_alert(kReadWriteError);
    load_problem(format("%s has counts that do not fit the store (%d time points, %d shares, %d shown)",
                        name.c_str(), h.np + 1, h.ns, h.nns));
    return -1;
  }
  np = h.np;
  ns = fullns = h.ns;
  nns = h.nns;
  ui_report(format("Loaded %d shares each with %d time points\r\n", nns, np));

  DataLoad steps(file, h.version);
  run_with_progress(steps);
  // Whatever arrived, no index in it may point outside its array.
  check_loaded_blocks();
  if (h.version == 5) derive_holding_counts();
  if (!steps.ok()) {
    ui_alert(kReadWriteError);
    load_problem(name + " ends too soon: it is cut short or damaged");
    return -1;
  }
  return 0;
}

// nns: display positions before the first -1 of shareAt, at most the slots in use.
void count_display_order() {
  int n = 0;
  while (n < fullns && n < kSlots && Alarm->shareAt[n] != -1) ++n;
  nns = int16_t(n);
}

// The text-window line after a failed save: which file, and why.
void save_problem(const std::string& text, const platform::AtomicFile& file) {
  save_problem_line(text + " " + file.target() + ": " + platform::describe_error(file.error()));
}

// Writes the store through an opened AtomicFile from the header on; false after one message.
bool write_store(platform::AtomicFile& file, int version, const std::string& backup) {
  count_display_order();
  ui_report(format("Save %d shares each with %d time points\r\n", nns, np));
  DataSave steps(file, version, backup);
  run_with_progress(steps);
  if (!steps.ok()) {
    ui_alert(kReadWriteError);
    save_problem(kReadWriteError, file);
    return false;
  }
  return true;
}

// Before the first save over an unreadable "SLDATA.DAT": the user's consent and a kept copy.
bool set_unreadable_file_aside(const std::string& dat) {
  if (!ui_question(kReplaceUnreadable)) {
    save_problem_line("SLDATA.DAT not saved: the unreadable file on disk was kept");
    return false;
  }
  if (!platform::file_exists(dat)) return true;
  const std::string bad = free_bad_name("SLDATA");
  if (!platform::keep_copy(dat, bad)) {
    const int e = errno;
    ui_alert(kReadWriteError);
    save_problem_line("Could not keep the unreadable SLDATA.DAT as " + bad + ": " +
                      platform::describe_error(e));
    return false;
  }
  ui_write_win("The unreadable SLDATA.DAT is kept as " + bad + "\r\n");
  return true;
}

// Loads an opened file into an emptied store; a file that does not load puts the store back as
// it was, so that a damaged or missing file never leaves half a store (or none) to be saved.
// The file is read in the version it carries: an older file chosen by the user is that file,
// never the program's own file of that version.
int load_replacing_store(FILE* file, int mode, const std::string& name) {
  StoreCopy before;
  copy_store(before);
  zero_data();
  // The older file form carries no results records, groups or ledger: none of the store being
  // replaced may stay behind as if the file had brought it.
  forget_share_records();
  if (load(file, mode, true, name, name) == 0) return 0;
  restore_store(before);
  ui_write_win(name + " was not loaded: the data in memory is kept\r\n");
  return -1;
}

}  // namespace
}  // namespace files

using namespace files;

int fbinp(FILE* file, int mode) {
  return load(file, mode, true, base_of_mode(mode) + ".DAT");
}

int pbin(int mode) {
  FILE* f = open_with_retry(base_of_mode(mode));
  if (f == nullptr) return -1;
  return fbinp(f, mode);
}

int pout(int mode) {
  if (d == nullptr) return -1;
  const std::string base = base_of_mode(mode);
  const std::string dat = platform::resolve_path(base + ".DAT");
  std::string bak = bDoBackup ? platform::resolve_path(base + ".BAK") : std::string();
  const bool over_unreadable = g_unreadable && mode == kSaveV5;
  if (over_unreadable) {
    if (!set_unreadable_file_aside(dat)) return -1;
    bak.clear();  // the backup stays the last file that loaded
  }
  platform::AtomicFile file;
  if (!file.open(dat)) {
    // The live file and its backup are left exactly as they were.
    ui_alert(kDiskFull);
    save_problem("Cannot write", file);
    return -1;
  }
  if (!write_store(file, version_of_mode(mode), bak)) return -1;
  if (over_unreadable) g_unreadable = false;
  return 0;
}

std::string free_bad_name(const std::string& base) {
  std::string name = base + ".BAD";
  for (int n = 1; platform::file_exists(name) && n < 1000; ++n) name = base + ".BAD." + std::to_string(n);
  return name;
}

bool data_file_unreadable() {
  return g_unreadable;
}

void reset_data_file_state() {
  g_unreadable = false;
  g_load_problem.clear();
}

const std::string& last_load_problem() {
  return g_load_problem;
}

StartupLoad load_at_startup(bool unattended) {
  g_unreadable = false;
  g_load_problem.clear();
  if (!platform::file_exists("SLDATA.DAT") && platform::file_exists("SLDATA.BAK")) {
    g_load_problem = "SLDATA.DAT is missing but its backup SLDATA.BAK exists";
    if (unattended || !ui_question(kOfferBackup)) return StartupLoad::kMissingBesideBackup;
    FILE* f = platform::open_file("SLDATA.BAK", "rb");
    if (f != nullptr && load(f, kLoadV5, true, "SLDATA.BAK", "SLDATA.BAK") == 0) return StartupLoad::kLoaded;
    return StartupLoad::kMissingBesideBackup;
  }
  if (!platform::file_exists("SLDATA.DAT")) {
    // The retry question of a missing file still stands (a disk may be swapped in).
    return pbin(kLoadV5) == 0 ? StartupLoad::kLoaded : StartupLoad::kNewUser;
  }
  if (pbin(kLoadV5) == 0) return StartupLoad::kLoaded;
  // Opened, or at least present, and not loaded: saves must not silently replace it.
  g_unreadable = platform::file_exists("SLDATA.DAT");
  if (g_load_problem.empty()) g_load_problem = "SLDATA.DAT could not be opened";
  return g_unreadable ? StartupLoad::kUnreadable : StartupLoad::kNewUser;
}

int pinbak(int mode) {
  if (!ui_question("Loading Backup destroys currrent data\n Continue?")) return 1;
  const std::string name = base_of_mode(mode) + ".BAK";
  FILE* f = platform::open_file(name, "rb");
  if (f == nullptr) {
    ui_alert("Backup file " + name + " is missing");
    return -1;
  }
  return load_replacing_store(f, version_of_mode(mode) == 4 ? kLoadV4 : kLoadV5, name);
}

int SelectFile(int /*mode*/) {
  FileDialogRequest request = data_dialog("Open Share Data File");
  request.initial_name = "*.DAT";
  request.must_exist = true;
  const std::string path = ask_for_file(file_ui().choose_file_to_open, request);
  if (path.empty()) return 0;
  FILE* f = platform::open_file(path, "rb");
  if (f == nullptr) {
    ui_alert("Could not find input data file");
    return 0;
  }
  return load_replacing_store(f, kLoadV5, path) == 0 ? 1 : 0;
}

int SelectFileSave(int /*mode*/) {
  FileDialogRequest request = data_dialog("Save Share Data File");
  request.initial_name = last_dialog_name();
  request.overwrite_prompt = true;
  const std::string path = ask_for_file(file_ui().choose_file_to_save, request);
  if (path.empty()) return 0;
  platform::AtomicFile file;
  if (d == nullptr || !file.open(path)) {
    ui_alert("Could not open output data file");
    if (d != nullptr) save_problem("Cannot write", file);
    return 0;
  }
  ui_report(format("Save %d shares each with %d time points to file %s\r\n", fullns, np, path.c_str()));
  if (!write_store(file, 5, "")) return 0;
  data_changed = 0;
  return 1;
}

bool save_data_files(const std::function<bool()>& save_date) {
  if (pout(kSaveV5) != 0) return false;
  if (save_date && !save_date()) return false;
  if (AlarmOut() != 0) return false;
  data_changed = 0;
  return true;
}

bool save_at_exit(const std::function<bool()>& save_date) {
  if (!data_changed) return true;
  if (!ui_question("You may need to save the data.\nSave Now?")) return true;
  if (!save_data_files(save_date)) return false;
  return pout(kSaveV4) == 0;
}
