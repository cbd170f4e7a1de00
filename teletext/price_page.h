// Reads share prices off a captured teletext page into the store and the T-name table.
//
// A price page is 24 text rows of 40 characters. The page-format row tf[cha] says which rows
// carry prices and at which columns each row's one or two (name, price) pairs lie; a price may
// end in a fraction glyph. Names are matched exactly against every share in use. Two special
// kinds: a search-text page (one price after a fixed text) and a position file (names with the
// row and column of their price). Every read stays inside rows 0-23 and inside the 40 columns.
#pragma once

#include <cstdint>

#include "teletext/teletext_hooks.h"

constexpr int kParsedRows = 24;  // rows 0..23 (bytes 0..959) are parsed; row 24 reads as empty
constexpr int kListSlots = 30;   // share list view: name controls 113.., price controls 143..
constexpr int kListNameId = 113;
constexpr int kListPriceId = 143;
constexpr int kListSubPageId = 174;
constexpr int kMaxSearchText = 30;
constexpr int16_t kRefColumns = -1;       // price columns laid out by the page format
constexpr int16_t kRefPositionFile = -2;  // position file named by seastr

// Prices the parser stored since the download began (reset by the download's start).
inline int prices_stored = 0;

// Teletext fraction glyphs.
constexpr unsigned char kGlyphHalf = 0x5C;
constexpr unsigned char kGlyphQuarter = 0x7B;
constexpr unsigned char kGlyphThreeQuarters = 0x7D;

// Row r of TPage for parsing into row (41 bytes): bytes below 0x20 become spaces, the text ends
// after 40 characters. A row outside 0..23 reads as empty.
void getteline(int r, char row[41]);

// Parses the page in TPage with parse mode ref (Ref of the slot); view is the share list view
// (0 = none), subpage the number shown in its control 174. 1: go on with the slot's next
// sub-page (also for an ignored page); 0: the slot is finished (a position file was read).
// In a Teletext 2000 section the page is parsed with format 10; cha is restored on every way out.
int16_t process_telepage(DialogHandle view, int subpage, int ref);

// Parses one row (as getteline gives it) by mode; listed counts the shares listed on the page.
// False when the walk stops (a position file was read).
bool process_line(char* row, DialogHandle view, int ref, int* listed);

// Decodes the price field at column p (0-based) of a 40-character row: a fraction glyph among
// the five characters p..p+4 adds 1/2, 1/4 or 3/4, the first four characters give the number.
// Characters outside the row read as spaces; the row is not changed. False when the field
// holds no number.
bool decode_price_field(const char* row, int p, float* price);

// Cleans a name (10 characters as cut from the row) in place: cut to nameLen + 1 characters
// (at most 13), trailing spaces removed except the first character, emptied when it holds two
// or more digits. Then, unless names-only, writes the price to time point LoadIndex of every
// share in use with exactly that name and sets its foundToday flag (has_price false: flags and
// prices are left alone).
void find_share(char* name, int nameLen, float price, bool has_price);

// 1 when a cleaned name may be listed and recorded: not empty, not two teletext dashes, not two
// '#', not a space and 'A', and without "SHARE".
int ShareNameOK(const char* name);

// The first share in use whose name is exactly name (as far as a name field goes), or -1.
int first_share_named(const char* name);

// Search-text row (mode = share slot s): where the search text seastr occurs in the row, the
// number miss_len characters after it goes to (s, np). listed becomes 1.
void SpecialPL(const char* row, int s, DialogHandle view, int* listed);

// Position file seastr: each line "name,row,column" (row 1 = the header row) gives a price on
// the page for the first share in use with that name, written to time point np.
void SpecialPLInside(DialogHandle view, int* listed);
