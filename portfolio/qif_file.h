// A holding's ledger file in the QIF "Invst" form, written and read back.
//
// The file is "!Type:Invst" and, for each entry up to the first dated 0 (entries whose action is
// "None" left out), the lines D (month/day/year), Y (share name), N (action), I (price, pence),
// Q (number), O (charges, pounds), T (price x number, pence), M (comment) and "^^", each ending
// CR LF. Years before 2000 are written "D01/03/95", from 2000 on "D01/03'00", the form QIF readers
// take for this century. Files of older versions, with the charges on a "C" line and the year as
// year - 1900 ("D01/03/100"), load the same. A ledger file is outside input: every line is read
// bounded, at most 200 entries are kept, and a comment keeps at most 99 characters.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "store/dates.h"

namespace platform {
class AtomicFile;
}

// Reads one line (up to CR, LF or CR LF) into buffer, at most size - 1 characters; the rest of
// a longer line is skipped. Returns the characters stored, -1 at the end of the file.
int getl(FILE* f, char* buffer, size_t size);
// Writes one line and its CR LF. False when the write failed.
bool putl(platform::AtomicFile& f, const std::string& line);

// The date line's text after "D": "01/03/95", "01/03'00".
std::string qif_date(DayNumber date);
// Reads a QIF date, month first: "/YY" (80..99 are 19YY, 00..79 20YY), "'YY" (20YY), "/1YY"
// (year - 1900) and "/YYYY". 0 when it is not a calendar date the store can hold.
DayNumber read_qif_date(const char* text);

// The whole file text of the ledger in memory, for share slot `share`.
std::string ledger_qif_text(int share);
// Writes the ledger file of holding h of portfolio p through a temporary file and a rename.
// 1 on success, 0 when the file could not be written (the old file is then untouched).
int SaveTrans(int share, int p, int h);
// Reads holding h's ledger file into the entries; the number read (0 without a file or when the
// first line is not "!Type:Invst").
int LoadTrans(int p, int h);
// The same from an open file (used by LoadTrans and the fuzz harness).
int LoadTransFrom(FILE* f, int p, int h);
