// The refresh, the requests and the navigation of the live teletext window.
#include "teletext/tele_window.h"

#include <cstring>

#include "state/read_ini.h"
#include "teletext/browse.h"
#include "teletext/download_loop.h"
#include "teletext/review.h"
#include "teletext/tele_state.h"
#include "teletext/teletext_row.h"

namespace {

// The test is "greater than", so the sixth failed read is the one that opens a new grabber.
constexpr int kMaxFailedHeaders = 5;

// One entry point stands for the whole set: when it is null the steps make no grabber call through
// ttx.
bool bound() {
  return ttx.OPENTTXGRABBER != nullptr;
}

uint8_t* top_line() {
  return reinterpret_cast<uint8_t*>(TopLine);
}

void draw_top_line() {
  if (tele_window_hooks.draw_header) tele_window_hooks.draw_header(top_line());
}

bool is_digit(uint8_t c) {
  c &= 0x7F;  // a parity bit left on
  return c >= '0' && c <= '9';
}

// A page arrived: into TPage, with its sub-code and fast links; recorded while browsing.
void take_page() {
  // The page must be in TPage first: the browsing test and the prompts of row 24 are both read
  // from it.
  ttx.READPAGE(hGrabTop, TPage.text);
  tele_page_recorded = false;
  tele_subcode = ttx.READSUBCODE(hGrabTop);
  if (nAdapt != 2) {
    ttx.READFASTLINKS(hGrabTop, FastLinks);
  } else {
    // No links are read for this kind, so those of an earlier page are wiped rather than left to
    // be followed.
    std::memset(FastLinks, 0, sizeof FastLinks);
  }
  if (browsing() && FindPagPos(TPage.text) >= 0) BrowseSave(hGrabTop);
  tele_show_page();
}

void browse_tick() {
  // Counts ticks since the last ready page, as tele_refresh sets it back to 0 when one arrives.
  // Past the limit the browse moves on without the page.
  ++browse_wait;
  BrowseFind(top_line());
  if (browse_wait > kBrowseWaitTicks) {
    browse_wait = 0;
    browse_next(hGrabTop);
  }
}

}  // namespace

void tele_show_page() {
  ++tele_pages_shown;
  FastTextCount =
      static_cast<int16_t>(fast_text_prompts(TPage.text + 24 * kRowChars, FastTextPos, FastTextLink));
  if (tele_window_hooks.draw_page) tele_window_hooks.draw_page();
}

void reopen_tele_grabber() {
  if (!bound()) {
    hGrabTop = 0;
    return;
  }
  // The old instance is closed before another is opened; handle 0 means there is none to close.
  if (hGrabTop != 0) ttx.CLOSETTXGRABBER(hGrabTop);
  hGrabTop = bTeleOK ? ttx.OPENTTXGRABBER() : 0;
}

bool tele_request(int page) {
  if (!valid_page(page)) return false;
  TelePag = static_cast<int16_t>(page);
  if (tele_window_hooks.show_page_number) tele_window_hooks.show_page_number(page);
  req_telepage(hGrabTop, TeleChans, TelePag, -1);
  return true;
}

void tele_refresh() {
  // Tested before the choice of source, so a hold freezes the review as well as live reception.
  if (bHold) return;
  if (bTdem || !bOnAir) {
    DoTeleDem();
    return;
  }
  if (!bound()) return;
  // The header goes in from column 2 on; columns 0 and 1 are blanked below before the row is
  // drawn.
  if (ttx.READHEADER(hGrabTop, top_line() + 2) == 0) {
    ++NoAerialCnt;
  } else {
    TopLine[0] = TopLine[1] = ' ';
    if (browsing()) browse_tick();
    if (ttx.PAGEREADY(hGrabTop)) {
      browse_wait = 0;
      take_page();
    } else {
      draw_top_line();
    }
  }
  if (NoAerialCnt > kMaxFailedHeaders) {
    NoAerialCnt = 0;
    reopen_tele_grabber();
    TopLine[0] = TopLine[1] = TopLine[2] = ' ';
    // The request went to the instance just closed, so the new one has to be asked again.
    req_telepage(hGrabTop, TeleChans, TelePag, -1);
  }
}

void DoFastLink(int column) {
  if (nAdapt == 2 || tele_page_recorded) return;
  const int link = fast_link_at(column, FastTextPos, FastTextLink, FastTextCount);
  if (link >= 0) tele_request(FastLinks[link]);
}

void tele_double_click(int column, int row) {
  if (column < 0 || column >= kRowChars || row < 0 || row >= kPageRows) return;
  if (row == kPageRows - 1) {
    DoFastLink(column);
    return;
  }
  // The lower half of a double-height row belongs to the row above.
  TeletextScreen screen;
  decode_teletext_page(TPage.text, screen);
  if (screen.covered[row]) --row;
  // Cell index in the page: column 12 of row 3 is 3 * 40 + 12 = 132. From there the scan steps
  // back to the first digit of the run, but not past the start of the row.
  int n = column + kRowChars * row;
  if (!is_digit(TPage.text[n])) return;
  while (n > kRowChars * row && is_digit(TPage.text[n - 1])) --n;
  int page = 0;
  // At most three digits count from the start of the run: "1234" gives 123, while "50" gives 50,
  // which tele_request refuses.
  for (int k = 0; k < 3; ++k) {
    const uint8_t c = n + k < kPageBytes ? TPage.text[n + k] : ' ';
    if (!is_digit(c)) break;
    page = page * 10 + ((c & 0x7F) - '0');
  }
  tele_request(page);
}
