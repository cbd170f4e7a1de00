// The rubber band in its outline and inverted-block styles.
#include "charts/selection.h"

#include <algorithm>

namespace {

int kind_of(int style) {
  return style & 0xFF;
}

// One closed outline from (left, top) to (right, bottom), as a single figure so that every pixel
// is combined once.
void outline(ui::DC& dc, int left, int top, int right, int bottom) {
  const QPoint pts[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  const ui::RasterOp old_op = dc.set_raster_op(ui::RasterOp::NotXor);
  const ui::Pen old_pen = dc.select_pen(ui::Pen{ui::PenStyle::Solid, 1, ui::kBlack});
  dc.polyline(pts, 5);
  dc.select_pen(old_pen);
  dc.set_raster_op(old_op);
}

void invert(ui::DC& dc, int left, int top, int right, int bottom) {
  dc.invert_rect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

void draw(ui::DC& dc, int left, int top, int right, int bottom, int style) {
  if (kind_of(style) == kSelectBlock) {
    invert(dc, left, top, right, bottom);
  } else {
    outline(dc, left, top, right, bottom);
  }
}

}  // namespace

void STARTSELECTION(ui::DC& dc, QPoint pt, SelRect& r, int style) {
  if (!r.empty()) CLEARSELECTION(dc, r, style);
  r.right = pt.x();
  r.bottom = pt.y();
  if (style & kSelectExtend) {
    CLEARSELECTION(dc, r, style);  // drawing again shows the band from the anchor
  } else {
    r.left = pt.x();
    r.top = pt.y();
  }
}

void UPDATESELECTION(ui::DC& dc, QPoint pt, SelRect& r, int style) {
  // Inverting the old and the new block inverts exactly the bands where they differ.
  draw(dc, r.left, r.top, r.right, r.bottom, style);
  draw(dc, r.left, r.top, pt.x(), pt.y(), style);
  r.right = pt.x();
  r.bottom = pt.y();
}

void ENDSELECTION(QPoint pt, SelRect& r) {
  r.right = pt.x();
  r.bottom = pt.y();
}

void CLEARSELECTION(ui::DC& dc, const SelRect& r, int style) {
  draw(dc, r.left, r.top, r.right, r.bottom, style);
}
