// Writes and reads the T-name file of a Teletext 2000 download.
#include "teletext/snames_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/file_util.h"
#include "state/download_state.h"
#include "store/share_store.h"
#include "teletext/teletext_hooks.h"
#include "teletext/text_lines.h"
#include "teletext/tname_table.h"

namespace {

constexpr int kDigitCol = 11;   // the page-format digit
constexpr int kPriceCol = 12;   // the price, to the end of the line
constexpr int kDigitByte = 12;  // where the name record keeps the digit
constexpr int kEntryLine = 50;  // an entry line of at most 49 characters and its terminator
constexpr int kNameChars = 9;

}  // namespace

DayNumber previous_trading_day(DayNumber date) {
  switch (weekday_of(date)) {
    case 0:  // Monday
      return PreviousDay(date, -3);
    case 6:  // Sunday
      return PreviousDay(date, -2);
    default:
      return PreviousDay(date, -1);
  }
}

int SaveTName(int* error) {
  if (error != nullptr) *error = 0;
  if (Tbuf == nullptr) return 0;
  int n = DLCnt;
  if (n < 0) n = 0;
  if (n > kTnameEntries) n = kTnameEntries;
  char date[kDateTextSize];
  datetoa(date, Gettime());
  std::string text;
  char line[96];
  std::snprintf(line, sizeof line, "%d %s\n", n, date);
  text += line;
  for (int i = 0; i < n; ++i) {
    char record[kNameSize + 1] = {};
    float price = 0.0f;
    if (!GetTname(i, record, &price)) break;
    record[13] = '\0';
    char name[kNameChars + 1] = {};
    std::memcpy(name, record, kNameChars);
    // A record whose digit byte is empty still keeps the columns: the digit reads as a blank.
    char digit[2] = {record[kDigitByte] != '\0' ? record[kDigitByte] : ' ', '\0'};
    std::snprintf(line, sizeof line, "%-10s %s%f\n", name, digit, price);
    text += line;
  }
  // Replaced whole or not at all, as every other file the program saves.
  platform::AtomicFile f;
  if (f.open(kSnamesFile) && f.write(text.data(), text.size()) && f.commit()) return 1;
  if (error != nullptr) *error = f.error();
  return 0;
}

int LoadTName() {
  FILE* f = std::fopen(kSnamesFile, "r");
  if (f == nullptr) return 0;
  char line[kTextLineSize];
  int count = 0;
  char date_text[kTextLineSize] = {};
  if (!gettline(f, line) || std::sscanf(line, "%d %40s", &count, date_text) != 2 || count < 0) {
    std::fclose(f);
    return 0;
  }
  if (!alloc_Tbuf()) {
    std::fclose(f);
    return 0;
  }
  const DayNumber file_date = datetoi(date_text);
  TNameDate = file_date;
  TwoDate = previous_trading_day(file_date);
  char msg[80];
  std::snprintf(msg, sizeof msg, "Recorded Teletext 2000 data from %s\r\n", ::date_text(TwoDate).c_str());
  tt_write_win(msg);
  if (count > kTnameEntries) count = kTnameEntries;
  int stored = 0;
  char entry[kEntryLine];
  while (stored < count && gettline(f, entry, sizeof entry)) {
    const size_t len = std::strcspn(entry, "\r\n");
    entry[len] = '\0';
    if (len <= static_cast<size_t>(kPriceCol)) continue;  // too short to hold a price
    char record[kNameSize] = {};
    int name_len = kNameChars;
    while (name_len > 0 && (entry[name_len - 1] == ' ' || entry[name_len - 1] == '\0')) --name_len;
    std::memcpy(record, entry, static_cast<size_t>(name_len));
    record[kDigitByte] = entry[kDigitCol] == ' ' ? '\0' : entry[kDigitCol];
    char* end = nullptr;
    const float price = std::strtof(entry + kPriceCol, &end);
    if (end == entry + kPriceCol) continue;  // no number: the line is passed over
    SetTname(stored, record, price);
    ++stored;
  }
  std::fclose(f);
  DLCnt = static_cast<int16_t>(stored);
  return 1;
}
