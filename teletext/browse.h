// Recording a channel while the user browses: which pages the broadcast carries, which to ask
// for next, and which captures go into the channel's recording file.
//
// While "Browse" is on, every rolling header marks its page seen; each page captured is
// appended once per sub-page (the page's "n/m" indicator tells how many it has); then the next
// seen page from the first page of the browse on is asked for. A page that has not come after
// 200 ticks is given up for the next one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ttxgrab/ttxgrab.h"

// The browse table: one mark per page number 0 to 999; empty while not recording.
enum BrowseMark : uint8_t { kNotSeen = 0, kSeen = 1, kTaken = 2 };
inline std::vector<uint8_t> browse_table;
inline int16_t MinPag = 0;   // the page the browse started from
inline int browse_wait = 0;  // ticks without a ready page while recording
constexpr int kBrowseWaitTicks = 200;

// The page number of a header or image: the first run of three decimal digits starting at a
// column from 10 to 27 of its first 40 bytes; -1 when there is none.
int FindPagPos(const uint8_t* text);
// The sub-page indicator "n/m" of a page (the first "/" in bytes 70 to 164, else 832 to 911,
// with a digit 1 to 9 either side): true with the current sub-page and the total.
bool GetSubPag(const uint8_t* page, int* current, int* total);

// Starts recording from the page (TelePag and MinPag); stops it.
void CreateBrowse(int first_page);
void DestroyBrowse();
bool browsing();
// Marks the page of a rolling header seen (when it was not seen yet).
void BrowseFind(const uint8_t* top_line);
// The lowest page from MinPag to 899 that was seen and not taken; it becomes taken. -1 when none.
int FindNextBr();
// The page to go on with when no seen page is left: the first fast link when it lies above
// MinPag, else the page after MinPag.
int browse_fallback();
// The page to record next (FindNextBr, else browse_fallback), asked for on the instance.
void browse_next(TtxHandle instance);
// A captured page of TelePag is in TPage: appends it when due (once per sub-page) and asks for
// the rest of its sub-pages or the next page.
void BrowseSave(TtxHandle instance);
// Appends TPage to the channel's recording. A failure is written to the text window once per
// browse; false when the image was not appended.
bool SaveTeleDem();
