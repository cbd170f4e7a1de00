// The backing image of a drawing surface: what is drawn stays until drawn over, repaints come from it.
//
// Every window, dialog and drawing area that the program draws into keeps one Surface. Its image is
// RGB32 (0xFFRRGGBB per pixel), so the raster operations of dc.h work on plain bytes and are exact.
// A resize keeps what was drawn and fills the new area with the background colour.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>

#include "platform/ui/colour.h"

namespace ui {

class Surface {
 public:
  // An empty surface (0 x 0) has no pixels; drawing on it does nothing.
  explicit Surface(QSize size = QSize(0, 0), Colour background = kWhite);

  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  QSize size() const { return image_.size(); }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }

  // Changes the size, keeping the pixels that still fit; new pixels get the background colour.
  // Refused (false) while a DC is open on the surface, whose painter holds the old image.
  bool resize(QSize size);
  // Fills the whole surface with the background colour (erasing the drawing) and reports the change.
  void clear();

  Colour background() const { return background_; }
  void set_background(Colour c) { background_ = c; }

  const QImage& image() const { return image_; }
  // For the DC and for tests that set pixels; call changed() after writing directly.
  QImage& image() { return image_; }
  // One pixel as a colour (red in the low byte); kBlack outside the surface.
  Colour pixel(int x, int y) const;

  // Called with the changed area whenever a DC's drawing ends (and by clear()); the owner widget
  // schedules a repaint from it. One listener; an empty function removes it.
  void set_on_changed(std::function<void(const QRect&)> listener) { on_changed_ = std::move(listener); }
  void changed(const QRect& area);

  // Where the surface takes its size from (its widget): a DC opening on the surface first brings it to
  // that size, so drawing follows a widget resized while hidden (which gets no resize event).
  void set_size_source(std::function<QSize()> source) { size_source_ = std::move(source); }
  // Resizes to the size source's size (no source: nothing); false when refused.
  bool follow_size();

  // Count of DCs open on the surface (the DC keeps it).
  int open_dcs() const { return open_dcs_; }

 private:
  friend class DC;
  QImage image_;
  Colour background_;
  std::function<void(const QRect&)> on_changed_;
  std::function<QSize()> size_source_;
  int open_dcs_ = 0;
};

}  // namespace ui
