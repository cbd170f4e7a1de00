// The teletext window's state, shared by its steps (teletext/), its view and its controls (shell/).
//
// Plain globals as the rest of the program keeps them. bTele, bHold, bStopTele and FirstTime,
// which the main window also reads, are in state/run_state.h; the page buffer TPage, the top line,
// hGrabTop and NoAerialCnt in teletext/front_end.h. The window side fills tele_window_hooks.
#pragma once

#include <cstdint>
#include <functional>

#include "state/run_state.h"
#include "teletext/front_end.h"

constexpr int kFirstPage = 100;  // pages a user can ask for: 100 to 899
constexpr int kLastPage = 899;
constexpr int kChannels = 6;  // the channel buttons "Ch1" to "Ch6"

inline bool valid_page(int page) {
  return page >= kFirstPage && page <= kLastPage;
}

inline int16_t TeleChans = 1;       // the channel shown, 1 to 6
inline int16_t TelePag = 100;       // the page wanted, 100 to 899
inline int16_t bOnAir = 1;          // live reception (1) or review of recorded pages (0)
inline int16_t bBrowsing = 0;       // pages are being recorded
inline int16_t bTeleOK = 1;         // the adapter was found when the window was last switched on
inline int32_t currpos = 0;         // byte position of the next image the review reads
inline int32_t TotTelePag = 0;      // images in the recording, as the review bar last counted
inline int32_t TelePagNo = 0;       // the image the review bar stands at
inline int32_t LastSearchPage = 0;  // the page the review last found; 0 = review not started
inline int16_t bReveal = 1;         // concealed text is shown (the window starts so)

// The fast links of the last live page (red, green, yellow, cyan) and the prompts of the row 24
// last drawn: their columns and the link each stands for (teletext/teletext_row.h).
inline int16_t FastLinks[4] = {};
inline int16_t FastTextPos[4] = {};
inline int16_t FastTextLink[4] = {};
inline int16_t FastTextCount = 0;

// What TPage holds: a live capture with its sub-code, or an image from the recording (which
// carries no links).
inline bool tele_page_recorded = false;
inline int tele_subcode = 0;
inline unsigned tele_pages_shown = 0;  // pages drawn whole so far

// What the steps ask of the window side. Any hook may be empty.
struct TeleWindowHooks {
  std::function<void()> draw_page;                           // TPage, all 25 rows
  std::function<void(const uint8_t* row)> draw_header;       // 40 bytes as row 0 alone
  std::function<void()> do_hold;                             // toggles the hold (DoHold)
  std::function<void(int page)> show_page_number;            // writes the page-number box
  std::function<void(int max, int value)> place_review_bar;  // range 0..max, thumb at value
};
inline TeleWindowHooks tele_window_hooks;
