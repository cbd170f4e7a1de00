// The backing image keeps what was drawn across resizes and tells its owner what changed.
#include "platform/ui/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/dc.h"

namespace {

using ui::Colour;
using ui::rgb;

TEST(Surface, ResizeKeepsPixelsAndFillsNewAreaWithBackground) {
  const Colour bg = rgb(10, 20, 30);
  ui::Surface s(QSize(40, 30), bg);
  {
    ui::DC dc(s);
    dc.fill_rect(35, 25, 40, 30, rgb(200, 0, 0));  // the bottom-right corner
  }
  ASSERT_TRUE(s.resize(QSize(60, 50)));
  EXPECT_EQ(s.size(), QSize(60, 50));
  EXPECT_EQ(s.pixel(39, 29), rgb(200, 0, 0));
  EXPECT_EQ(s.pixel(34, 24), bg);
  EXPECT_EQ(s.pixel(40, 29), bg);  // new column
  EXPECT_EQ(s.pixel(59, 49), bg);  // new corner

  ASSERT_TRUE(s.resize(QSize(38, 28)));
  EXPECT_EQ(s.pixel(37, 27), rgb(200, 0, 0));
  ASSERT_TRUE(s.resize(QSize(40, 30)));
  EXPECT_EQ(s.pixel(39, 29), bg);  // what was cut off does not come back
}

TEST(Surface, ResizeIsRefusedWhileADcDraws) {
  ui::Surface s(QSize(20, 20));
  {
    ui::DC dc(s);
    dc.line(0, 5, 20, 5);
    EXPECT_FALSE(s.resize(QSize(30, 30)));
    dc.line(0, 6, 20, 6);  // the DC still draws into the kept image
  }
  EXPECT_EQ(s.pixel(10, 6), ui::kBlack);
  EXPECT_TRUE(s.resize(QSize(30, 30)));
}

TEST(Surface, DcEndReportsTheDrawnAreaOnce) {
  ui::Surface s(QSize(100, 80));
  std::vector<QRect> reports;
  s.set_on_changed([&](const QRect& r) { reports.push_back(r); });
  {
    ui::DC dc(s);
    dc.select_pen(ui::Pen{ui::PenStyle::Solid, 1, ui::kBlack});
    dc.line(10, 10, 30, 10);
    dc.rectangle(50, 40, 60, 70);
    EXPECT_TRUE(reports.empty());  // nothing until the drawing ends
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].contains(QRect(10, 10, 20, 1)));
  EXPECT_TRUE(reports[0].contains(QRect(50, 40, 10, 30)));
  EXPECT_TRUE(QRect(0, 0, 100, 80).contains(reports[0]));

  { ui::DC idle(s); }
  EXPECT_EQ(reports.size(), 1u);  // a DC that drew nothing repaints nothing

  s.clear();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1], QRect(0, 0, 100, 80));
  EXPECT_EQ(s.pixel(10, 10), ui::kWhite);
}

TEST(Surface, AnImagePutInByHandIsDrawnInTheSurfaceFormat) {
  ui::Surface s(QSize(10, 10));
  QImage argb(QSize(30, 20), QImage::Format_ARGB32_Premultiplied);
  argb.fill(QColor(0, 128, 0));
  s.image() = argb;
  {
    ui::DC dc(s);
    dc.set_raster_op(ui::RasterOp::NotXor);
    dc.line(0, 5, 30, 5);  // black pen: not-xor inverts
    dc.invert_rect(0, 10, 30, 20);
  }
  EXPECT_EQ(s.image().format(), QImage::Format_RGB32);
  EXPECT_EQ(s.pixel(29, 4), rgb(0, 128, 0));
  EXPECT_EQ(s.pixel(28, 5), rgb(255, 127, 255));
  EXPECT_EQ(s.pixel(29, 15), rgb(255, 127, 255));
}

TEST(Surface, EmptySurfaceTakesDrawingWithoutPixels) {
  ui::Surface s;
  ui::DC dc(s);
  dc.line(0, 0, 10, 10);
  dc.text_out(0, 0, "x");
  dc.invert_rect(0, 0, 5, 5);
  EXPECT_TRUE(s.image().isNull());
}

}  // namespace
