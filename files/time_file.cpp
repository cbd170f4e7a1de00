// Writes and reads the date text of "Time.dat".
#include "files/time_file.h"

#include <cstdio>

#include "files/file_ui.h"
#include "platform/sys/file_util.h"

namespace {
// Stores a date as text in "Time.dat" and reads it back as a day number. Reading stops at this
// limit, so a damaged or foreign file cannot fill memory.
constexpr size_t kMaxTimeText = 63;  // a date text is at most 11 characters; more is not a date
}  // namespace

bool write_time_text(const std::string& date_text, int* error) {
  platform::AtomicFile f;
  // The size + 1 writes the terminating zero too. The steps short-circuit, and the old file is
  // replaced only by commit().
  if (f.open("Time.dat") && f.write(date_text.c_str(), date_text.size() + 1) && f.commit()) return true;
  if (error != nullptr) *error = f.error();
  return false;
}

std::string read_time_text() {
  FILE* f = platform::open_file("Time.dat", "rb");
  if (!f) return {};
  std::string text;
  // An int, so that EOF stays distinct from the byte 0xFF.
  int c;
  while (text.size() < kMaxTimeText && (c = fgetc(f)) != EOF && c != 0) text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

int SaveDate() {
  char text[kDateTextSize];
  datetoa(text, Gettime());
  int error = 0;
  if (write_time_text(text, &error)) return 1;
  // The box gives the short message; the next line records the file and cause.
  files::ui_alert("Error reading/writing file");
  files::save_problem_line("Error reading/writing file Time.dat: " + platform::describe_error(error));
  return 0;
}

DayNumber read_last_save_date() {
  std::string text = read_time_text();
  return text.empty() ? 0 : datetoi(text.c_str());
}
