// The drawing primitives: line types, the polyline's points and its pixels.
#include <gtest/gtest.h>

#include <vector>

#include "charts/primitives.h"
#include "platform/ui/surface.h"

namespace {

// Checks the drawing primitives, which keep colour, width, style and text size in shared state
// that later drawing calls use. The first tests read that state back after linetype, linewidth,
// linecol and init_draw. polyline_points is tested as a list of points, and the remaining tests
// draw on a small surface and look at single pixels or at the font of the DC.
TEST(LineTypes, SetColourAndStyle) {
  // The style is the type modulo 5, so type 7 has style 2. Numbers outside 0 to 9, here 10 and -1,
  // give the same result as type 0.
  const struct {
    int type, red, green, blue, style;
  } cases[] = {{0, 255, 0, 0, 0},     {1, 0, 100, 50, 1},    {2, 0, 100, 100, 2}, {3, 0, 0, 255, 3},
               {4, 255, 0, 255, 4},   {5, 128, 128, 0, 0},   {6, 0, 100, 128, 1}, {7, 100, 0, 100, 2},
               {8, 100, 100, 100, 3}, {9, 128, 255, 128, 4}, {10, 255, 0, 0, 0},  {-1, 255, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    linetype(9 - (c.type == 9 ? 0 : 1));  // something else first
    linetype(c.type);
    EXPECT_EQ(current_colour(), ui::rgb(c.red, c.green, c.blue));
    EXPECT_EQ(drawing.style, c.style);
  }
}

TEST(LineTypes, InitDrawFillsOnlyWhatIsUnset) {
  // Clears what earlier tests left in the shared state, since init_draw keeps values that are
  // already set.
  drawing = DrawingState{};
  init_draw();
  EXPECT_EQ(drawing.style, 0);
  EXPECT_EQ(drawing.width, 1);
  EXPECT_EQ(current_colour(), ui::kBlack);
  linewidth(3);
  linecol(1, 2, 3);
  init_draw();
  EXPECT_EQ(drawing.width, 3);
  EXPECT_EQ(current_colour(), ui::rgb(1, 2, 3));
}

std::vector<QPoint> pts(std::initializer_list<QPoint> l) {
  return std::vector<QPoint>(l);
}

TEST(Polyline, PointsDrawnOnScreenAndWhenPrinting) {
  // On screen a point below y 330 is dropped and an x beyond 580 is moved to 580, so {600, 20}
  // becomes {580, 20}. When printing, neither limit applies and {600, 400} stays as it is. In both
  // modes a dropped point leaves no break: its neighbours are joined directly.
  const struct {
    const char* name;
    std::vector<int> x, y;
    bool printing;
    std::vector<QPoint> expected;
  } cases[] = {
      {"first three gaps: starts at the fourth",
       {30, 40, 50, 60, 70},
       {kGap, kGap, kGap, 100, 120},
       false,
       pts({{60, 100}, {70, 120}})},
      {"a dip below 330 is joined across",
       {30, 40, 50, 60},
       {100, 331, 400, 120},
       false,
       pts({{30, 100}, {60, 120}})},
      {"330 itself stays", {30, 40}, {330, 10}, false, pts({{30, 330}, {40, 10}})},
      {"a gap inside is joined across", {30, 40, 50}, {100, kGap, 120}, false, pts({{30, 100}, {50, 120}})},
      {"x 600 is pulled back to 580",
       {500, 600, 581, 580},
       {10, 20, 30, 40},
       false,
       pts({{500, 10}, {580, 20}, {580, 30}, {580, 40}})},
      {"printing leaves out only gaps",
       {30, 600, 50, 60},
       {kGap, 400, kGap, 120},
       true,
       pts({{600, 400}, {60, 120}})},
      {"all gaps: nothing", {30, 40}, {kGap, kGap}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(polyline_points(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), c.printing), c.expected);
  }
}

TEST(Polyline, DrawsInTheCurrentPenAndBridgesAGap) {
  ui::Surface s(QSize(100, 60));
  {
    // The DC has a block of its own, so that it is gone before the pixels are read.
    ui::DC dc(s);
    linetype(3);
    linewidth(1);
    linecol(0, 0, 255);
    // linetype(3) has set style 3, so the style has to be put back to 0 after it, not before.
    drawing.style = 0;
    const int x[3] = {10, 50, 90}, y[3] = {20, kGap, 20};
    gpolyline(dc, 3, x, y);
    EXPECT_EQ(dc.pen(), ui::Pen{});  // the pen the DC had comes back
  }
  EXPECT_EQ(s.pixel(10, 20), ui::rgb(0, 0, 255));
  EXPECT_EQ(s.pixel(50, 20), ui::rgb(0, 0, 255));  // across the gap
  // The line ends at x 90; the pixel before the end is read, so the test does not depend on
  // whether the end point itself is painted.
  EXPECT_EQ(s.pixel(89, 20), ui::rgb(0, 0, 255));
  EXPECT_EQ(s.pixel(50, 21), ui::kWhite);
}

TEST(Circle, FillsTheSquareOfItsRadiusInTheCurrentColour) {
  ui::Surface s(QSize(40, 40));
  {
    ui::DC dc(s);
    linecol(255, 0, 0);
    circle(dc, 20, 20, 5);
  }
  EXPECT_EQ(s.pixel(20, 20), ui::rgb(255, 0, 0));
  // 3 from the centre is inside the radius of 5. The white pixels below are 6 away, and the edge
  // itself is left open.
  EXPECT_EQ(s.pixel(17, 20), ui::rgb(255, 0, 0));
  EXPECT_EQ(s.pixel(20, 26), ui::kWhite);
  EXPECT_EQ(s.pixel(14, 20), ui::kWhite);
}

TEST(Text, SmallFontOnlyWhileSelected) {
  ui::Surface s(QSize(200, 40));
  ui::DC dc(s);
  gtxtsize(kSmallFontSize);
  gtxt(dc, 0, 0, "X");
  EXPECT_EQ(dc.font(), small_font());
  // gtxtsize gets no DC and so just records the size; the next gtxt puts the matching font into
  // the DC.
  gtxtsize(10);
  gtxt(dc, 0, 20, "X");
  EXPECT_EQ(dc.font(), ui::system_font());
}

}  // namespace
