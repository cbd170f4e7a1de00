// The configuration read from "shrmgr.ini" at start-up: page formats, results vocabulary, PE lines, options.
//
// The tables are plain globals defined inline here, so the parser and the results capture read
// them by including this header alone. "shrmgr.ini" is read once and never written.
//
// File layout: two lines that are not interpreted, then page-format records
// "n,startRow,rowCount,nameCol,nameCol2,priceCol,priceCol2,nameLen" numbered 1, 2, 3 ... (first
// group, numbers checked); a line beginning "[2" takes row 9 itself and starts the second group
// (numbers not checked), whose next record is row 10, the Teletext 2000 layout. Lines beginning
// "[R", "[P" and "[O" open the results, PE and options sections; each section runs up to and
// including the next line beginning "[".
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

// One page layout (columns 1-based; rows counted from 0, the header row).
struct PageFormat {
  int16_t formatId;   // the row's own number, 1..10
  int16_t startRow;   // rows r > startRow - 3 are parsed
  int16_t rowCount;   // rows 0 .. rowCount - 1 are read
  int16_t nameCol;    // column of the first share name of a row
  int16_t nameCol2;   // column of the second share name; 0 = one share per row
  int16_t priceCol;   // column of the first price
  int16_t priceCol2;  // column of the second price
  int16_t nameLen;    // names are cut to nameLen + 1 characters
};
static_assert(sizeof(PageFormat) == 16, "eight 16-bit values");

constexpr int kFormatRows = 10;  // rows 1..10 of tf; row 10 is the Teletext 2000 layout
constexpr int kPeRows = 10;      // rows 1..10 of spe
constexpr int kSyntaxKeys = 14;
constexpr int kTranslationSize = 55;  // texts of at most 54 characters and their terminator
constexpr int kIgnoreSize = 30;       // a word of at most 29 characters and its terminator
constexpr int kIniLineSize = 99;      // lines are read in pieces of at most 98 characters

// The page-format table, addressed by cha (1..10); row 0 is not used.
inline PageFormat tf[kFormatRows + 1] = {};
// PE-line table, rows 1..10 (row 0 not used): a PageFormat number (-1 = none) and four layout
// values for pages of that format that carry PE and yield columns.
inline int16_t spe[kPeRows + 1][5] = {};

// The results vocabulary: the fixed keys and, for each, the text the results pages use.
inline constexpr const char* syntax[kSyntaxKeys] = {"Name",       "Turnover", "Profit",  "EPS",     "Div",
                                                    "InterimDiv", "TotalDiv", "Comment", "YearEnd", "Final",
                                                    "Interim",    "Million",  "Billion", "Spare"};
inline char translation[kSyntaxKeys][kTranslationSize] = {};
// Indices into syntax and translation.
enum class ResultKey : int {
  kName,
  kTurnover,
  kProfit,
  kEPS,
  kDiv,
  kInterimDiv,
  kTotalDiv,
  kComment,
  kYearEnd,
  kFinal,
  kInterim,
  kMillion,
  kBillion,
  kSpare
};
inline const char* translation_of(ResultKey k) {
  return translation[static_cast<int>(k)];
}

// A price page whose second row contains this word is skipped; empty = none.
inline char Ignore[kIgnoreSize] = {};
// Adapter kind: 0 none named, 1 the serial adapter, 2 the card (not supported).
inline int16_t nAdapt = 0;
// 1: saving the share data file first keeps the previous file as the backup.
inline int16_t bDoBackup = 0;  // "Backup=Yes"; the data file acts on it
// 1: a download slot whose page is complete takes the next page of its channel's section at
// once, instead of waiting for the rest of its group ("NextPageEarly=Yes"; off by default).
inline int16_t bNextEarly = 0;

// What the reader asks of the window side; any may be empty (nothing shown).
struct IniCallbacks {
  std::function<void(const char*)> write_win;     // a text for the text window
  std::function<void(const char*)> alert;         // a message box
  std::function<void(const char*)> select_group;  // "DefGroup=": select that chooser entry
};

// Zeroes every table and option; spe rows 1..6 get format number -1 (none).
void reset_ini_config();
// Finds "shrmgr.ini" (working directory, then the program's folder) and reads it. Returns 1
// when the file was read (even when a format error ended the reading early), 0 when there is
// none; the configuration is reset first either way.
int ReadIni(const IniCallbacks& cb = {});
// Reads an open configuration file from its first line.
int ReadIniFile(FILE* f, const IniCallbacks& cb = {});

// The section readers: each reads lines until end of file or through a line beginning "[".
void DoIniResults(FILE* f);
void DoIniPE(FILE* f);
void DoIniOptions(FILE* f, const IniCallbacks& cb = {});
// A results line "key=text": on a key of syntax, PutTrans copies the text into its entry.
void PlaceTrans(const char* line);
// Copies the text after the first "=" of line into entry (kTranslationSize bytes), cut to fit.
void PutTrans(char* entry, const char* line);
