// The calendar: packed DayNumber dates, their text forms, Julian day numbers and today's date.
//
// A DayNumber is 16 bits: day in bits 0..4, month in 5..8, year field in 9..15, where the year
// field is (Y - 80) mod 128 and Y is the year minus 1900 (95 = 1995, 100 = 2000). For 1980..2107
// the field is year - 1980, so later dates compare greater as unsigned numbers; 0 = no date.
// The text form is "%d/%d/%d" of day, month and Y, unpadded: 1/2/95, 1/3/100.
//
// Serial days (Julian Day Number - 2,433,386, days since 14 April 1950) are kept in 32 bits;
// they are used only through differences.
#pragma once

#include <cstdint>
#include <string>

using DayNumber = uint16_t;

constexpr int32_t kSerialDayBase = 2433386;  // Julian Day Number of serial day 0
constexpr int kDateTextSize = 12;            // enough for any "%d/%d/%d" of a DayNumber and NUL

// Parses day, month and year fields separated by "/" or "-" (spaces ignored). A year below 80 is
// 2000 + year, a year of 1000 or more is taken as a full year, others are Y ("95", "100"). A text
// without any digit is 0 (no date); otherwise the fields are packed without validation.
DayNumber datetoi(const char* text);
// The same with the fields in the order month, day, year.
DayNumber USdatetoi(const char* text);
// datetoi for a date the user types: 0 unless the day lies within its month and the year within
// 1980..2107, so that "32/1/96" or "29/2/95" never packs into some other day.
DayNumber valid_datetoi(const char* text);
// Writes the text form of the date into buffer (kDateTextSize bytes) and returns its serial day.
int32_t datetoa(char* buffer, DayNumber date);
// The text form of a date ("1/2/95").
std::string date_text(DayNumber date);
// A dialog field's form: "No Date" for 0, else the text form.
std::string date_field_text(DayNumber date);
// Reads a dialog field's form: 0 for "No Date", else datetoi.
DayNumber date_from_field_text(const char* text);

// Serial day of day, month, Y (Y = year - 1900).
int32_t julian(int day, int month, int Y);
// Julian Day Number of a Gregorian date, 0 when the date is invalid; years 0..99 mean 1900 + year.
int32_t Jday(int day, int month, int year);
// The Gregorian date of a Julian Day Number (full year).
void Mdy(int32_t jdn, int* month, int* day, int* year);
bool LeapYear(int year);
// False for day 0, a month outside 1..12 or a day beyond the month's length.
bool DayWithinMonth(int month, int day, int year);
// Packs day, month and Y (year - 1900).
DayNumber rdat(int day, int month, int Y);
// Unpacks a date into day, month and Y (year field + 80).
void rdmy(DayNumber date, int* day, int* month, int* Y);
// The date n days later (n < 0: earlier); 0 for a date that is not a valid calendar date.
DayNumber PreviousDay(DayNumber date, int n);
// Serial day of a date (datetoa without the text).
int32_t serial_day(DayNumber date);

// Today from the platform clock; the broadcast's date (d->teletextDate) instead when it is
// non-zero and later, so a PC whose clock lags the broadcast files data under the broadcast's date.
DayNumber Gettime();
// The hour of the day, 0..23, from the platform clock.
int GetClock();
// Day of the week of a date, 0 = Monday .. 6 = Sunday (6 February 1995 was a Monday).
int weekday_of(DayNumber date);
// Day of the week of Gettime().
int today_weekday();
