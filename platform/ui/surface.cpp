// The backing image of a drawing surface.
#include "platform/ui/surface.h"

#include <QPainter>

namespace ui {

// Keeps the drawing in one image that stays null while either side is zero or less, so the other
// methods test for a null image, and background_ is remembered for the first real resize.
Surface::Surface(QSize size, Colour background) : background_(background) {
  if (size.width() > 0 && size.height() > 0) {
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(to_qcolor(background_));
  }
}

bool Surface::resize(QSize size) {
  if (open_dcs_ > 0) return false;
  // Negative sides become 0: (-5, 20) turns into (0, 20), which is empty and drops the image.
  size = size.expandedTo(QSize(0, 0));
  if (size == image_.size()) return true;
  if (size.isEmpty()) {
    image_ = QImage();
    return true;
  }
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(to_qcolor(background_));
  if (!image_.isNull()) {
    // The painter lives in this inner block so that it has finished before grown is moved away.
    QPainter p(&grown);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(grown);
  return true;
}

bool Surface::follow_size() {
  if (!size_source_) return true;
  const QSize want = size_source_();
  return want == size() || resize(want);
}

void Surface::clear() {
  if (image_.isNull()) return;
  image_.fill(to_qcolor(background_));
  changed(image_.rect());
}

Colour Surface::pixel(int x, int y) const {
  // Also covers a null image, whose width and height are 0.
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return kBlack;
  return from_pixel(reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y))[x]);
}

void Surface::changed(const QRect& area) {
  if (on_changed_) on_changed_(area);
}

}  // namespace ui
