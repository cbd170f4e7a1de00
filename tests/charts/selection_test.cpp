// The rubber band over a drawn chart: it leaves no trace, and shows where it is.
#include <gtest/gtest.h>

#include "charts/primitives.h"
#include "charts/selection.h"
#include "platform/ui/surface.h"

namespace {

// A small chart-like drawing in several colours, so that any pixel left changed shows.
void draw_picture(ui::Surface& s) {
  ui::DC dc(s);
  dc.fill_rect(0, 0, s.width(), s.height(), ui::rgb(250, 250, 240));
  for (int t = 0; t < 10; ++t) {
    linetype(t);
    // Widths go through 1, 2 and 3, so the band crosses thick lines as well as thin ones.
    linewidth(1 + t % 3);
    const int x[3] = {5, 60 + 5 * t, 150}, y[3] = {10 + 8 * t, 90 - 7 * t, 30 + 6 * t};
    gpolyline(dc, 3, x, y);
  }
  linecol(0, 0, 255);
  circle(dc, 80, 50, 5);
}

// One mouse action of a scripted drag, replayed by run.
struct Step {
  enum { kStart, kUpdate, kEnd } what;
  QPoint p;
};

void run(ui::Surface& s, SelRect& r, int style, const std::vector<Step>& steps) {
  for (const Step& st : steps) {
    // Each step gets a new DC, so what the band has to remember between steps must be in r or on
    // the surface.
    ui::DC dc(s);
    if (st.what == Step::kStart) STARTSELECTION(dc, st.p, r, style);
    if (st.what == Step::kUpdate) UPDATESELECTION(dc, st.p, r, style);
    // Ending takes no DC and so draws nothing: the band stays visible until CLEARSELECTION or a
    // new start.
    if (st.what == Step::kEnd) ENDSELECTION(st.p, r);
  }
}

// The drag passes its starting point in both directions, shrinks to zero width at {40, 90} and to
// nothing at {40, 30}, and ends with a move of one pixel. These are the steps where erasing the
// old band and drawing the new one overlap most.
const std::vector<Step> kDrag = {
    {Step::kStart, {40, 30}},  {Step::kUpdate, {90, 70}},  {Step::kUpdate, {120, 80}},
    {Step::kUpdate, {60, 40}}, {Step::kUpdate, {10, 5}},   {Step::kUpdate, {40, 90}},
    {Step::kUpdate, {40, 30}}, {Step::kUpdate, {140, 10}}, {Step::kUpdate, {139, 11}},
    {Step::kEnd, {139, 11}},
};

class RubberBand : public ::testing::TestWithParam<int> {};

TEST_P(RubberBand, ClearedBandLeavesTheDrawingByteForByte) {
  ui::Surface s(QSize(160, 100));
  draw_picture(s);
  // A copy with pixels of its own, so later drawing on s does not change it.
  const QImage before = s.image().copy();
  SelRect r;
  run(s, r, GetParam(), kDrag);
  EXPECT_NE(s.image(), before);  // the band is shown
  // A new start over the shown band erases it first.
  run(s, r, GetParam(), {{Step::kStart, {70, 50}}, {Step::kUpdate, {100, 60}}});
  {
    ui::DC dc(s);
    // The style must be the one the band was drawn with, since outline and block change different
    // pixels.
    CLEARSELECTION(dc, r, GetParam());
  }
  EXPECT_EQ(s.image(), before);
}

TEST_P(RubberBand, ExtendModeStartsFromTheOldCorner) {
  ui::Surface s(QSize(160, 100));
  draw_picture(s);
  const QImage before = s.image().copy();
  SelRect r{20, 15, 20, 15};  // empty: nothing shown
  // With kSelectExtend the start keeps left and top and moves right and bottom to the given point,
  // so the band shows without any update.
  run(s, r, GetParam() | kSelectExtend, {{Step::kStart, {90, 60}}});
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 15);
  EXPECT_EQ(r.right, 90);
  EXPECT_EQ(r.bottom, 60);
  EXPECT_NE(s.image(), before);
  {
    ui::DC dc(s);
    CLEARSELECTION(dc, r, GetParam());
  }
  EXPECT_EQ(s.image(), before);
}

// Runs each TEST_P once per style; the function at the end names the runs Outline and Block
// instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Styles, RubberBand, ::testing::Values(kSelectOutline, kSelectBlock),
                         [](const auto& info) { return info.param == kSelectOutline ? "Outline" : "Block"; });

TEST(RubberBand, BlockStyleDiffersExactlyInsideTheCurrentRectangle) {
  ui::Surface s(QSize(160, 100));
  draw_picture(s);
  const QImage before = s.image().copy();
  SelRect r;
  run(s, r, kSelectBlock, {{Step::kStart, {120, 70}}, {Step::kUpdate, {30, 20}}, {Step::kUpdate, {50, 10}}});
  // Dragged up and left from (120, 70): the block is x 50..119, y 10..69.
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      // The right and bottom edges are not part of the block: x 119 is inside and x 120 is not.
      const bool inside = x >= 50 && x < 120 && y >= 10 && y < 70;
      const bool changed = s.image().pixel(x, y) != before.pixel(x, y);
      // ASSERT stops at the first wrong pixel, where EXPECT could report thousands.
      ASSERT_EQ(changed, inside) << x << "," << y;
    }
}

TEST(RubberBand, OutlineStyleTouchesOnlyTheOutline) {
  ui::Surface s(QSize(160, 100));
  draw_picture(s);
  const QImage before = s.image().copy();
  SelRect r;
  // The band first grows to (150, 90) and then shrinks, so remains of the larger outline would be
  // found.
  run(s, r, kSelectOutline,
      {{Step::kStart, {30, 20}}, {Step::kUpdate, {150, 90}}, {Step::kUpdate, {100, 60}}});
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      // Unlike the block, the outline includes its far edges: x 100 and y 60 are drawn.
      const bool on_outline =
          ((x == 30 || x == 100) && y >= 20 && y <= 60) || ((y == 20 || y == 60) && x >= 30 && x <= 100);
      const bool changed = s.image().pixel(x, y) != before.pixel(x, y);
      ASSERT_EQ(changed, on_outline) << x << "," << y;
    }
}

}  // namespace
