// Capturing a drawing area, a widget with children and a surface to PNG.
#include "platform/ui/capture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "platform/ui/dc.h"
#include "platform/ui/drawing_area.h"

namespace {

// Counts pixels with a grey value below 100. QRect's right() and bottom() are the last pixels
// inside, hence the <= in both loops: a 20 x 20 rectangle at 0 runs from 0 to 19.
int dark_in(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 100;
  return n;
}

// Each test gets its own temporary directory, which QTemporaryDir deletes along with the fixture.
class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  std::string file(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
  QTemporaryDir dir;
};

TEST_F(CaptureTest, DrawingAreaPngHoldsItsText) {
  ui::DrawingArea area(nullptr, QSize(320, 200));
  QRect box;
  {
    ui::DC dc(area.surface());
    dc.select_font(ui::Font{"Arial", 20});
    dc.text_out(40, 60, "Line Graph");
    // The box is measured with the font still selected, so it matches the text just drawn.
    box = QRect(QPoint(40, 60), dc.text_extent("Line Graph"));
  }
  const std::string path = file("area.png");
  ASSERT_TRUE(ui::capture_widget_png(&area, path));
  QImage png(QString::fromStdString(path));
  ASSERT_EQ(png.size(), QSize(320, 200));
  EXPECT_GT(dark_in(png, box), 50);
  EXPECT_EQ(dark_in(png, png.rect()), dark_in(png, box));  // no ink outside the text's box

  // The surface itself gives the same picture.
  const std::string raw = file("surface.png");
  ASSERT_TRUE(ui::capture_surface_png(area.surface(), raw));
  // A PNG may be loaded in a different pixel format, so both sides are brought to RGB32 before
  // they are compared.
  EXPECT_EQ(QImage(QString::fromStdString(raw)).convertToFormat(QImage::Format_RGB32),
            png.convertToFormat(QImage::Format_RGB32));
}

// Puts a label and a drawing area into one parent and checks that a single grab of the parent
// shows both.
TEST_F(CaptureTest, WidgetCaptureIncludesChildrenAndResizedDrawing) {
  QWidget top;
  auto* layout = new QVBoxLayout(&top);
  auto* label = new QLabel(QStringLiteral("Shares Graph"));
  label->setStyleSheet(QStringLiteral("color: black; background: white;"));
  auto* area = new ui::DrawingArea(nullptr, QSize(200, 100));
  area->setMinimumSize(200, 100);
  layout->addWidget(label);
  layout->addWidget(area);
  top.resize(260, 200);
  {
    ui::DC dc(area->surface());
    dc.select_brush(ui::solid_brush(ui::kBlack));
    dc.rectangle(0, 0, 20, 20);
  }
  const QImage img = ui::grab_widget(&top);
  // The image is measured in device pixels, the widget in logical ones, so the ratio has to be
  // applied.
  ASSERT_EQ(img.size(), top.size() * img.devicePixelRatio());
  // Positions are read after the grab, so they describe the layout that the picture was taken
  // with.
  const QRect label_box(label->mapTo(&top, QPoint(0, 0)), label->size());
  EXPECT_GT(dark_in(img, label_box), 20);
  const QPoint corner = area->mapTo(&top, QPoint(0, 0));
  // Black pen and black brush fill columns and rows 0 to 19, as the right and bottom edges are
  // left out: 20 x 20 = 400.
  EXPECT_EQ(dark_in(img, QRect(corner, QSize(20, 20))), 400);
}

// Failure is reported by a false result or a null image. The last case shows that a missing
// directory is not created for the caller.
TEST_F(CaptureTest, NothingToCaptureOrNowhereToWriteFails) {
  ui::Surface empty;
  EXPECT_FALSE(ui::capture_surface_png(empty, file("empty.png")));
  EXPECT_FALSE(ui::capture_widget_png(nullptr, file("none.png")));
  EXPECT_TRUE(ui::grab_widget(nullptr).isNull());
  ui::DrawingArea area(nullptr, QSize(10, 10));
  EXPECT_FALSE(ui::capture_widget_png(&area, file("no/such/dir/a.png")));
}

}  // namespace
