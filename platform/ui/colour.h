// Colours as the program stores them: red, green and blue bytes 0-255, red in the low byte.
#pragma once

#include <QColor>
#include <cstdint>

namespace ui {

// 0x00BBGGRR.
using Colour = std::uint32_t;

constexpr Colour rgb(int red, int green, int blue) {
  return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int red_of(Colour c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int green_of(Colour c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blue_of(Colour c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kWhite = rgb(255, 255, 255);

inline QColor to_qcolor(Colour c) {
  return QColor(red_of(c), green_of(c), blue_of(c));
}
// The RGB32 pixel value (0xFFRRGGBB) of a colour, and back.
constexpr std::uint32_t to_pixel(Colour c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(red_of(c)) << 16) |
         (static_cast<std::uint32_t>(green_of(c)) << 8) | static_cast<std::uint32_t>(blue_of(c));
}
constexpr Colour from_pixel(std::uint32_t p) {
  return rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
             static_cast<int>(p & 0xFF));
}

}  // namespace ui
