// Fields of the CSV and ASCII exchange forms: reading a stream of separated fields and writing
// them, with the value forms both forms share.
//
// A field ends at the separator (comma or tab), at CR or at LF (CR LF counts once), or after 98
// characters, whatever comes first; the characters after a cut go on as the next field. Reading
// usually skips empty fields, so line breaks and doubled separators are free; a row of texts may
// instead count them (an empty note is a note). Writing puts the separator after every field and
// ends a row by replacing the last one with CR LF. Numbers are read and written without the
// locale: a decimal comma setting never changes the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace files {

constexpr int kFieldChars = 98;  // characters of a field

// Reads fields from a text held whole in memory.
class FieldReader {
 public:
  FieldReader(std::string text, char separator) : text_(std::move(text)), sep_(separator) {}

  // The next field that is not empty; false at the end of the text.
  bool next(std::string& field);
  // The next field as it stands, empty or not; false at the end of the text.
  bool next_counted(std::string& field);
  // The first field of a row: fields left empty at the end of the row before it (a spreadsheet's
  // padding) and blank lines are passed over; an empty field that starts a row is that row's
  // first field. False at the end of the text.
  bool row_first(std::string& field);
  // A whole row as one text: its fields joined by the separator, the empty fields at its end
  // left out (the row from row_first on). False at the end of the text.
  bool row_text(std::string& text);
  // True when the last field read ended its row (or nothing was read yet).
  bool at_row_start() const { return row_start_; }
  // True when everything has been read.
  bool at_end() const { return pos_ >= text_.size(); }
  // Bytes read so far and in all (for a progress bar).
  size_t position() const { return pos_; }
  size_t size() const { return text_.size(); }

 private:
  // One field from pos_; sets ended_row_ when a CR or LF ended it.
  void read_raw(std::string& field);

  std::string text_;
  char sep_;
  size_t pos_ = 0;
  bool row_start_ = true;  // the last field ended a row (or nothing was read yet)
};

// Collects written fields; the caller moves the text to the file now and then (take()).
class FieldWriter {
 public:
  explicit FieldWriter(char separator) : sep_(separator) {}
  // A field's text and its separator.
  void field(const char* text, size_t n);
  void field(const std::string& text) { field(text.data(), text.size()); }
  // Ends the row: the last separator becomes CR LF (a row without fields is CR LF alone).
  void end_row();
  size_t pending() const { return out_.size(); }
  // Hands over what was written since the last take().
  std::string take();

 private:
  std::string out_;
  char sep_;
};

// ---- reading one field as a value (false at the end of the text; the value is then 0)

// A text field (skipped empty fields first, as every field outside the counted rows).
bool getstr(FieldReader& in, std::string& text);
// Integers as "%d" reads them (a field that is not a number is 0), kept within the target's
// range: getint 16-bit signed, getwint 16-bit unsigned, getlint 32-bit signed.
bool getint(FieldReader& in, int16_t& value);
bool getwint(FieldReader& in, uint16_t& value);
bool getlint(FieldReader& in, int32_t& value);
// A real as "%f" reads it; a field that is not a number (nan and inf included) is 0.
bool getfloat(FieldReader& in, float& value);

// The values of single field texts, for the readers' own use.
long parse_integer(const std::string& field);
float parse_real(const std::string& field);

// ---- writing one field

// A text as it stands; a text longer than 98 characters or holding a control character is
// written as "Error". With exchange, commas and semicolons swap places first.
void putstr(FieldWriter& out, const std::string& text, bool exchange = false);
void putint(FieldWriter& out, long value);       // "%d"
void putwint(FieldWriter& out, unsigned value);  // "%u"
void putlint(FieldWriter& out, long value);      // "%ld"
// "%.2lf"; a magnitude above 1e10 or below 1e-10 (and nan) is written as 0.00, and so is
// anything that rounds to minus zero.
void putfloat(FieldWriter& out, double value);
// Ends a row.
void pcrlf(FieldWriter& out);

// The text putstr writes: "Error" for a text that cannot be written, the exchange applied.
std::string CheckStr(const std::string& text, bool exchange);
// A share name or a company full name with one character replaced by another throughout (the
// CSV form writes "|" for a comma, and reads it back).
std::string Substit(const std::string& name, char from, char to);
std::string Substitrmb(const std::string& full_name, char from, char to);
// Commas and semicolons swapped (sector names and the alarm table's heading in the CSV form).
std::string exchange_commas(const std::string& text);

// A char array's text (up to its first NUL) and a text stored back into one, cut to size - 1
// characters and NUL-padded.
std::string text_of(const char* field, size_t size);
void store_text(char* field, size_t size, const std::string& text);

}  // namespace files
