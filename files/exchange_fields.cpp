// Field reading and writing of the exchange forms.
#include "files/exchange_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace files {

// Turns separated text into values and values back into text. On the way in, read_raw cuts one
// field and moves pos_ past its end; next, next_counted and row_first differ only in which empty
// fields they let through, and the get functions parse what next returns. row_start_ carries the
// row ends between calls. On the way out, the put functions format a value and append it to the
// writer, and take empties the buffer, best after end_row.
void FieldReader::read_raw(std::string& field) {
  field.clear();
  const size_t start = pos_;
  while (pos_ < text_.size() && pos_ - start < static_cast<size_t>(kFieldChars)) {
    const char c = text_[pos_];
    if (c == sep_ || c == '\r' || c == '\n') break;
    ++pos_;
  }
  field.assign(text_, start, pos_ - start);
  row_start_ = false;
  if (pos_ >= text_.size()) return;
  const char c = text_[pos_];
  if (c == sep_) {
    ++pos_;
  } else if (c == '\r' || c == '\n') {
    ++pos_;
    // CR LF is taken as one line end here; otherwise the LF would give an extra empty field and a
    // false blank line.
    if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    row_start_ = true;
  }
  // Otherwise the field was cut at kFieldChars: the rest follows as the next field.
}

// Each read_raw call consumes at least one character while text remains, so runs of separators and
// line ends cannot stall the loop.
bool FieldReader::next(std::string& field) {
  while (pos_ < text_.size()) {
    read_raw(field);
    if (!field.empty()) return true;
  }
  field.clear();
  return false;
}

bool FieldReader::next_counted(std::string& field) {
  if (pos_ >= text_.size()) {
    field.clear();
    return false;
  }
  read_raw(field);
  return true;
}

bool FieldReader::row_first(std::string& field) {
  while (pos_ < text_.size()) {
    // Saved before the read because read_raw overwrites row_start_, and the test below needs the
    // state on both sides of the field.
    const bool started_row = row_start_;
    read_raw(field);
    if (!field.empty()) return true;
    // An empty field ended by a separator at the start of a row is that row's first field;
    // one ended by the row's end is a blank line or the padding of the row before.
    if (started_row && !row_start_) return true;
  }
  field.clear();
  return false;
}

bool FieldReader::row_text(std::string& text) {
  if (!row_first(text)) return false;
  std::string f;
  // row_start_ is tested first, so a field of the following row is never consumed. The row
  // "a,,b,," comes out as "a,,b", and a row of separators alone gives an empty text with a true
  // result.
  while (!row_start_ && next_counted(f)) {
    text += sep_;
    text += f;
  }
  while (!text.empty() && text.back() == sep_) text.pop_back();
  return true;
}

void FieldWriter::field(const char* text, size_t n) {
  out_.append(text, n);
  out_ += sep_;
}

void FieldWriter::end_row() {
  // Works only while the last separator is still in out_. If take() ran between the last field and
  // this call, that separator has already been handed over and stays in the row.
  if (!out_.empty() && out_.back() == sep_) out_.pop_back();
  out_ += "\r\n";
}

std::string FieldWriter::take() {
  std::string t;
  // The swap leaves out_ empty, so pending() starts again from 0.
  t.swap(out_);
  return t;
}

// ---- values

long parse_integer(const std::string& field) {
  const char* p = field.c_str();
  const char* end = p + field.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  // from_chars accepts no leading plus, so the sign is taken off here and applied at the end.
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  long v = 0;
  const auto r = std::from_chars(p, end, v);
  // Too many digits saturate instead of giving 0, so the narrower clamps in the get functions
  // still end at the right limit.
  if (r.ec == std::errc::result_out_of_range)
    return negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
  if (r.ec != std::errc()) return 0;
  return negative ? -v : v;
}

float parse_real(const std::string& field) {
  const char* p = field.c_str();
  const char* end = p + field.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // from_chars would also read "inf" and "nan"; requiring a digit or a point first makes them 0.
  if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) return 0;
  float v = 0;
  const auto r = std::from_chars(p, end, v, std::chars_format::general);
  // Unlike parse_integer, a value out of range gives 0: "1e50" does not fit a float.
  if (r.ec != std::errc() || !std::isfinite(v)) return 0;
  return negative ? -v : v;
}

namespace {
template <typename T>
T clamp_to(long v) {
  // The clamp runs on long, before narrowing, so nothing wraps: 70000 becomes 32767 for int16_t,
  // and -5 becomes 0 for uint16_t.
  return static_cast<T>(std::clamp<long>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}
}  // namespace

bool getstr(FieldReader& in, std::string& text) {
  return in.next(text);
}

bool getint(FieldReader& in, int16_t& value) {
  std::string f;
  const bool ok = in.next(f);
  // At the end of the text next() has cleared f, so value is set to 0 rather than left as it was.
  value = clamp_to<int16_t>(parse_integer(f));
  return ok;
}

bool getwint(FieldReader& in, uint16_t& value) {
  std::string f;
  const bool ok = in.next(f);
  value = clamp_to<uint16_t>(parse_integer(f));
  return ok;
}

bool getlint(FieldReader& in, int32_t& value) {
  std::string f;
  const bool ok = in.next(f);
  value = clamp_to<int32_t>(parse_integer(f));
  return ok;
}

bool getfloat(FieldReader& in, float& value) {
  std::string f;
  const bool ok = in.next(f);
  value = parse_real(f);
  return ok;
}

// ---- writing

std::string exchange_commas(const std::string& text) {
  std::string t = text;
  // Both swaps happen in one pass, so no character is changed twice: "a,b;c" gives "a;b,c", and a
  // second call restores it.
  for (char& c : t) {
    if (c == ',')
      c = ';';
    else if (c == ';')
      c = ',';
  }
  return t;
}

std::string CheckStr(const std::string& text, bool exchange) {
  if (text.size() > static_cast<size_t>(kFieldChars)) return "Error";
  // The cast keeps bytes from 0x80 up out of the control range where char is signed. Tab, CR and
  // LF are refused, as they would break up the field or row when read back.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "Error";
  return exchange ? exchange_commas(text) : text;
}

// Swapping from and to undoes the change only if the name did not contain the character to
// beforehand.
std::string Substit(const std::string& name, char from, char to) {
  std::string t = name;
  std::replace(t.begin(), t.end(), from, to);
  return t;
}

std::string Substitrmb(const std::string& full_name, char from, char to) {
  return Substit(full_name, from, to);
}

void putstr(FieldWriter& out, const std::string& text, bool exchange) {
  out.field(CheckStr(text, exchange));
}

void putint(FieldWriter& out, long value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.field(buf, static_cast<size_t>(r.ptr - buf));
}

void putwint(FieldWriter& out, unsigned value) {
  putint(out, static_cast<long>(value));
}

void putlint(FieldWriter& out, long value) {
  putint(out, value);
}

void putfloat(FieldWriter& out, double value) {
  const double m = std::fabs(value);
  // The negated comparison also catches nan, for which every comparison is false. The upper limit
  // keeps the fixed form well within buf.
  if (!(m <= 1e10) || m < 1e-10) {
    out.field("0.00", 4);
    return;
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  const size_t n = static_cast<size_t>(r.ptr - buf);
  // A small negative such as -0.004 rounds to "-0.00"; the sign is dropped here.
  if (n == 5 && std::memcmp(buf, "-0.00", 5) == 0) {
    out.field("0.00", 4);
    return;
  }
  out.field(buf, n);
}

void pcrlf(FieldWriter& out) {
  out.end_row();
}

std::string text_of(const char* field, size_t size) {
  // strnlen stops at size, so an array filled to its last byte without a NUL is still read within
  // bounds.
  return std::string(field, strnlen(field, size));
}

// size must be at least 1, because size - 1 is computed unsigned. The last byte stays NUL.
void store_text(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace files
