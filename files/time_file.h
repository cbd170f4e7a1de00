// "Time.dat": the date of the last data save, which the daily mode reads at start-up.
//
// The file holds the date's text form ("4/7/95", "12/12/100") and its terminating zero byte.
// Files of earlier versions hold exactly 8 bytes, with no terminator when the text fills them
// ("12/12/95"); they read the same.
#pragma once

#include <string>

#include "store/dates.h"

// The date of the last save read from "Time.dat" at start-up (daily modes), later the date of
// the last daily load; 0 = none, and then no daily load runs.
inline DayNumber lastddate = 0;

// Replaces "Time.dat" in the working directory with the text and its terminator, atomically.
// On failure the error number goes to *error when given.
bool write_time_text(const std::string& date_text, int* error = nullptr);
// The text of "Time.dat" up to its first zero byte or its end; empty when there is no file.
std::string read_time_text();

// Writes "Time.dat" with the later of today and the broadcast's date (Gettime). 1 when written;
// a failure is shown ("Error reading/writing file", and the file and cause in the text window).
int SaveDate();
// The date in "Time.dat" (datetoi of its text); 0 when there is no file or it holds no date.
DayNumber read_last_save_date();
