// Device contexts on a surface: pens, figures, text, fonts, raster operations and mapping.
#include "platform/ui/dc.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using ui::Colour;
using ui::DC;
using ui::Pen;
using ui::PenStyle;
using ui::rgb;

constexpr Colour kRed = rgb(255, 0, 0);
constexpr Colour kBlue = rgb(0, 0, 255);

// Compares row by row because scan lines may end in padding that is not part of the picture. The
// factor 4 limits it to 32-bit formats. Each pixel's fourth byte is compared too, even where RGB32
// does not use it.
bool same_bytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.width()) * 4) != 0)
      return false;
  return true;
}

// Pixels in [left, right) x [top, bottom) that differ from the colour.
int count_not(const ui::Surface& s, Colour c, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += s.pixel(x, y) != c;
  return n;
}

// Dark pixels (every channel below 128).
int count_dark(const ui::Surface& s, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      Colour c = s.pixel(x, y);
      // All three channels must be low, so pure red (255, 0, 0) does not count, nor do the pale
      // blended edges of black text on white.
      n += ui::red_of(c) < 128 && ui::green_of(c) < 128 && ui::blue_of(c) < 128;
    }
  return n;
}

// Every test starts with a fresh 200 x 120 surface. Many of them rely on it being white and on a
// new context having a solid black pen of width 1.
class DcTest : public ::testing::Test {
 protected:
  ui::Surface surface{QSize(200, 120)};
};

// A not-xor figure drawn twice restores every byte; drawn once it changes the image.
struct XorCase {
  const char* name;
  // Called twice, each time with a new context already set to NotXor and a hollow brush. It may
  // change those settings but must draw the same thing both times.
  std::function<void(DC&)> draw;
};

// NotXor stores the complement of pen xor destination, which undoes itself. With a pen channel of
// 0x00, 0xF0 becomes 0x0F and then 0xF0 again. This holds only if both passes touch each pixel
// equally often, so every figure must be drawn repeatably.
TEST_F(DcTest, NotXorFigureDrawnTwiceRestoresEveryByte) {
  // The path is closed, and it has a vertical leg and a segment just one pixel long, (150, 110) to
  // (149, 110), where errors at the joints show most easily.
  const QPoint zigzag[] = {{5, 5}, {60, 40}, {20, 90}, {150, 15}, {150, 110}, {149, 110}, {5, 5}};
  const XorCase cases[] = {
      {"rectangle outline", [](DC& dc) { dc.rectangle(20, 15, 170, 100); }},
      {"filled rectangle",
       [](DC& dc) {
         dc.select_brush(ui::solid_brush(rgb(30, 200, 90)));
         dc.rectangle(20, 15, 170, 100);
       }},
      {"line", [](DC& dc) { dc.line(3, 117, 197, 2); }},
      {"polyline", [&](DC& dc) { dc.polyline(zigzag, 7); }},
      {"dashed polyline",
       [&](DC& dc) {
         dc.select_pen(Pen{PenStyle::DashDot, 1, kRed});
         dc.polyline(zigzag, 7);
       }},
      {"wide polyline",
       [&](DC& dc) {
         dc.select_pen(Pen{PenStyle::Solid, 4, kBlue});
         dc.polyline(zigzag, 7);
       }},
      {"ellipse",
       [](DC& dc) {
         dc.select_brush(ui::solid_brush(kRed));
         dc.ellipse(30, 20, 90, 70);
       }},
      {"text", [](DC& dc) { dc.text_out(10, 40, "Rubber band 123"); }},
      {"invert",
       [](DC& dc) {
         dc.set_raster_op(ui::RasterOp::Invert);
         dc.rectangle(40, 30, 120, 80);
       }},
      {"clipped at the edges",
       [](DC& dc) {
         dc.rectangle(-10, -10, 250, 130);
         dc.line(-50, 60, 300, 61);
       }},
  };
  // A background where every pixel differs from its neighbours, so a misplaced pixel shows.
  QImage& img = surface.image();
  // The unsigned factors make the products wrap round modulo 2^32 instead of overflowing a signed
  // int. The top byte is forced to 0xFF so that the pixels stay opaque.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, 0xFF000000u | ((x * 2654435761u) ^ (y * 40503u * 977u)));
  // copy() makes a deep copy, so later drawing cannot reach it.
  const QImage before = img.copy();

  // The surface is not reset between cases: each one relies on the case before having restored it.
  for (const XorCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      DC dc(surface);
      dc.set_raster_op(ui::RasterOp::NotXor);
      dc.select_brush(ui::hollow_brush());
      c.draw(dc);
    }
    EXPECT_FALSE(same_bytes(surface.image(), before));
    {
      // The second pass uses a new context, so restoring cannot depend on state left over in the
      // first.
      DC dc(surface);
      dc.set_raster_op(ui::RasterOp::NotXor);
      dc.select_brush(ui::hollow_brush());
      c.draw(dc);
    }
    EXPECT_TRUE(same_bytes(surface.image(), before));
  }
}

TEST_F(DcTest, NotXorPolylineInksEveryJointOnce) {
  // On white, not-xor with a black pen gives black; a joint touched twice would come back white.
  const QPoint pts[] = {{10, 10}, {50, 10}, {50, 60}, {90, 60}, {90, 10}};
  DC dc(surface);
  dc.set_raster_op(ui::RasterOp::NotXor);
  dc.polyline(pts, 5);
  // The first three points are the inner joints; the other two lie in the middle of a segment and
  // show that the lines between are inked as well.
  for (const QPoint& p : {QPoint(50, 10), QPoint(50, 60), QPoint(90, 60), QPoint(30, 10), QPoint(50, 35)}) {
    SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
    EXPECT_EQ(surface.pixel(p.x(), p.y()), ui::kBlack);
  }
  // This point is in the open space between the legs at x = 50 and x = 90.
  EXPECT_EQ(surface.pixel(70, 35), ui::kWhite);
}

// Each operation works on the channels separately. For red, NotXor gives 0xFF ^ 0x12 ^ 0xF0 = 0x1D
// and Xor gives 0xE2, while Invert leaves the pen out and gives 0x0F.
TEST_F(DcTest, RasterOpsCombinePenAndDestinationExactly) {
  // The channels differ within each colour, so swapping two of them would give a wrong result.
  const Colour pen = rgb(0x12, 0x34, 0x56), dst = rgb(0xF0, 0x0F, 0xAA);
  struct Case {
    ui::RasterOp op;
    Colour expected;
  } cases[] = {
      {ui::RasterOp::Copy, pen},
      {ui::RasterOp::NotXor, rgb(0xFF ^ 0x12 ^ 0xF0, 0xFF ^ 0x34 ^ 0x0F, 0xFF ^ 0x56 ^ 0xAA)},
      {ui::RasterOp::Xor, rgb(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0xAA)},
      {ui::RasterOp::Invert, rgb(0xFF ^ 0xF0, 0xFF ^ 0x0F, 0xFF ^ 0xAA)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    // Refilled for each case, as three of the four operations depend on what is already there.
    surface.image().fill(ui::to_qcolor(dst));
    {
      DC dc(surface);
      dc.set_raster_op(c.op);
      dc.select_pen(Pen{PenStyle::Solid, 1, pen});
      dc.line(10, 10, 50, 10);  // stepped pixel by pixel
      dc.select_brush(ui::solid_brush(pen));
      dc.ellipse(60, 20, 100, 60);  // drawn by the painter
    }
    // The first two probes are on the line and at the ellipse's centre. The other two, a row below
    // the line and in the corner of the ellipse's box, must keep the destination colour.
    EXPECT_EQ(surface.pixel(30, 10), c.expected);
    EXPECT_EQ(surface.pixel(80, 40), c.expected);
    EXPECT_EQ(surface.pixel(30, 11), dst);
    EXPECT_EQ(surface.pixel(61, 21), dst);
  }
}

// Inverting takes each channel from 255: (10, 200, 77) becomes (245, 55, 178).
TEST_F(DcTest, InvertRectTwiceRestoresAndOnceInvertsExactly) {
  surface.image().fill(QColor(10, 200, 77));
  const QImage before = surface.image().copy();
  DC dc(surface);
  dc.invert_rect(20, 20, 60, 50);
  EXPECT_EQ(surface.pixel(20, 20), rgb(245, 55, 178));
  EXPECT_EQ(surface.pixel(59, 49), rgb(245, 55, 178));
  EXPECT_EQ(surface.pixel(60, 49), rgb(10, 200, 77));  // right and bottom are outside
  EXPECT_EQ(surface.pixel(59, 50), rgb(10, 200, 77));
  // Swapped corners must cover exactly the same pixels. If the excluded edges moved with the
  // order, a row or column would stay inverted and the comparison would fail.
  dc.invert_rect(60, 50, 20, 20);  // corners in either order
  EXPECT_TRUE(same_bytes(surface.image(), before));
}

// Along a horizontal line of 180 pixels: how much ink, and how many gaps.
struct RowScan {
  int ink = 0;
  int gaps = 0;
};
// Covers x0 up to but not including x1. A gap is a run of white pixels, counted once however long
// it is, and runs at either end count too: an all-white row has one gap, an unbroken line none.
RowScan scan_row(const ui::Surface& s, int y, int x0, int x1) {
  RowScan r;
  bool in_gap = false;
  for (int x = x0; x < x1; ++x) {
    bool ink = s.pixel(x, y) != ui::kWhite;
    r.ink += ink;
    // Only the first white pixel after ink, or at the start of the scan, opens a new gap.
    if (!ink && !in_gap) ++r.gaps;
    in_gap = !ink;
  }
  return r;
}

// Patterns apply at widths 0 and 1; a wider pen draws a solid line whatever its style.
TEST_F(DcTest, PenStylesDrawTheirPatternsOnlyAtWidthOne) {
  struct Case {
    PenStyle style;
    int width;
    bool gaps;
  } cases[] = {
      {PenStyle::Solid, 1, false},  {PenStyle::Dash, 1, true},       {PenStyle::Dot, 1, true},
      {PenStyle::DashDot, 1, true}, {PenStyle::DashDotDot, 1, true}, {PenStyle::Dash, 0, true},
      {PenStyle::Dash, 3, false},   {PenStyle::Dot, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.style)) + " width " + std::to_string(c.width));
    surface.clear();
    {
      DC dc(surface);
      dc.select_pen(Pen{c.style, c.width, kRed});
      dc.line(10, 50, 190, 50);
    }
    // The line runs from 10 to 190 but the scan from 12 to 188, which keeps the line's ends out of
    // the result and leaves 176 pixels.
    RowScan r = scan_row(surface, 50, 12, 188);
    if (c.gaps) {
      EXPECT_GE(r.gaps, 5);
      // A patterned line must ink more than 44 and fewer than 158 of the 176 pixels. The wide
      // limits leave the exact pattern lengths open.
      EXPECT_GT(r.ink, 176 / 4);
      EXPECT_LT(r.ink, 176 * 9 / 10);
    } else {
      EXPECT_EQ(r.gaps, 0);
      EXPECT_EQ(surface.pixel(100, 50), kRed);
    }
  }
  // Dots change more often than dashes.
  surface.clear();
  {
    DC dc(surface);
    dc.select_pen(Pen{PenStyle::Dash, 1, kRed});
    dc.line(10, 20, 190, 20);
    dc.select_pen(Pen{PenStyle::Dot, 1, kRed});
    dc.line(10, 40, 190, 40);
  }
  // Both lines have the same length, so their gap counts compare directly: if the dashes left 10
  // gaps, the dots would need at least 21.
  EXPECT_GT(scan_row(surface, 40, 12, 188).gaps, 2 * scan_row(surface, 20, 12, 188).gaps);
}

// Width 0 draws one pixel, the same as width 1.
TEST_F(DcTest, PenWidthSetsTheThicknessAndLinesLeaveOutTheirEnd) {
  struct Case {
    int width;
    int rows;  // inked rows at the middle of a horizontal line
  } cases[] = {{0, 1}, {1, 1}, {3, 3}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    surface.clear();
    {
      DC dc(surface);
      dc.select_pen(Pen{PenStyle::Solid, c.width, kBlue});
      dc.line(20, 60, 180, 60);
      // The position moves to the end point even though that pixel is not inked.
      EXPECT_EQ(dc.position(), QPoint(180, 60));
    }
    int rows = 0;
    // Counts inked rows in a column halfway along the line, far from its ends. The range 50 to 69
    // is wide enough to show a line that is too thick.
    for (int y = 50; y < 70; ++y) rows += surface.pixel(100, y) == kBlue;
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(surface.pixel(100, 60), kBlue);
  }
  surface.clear();
  {
    DC dc(surface);
    // Each line_to starts where the last one stopped. The joint (60, 30) is left out by the first
    // line and inked by the second as its start, so in a chain only the very last point stays
    // blank.
    dc.move_to(20, 30);
    dc.line_to(60, 30);
    dc.line_to(60, 80);
  }
  EXPECT_EQ(surface.pixel(20, 30), ui::kBlack);
  EXPECT_EQ(surface.pixel(59, 30), ui::kBlack);
  EXPECT_EQ(surface.pixel(60, 30), ui::kBlack);  // the start of the second line
  EXPECT_EQ(surface.pixel(60, 79), ui::kBlack);
  EXPECT_EQ(surface.pixel(60, 80), ui::kWhite);  // the end point is left out
}

// The vertical line spans 4,000,000,000, more than a 32-bit int can hold, so a plain difference of
// its ends would overflow, and walking it pixel by pixel would take billions of steps. Lines must
// be cut to the surface first, without shifting the part that stays.
TEST_F(DcTest, LinesFarOffTheSurfaceAreCutToIt) {
  {
    DC dc(surface);
    dc.line(-1000000000, 60, 1000000000, 60);
    dc.line(100, -2000000000, 100, 2000000000);
    dc.line(-1000000000, -1000000000, -900000000, 1000000000);  // wholly outside
  }
  EXPECT_EQ(count_not(surface, ui::kBlack, 0, 60, 200, 61), 0);
  EXPECT_EQ(count_not(surface, ui::kBlack, 100, 0, 101, 120), 0);
  // The full row has 200 pixels and the full column 120; they share (100, 60), hence the minus
  // one. The same total shows that the third line left no ink.
  EXPECT_EQ(count_not(surface, ui::kWhite, 0, 0, 200, 120), 200 + 120 - 1);
}

TEST_F(DcTest, PolylineJoinsItsPointsInOrder) {
  const QPoint pts[] = {{10, 100}, {60, 20}, {110, 100}, {160, 20}};
  {
    DC dc(surface);
    dc.select_pen(Pen{PenStyle::Solid, 1, kRed});
    dc.move_to(5, 5);
    dc.polyline(pts, 4);
    // A polyline neither starts from the current position nor moves it, unlike line_to.
    EXPECT_EQ(dc.position(), QPoint(5, 5));
    dc.polyline(pts, 1);  // a single point draws nothing
  }
  EXPECT_EQ(surface.pixel(10, 100), kRed);
  EXPECT_EQ(surface.pixel(60, 20), kRed);
  // (35, 60) is the midpoint between (10, 100) and (60, 20).
  EXPECT_EQ(surface.pixel(35, 60), kRed);         // on the first segment
  EXPECT_EQ(surface.pixel(135, 60), kRed);        // on the last
  EXPECT_EQ(surface.pixel(60, 100), ui::kWhite);  // between the legs
  // The figure begins at y = 20, so ink in these rows would mean a stray line from the position
  // (5, 5).
  EXPECT_EQ(count_not(surface, ui::kWhite, 0, 0, 200, 15), 0);
  EXPECT_EQ(count_not(surface, ui::kWhite, 170, 0, 200, 120), 0);
}

TEST_F(DcTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  DC dc(surface);
  dc.select_pen(Pen{PenStyle::Solid, 1, kBlue});
  Colour old_brush = dc.select_brush(ui::solid_brush(kRed)).colour;
  EXPECT_EQ(old_brush, ui::kWhite);
  // Covers x from 20 to 59 and y from 10 to 49: right and bottom are outside, which the probes at
  // x = 60 and y = 50 confirm.
  dc.rectangle(20, 10, 60, 50);
  EXPECT_EQ(surface.pixel(20, 10), kBlue);
  EXPECT_EQ(surface.pixel(59, 49), kBlue);
  EXPECT_EQ(surface.pixel(40, 49), kBlue);
  EXPECT_EQ(surface.pixel(40, 30), kRed);
  EXPECT_EQ(surface.pixel(60, 30), ui::kWhite);
  EXPECT_EQ(surface.pixel(40, 50), ui::kWhite);
  // All 1600 pixels are coloured, so there is no white seam between outline and fill.
  EXPECT_EQ(count_not(surface, ui::kWhite, 20, 10, 60, 50), 40 * 40);

  dc.select_brush(ui::hollow_brush());
  dc.rectangle(100, 10, 140, 50);
  EXPECT_EQ(surface.pixel(100, 30), kBlue);
  EXPECT_EQ(surface.pixel(120, 30), ui::kWhite);
  // Four sides of 40 pixels, less the four corners that would be counted twice, make 156.
  EXPECT_EQ(count_not(surface, ui::kWhite, 100, 10, 140, 50), 4 * 40 - 4);
}

// Pen and brush have the same colour, so outline and fill count together as one disc.
TEST_F(DcTest, FilledCircleCoversItsDiscOnly) {
  const int cx = 100, cy = 60, r = 20;
  {
    DC dc(surface);
    dc.select_pen(Pen{PenStyle::Solid, 1, kRed});
    dc.select_brush(ui::solid_brush(kRed));
    dc.ellipse(cx - r, cy - r, cx + r, cy + r);
  }
  // The last probe is 12 across and 12 down, about 17 from the centre and so inside the radius of
  // 20; the others are two pixels in from the edge.
  for (const QPoint& p : {QPoint(cx, cy), QPoint(cx - r + 2, cy), QPoint(cx + r - 2, cy),
                          QPoint(cx, cy - r + 2), QPoint(cx + 12, cy + 12)}) {
    SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
    EXPECT_EQ(surface.pixel(p.x(), p.y()), kRed);
  }
  // The square's corners lie outside the disc, and nothing lies outside the square.
  EXPECT_EQ(surface.pixel(cx - r + 2, cy - r + 2), ui::kWhite);
  EXPECT_EQ(surface.pixel(cx + r - 3, cy + r - 3), ui::kWhite);
  // Ink on the whole surface less ink in the bounding square leaves what was drawn outside it.
  int outside = count_not(surface, ui::kWhite, 0, 0, 200, 120) -
                count_not(surface, ui::kWhite, cx - r, cy - r, cx + r, cy + r);
  EXPECT_EQ(outside, 0);
  int inked = count_not(surface, ui::kWhite, cx - r, cy - r, cx + r, cy + r);
  // The ideal area is about 1257 pixels. The 8 per cent margin, roughly 100, allows for the
  // stepped edge.
  EXPECT_NEAR(inked, 3.14159 * r * r, 0.08 * 3.14159 * r * r);
}

// The size from text_extent must enclose the ink, since callers use it to place and clear text.
TEST_F(DcTest, TextInksItsBoxInTheTextColour) {
  DC dc(surface);
  dc.select_font(ui::Font{"Arial", 16});
  dc.set_text_colour(rgb(0, 0, 0));
  dc.set_background_mode(ui::BackgroundMode::Transparent);
  const QSize ext = dc.text_extent("Share 42");
  EXPECT_GT(ext.width(), 30);
  EXPECT_NEAR(ext.height(), 16, 1);
  EXPECT_GT(dc.text_extent("Share 4242").width(), ext.width());
  dc.text_out(30, 40, "Share 42");
  EXPECT_GT(count_dark(surface, 30, 40, 30 + ext.width(), 40 + ext.height()), 40);
  // The four strips surround the text's box. The one on the right starts a column later, which
  // allows a glyph's edge to spill over by one pixel.
  EXPECT_EQ(count_not(surface, ui::kWhite, 0, 0, 200, 40), 0);
  EXPECT_EQ(count_not(surface, ui::kWhite, 0, 40 + ext.height(), 200, 120), 0);
  EXPECT_EQ(count_not(surface, ui::kWhite, 0, 0, 30, 120), 0);
  EXPECT_EQ(count_not(surface, ui::kWhite, 30 + ext.width() + 1, 0, 200, 120), 0);
}

TEST_F(DcTest, CharacterByCharacterTextMatchesWholeText) {
  // The teletext window draws cell by cell; each character must land where the whole text puts it.
  ui::Surface whole(QSize(200, 120)), cells(QSize(200, 120));
  const std::string text = "Hg|1";
  std::vector<int> at;
  {
    DC dc(whole);
    dc.select_font(ui::Font{"DejaVu Sans Mono", 18});
    dc.text_out(10, 30, text);
    // at[i] is where character i starts, measured as the width of the text before it. The loop
    // runs one past the last character, so at.back() is the right-hand end of the text.
    for (size_t i = 0; i <= text.size(); ++i) at.push_back(10 + dc.text_extent(text.substr(0, i)).width());
  }
  {
    DC dc(cells);
    dc.select_font(ui::Font{"DejaVu Sans Mono", 18});
    // Drawing over the first round does not thicken the blended edges, because text is opaque by
    // default and each cell is filled again first.
    for (int round = 0; round < 2; ++round)  // the second round draws from the laid-out characters
      for (size_t i = 0; i < text.size(); ++i) dc.text_out(at[i], 30, text.substr(i, 1));
  }
  EXPECT_TRUE(same_bytes(whole.image(), cells.image()));
  // Two blank surfaces would also be equal, so this makes sure that something was drawn.
  EXPECT_GT(count_dark(cells, 10, 30, at.back(), 50), 30);
}

// A new context draws opaque text, so the background colour fills the whole cell behind the
// glyphs.
TEST_F(DcTest, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  DC dc(surface);
  EXPECT_EQ(dc.background_mode(), ui::BackgroundMode::Opaque);
  dc.set_background_colour(kBlue);
  Colour old = dc.set_text_colour(rgb(255, 255, 0));
  EXPECT_EQ(old, ui::kBlack);
  dc.text_out(10, 10, "Ab");
  const QSize ext = dc.text_extent("Ab");
  int blue = 0, yellowish = 0;
  for (int y = 10; y < 10 + ext.height(); ++y)
    for (int x = 10; x < 10 + ext.width(); ++x) {
      Colour c = surface.pixel(x, y);
      blue += c == kBlue;
      // A loose test for yellow, as the glyph edges are blended with the blue behind them.
      yellowish += ui::red_of(c) > 128 && ui::green_of(c) > 128 && ui::blue_of(c) < 128;
    }
  EXPECT_GT(blue, ext.width() * ext.height() / 3);
  EXPECT_GT(yellowish, 10);
  // The first column after the cell stays white, so the fill ends exactly at the measured width.
  EXPECT_EQ(surface.pixel(10 + ext.width(), 10), ui::kWhite);
}

// The expected names need the DejaVu families to be installed. Courier New gives the monospaced
// family even with the default pitch, so the name alone can decide; for an unknown face the fixed
// pitch does.
TEST(FontTest, MissingFacesFallBackToInstalledOnes) {
  struct Case {
    const char* face;
    ui::FontPitch pitch;
    const char* family;
  } cases[] = {
      {"Arial", ui::FontPitch::Variable, "DejaVu Sans"},
      {"Courier New", ui::FontPitch::Default, "DejaVu Sans Mono"},
      {"NoSuchFace", ui::FontPitch::Fixed, "DejaVu Sans Mono"},
      {"", ui::FontPitch::Default, "DejaVu Sans"},
      {"DejaVu Serif", ui::FontPitch::Default, "DejaVu Serif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(ui::resolve_face(c.face, c.pitch).toStdString(), c.family);
  }
  // A list keeps the installed families in order, or falls back as one missing face does.
  struct ListCase {
    const char* faces;
    ui::FontPitch pitch;
    QStringList families;
  } lists[] = {
      {"DejaVu Sans Mono,DejaVu Serif", ui::FontPitch::Default, {"DejaVu Sans Mono", "DejaVu Serif"}},
      {"NoSuchFace, DejaVu Serif", ui::FontPitch::Fixed, {"DejaVu Serif"}},
      {"NoSuchFace,NorThis", ui::FontPitch::Fixed, {"DejaVu Sans Mono"}},
      {"Courier New", ui::FontPitch::Default, {"DejaVu Sans Mono"}},
  };
  // Missing names are dropped and the space after a comma is ignored. The pitch matters only when
  // nothing is left: "NoSuchFace, DejaVu Serif" yields just the serif family although a fixed
  // pitch was asked for.
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.faces);
    EXPECT_EQ(ui::resolve_faces(c.faces, c.pitch), c.families);
  }
}

// Heights and widths are checked to within a pixel, since scaled fonts round their metrics.
TEST_F(DcTest, FontHeightWidthAndWeightTakeEffect) {
  DC dc(surface);
  ui::Font old = dc.select_font(ui::Font{"Arial", 10, 6});
  EXPECT_EQ(old, ui::system_font());
  ui::TextMetrics small = dc.text_metrics();
  EXPECT_NEAR(small.height, 10, 1);
  EXPECT_NEAR(small.average_char_width, 6, 1);
  EXPECT_EQ(small.height, small.ascent + small.descent);

  dc.select_font(ui::Font{"Arial", 10, 12});
  // Only the requested width changes, from 6 to 12, so growth by more than 3 shows that it
  // stretches the glyphs independently of the height.
  EXPECT_GT(dc.text_metrics().average_char_width, small.average_char_width + 3);

  dc.select_font(ui::Font{"Arial", 30});
  EXPECT_NEAR(dc.text_metrics().height, 30, 1);

  dc.select_font(ui::Font{"Arial", 20, 0, 400});
  // Height and width settings are equal in both fonts, so any difference in extent comes from the
  // weight.
  int normal = dc.text_extent("WWWW").width();
  dc.select_font(ui::Font{"Arial", 20, 0, 700});
  EXPECT_GT(dc.text_extent("WWWW").width(), normal);
}

// The two bytes C2 A3 are valid UTF-8 and become one character, the pound sign. BD alone is not
// valid UTF-8 and falls back to the character with that same code, U+00BD.
TEST(TextTest, EightBitTextsKeepTheirCharacters) {
  EXPECT_EQ(ui::text_to_qstring("Min/Fixed Commission (excl VAT) \xC2\xA3"),
            QString::fromUtf8("Min/Fixed Commission (excl VAT) \xC2\xA3"));
  // A lone byte above 0x7F (from a file) is taken as Latin-1, not dropped.
  EXPECT_EQ(ui::text_to_qstring("12\xBD"), QString(QStringLiteral("12")) + QChar(0xBD));
}

// Each setter hands back the former value, so a caller can put it back later. The first results
// also pin down the defaults: a solid black pen of width 1, a white brush, Copy, and position (0,
// 0).
TEST_F(DcTest, SelectingReturnsThePreviousObject) {
  DC dc(surface);
  const Pen a{PenStyle::Dash, 1, kRed}, b{PenStyle::Solid, 3, kBlue};
  EXPECT_EQ(dc.select_pen(a), (Pen{PenStyle::Solid, 1, ui::kBlack}));
  EXPECT_EQ(dc.select_pen(b), a);
  EXPECT_EQ(dc.pen(), b);
  EXPECT_EQ(dc.select_brush(ui::hollow_brush()), ui::solid_brush(ui::kWhite));
  EXPECT_EQ(dc.set_raster_op(ui::RasterOp::NotXor), ui::RasterOp::Copy);
  EXPECT_EQ(dc.set_raster_op(ui::RasterOp::Copy), ui::RasterOp::NotXor);
  EXPECT_EQ(dc.move_to(4, 5), QPoint(0, 0));
  EXPECT_EQ(dc.move_to(6, 7), QPoint(4, 5));
}

// A logical x maps to 10 + x * 180 / 640 and y to 10 + y * 100 / 400, so (320, 200) lands on (100,
// 60) and (640, 400) on (190, 110). The probes keep a pixel or more away from those edges to allow
// for rounding.
TEST_F(DcTest, MappingScalesLogicalUnitsOntoTheDevice) {
  // A 640 x 400 logical chart onto this 200 x 120 surface, offset by (10, 10) and 180 x 100 large.
  DC dc(surface);
  dc.set_mapping(QRect(0, 0, 640, 400), QRect(10, 10, 180, 100));
  dc.select_brush(ui::solid_brush(kRed));
  // A null pen leaves only the fill, so no outline widens the rectangle.
  dc.select_pen(Pen{PenStyle::Null, 1, kRed});
  dc.rectangle(320, 200, 640, 400);
  EXPECT_EQ(surface.pixel(101, 61), kRed);
  EXPECT_EQ(surface.pixel(188, 108), kRed);
  EXPECT_EQ(surface.pixel(97, 57), ui::kWhite);
  EXPECT_EQ(surface.pixel(192, 112), ui::kWhite);
  dc.reset_mapping();
  // Logical units are pixels again after the reset, while the brush and the null pen stay
  // selected.
  dc.rectangle(0, 0, 5, 5);
  EXPECT_EQ(surface.pixel(4, 4), kRed);
  EXPECT_EQ(surface.pixel(5, 5), ui::kWhite);
}

// The smaller of the two scales wins. On the portrait page the width limits: 9000 * 400 / 640 =
// 5625, placed at the top. On the strip the height limits: 500 * 640 / 400 = 800, centred at (2000
// - 800) / 2 = 600. An empty logical area gives an empty rectangle at the device's corner.
TEST(FitRect, KeepsTheProportionsInsideThePage) {
  struct Case {
    const char* name;
    QSize logical;
    QRect device;
    QRect expected;
  } cases[] = {
      {"chart on a portrait page", {640, 400}, {100, 200, 9000, 12000}, {100, 200, 9000, 5625}},
      {"chart on a wide strip", {640, 400}, {0, 0, 2000, 500}, {600, 0, 800, 500}},
      {"same proportions", {640, 400}, {10, 10, 320, 200}, {10, 10, 320, 200}},
      {"empty logical area", {0, 400}, {10, 20, 320, 200}, {10, 20, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::fit_rect(c.logical, c.device), c.expected);
  }
}

}  // namespace
