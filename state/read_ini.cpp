// Reads "shrmgr.ini": the page-format records, then the results, PE and options sections.
#include "state/read_ini.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/file_util.h"

namespace {

// One line, or a 98-character piece of a longer one.
bool read_line(FILE* f, char* line) {
  return fgets(line, kIniLineSize, f) != nullptr;
}

// Reads up to `max` integers separated by commas, as "%d,%d,..." would: blanks may precede
// each number, the comma must follow it directly. Returns how many were read (0 when the text
// does not begin with an integer). Values beyond 16 bits are cut as a 16-bit store would.
int scan_ints(const char* s, int16_t* out, int max) {
  int n = 0;
  while (n < max) {
    while (isspace(static_cast<unsigned char>(*s))) ++s;
    const char* digits = (*s == '-' || *s == '+') ? s + 1 : s;
    if (!isdigit(static_cast<unsigned char>(*digits))) break;
    char* end = nullptr;
    long long v = strtoll(s, &end, 10);
    out[n++] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(v)));
    s = end;
    if (*s != ',') break;
    ++s;
  }
  return n;
}

// Copies the word that starts at `text` (ended by a blank or the line end) into out.
void copy_word(const char* text, char* out, size_t size) {
  size_t n = 0;
  while (text[n] && !strchr(" \t\r\n", text[n]) && n + 1 < size) {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
}

bool starts_with(const char* line, const char* key) {
  return strncmp(line, key, strlen(key)) == 0;
}

void say(const std::function<void(const char*)>& sink, const char* text) {
  if (sink) sink(text);
}

// A record's values in file order; values a line does not supply keep the row's earlier ones.
constexpr int16_t PageFormat::*kRecordFields[8] = {
    &PageFormat::formatId, &PageFormat::startRow, &PageFormat::rowCount,  &PageFormat::nameCol,
    &PageFormat::nameCol2, &PageFormat::priceCol, &PageFormat::priceCol2, &PageFormat::nameLen};

constexpr const char* kNotSupported = "Hauppage Adapter is not currently supported\r\n";

}  // namespace

void reset_ini_config() {
  memset(tf, 0, sizeof tf);
  memset(spe, 0, sizeof spe);
  for (int row = 1; row <= 6; ++row) spe[row][0] = -1;
  memset(translation, 0, sizeof translation);
  memset(Ignore, 0, sizeof Ignore);
  nAdapt = 0;
  bDoBackup = 0;
  bNextEarly = 0;
}

void PutTrans(char* entry, const char* line) {
  const char* eq = strchr(line, '=');
  const char* text = eq ? eq + 1 : "";
  size_t n = strcspn(text, "\r\n");
  if (n > kTranslationSize - 1) n = kTranslationSize - 1;
  memcpy(entry, text, n);
  entry[n] = '\0';
}

void PlaceTrans(const char* line) {
  const char* eq = strchr(line, '=');
  if (!eq) return;
  size_t key_len = static_cast<size_t>(eq - line);
  for (int k = 0; k < kSyntaxKeys; ++k) {
    if (strlen(syntax[k]) == key_len && strncmp(line, syntax[k], key_len) == 0) {
      PutTrans(translation[k], line);
      return;
    }
  }
}

void DoIniResults(FILE* f) {
  char line[kIniLineSize];
  while (read_line(f, line) && line[0] != '[') PlaceTrans(line);
}

void DoIniPE(FILE* f) {
  char line[kIniLineSize];
  while (read_line(f, line) && line[0] != '[') {
    int16_t v[5] = {};
    if (scan_ints(line, v, 5) < 1) continue;
    if (v[0] < 1 || v[0] > kPeRows) continue;  // a row outside the table is not stored
    memcpy(spe[v[0]], v, sizeof v);
  }
}

void DoIniOptions(FILE* f, const IniCallbacks& cb) {
  bDoBackup = 0;
  bNextEarly = 0;
  char line[kIniLineSize];
  while (read_line(f, line) && line[0] != '[') {
    char word[kIniLineSize];
    if (starts_with(line, "DefGroup=")) {
      copy_word(line + 9, word, sizeof word);
      if (cb.select_group) cb.select_group(word);
    } else if (starts_with(line, "Adapter=")) {
      copy_word(line + 8, word, sizeof word);
      if (strcmp(word, "Varnhold") == 0) {
        nAdapt = 1;
      } else {
        if (strcmp(word, "Hauppage") == 0) nAdapt = 2;
        say(cb.write_win, kNotSupported);
      }
    } else if (starts_with(line, "Ignore=")) {
      copy_word(line + 7, Ignore, sizeof Ignore);
    } else if (starts_with(line, "Backup=")) {
      copy_word(line + 7, word, sizeof word);
      if (strcmp(word, "Yes") == 0) bDoBackup = 1;
      if (strcmp(word, "No") == 0) bDoBackup = 0;
    } else if (starts_with(line, "NextPageEarly=")) {
      copy_word(line + 14, word, sizeof word);
      bNextEarly = strcmp(word, "Yes") == 0 ? 1 : 0;
    }
  }
}

int ReadIniFile(FILE* f, const IniCallbacks& cb) {
  reset_ini_config();
  if (!f) return 0;
  char line[kIniLineSize];
  for (int i = 0; i < 2; ++i)
    if (!read_line(f, line)) return 1;

  int row = 1;                // the tf row the next record fills
  bool second_group = false;  // after "[2": record numbers are no longer checked
  while (read_line(f, line)) {
    if (line[0] == '[') {
      switch (line[1]) {
        case 'R':
          DoIniResults(f);
          break;
        case 'P':
          DoIniPE(f);
          break;
        case 'O':
          DoIniOptions(f, cb);
          break;
        case '2':
          row = 9;
          second_group = true;
          break;
        default:
          break;
      }
    }
    int16_t v[8];
    int n = scan_ints(line, v, 8);
    // In the first group a record must carry its row's number; anything else ends the reading
    // before it is stored, so no row holds another row's layout.
    if (!second_group && (n < 1 || v[0] != row)) {
      say(cb.alert, "Format error in SHRMGR.INI");
      return 1;
    }
    if (n >= 1 && row >= 1 && row <= kFormatRows) {
      for (int i = 0; i < n; ++i) tf[row].*kRecordFields[i] = v[i];
    }
    ++row;
  }
  return 1;
}

int ReadIni(const IniCallbacks& cb) {
  std::string path = platform::find_config_file("shrmgr.ini");
  FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "r");
  int result = ReadIniFile(f, cb);
  if (f) fclose(f);
  return result;
}
