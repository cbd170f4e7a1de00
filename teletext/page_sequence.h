// The page sequence "SHARES.SEQ": which pages a download fetches, in which sections and groups.
//
// Line kinds by first character: comment (end of text, space, CR, LF, '!'), page line
// "channel,page,count[,text]" ("Adjust" anywhere makes the count adapt), "*2" and "*4" section
// markers (Teletext 2000: the previous trading day's closing prices; Teletext 400: today's),
// other "*" markers, "#" group break ("#R" also starts the results section), "$" search-text
// page "name,channel,page,sub-page,skip,search text", "@" position-file page
// "base name,channel,page,sub-page", "%" results page "channel,page" and "[" results marker.
//
// The reader fills the acquisition slots of the group being formed (slot CurrentGrab[0]). All
// slots of a group share one channel, so a line that would end a group before it (a page or
// search-text line of another channel, a section marker while slots are filled) is read again
// at the next group: no page of the sequence is skipped and every page is filed under its
// section's date and parsed with its own layout.
#pragma once

#include <cstdint>
#include <cstdio>

#include "store/dates.h"
#include "teletext/teletext_hooks.h"

// read_a_line results.
constexpr int kSeqEnd = 0;         // end of file or reading stopped
constexpr int kSeqLine = 1;        // a line was handled
constexpr int kSeqGroupEnd = 2;    // the group ends here
constexpr int kSeqSpecialEnd = 3;  // the group ends after a position-file page of another channel

// Sets bT2000 from the first marker line of "SHARES.SEQ" ("*2" sets it, "*4" or no marker clears
// it; load kind 0 always clears it). "Cannot find SHARES.SEQ" when there is no file.
void CheckSeq();

// Resets the reader for a download over a freshly opened sequence file: LoadIndex unset, no
// skip mode, results section off, no group, no reading stopped.
void begin_sequence();

// The pages a download of the current load kind will request from the open sequence file f,
// from where it stands (which it keeps): page, "$", "@" and, for results, "%" lines of the
// sections the kind reads. For a progress count: lines the reader refuses later still count.
int count_sequence_pages(FILE* f);

// Reads lines of the open sequence file f until one fills a slot or ends the group (see the
// constants above). The file stays open for the whole download.
int read_a_line(DialogHandle dialog, FILE* f);

// When the next line of the sequence (comments passed over) is a page line of `channel` in the
// section being read, fills slot `slot` from it and requests its page on the slot's instance,
// as the group start would have done for the next group: a slot whose page is complete takes
// the next page at once. Anything else (a marker, a break, a special page, another channel,
// the end, a results download) is left where it is for the next group; false then.
bool read_next_page_into(FILE* f, int slot, int channel);

// Fill slot CurrentGrab[0] from a "$", "@" or "%" line (the line without its first character)
// and request its page. False when the line's fields are unusable (nothing filled).
bool SpecialTele(const char* fields);
bool SpecialTeleInside(const char* fields);
bool ResultTele(const char* fields);

// The previous trading day before today (direction -1): Monday and Sunday give the Friday
// before, every other day the day before. Other directions give today.
DayNumber ClosestDay(int direction);

// The date of the Teletext 400 section: today, or the previous trading day before 9 o'clock.
DayNumber teletext400_date();
