// The teletext view: a child window of the main window that shows TPage in the teletext
// colours, block mosaics and double height, 40 cells of 8 x 9 pixels by 25 rows.
//
// Pages are drawn cell by cell into the view's backing image, which the window paints from, so
// a held view that is uncovered still shows its page. The view takes no input: the main window
// passes its double-clicks on (TeleDoubleClick). The steps that decide what to draw are
// teletext/tele_window.h and teletext/review.h; this file binds their drawing hooks.
#pragma once

#include <QFont>
#include <QImage>
#include <cstdint>
#include <string>

#include "platform/ui/window.h"

constexpr int kTeleViewX = 137;  // in the main window's client pixels
constexpr int kTeleViewY = 30;
constexpr int kTeleViewW = 320;
constexpr int kTeleViewH = 225;

inline ui::Window hTeleWin = 0;  // the view while the teletext window is on
// The character cell, set when the view is created.
inline int ccx = 8;
inline int ccy = 9;

// The teletext font at a pixel height (9 normal, 18 double height); "font problem" is shown and
// false returned when it cannot be made.
bool CreateTeleFont(int height, QFont* font);
// Creates the view at its place in the main window and binds the drawing hooks; false (with
// "font problem" shown) when the font cannot be made.
bool CreateTeleWin(ui::Window main);
// Destroys the view.
void DestroyTele();

// One refresh step, from the timer (tick_tele_refresh) and from the controls.
void ContDisp(ui::Window main);
// Draws TPage whole; draws 40 bytes as row 0 alone (the rolling header).
void draw_tele_page();
void draw_tele_header(const uint8_t* row);
// Draws a row of 40 bytes at row r of an image of the view's size; 1 when it is double height,
// so that it also drew the lower halves over row r + 1.
int ProcessTeleLine(QImage& image, int r, const uint8_t* source);
// The view's picture of a page of 1000 bytes, 320 x 225 (concealed text as bReveal says).
QImage tele_page_image(const uint8_t* page);

// A double-click at (x, y) in the view's pixels.
void TeleDoubleClick(int x, int y);
// "Copy": the page shown onto the clipboard in one copy: as text, in the "TeleText" format and as
// the view's picture, with concealed text as shown (bReveal).
void PaintTelePage();
constexpr const char* kTeleTextFormat = "TeleText";
