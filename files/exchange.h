// The whole store as text for spreadsheets and other programs, and back: the ASCII form
// "SDATA.DAT" (tab-separated: shares, prices, dates, portfolios, the tariff) and the CSV form
// "SDATA.CSV" (labelled comma-separated rows: all of that and the sector names, pruning, company
// results, alarm levels and groups).
//
// Both writers write every slot in use (fullns), whatever the current view shows, go through the
// safe save (the previous file becomes "SDATA.BAK" or "SDATA.CSB" with "Backup=Yes") and change
// nothing in the store. The readers fill a store the caller has emptied (zero_data) and stop at
// the first label out of place, keeping what they read so far. Every piece of work runs as
// progress steps: a share (ASCII) or a row of prices (CSV) at a time.
#pragma once

#include <cstdio>
#include <string>

#include "files/exchange_fields.h"

namespace files {

constexpr const char* kAsciiFile = "SDATA.DAT";
constexpr const char* kAsciiBackup = "SDATA.BAK";
constexpr const char* kCsvFile = "SDATA.CSV";
constexpr const char* kCsvBackup = "SDATA.CSB";
constexpr int kPassShares = 254;  // shares of one CSV pass: a row holds a label and 254 values

// The passes of a CSV form for ns shares: ns / 254 full ones and one with the rest (possibly
// none, which still has its labels and date rows).
inline int csv_passes(int shares) {
  return shares / kPassShares + 1;
}
inline int pass_shares(int shares, int pass) {
  const int n = shares - pass * kPassShares;
  return n < 0 ? 0 : (n > kPassShares ? kPassShares : n);
}

// Writes the ASCII form to "SDATA.DAT" (a path may be given for tests and benchmarks). 0, or -1
// after "Error reading/writing file" with the previous file as it was.
int AsciiOut(const std::string& path = kAsciiFile);
// Writes the CSV form to "SDATA.CSV", in the cancellable progress window ("Saving CSV ....");
// Cancel leaves the previous file as it was. 0, or -1 (failed or cancelled).
int CsvOut(const std::string& path = kCsvFile);

// Reads the ASCII form of an opened file (owned and closed here) into the store, in the
// cancellable progress window ("Loading ASCII ....", each share shown on the status line).
// 0, or -2 when it stopped (a count out of range, the file ending before its last field, Cancel
// or Escape).
int finp(FILE* file);
// Opens "SDATA.DAT", empties the store (zero_data, forget_share_records) and runs finp. A file that cannot be
// opened gives "Could not find input data file" and -1 with the store as it was.
int pin(const std::string& path = kAsciiFile);

// Reads the CSV form of an opened file (owned and closed here) in "Loading CSV ....": 0, or -2
// after the message of the first label out of place (or on Cancel). A complete read leaves
// the display orders and the results lookup the identity and fullns = ns.
int fcinp(FILE* file);
// Opens "SDATA.CSV", empties the store (zero_data, forget_share_records), runs fcinp and then completes the
// import whatever it returned: "alarm.dat" read again, the display orders the identity, the unused columns
// and records cleared (ZeroEndPrices), bAvg = bBuySell = 0. Returns fcinp's result. A file that cannot be
// opened gives "Could not find input data file" and -1 with the store as it was.
int pcin(const std::string& path = kCsvFile);

// The CSV alarm section at the writer's or reader's position: "Alarm Info", the 21 alarm words,
// the heading, one row of seven values per slot 0..fullns-1 (writing) or 0..ns-1 (reading),
// GrpCnt, "Group Names" and the names. CSVAlarmIn returns 0, or -2 after "Data Synchronisation
// error at\nAlarm Info".
void CSVAlarmOut(FieldWriter& out);
int CSVAlarmIn(FieldReader& in);

}  // namespace files
