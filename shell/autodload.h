// The daily automatic download: once a working day, inside its hours, load Teletext 2000 + 400
// and keep that day's recorded names under a dated file name.
//
// The timer calls Autodload in a daily mode while the day has not been loaded and the hour is in
// the schedule's window. Morning loads (the "T2000" schedule) run Tuesday to Saturday, evening
// loads Monday to Friday. The store is not saved: that stays with the user.
#pragma once

#include <functional>
#include <string>

#include "store/dates.h"

// Day of the week as the daily schedule counts it: 0 Sunday .. 6 Saturday.
int autodload_weekday(DayNumber day);
// True when the schedule rests on that day: Sundays, and Mondays in the "T2000" schedule or
// Saturdays in the evening one.
bool autodload_rest_day(DayNumber day, bool t2000);

// The names the day's "snames.nnn" is kept under: "T%s.D" with the first five characters of the
// date text, every "/" as "a" (4/7/95 gives T4a7a9.D), and the same with the whole date text
// (T4a7a95.D), used when the short name is taken, so a year later nothing is overwritten.
std::string snames_short_name(DayNumber day);
std::string snames_long_name(DayNumber day);
// Renames "snames.nnn" to the short name when it is free, else to the long name when that is free.
// Returns the name used; on failure (no file, both names taken, the rename refused) writes
// "Could not rename snames.nnn to %s\r\n" to the text window and returns "".
std::string rename_snames(DayNumber day);

// One daily load: nothing when lastddate is 0 (no "Time.dat") or on a rest day; otherwise
// announces it, runs command 205 on the main window to its end, sets lastddate to the day and
// renames "snames.nnn".
void Autodload();

// The load itself (default: command 205 sent to the main window). Tests replace it.
inline std::function<void()> autodload_load;
