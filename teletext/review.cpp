// Playing back a channel's recording: the review step and the review bar.
#include "teletext/review.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "teletext/browse.h"
#include "teletext/recording_file.h"
#include "teletext/tele_state.h"
#include "teletext/tele_window.h"
#include "teletext/teletext_hooks.h"

namespace {

// The request the review is seeking, and the images read for it without finding it.
int g_seeking = 0;
long g_misses = 0;

void show_recorded(const uint8_t* image) {
  std::memcpy(TPage.text, image, kPageBytes);
  tele_page_recorded = true;
  tele_show_page();
}

void place_bar(long images) {
  // Positions count from 0, so the last is images - 1; an empty recording would give -1 and leaves
  // the bar alone.
  if (images > 0 && tele_window_hooks.place_review_bar)
    tele_window_hooks.place_review_bar(static_cast<int>(images - 1), TelePagNo);
}

// One whole pass without the page wanted: back to the page last found.
void give_up(long images) {
  // The count belongs to one requested page; asking for another starts it again.
  if (TelePag != g_seeking) {
    g_seeking = TelePag;
    g_misses = 0;
  }
  // With 50 images the 50th miss in a row gives up. Without a valid earlier page to return to, or
  // when that is the page being sought, the search simply goes on.
  if (++g_misses < images || !valid_page(LastSearchPage) || LastSearchPage == TelePag) return;
  char text[96];
  std::snprintf(text, sizeof text, "Page %d is not in the recording of channel %d", TelePag, TeleChans);
  tt_write_status(text);
  TelePag = static_cast<int16_t>(LastSearchPage);
  if (tele_window_hooks.show_page_number) tele_window_hooks.show_page_number(TelePag);
  g_seeking = TelePag;
  g_misses = 0;
}

}  // namespace

// LastSearchPage is left alone: DoTeleDem takes its first page from the recording only while that
// is 0.
void review_restart() {
  currpos = 0;
  TelePagNo = 0;
  g_seeking = 0;
  g_misses = 0;
}

// Each call examines one image and leaves the next position in currpos, so a search for a page
// runs over repeated calls.
void DoTeleDem() {
  RecordingReader file;
  if (!file.open(recording_name(TeleChans))) return;
  const long images = file.images();
  uint8_t image[kImageSize];
  if (LastSearchPage == 0 && file.read_at(0, image)) {
    const int first = FindPagPos(image);
    if (valid_page(first)) {
      LastSearchPage = first;
      TelePag = static_cast<int16_t>(first);
      if (tele_window_hooks.show_page_number) tele_window_hooks.show_page_number(first);
    }
  }
  long pos = currpos;
  if (!file.read_at(pos, image)) {
    pos = 0;  // the review wraps to the start
    if (!file.read_at(pos, image)) return;
  }
  // Moved on before the comparison, so the next call continues behind this image whether it
  // matched or not. For pos 3000, currpos becomes 4000 and a match sets TelePagNo to 3.
  currpos = static_cast<int32_t>(pos + kImageSize);
  const int p = FindPagPos(image);
  if (p >= 0 && p == TelePag) {
    LastSearchPage = p;
    g_misses = 0;
    if (!bHold && tele_window_hooks.do_hold) tele_window_hooks.do_hold();
    TelePagNo = static_cast<int32_t>(pos / kImageSize);
    place_bar(images);
    show_recorded(image);
    return;
  }
  // A miss passes only the header on for drawing; TPage is not overwritten here.
  if (p >= 0 && tele_window_hooks.draw_header) tele_window_hooks.draw_header(image);
  give_up(images);
}

int review_scroll_position(int code, int thumb, int value, int max) {
  int v = value;
  switch (static_cast<ReviewScroll>(code)) {
    case ReviewScroll::kLineUp:
    case ReviewScroll::kPageUp:
      --v;
      break;
    case ReviewScroll::kLineDown:
    case ReviewScroll::kPageDown:
      ++v;
      break;
    case ReviewScroll::kThumbPosition:
    case ReviewScroll::kThumbTrack:
      v = thumb;
      break;
    case ReviewScroll::kTop:
      v = 0;
      break;
    case ReviewScroll::kBottom:
      v = max;
      break;
    default:
      break;
  }
  // std::clamp is undefined when the upper bound is below the lower, so a negative max is treated
  // as 0.
  return std::clamp(v, 0, max < 0 ? 0 : max);
}

void ScrollReview(int code, int thumb) {
  // The end of a scroll carries no new position, so it returns before the file is opened.
  if (static_cast<ReviewScroll>(code) == ReviewScroll::kEndScroll) return;
  const std::string name = recording_name(TeleChans);
  RecordingReader file;
  if (!file.open(name)) {
    char text[300];
    std::snprintf(text, sizeof text, "Error opening file %s", name.c_str());
    tt_alert(text);
    return;
  }
  const long length = file.length();
  if (length < 0) {
    tt_alert("fseek error");
    return;
  }
  TotTelePag = static_cast<int32_t>(length / kImageSize);
  if (TotTelePag == 0) return;  // no whole image: nothing to move over
  // The limit comes from the length just read, so a TelePagNo left over from a longer recording is
  // brought back into range. With 2500 bytes the positions are 0 and 1.
  TelePagNo = review_scroll_position(code, thumb, TelePagNo, TotTelePag - 1);
  if (!file.seek(static_cast<long>(TelePagNo) * kImageSize)) {
    tt_alert("fseek2 error");
    return;
  }
  uint8_t image[kImageSize];
  if (!file.read(image)) return;
  place_bar(TotTelePag);
  show_recorded(image);
}
