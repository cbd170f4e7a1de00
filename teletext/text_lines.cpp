// Bounded line and field readers for the sequence and position files.
#include "teletext/text_lines.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "teletext/teletext_hooks.h"

// Takes hand-edited text apart in steps: gettline fetches a bounded line, is_comment_line tells
// whether it is to be ignored, StrInLine cuts out one comma field and int_field turns a text into
// a number. The functions share no state beyond the file's read position.
int gettline(FILE* f, char* buf, size_t size) {
  if (size == 0) return 0;
  size_t n = 0;
  int c = EOF;
  while (n + 1 < size) {
    c = std::fgetc(f);
    if (c == EOF || c == 0) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = '\0';
  if (n + 1 == size && buf[n - 1] != '\n') {
    // Cut: pass over the rest of this line so that it never reads as a line of its own.
    tt_alert("Could not find end of line character");
    do c = std::fgetc(f);
    while (c != EOF && c != '\n' && c != 0);
    return 1;
  }
  // A last line without a line feed also ends in EOF, so only EOF with nothing stored means the
  // end; a lone zero byte counts as an empty line.
  if (c == EOF && n == 0) return 0;
  return 1;
}

void StrInLine(const char* line, char* out, int n, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  if (n < 1) return;
  const char* p = line;
  // For field 3 of "A,B,C" two commas are passed and p stands on C.
  for (int field = 1; field < n; ++field) {
    p = std::strchr(p, ',');
    if (!p) return;
    ++p;
  }
  size_t len = std::strcspn(p, ",");
  if (len > size - 1) len = size - 1;
  std::memcpy(out, p, len);
  out[len] = '\0';
}

bool int_field(const char* text, int* value) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
  // Without this test strtol would return 0 for "abc", the same as for a real "0".
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  errno = 0;
  long v = std::strtol(p, nullptr, 10);
  if (errno == ERANGE || v < INT16_MIN || v > INT16_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

bool is_comment_line(const char* line) {
  return line[0] == '\0' || line[0] == ' ' || line[0] == '\n' || line[0] == '\r' || line[0] == '!';
}
