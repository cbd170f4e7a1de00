// The review of a channel's recording: Off Air, or without an adapter, the recorded pages play
// back as the broadcast did, and the review bar picks an image.
//
// Each tick reads the next image. Its header row rolls by as on air; when it is the page
// wanted, the whole page is shown and the display held. A page the recording does not hold is
// given up after one whole pass of the file: the review goes back to the page it last found.
#pragma once

// Scroll actions as the platform numbers them (ui::ScrollCode).
enum class ReviewScroll : int {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
  kEndScroll = 8,
};

// The review reads from the first image again (a new request, channel or mode): currpos and
// TelePagNo 0, no pass counted for the page wanted.
void review_restart();
// One review step (DoTeleDem). A missing recording leaves the page shown, silently.
void DoTeleDem();
// A move of the review bar (ScrollReview): the image it stands at, shown whole. Messages
// "Error opening file %s", "fseek error", "fseek2 error"; with no whole image it does nothing.
void ScrollReview(int code, int thumb);
// The bar's new position for a scroll action on a bar over 0..max (step 1).
int review_scroll_position(int code, int thumb, int value, int max);
