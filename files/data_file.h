// The share data file: loading and saving the store by mode, Open, Save as and Read Backup.
//
// Modes: 0 loads version 4 from "SBDATA.DAT", 1 saves it, 2 loads version 5 from "SLDATA.DAT",
// 3 saves it. Every save writes a temporary file beside the target and renames it into place
// only when complete, so a failed save leaves the previous file (and its backup) as they were.
// Messages, dialogs and the progress window go through files::file_ui().
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "state/read_ini.h"

namespace files {
constexpr int kLoadV4 = 0;
constexpr int kSaveV4 = 1;
constexpr int kLoadV5 = 2;
constexpr int kSaveV5 = 3;
}  // namespace files

// bDoBackup (state/read_ini.h), the "Backup=" option: a save first keeps the previous data file
// as base.BAK.

// Opens base.DAT for the mode ("SBDATA" for mode 0, "SLDATA" otherwise) and loads it. A missing
// file asks "Cannot find input file \nSwap disks if necessary \nContinue": Yes retries, No gives -1.
// Returns 0 when loaded, -1 otherwise.
int pbin(int mode);

// Loads an opened data file (takes ownership and closes it). A file of the other version is
// loaded from that version's own file once ("Data is the wrong version-converting"); a second
// mismatch or an unknown version fails. A header whose counters do not fit the store is refused
// with "Error reading/writing file" and leaves the store untouched. Returns 0 or -1.
int fbinp(FILE* file, int mode);

// Saves the store: mode 3 version 5 to "SLDATA.DAT", mode 1 version 4 to "SBDATA.DAT"; with
// bDoBackup the previous file becomes base.BAK. Sets nns from the display order. Returns 0 when
// every byte reached the disk, else -1 after one message (and a text-window line naming the
// file and the cause), the previous file untouched.
// While "SLDATA.DAT" is a file that did not load at start-up, the first version-5 save asks
// "SLDATA.DAT could not be read when the program started. Replace it?": No saves nothing (-1);
// Yes first keeps the unreadable file as "SLDATA.BAD" (numbered when taken) and writes without
// the backup rotation, so "SLDATA.BAK" never becomes a copy of a file that did not load.
int pout(int mode);

// What the start-up load found of the share data file.
enum class StartupLoad {
  kLoaded,               // "SLDATA.DAT" (or the backup, on the user's choice) loaded
  kNewUser,              // neither "SLDATA.DAT" nor "SLDATA.BAK": an empty store
  kUnreadable,           // "SLDATA.DAT" exists and did not load
  kMissingBesideBackup,  // no "SLDATA.DAT" but a "SLDATA.BAK": not a new user
};

// The start-up load, mode 2. A missing "SLDATA.DAT" beside an existing "SLDATA.BAK" asks
// (interactive) "SLDATA.DAT is missing.\nRead the backup SLDATA.BAK instead?" and Yes loads the
// backup; unattended nothing is asked. Anything else missing goes through pbin's retry question.
// kUnreadable marks "SLDATA.DAT" as unreadable for pout.
StartupLoad load_at_startup(bool unattended);
// True while "SLDATA.DAT" is a file that did not load at start-up and has not been replaced.
bool data_file_unreadable();
// Forgets that mark (tests, a new start).
void reset_data_file_state();
// Why the last load failed, naming the file ("SLDATA.DAT has version 6"); empty after a good load.
const std::string& last_load_problem();
// A free name for keeping an unreadable file: base.BAD, else base.BAD.1, base.BAD.2, ...
std::string free_bad_name(const std::string& base);

// Read Backup: asks "Loading Backup destroys currrent data\n Continue?"; on Yes empties the store
// and loads base.BAK. Returns 1 when declined, 0 when loaded, -1 when the backup is missing or
// does not load; but for 0 the store is as it was. After 0 the caller reloads "alarm.dat".
int pinbak(int mode);

// Open: the open dialog, then an emptied store loaded from the chosen file (version 5).
// Returns 1 when a file was loaded, 0 on Cancel or failure (the store as it was).
int SelectFile(int mode);

// Save as: the save dialog, then version 5 to the chosen file (no backup); data_changed
// becomes 0 when the file was written. Returns 1 when saved, 0 on Cancel or failure.
int SelectFileSave(int mode);

// "&Save Data" after the chooser reset: version 5 to "SLDATA.DAT", then `save_date` (the shell's
// "Time.dat" writer; may be empty), then "alarm.dat". Stops at the first failure, which its
// writer has shown; data_changed is cleared only when all were written. True when all were.
bool save_data_files(const std::function<bool()>& save_date);

// The question at exit: when data_changed is set, asks "You may need to save the data.\nSave
// Now?"; Yes runs save_data_files() and then also writes "SBDATA.DAT" as older versions did.
// False only when a save was asked for and failed.
bool save_at_exit(const std::function<bool()>& save_date);
