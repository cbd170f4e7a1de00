// The live teletext window's steps without a window: the refresh of each timer tick, page
// requests, and navigation by double-click and fast-text prompts.
//
// The refresh reads the rolling header, records pages while browsing (teletext/browse.h),
// takes a ready page into TPage and has it drawn, else draws the header row alone; Off Air or
// without an adapter it plays the recording back instead (teletext/review.h). After more than
// five failed header reads the window's grabber instance is opened afresh and the page asked
// for again.
#pragma once

// One refresh step (the work of ContDisp): nothing while the display is held.
void tele_refresh();
// Shows TPage whole (tele_window_hooks.draw_page) and takes the fast-text prompts of its row 24.
void tele_show_page();
// Closes the window's grabber instance and opens another (0 without an adapter).
void reopen_tele_grabber();
// Asks for a page of TeleChans with any sub-page: it becomes TelePag and goes into the
// page-number box. False, with nothing asked, for a number outside 100 to 899.
bool tele_request(int page);
// A double-click on character cell (column, row) of the view: a page number of the page asks
// for that page, a click on row 24 follows the fast-text prompt at or left of it.
void tele_double_click(int column, int row);
// A click on row 24 at the column: the link of the prompt at or left of it. Nothing with
// adapter kind 2, on a page from the recording, or left of the first prompt.
void DoFastLink(int column);
