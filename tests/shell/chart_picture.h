// Looking at a chart's picture: pixels near a point or along a segment in a series' colour, and
// text marks in their box.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdlib>

#include "platform/ui/colour.h"

constexpr ui::Colour kRed = ui::rgb(255, 0, 0);      // line type 0: the charted share, "O"
constexpr ui::Colour kBlue = ui::rgb(0, 0, 255);     // line type 3, "X", buy markers
constexpr ui::Colour kMarket = ui::rgb(0, 100, 50);  // line type 1: market, short average, stop loss
constexpr ui::Colour kFrame = ui::rgb(0, 100, 100);  // the linear frame and gridlines
constexpr ui::Colour kLogFrame = ui::rgb(0, 100, 50);

inline ui::Colour pixel(const QImage& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return ui::kBlack;
  return ui::from_pixel(img.pixel(x, y));
}
// A pixel of exactly the colour within r of (x, y) (r 2 bridges the gaps of the dashed styles).
inline bool near(const QImage& img, int x, int y, ui::Colour c, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (pixel(img, x + dx, y + dy) == c) return true;
  return false;
}
// Every ninth of the segment from a to b (ends excluded) has the colour within 2 pixels.
inline bool on_segment(const QImage& img, QPoint a, QPoint b, ui::Colour c) {
  for (int k = 1; k < 9; ++k) {
    const int x = a.x() + (b.x() - a.x()) * k / 9, y = a.y() + (b.y() - a.y()) * k / 9;
    if (!near(img, x, y, c, 2)) return false;
  }
  return true;
}
// Text of the small font in the colour (antialiased: mostly the colour) in its box at (x, y).
inline bool has_colour(const QImage& img, int x, int y, ui::Colour c) {
  for (int dy = 0; dy < 10; ++dy)
    for (int dx = 0; dx < 8; ++dx) {
      const ui::Colour p = pixel(img, x + dx, y + dy);
      if (std::abs(ui::red_of(p) - ui::red_of(c)) < 100 &&
          std::abs(ui::green_of(p) - ui::green_of(c)) < 100 &&
          std::abs(ui::blue_of(p) - ui::blue_of(c)) < 100)
        return true;
    }
  return false;
}
// A dark (black text) pixel in the label box at (x, y).
inline bool has_text(const QImage& img, int x, int y) {
  for (int dy = 0; dy < 10; ++dy)
    for (int dx = 0; dx < 20; ++dx) {
      const ui::Colour p = pixel(img, x + dx, y + dy);
      if (ui::red_of(p) < 90 && ui::green_of(p) < 90 && ui::blue_of(p) < 90) return true;
    }
  return false;
}
inline int count_colour(const QImage& img, ui::Colour c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += pixel(img, x, y) == c ? 1 : 0;
  return n;
}
