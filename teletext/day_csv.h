// "DAYDATA.CSV": one day of prices typed or exported elsewhere, read into the T-name table.
//
// Text file. First line the day's date (it must contain "/"); then one line per share,
// "name,price". Empty lines are passed over.
#pragma once

constexpr const char* kDayCsvFile = "DAYDATA.CSV";

// Reads the file into the T-name table (allocated when needed): TwoDate becomes the file's date,
// DLCnt the number of entries stored (at most 2500). Entries keep no page-format digit (byte 12
// is 0). 1 on success; 0 with "Could not find file DAYDATA.CSV", "No valid date found in CSV
// file" (DLCnt unchanged) or "Invalid CSV file missing comma(s)" (DLCnt the entries before it).
int ImportCSVDate();
