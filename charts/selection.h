// The rubber band: a rectangle dragged with the mouse over a drawing, shown without disturbing it.
//
// Both styles are drawn so that drawing them twice restores every pixel: the outline with the
// not-xor raster operation, the block by inverting. Erasing is therefore drawing again, and a
// drawing under the band comes back byte for byte once the band is cleared. The platform's
// drawing area keeps the mouse while a button is held, so the band needs no capture of its own.
#pragma once

#include <QPoint>

#include "platform/ui/dc.h"

constexpr int kSelectOutline = 1;
constexpr int kSelectBlock = 2;
constexpr int kSelectExtend = 0x100;  // added to a style: start from the rectangle's left and top

// Left, top, right, bottom in the drawing's pixels; right and bottom follow the pointer, so the
// rectangle is not ordered while dragged up or left.
struct SelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left == right && top == bottom; }
};

// Erases a shown band, then starts a new one at pt (anchored at the old left and top in extend
// mode, which shows the band from the anchor to pt at once).
void STARTSELECTION(ui::DC& dc, QPoint pt, SelRect& r, int style);
// Moves the band's free corner to pt.
void UPDATESELECTION(ui::DC& dc, QPoint pt, SelRect& r, int style);
// The free corner stays at pt; the band stays shown.
void ENDSELECTION(QPoint pt, SelRect& r);
// Erases the band (the rectangle keeps its values).
void CLEARSELECTION(ui::DC& dc, const SelRect& r, int style);
