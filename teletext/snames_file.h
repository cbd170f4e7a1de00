// "SNAMES.NNN": the T-names of the last Teletext 2000 download, kept for the names-only import.
//
// Text file. First line "<count> <date>" (the date of the download in its text form); then one
// line per entry: the name (at most 9 characters) padded to 10 columns, a blank, the page-format
// digit in column 11 and the price from column 12 on ("%-10s %s%f").
#pragma once

#include "store/dates.h"

constexpr const char* kSnamesFile = "SNAMES.NNN";

// Writes DLCnt entries of the T-name table (at most the table's 2500) dated today, replacing the
// file whole or not at all. 1 on success, 0 when the file cannot be written (the error number in
// *error when given) or there is no table.
int SaveTName(int* error = nullptr);

// Reads the file back into the T-name table: DLCnt becomes the number of entries stored (at most
// 2500), TwoDate the trading day before the file's date (Monday and Sunday give the Friday before)
// and "Recorded Teletext 2000 data from %s\r\n" goes to the text window. 0 when the file is
// missing or its first line holds no count and date.
int LoadTName();
// The date of the file LoadTName read last (0 before any). Its Teletext 2000 entries (format
// digit ':') hold the prices of TwoDate, the trading day before; its other entries, from the same
// download's Teletext 400 pages, hold that day's own prices.
inline DayNumber TNameDate = 0;

// The trading day before date: Monday and Sunday give the Friday before, other days the day before.
DayNumber previous_trading_day(DayNumber date);
