// Date packing, parsing, text forms and Julian day arithmetic.
#include "store/dates.h"

#include <cstdio>
#include <cstring>

#include "platform/sys/clock.h"
#include "store/share_store.h"

namespace {

// Turns date texts into packed 16-bit dates and back, and does day arithmetic on them. Text passes
// through the field parser, the year rule and the packer; only the typed-date variant checks the
// calendar in between. Arithmetic unpacks a date, goes through a Julian day number and packs the
// result again. Apart from reading the share store's broadcast date, the functions share no
// changing state.
constexpr int kFieldCap = 100000;  // a field never grows beyond this, whatever the text holds

// Reads one field starting at text: digits until "/", "-" or the end; spaces and other characters
// are skipped. Returns the characters consumed (terminator excluded); *digits counts digits seen.
int parse_field(const char* text, int* value, int* digits) {
  int v = 0;
  int i = 0;
  for (; text[i] != '\0' && text[i] != '/' && text[i] != '-'; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') continue;
    ++*digits;
    // The cap is tested before multiplying, so v can still reach 999999, but long digit runs
    // cannot overflow the int.
    if (v < kFieldCap) v = v * 10 + (c - '0');
  }
  *value = v;
  return i;
}

// Reads three fields, each one character after the terminator of the one before.
// Returns false when the text holds no digit at all.
bool parse_fields(const char* text, int f[3]) {
  int digits = 0;
  const char* p = text ? text : "";
  for (int k = 0; k < 3; ++k) {
    f[k] = 0;
    // Missing fields stay 0: "1/2" yields year 0, which typed_year turns into 100, the year 2000.
    if (*p == '\0') continue;
    p += parse_field(p, &f[k], &digits);
    if (*p != '\0') ++p;
  }
  return digits > 0;
}

// Typed years: below 80 means 2000 + year, 1000 and above a full year; else Y as written.
int typed_year(int y) {
  if (y < 80) return y + 100;
  if (y >= 1000) return y - 1900;
  return y;
}

DayNumber pack(int day, int month, int Y) {
  // For 1/2/95 this is 1 + 64 + 512 * 15 = 7745. Day and month are not masked, so a day of 32
  // carries into the month; the final mask wraps the year field modulo 128.
  return static_cast<DayNumber>(static_cast<unsigned>(day + 32 * month + 512 * (Y - 80)) & 0xFFFFu);
}

}  // namespace

DayNumber datetoi(const char* text) {
  int f[3];
  if (!parse_fields(text, f)) return 0;
  return pack(f[0], f[1], typed_year(f[2]));
}

DayNumber valid_datetoi(const char* text) {
  int f[3];
  if (!parse_fields(text, f)) return 0;
  const int Y = typed_year(f[2]);
  // Y 80..207 fills the seven-bit year field exactly (0..127); any other year would wrap onto a
  // wrong one.
  if (Y < 80 || Y > 207 || !DayWithinMonth(f[1], f[0], Y + 1900)) return 0;
  return pack(f[0], f[1], Y);
}

DayNumber USdatetoi(const char* text) {
  int f[3];
  if (!parse_fields(text, f)) return 0;
  return pack(f[1], f[0], typed_year(f[2]));
}

int32_t datetoa(char* buffer, DayNumber date) {
  int day, month, Y;
  rdmy(date, &day, &month, &Y);
  std::snprintf(buffer, kDateTextSize, "%d/%d/%d", day, month, Y);
  return julian(day, month, Y);
}

std::string date_text(DayNumber date) {
  char buf[kDateTextSize];
  datetoa(buf, date);
  return buf;
}

std::string date_field_text(DayNumber date) {
  return date == 0 ? "No Date" : date_text(date);
}

DayNumber date_from_field_text(const char* text) {
  if (text == nullptr || std::strcmp(text, "No Date") == 0) return 0;
  return datetoi(text);
}

int32_t julian(int day, int month, int Y) {
  // An invalid date makes Jday return 0, so the result is then -2433386, not 0.
  return Jday(day, month, Y + 1900) - kSerialDayBase;
}

bool LeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool DayWithinMonth(int month, int day, int year) {
  static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day <= 0 || month < 1 || month > 12) return false;
  int length = kLength[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
  return day <= length;
}

int32_t Jday(int day, int month, int year) {
  if (year <= 99) year += 1900;
  if (!DayWithinMonth(month, day, year)) return 0;
  // Counting months from March puts the leap day at the year's end, so the month term needs no
  // leap test. 6 February 1995 becomes month 11 of 1994: 693960 + 34333 + 337 + 6 + 1721119 =
  // 2449755.
  if (month > 2) {
    month -= 3;
  } else {
    month += 9;
    year -= 1;
  }
  int32_t c = year / 100;
  int32_t ya = year - 100 * c;
  return 146097 * c / 4 + 1461 * ya / 4 + (153 * month + 2) / 5 + day + 1721119;
}

void Mdy(int32_t jdn, int* month, int* day, int* year) {
  int32_t j = jdn - 1721119;
  int32_t y = (4 * j - 1) / 146097;
  j = 4 * j - 1 - 146097 * y;
  int32_t dd = j / 4;
  j = (4 * dd + 3) / 1461;
  dd = 4 * dd + 3 - 1461 * j;
  dd = (dd + 4) / 4;
  int32_t m = (5 * dd - 3) / 153;
  dd = 5 * dd - 3 - 153 * m;
  *day = (dd + 5) / 5;
  int32_t yr = 100 * y + j;
  // Here m counts from March as 0, so 10 and 11 are January and February of the following calendar
  // year.
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    ++yr;
  }
  *month = m;
  *year = yr;
}

DayNumber rdat(int day, int month, int Y) {
  // The reduction agrees with pack's wrap: Y 130 becomes 2, and 2 - 80 modulo 128 is 50, the same
  // as 130 - 80.
  return pack(day, month, Y % 128);
}

void rdmy(DayNumber date, int* day, int* month, int* Y) {
  *day = date & 31;
  *month = (date >> 5) & 15;
  *Y = (date >> 9) + 80;
}

DayNumber PreviousDay(DayNumber date, int n) {
  int day, month, Y;
  rdmy(date, &day, &month, &Y);
  int32_t j = Jday(day, month, Y + 1900);
  // Date 0 unpacks to day 0 and stops here, so "no date" stays 0 whatever n is.
  if (j == 0) return 0;
  int year;
  Mdy(j + n, &month, &day, &year);
  return rdat(day, month, year - 1900);
}

int32_t serial_day(DayNumber date) {
  int day, month, Y;
  rdmy(date, &day, &month, &Y);
  return julian(day, month, Y);
}

DayNumber Gettime() {
  platform::LocalTime now = platform::local_time();
  DayNumber today = rdat(now.day, now.month, now.year - 1900);
  if (d != nullptr && d->teletextDate != 0 && d->teletextDate > today) return d->teletextDate;
  return today;
}

int GetClock() {
  return platform::local_time().hour;
}

int weekday_of(DayNumber date) {
  static const int32_t kMonday = julian(6, 2, 95);  // 6 February 1995
  int32_t w = (serial_day(date) - kMonday) % 7;
  // The remainder is negative for dates before the reference Monday: one day earlier gives -1,
  // which becomes 6, Sunday.
  return w < 0 ? w + 7 : w;
}

int today_weekday() {
  return weekday_of(Gettime());
}
