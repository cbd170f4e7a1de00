// The values a teletext download shares between its reader, its parser and its dialog.
//
// A download fetches up to four pages at a time (a group of acquisition slots); the sequence
// reader fills the slots, the parser reads the destination values, the download dialog owns
// the counters. All are plain 16-bit globals, reset by the download at its start.
#pragma once

#include <cstdint>

constexpr int kGrabSlots = 4;            // acquisition slots of a group
constexpr int kSubCodeFlags = 50;        // sub-pages 0..49 are tracked per slot
constexpr int kMaxLoop = 49;             // largest sub-page count of a sequence line
constexpr int kSeaStrSize = 100;         // a search text or position-file name, with its terminator
constexpr int16_t kLoadIndexUnset = -1;  // no destination time point chosen yet

// Load kinds (MinState), set by the load command.
enum class LoadKind : int16_t { k400 = 0, k2000 = 1, k2000And400 = 2, kResults = 3 };

// Per-slot fields, indexed by slot 0..3.
inline int16_t pag[kGrabSlots] = {};          // page number 100..899
inline int16_t chans[kGrabSlots] = {};        // channel 1..10
inline int16_t loop[kGrabSlots] = {};         // sub-pages to collect, 0..49
inline int16_t Ref[kGrabSlots] = {};          // parse mode: -1 columns, -2 position file, >= 0 share slot
inline int16_t bAutoSub[kGrabSlots] = {};     // 1 = the count adapts to the page ("Adjust")
inline int16_t lastsub[kGrabSlots] = {};      // last sub-page seen (adjustable slots)
inline int16_t slot_done[kGrabSlots] = {};    // sub-pages handled so far; finished when >= loop
inline int16_t slot_result[kGrabSlots] = {};  // the slot's last poll result
inline int16_t bSubCodes[kGrabSlots][kSubCodeFlags] = {};  // 1 = sub-page n received

// Reader-wide values.
inline int16_t MinState = 0;                 // LoadKind
inline int16_t cha = 1;                      // page-format row 1..10 of the page being parsed
inline int16_t lastchan = 0;                 // channel of the group being formed, 0 = none yet
inline int16_t subpag = -1;                  // sub-page of the last special page, -1 = any
inline char seastr[kSeaStrSize] = {};        // search text ("$") or position-file name ("@")
inline int16_t miss_len = 0;                 // characters between the end of the search text and its price
inline int16_t bT2000 = 0;                   // 1 = capturing the previous trading day's closing prices
inline int16_t bDone4 = 0;                   // a "*4" line has been read in this download
inline int16_t bCh = 0;                      // set by "*4", cleared by the next page line
inline int16_t LoadIndex = kLoadIndexUnset;  // destination time point of price-column pages
inline int16_t bResults = 0;                 // a results section has begun
inline int16_t bIgnore = 0;                  // ignore sub-page 0 of pages with more than one sub-page
inline int16_t bBreak = 0;                   // a "#" line asked for a group break
inline int16_t TimCnt = 0;
inline int16_t bNameOnly = 0;  // names-only download: nothing is written to the store
inline int16_t ShareCnt = 0;   // T-names recorded in this download
inline int16_t DLCnt = 0;      // T-names of the last download
inline int16_t State = 0;  // long-operation state of the program (a PumpState value of shell/shell_state.h)

// How the last download ended, for the report of the unattended modes. Set by the download as it
// stops; kNone while none has run.
enum class DownloadEnd : int16_t {
  kNone = 0,
  kComplete,      // the sequence ran to its end
  kPagesMissing,  // ended by "Accept Data" in the missing-pages dialog: some pages never came
  kNoAdapter,     // the adapter did not answer at the start
  kAdapterLost,   // the adapter's line failed during the download; what came before is kept
  kNoSequence,    // "SHARES.SEQ" is missing
  kStoreFull,     // every time point is in use and the oldest may not be dropped
  kNoAerial,      // the adapter received no teletext for too long
  kCrcFailing,    // page check words failed too often
  kPageError,     // the adapter reported a page number error
  kAborted,       // cancelled, or today's data was not to be overwritten
};
inline DownloadEnd download_end_reason = DownloadEnd::kNone;
// The last download's "SNAMES.NNN" could not be written (reported like any failed save).
inline bool snames_not_saved = false;
