// Reads the single-day price file into the T-name table.
#include "teletext/day_csv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/dates.h"
#include "store/share_store.h"
#include "state/download_state.h"
#include "teletext/teletext_hooks.h"
#include "teletext/text_lines.h"
#include "teletext/tname_table.h"

namespace {

constexpr size_t kDateChars = 17;   // the date line is read up to 17 characters
constexpr size_t kEntryChars = 49;  // an entry line is read up to 49 characters
constexpr size_t kNameChars = 12;   // bytes 0..11 of the name record; byte 12 is the format digit

void cut_line_end(char* line, size_t max_chars) {
  if (std::strlen(line) > max_chars) line[max_chars] = '\0';
  line[std::strcspn(line, "\r\n")] = '\0';
}

bool blank(const char* s) {
  for (; *s; ++s)
    if (!std::isspace(static_cast<unsigned char>(*s))) return false;
  return true;
}

}  // namespace

int ImportCSVDate() {
  if (!alloc_Tbuf()) return 0;
  FILE* f = std::fopen(kDayCsvFile, "r");
  if (f == nullptr) {
    tt_alert("Could not find file DAYDATA.CSV");
    return 0;
  }
  char line[kTextLineSize];
  if (!gettline(f, line)) line[0] = '\0';
  cut_line_end(line, kDateChars);
  if (std::strchr(line, '/') == nullptr) {
    std::fclose(f);
    tt_alert("No valid date found in CSV file");
    return 0;
  }
  TwoDate = datetoi(line);
  std::string msg = std::string("Loaded CSV day data for ") + line + "\r\n";
  tt_write_win(msg.c_str());
  DLCnt = 0;
  while (gettline(f, line)) {
    cut_line_end(line, kEntryChars);
    if (blank(line)) continue;
    const char* comma = std::strchr(line, ',');
    if (comma == nullptr) {
      std::fclose(f);
      tt_alert("Invalid CSV file missing comma(s)");
      return 0;
    }
    if (DLCnt >= kTnameEntries) continue;  // the table is full: later names have no room
    // The name: the text before the comma without surrounding blanks.
    const char* start = line;
    while (start < comma && std::isspace(static_cast<unsigned char>(*start))) ++start;
    const char* end = comma;
    while (end > start && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
    char record[kNameSize] = {};
    const size_t n = std::min(static_cast<size_t>(end - start), kNameChars);
    std::memcpy(record, start, n);
    char* price_end = nullptr;
    const float price = std::strtof(comma + 1, &price_end);
    SetTname(DLCnt, record, price_end == comma + 1 ? 0.0f : price);
    ++DLCnt;
  }
  std::fclose(f);
  return 1;
}
