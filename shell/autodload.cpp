// The daily automatic download and the rename of the day's names file.
#include "shell/autodload.h"

#include <cstdio>

#include "platform/sys/file_util.h"
#include "shell/command_dispatch.h"
#include "shell/commands.h"
#include "shell/report.h"
#include "shell/run_outcome.h"
#include "shell/shell_state.h"
#include "files/time_file.h"
#include "state/startup_mode.h"

namespace {

constexpr const char* kNamesFile = "snames.nnn";

// A date text "04/07/93" gives "T04a07.D" for 5 characters and "T04a07a93.D" in full. The slashes
// are replaced because they would be read as directory separators.
std::string dated_name(DayNumber day, size_t chars) {
  std::string t = date_text(day).substr(0, chars);
  for (char& c : t)
    if (c == '/') c = 'a';
  return "T" + t + ".D";
}

}  // namespace

int autodload_weekday(DayNumber day) {
  char text[kDateTextSize];
  // The anchor is 4 July 1993, a Sunday, worked out once. The remainder counts days from it, 0 for
  // Sunday to 6 for Saturday; a day before the anchor gives -1, which the last line turns into 6.
  static const int32_t kSunday = serial_day(datetoi("04/07/93"));
  const int32_t w = (datetoa(text, day) - kSunday) % 7;
  return w < 0 ? w + 7 : w;
}

// Sunday is a rest day in both modes; the second one is Monday with t2000 and Saturday without.
bool autodload_rest_day(DayNumber day, bool t2000) {
  const int w = autodload_weekday(day);
  return w == 0 || (t2000 ? w == 1 : w == 6);
}

std::string snames_short_name(DayNumber day) {
  return dated_name(day, 5);
}

std::string snames_long_name(DayNumber day) {
  return dated_name(day, std::string::npos);
}

std::string rename_snames(DayNumber day) {
  std::string target = snames_short_name(day);
  // The short name has no year, so it can be taken by the same day of another year; the long name
  // then serves. If that exists too, nothing is overwritten and the failure is reported.
  if (platform::file_exists(target)) target = snames_long_name(day);
  if (platform::file_exists(kNamesFile) && !platform::file_exists(target) &&
      platform::rename_file(kNamesFile, target))
    return target;
  char line[96];
  std::snprintf(line, sizeof line, "Could not rename %s to %s\r\n", kNamesFile, target.c_str());
  WriteWin(line);
  return std::string();
}

void Autodload() {
  if (lastddate == 0) return;
  const DayNumber day = Gettime();
  // Returns before lastddate is touched, so a rest day is not recorded as a load.
  if (autodload_rest_day(day, bT2000Daily != 0)) return;
  char line[80];
  std::snprintf(line, sizeof line, bCheckCRC ? "Auto Load on %s\r\n" : "Auto Load with CRC off on %s\r\n",
                date_text(day).c_str());
  WriteWin(line);
  WriteStatus(line);
  // An installed autodload_load replaces the menu command, which otherwise needs a live main
  // window.
  if (autodload_load) {
    autodload_load();
  } else if (ui::is_window(hwndMain)) {
    send_command(hwndMain, cmd(Cmd::LoadT2000And400));
  }
  // The day's outcome is reported now; the store is saved at exit.
  if (bOffLine) judge_unattended_download(false);
  lastddate = day;
  rename_snames(day);
}
