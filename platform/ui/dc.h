// Device contexts: pens, brushes, fonts, lines, figures, text and raster operations on a surface or page.
//
// A DC draws either into a Surface (windows, dialogs, drawing areas) or onto a printer page (print.h).
// Its state follows the program's drawing code: a selected pen, brush and font (selecting one returns
// the one it replaces, so the caller can put it back), a text colour, a background colour and mode for
// text, a raster operation and a current position for move_to / line_to.
//
// Coordinates are pixels of the surface (or the page) unless set_mapping() maps a logical area onto it.
// Rectangles are given as left, top, right, bottom with right and bottom excluded, and lines leave out
// their end point, so figures meet without overlapping. Drawing is never anti-aliased: with the
// not-xor raster operation (destination = NOT(pen XOR destination)) a figure drawn twice leaves every
// pixel as it was, which the rubber-band selection relies on. On a printer page the raster operations
// draw as Copy (not-xor on a white page gives the pen colour) and invert_rect() does nothing.
//
// When a DC on a surface is destroyed (or flushed) it reports the area it drew to the surface, whose
// widget repaints from the backing image.
#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/colour.h"
#include "platform/ui/surface.h"

namespace ui {

// Pen styles by the program's numbers 0-4. Styled pens show only with width 1 (or 0); wider pens
// always draw solid.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;  // in logical units; 0 = one device pixel whatever the mapping
  Colour colour = kBlack;
  bool operator==(const Pen& o) const { return style == o.style && width == o.width && colour == o.colour; }
};

enum class BrushStyle { Solid, Hollow };

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Colour colour = kWhite;
  bool operator==(const Brush& o) const { return style == o.style && colour == o.colour; }
};
inline Brush solid_brush(Colour c) {
  return Brush{BrushStyle::Solid, c};
}
inline Brush hollow_brush() {
  return Brush{BrushStyle::Hollow, kBlack};
}

enum class FontPitch { Default, Fixed, Variable };

// A font as the program asks for it. A face that is not installed is replaced by DejaVu Sans Mono
// (fixed pitch and the usual fixed faces) or DejaVu Sans. The face may list several families
// separated by commas: each character comes from the first of them that has it.
struct Font {
  std::string face;
  int height = 0;    // > 0: cell height in pixels (character plus internal leading);
                     // < 0: character height; 0: the default (16)
  int width = 0;     // average character width in pixels; 0 = the face's own for the height
  int weight = 400;  // 100-900: 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  FontPitch pitch = FontPitch::Default;
  bool operator==(const Font& o) const {
    return face == o.face && height == o.height && width == o.width && weight == o.weight &&
           italic == o.italic && underline == o.underline && pitch == o.pitch;
  }
};
// The font a new DC starts with (variable pitch, height 16) and its fixed-pitch counterpart.
Font system_font();
Font fixed_system_font();
// The installed family a face resolves to.
QString resolve_face(const std::string& face, FontPitch pitch);
// The installed families of a comma-separated list of faces, in order; the fallback of
// resolve_face when none of them is installed.
QStringList resolve_faces(const std::string& faces, FontPitch pitch);
// Adds a font file to the faces available to Font; false when it cannot be loaded.
bool add_font_file(const std::string& path);

enum class RasterOp {
  Copy,    // destination = pen
  NotXor,  // destination = NOT(pen XOR destination)
  Xor,     // destination = pen XOR destination
  Invert,  // destination = NOT destination (the pen colour is ignored)
};

// Text background: Opaque fills the text's cell box with the background colour first.
enum class BackgroundMode { Opaque, Transparent };

struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;  // accent room inside height
  int external_leading = 0;  // advised gap between lines
  int average_char_width = 0;
  int max_char_width = 0;
};

// The largest rectangle of logical's proportions inside device, centred across and at the top: where a
// 640 x 400 chart goes on a page (set_mapping(QRect({0, 0}, logical), fit_rect(logical, page))).
QRect fit_rect(QSize logical, const QRect& device);

// The program's 8-bit texts: UTF-8 when valid, else each byte as Latin-1 (bytes from files).
QString text_to_qstring(std::string_view text);

class DC {
 public:
  // Draws into a surface. An empty surface takes every call and draws nothing.
  explicit DC(Surface& surface);
  // Draws with an active painter on a page of device_size pixels at dpi dots per inch (print.h).
  DC(QPainter& page_painter, QSize device_size, int dpi);
  ~DC();
  DC(const DC&) = delete;
  DC& operator=(const DC&) = delete;

  bool is_printer() const { return surface_ == nullptr; }
  // The device's size in pixels, and its resolution (96 for surfaces).
  QSize device_size() const { return device_size_; }
  int dpi() const { return dpi_; }
  // Maps the logical rectangle onto the device rectangle (scaling each axis): a 640 x 400 chart onto a
  // page. reset_mapping() returns to device pixels.
  void set_mapping(const QRect& logical, const QRect& device);
  void reset_mapping();
  const QTransform& mapping() const { return transform_; }

  Pen select_pen(const Pen& pen);
  Brush select_brush(const Brush& brush);
  Font select_font(const Font& font);
  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  const Font& font() const { return font_; }

  // Each setter returns the previous value.
  Colour set_text_colour(Colour c);
  Colour set_background_colour(Colour c);
  BackgroundMode set_background_mode(BackgroundMode m);
  RasterOp set_raster_op(RasterOp op);
  Colour text_colour() const { return text_colour_; }
  Colour background_colour() const { return background_colour_; }
  BackgroundMode background_mode() const { return background_mode_; }
  RasterOp raster_op() const { return rop_; }

  // Current position: move_to returns the previous one; line_to draws to the point (without it) and
  // moves there.
  QPoint move_to(int x, int y);
  QPoint position() const { return position_; }
  void line_to(int x, int y);
  // A line from (x1, y1) to (x2, y2), leaving the current position at (x2, y2).
  void line(int x1, int y1, int x2, int y2);
  // An open polyline through the points with the pen (fewer than 2 points draw nothing). The current
  // position is neither used nor changed.
  void polyline(const QPoint* points, int count);
  void polyline(const std::vector<QPoint>& points) {
    polyline(points.data(), static_cast<int>(points.size()));
  }

  // Outline with the pen, inside filled with the brush.
  void rectangle(int left, int top, int right, int bottom);
  void ellipse(int left, int top, int right, int bottom);
  // Fills with a colour, ignoring pen, brush and raster operation.
  void fill_rect(int left, int top, int right, int bottom, Colour colour);
  // Inverts every pixel of the rectangle (destination = NOT destination); twice restores it.
  void invert_rect(int left, int top, int right, int bottom);

  // Text with its cell's top-left corner at (x, y), in the text colour and the selected font.
  void text_out(int x, int y, std::string_view text);
  // Width and height (the font's height) of a text in the selected font.
  QSize text_extent(std::string_view text);
  TextMetrics text_metrics();

  // Reports the area drawn so far to the surface (its widget repaints); the DC stays usable.
  void flush();

 private:
  enum class Uses { Pen, PenAndBrush };
  QPainter* painter();
  void prepare(QPainter& p, Uses uses) const;
  QRect device_bounds(const QRectF& logical, int margin) const;
  // Draws a figure with the raster operation in force; bounds in logical units.
  template <typename DrawFn>
  void figure(const QRectF& bounds, Uses uses, DrawFn draw);
  // Clears the scratch image over area (device pixels) for a figure drawn with a raster operation.
  void clear_scratch(const QRect& area);
  void apply_rop(const QRect& area);
  // Lines on an unscaled surface are drawn here, pixel by pixel: every line leaves out its end point
  // whatever its direction, a dash pattern runs on along a polyline, and wide pens stay fast.
  bool pixel_pen() const;
  void stroke_pixels(const QPoint* points, int count);
  const QFont& qfont();
  const QFontMetrics& metrics();

  Surface* surface_ = nullptr;
  QPainter own_painter_;
  QPainter* page_painter_ = nullptr;
  QSize device_size_;
  int dpi_ = 96;
  QTransform transform_;
  QImage scratch_;  // figures drawn with a raster operation land here first (ARGB, 0 = untouched)
  QRect dirty_;

  Pen pen_;
  Brush brush_;
  Font font_;
  QFont qfont_;
  std::optional<QFontMetrics> metrics_;  // of qfont_
  bool qfont_valid_ = false;
  const QPainter* font_set_on_ = nullptr;                 // the painter that has qfont_ set
  std::unordered_map<char16_t, QStaticText> char_cache_;  // laid-out single characters in qfont_
  Colour text_colour_ = kBlack;
  Colour background_colour_ = kWhite;
  BackgroundMode background_mode_ = BackgroundMode::Opaque;
  RasterOp rop_ = RasterOp::Copy;
  QPoint position_;
};

}  // namespace ui
