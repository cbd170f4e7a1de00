// Device contexts on surfaces and printer pages.
#include "platform/ui/dc.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace ui {

namespace {

// Draws lines, figures and text into a surface's backing image or through a printer page's
// painter. Shapes and text go through figure(), while lines on an unscaled surface are stepped by
// hand in stroke_pixels(). With a raster operation other than Copy, both paths on a surface draw
// into a scratch image first, and apply_rop() merges that into the backing image. The touched area
// gathers in dirty_ until flush() or the destructor reports it. Selecting a font only marks the
// built one stale; qfont() and metrics() rebuild it on demand, so font-dependent code must go
// through them.
constexpr int kDefaultFontHeight = 16;
// Longest segment stepped pixel by pixel; longer ones are cut to the surface first.
constexpr int kMaxSteps = 1 << 16;

// Dash patterns in pen widths (pixels for the one-pixel pens that show them): on, off, ...
QVector<qreal> dash_pattern(PenStyle s) {
  // stroke_pixels() relies on the form of these lists: an even number of entries, so that an even
  // index means on and an odd one off, and whole numbers of at least 1, since they are cast to int
  // and counted down to exactly zero.
  switch (s) {
    case PenStyle::Dash:
      return {12, 4};
    case PenStyle::Dot:
      return {2, 2};
    case PenStyle::DashDot:
      return {8, 3, 2, 3};
    case PenStyle::DashDotDot:
      return {8, 3, 2, 3, 2, 3};
    default:
      return {};
  }
}

QPen to_qpen(const Pen& pen) {
  if (pen.style == PenStyle::Null) return QPen(Qt::NoPen);
  QPen q(to_qcolor(pen.colour));
  // Only these thin pens take a dash pattern; the wide branch ignores the style, so a dashed pen
  // of width 3 comes out solid.
  if (pen.width <= 1) {
    // One pixel wide (in logical units for width 1, in device pixels for width 0).
    q.setWidth(pen.width <= 0 ? 0 : 1);
    // A cosmetic pen ignores the painter's transform, which keeps a width 0 pen at one device
    // pixel under a scaled mapping, while a width 1 pen grows with it.
    q.setCosmetic(pen.width <= 0);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    if (pen.style != PenStyle::Solid) q.setDashPattern(dash_pattern(pen.style));
  } else {
    q.setWidth(pen.width);
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  }
  return q;
}

bool is_fixed_face(const std::string& face) {
  static const char* const kFixed[] = {"courier new", "courier",        "modern",      "terminal",
                                       "fixedsys",    "lucida console", "system fixed"};
  QString f = QString::fromStdString(face).trimmed().toLower();
  for (const char* k : kFixed)
    if (f == QLatin1String(k)) return true;
  return false;
}

using FontKey = std::tuple<std::string, int, int, int, bool, bool, int>;

// Sizes are found by measuring: the pixel size is set first, then corrected from the resulting
// metrics, and the width is stretched last because the average character width depends on the
// final size.
QFont build_qfont(const Font& f) {
  QFont q;
  q.setFamilies(resolve_faces(f.face, f.pitch));
  q.setStyleStrategy(QFont::PreferMatch);
  q.setHintingPreference(QFont::PreferFullHinting);
  // Zero or negative weights count as normal; others are held to the range, so 50 becomes 100 and
  // 1200 becomes 900.
  q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight <= 0 ? 400 : f.weight, 100, 900)));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setFixedPitch(f.pitch == FontPitch::Fixed);
  int h = f.height == 0 ? kDefaultFontHeight : f.height;
  // A negative height is already the character height, which is what Qt's pixel size means, so it
  // needs no measuring: -13 gives 13 pixels.
  if (h < 0) {
    q.setPixelSize(std::max(1, -h));
  } else {
    // Qt sizes the em square; the program asks for the whole cell. Scale once by the measured cell.
    q.setPixelSize(h);
    // If 16 is asked for and the font measures 19, the size becomes 16 * 16 / 19 = 13.47, rounded
    // to 13. Rounding means the final cell can still differ slightly from the request, so layout
    // should use the measured metrics.
    int cell = QFontMetrics(q).height();
    if (cell > 0 && cell != h)
      q.setPixelSize(std::max(1, static_cast<int>(std::lround(double(h) * h / cell))));
  }
  // Stretch is a percentage of the face's natural width: asking for 10 where the average is 8
  // gives 125.
  if (f.width > 0) {
    int avg = QFontMetrics(q).averageCharWidth();
    if (avg > 0 && avg != f.width)
      q.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * f.width / avg)), 1, 4000));
  }
  return q;
}

// The key holds every field of Font. A field added there must be added here too, or fonts
// differing only in it would share one entry. The returned reference stays valid as the cache
// grows, because map entries do not move.
const QFont& cached_qfont(const Font& f) {
  // Never destroyed: QFonts must not outlive the application object, and static destructors run after it.
  static auto* cache = new std::map<FontKey, QFont>;
  FontKey key{f.face, f.height, f.width, f.weight, f.italic, f.underline, static_cast<int>(f.pitch)};
  auto it = cache->find(key);
  if (it == cache->end()) it = cache->emplace(key, build_qfont(f)).first;
  return it->second;
}

// Cuts the segment a-b to the rectangle [-1, w] x [-1, h] (Liang-Barsky); false when it misses it.
// Only for segments too long to step through pixel by pixel (coordinates far off the surface).
bool clip_segment(int& xa, int& ya, int& xb, int& yb, int w, int h) {
  // The part kept is a + t * (b - a) for t from t0 to t1. Each of the four edges can only raise
  // t0, where the line enters, or lower t1, where it leaves. With w = 101, a level line from x =
  // -100000 to 100000 is cut to x = -1 and x = 101.
  double t0 = 0, t1 = 1;
  // Doubles keep the difference of two far-apart ints from overflowing.
  const double dx = double(xb) - xa, dy = double(yb) - ya;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(xa) + 1, double(w) - xa, double(ya) + 1, double(h) - ya};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so dividing is impossible: it is either wholly
    // beyond the edge or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  // The new start is held back until the new end is computed, since both are measured from the old
  // xa and ya.
  const int nxa = static_cast<int>(std::lround(xa + t0 * dx)),
            nya = static_cast<int>(std::lround(ya + t0 * dy));
  xb = static_cast<int>(std::lround(xa + t1 * dx));
  yb = static_cast<int>(std::lround(ya + t1 * dy));
  xa = nxa;
  ya = nya;
  return true;
}

// The top byte is forced to 0xFF in every case because inverting or xoring two opaque pixels would
// clear or scramble it. With NotXor, blue 0xFF0000FF over white gives 0xFF0000FF, and the same pen
// over that gives white again.
inline std::uint32_t rop_pixel(RasterOp op, std::uint32_t src, std::uint32_t dst) {
  switch (op) {
    case RasterOp::NotXor:
      return ~(src ^ dst) | 0xFF000000u;
    case RasterOp::Xor:
      return (src ^ dst) | 0xFF000000u;
    case RasterOp::Invert:
      return ~dst | 0xFF000000u;
    case RasterOp::Copy:
      break;
  }
  return src | 0xFF000000u;
}

}  // namespace

Font system_font() {
  return Font{"DejaVu Sans", kDefaultFontHeight, 0, 400, false, false, FontPitch::Variable};
}
Font fixed_system_font() {
  return Font{"DejaVu Sans Mono", kDefaultFontHeight, 0, 400, false, false, FontPitch::Fixed};
}

// An installed family wins whatever the pitch. The substitute is fixed-width if the pitch asks for
// it or the name is one of the known fixed faces, so "Courier" with default pitch still lines up
// in columns.
QString resolve_face(const std::string& face, FontPitch pitch) {
  QString f = QString::fromStdString(face).trimmed();
  if (!f.isEmpty() && QFontDatabase::hasFamily(f)) return f;
  if (pitch == FontPitch::Fixed || is_fixed_face(face)) return QStringLiteral("DejaVu Sans Mono");
  return QStringLiteral("DejaVu Sans");
}

QStringList resolve_faces(const std::string& faces, FontPitch pitch) {
  QStringList out;
  for (const QString& part : QString::fromStdString(faces).split(QLatin1Char(','))) {
    const QString f = part.trimmed();
    if (!f.isEmpty() && QFontDatabase::hasFamily(f)) out << f;
  }
  // The list is never left empty. A single face is passed on so that its name can still select the
  // fixed substitute; for a comma-separated list the name is dropped and the pitch alone decides.
  if (out.isEmpty()) out << resolve_face(faces.find(',') == std::string::npos ? faces : "", pitch);
  return out;
}

bool add_font_file(const std::string& path) {
  return QFontDatabase::addApplicationFont(QString::fromStdString(path)) >= 0;
}

// Fitting 640 x 400 into 1000 x 500 gives 800 x 500, moved right by (1000 - 800) / 2 = 100. An
// empty input gives an empty rectangle at the device's corner.
QRect fit_rect(QSize logical, const QRect& device) {
  if (logical.isEmpty() || device.isEmpty()) return QRect(device.topLeft(), QSize(0, 0));
  const QSize fitted = logical.scaled(device.size(), Qt::KeepAspectRatio);
  return QRect(device.x() + (device.width() - fitted.width()) / 2, device.y(), fitted.width(),
               fitted.height());
}

QString text_to_qstring(std::string_view text) {
  // Pure ASCII reads the same in both encodings, so the common case skips the decoder.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
  // later call, so such text also falls back to Latin-1.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (!utf8.hasError()) return s;
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

DC::DC(Surface& surface) : surface_(&surface), font_(system_font()) {
  // The size is brought up to date before the image is examined and device_size_ is taken from it.
  surface_->follow_size();
  // The pixel code works on 0xFFRRGGBB words; an image put in by hand is brought to that form.
  QImage& img = surface_->image_;
  if (!img.isNull() && img.format() != QImage::Format_RGB32) img = img.convertToFormat(QImage::Format_RGB32);
  device_size_ = surface_->size();
  ++surface_->open_dcs_;
}

DC::DC(QPainter& page_painter, QSize device_size, int dpi)
    : page_painter_(&page_painter), device_size_(device_size), dpi_(dpi), font_(system_font()) {}

DC::~DC() {
  if (surface_) {
    // The painter lets go of the image before the surface is told of the change, and this DC has
    // already been taken off the open count by then.
    if (own_painter_.isActive()) own_painter_.end();
    --surface_->open_dcs_;
    flush();
  }
}

void DC::flush() {
  if (!surface_ || dirty_.isEmpty()) return;
  QRect area = dirty_.intersected(QRect(QPoint(0, 0), surface_->size()));
  // Cleared before the surface is called, so the same area is not reported twice.
  dirty_ = QRect();
  if (!area.isEmpty()) surface_->changed(area);
}

// The surface painter is started on first use and then kept for later figures. Callers must handle
// null, which stands for an empty image or a painter that would not start.
QPainter* DC::painter() {
  if (page_painter_) return page_painter_;
  if (surface_->image_.isNull()) return nullptr;
  if (!own_painter_.isActive()) {
    if (!own_painter_.begin(&surface_->image_)) return nullptr;
    // A newly started painter has the default font, so text_out() must set its own again.
    font_set_on_ = nullptr;
    own_painter_.setRenderHint(QPainter::Antialiasing, false);
    own_painter_.setRenderHint(QPainter::TextAntialiasing, true);
  }
  return &own_painter_;
}

// Each axis gets its own scale, and the offset carries the logical corner to the device corner:
// 640 units onto 1600 pixels gives sx = 2.5. An empty logical size would divide by zero, so the
// old mapping is kept.
void DC::set_mapping(const QRect& logical, const QRect& device) {
  if (logical.width() == 0 || logical.height() == 0) return;
  double sx = double(device.width()) / logical.width();
  double sy = double(device.height()) / logical.height();
  transform_ = QTransform(sx, 0, 0, sy, device.x() - logical.x() * sx, device.y() - logical.y() * sy);
}

void DC::reset_mapping() {
  transform_ = QTransform();
}

Pen DC::select_pen(const Pen& pen) {
  Pen old = pen_;
  pen_ = pen;
  return old;
}

Brush DC::select_brush(const Brush& brush) {
  Brush old = brush_;
  brush_ = brush;
  return old;
}

Font DC::select_font(const Font& font) {
  Font old = font_;
  font_ = font;
  // The built font, its metrics and the laid-out characters are all out of date now, but
  // rebuilding waits for qfont(), so selecting a font and putting it back costs little.
  qfont_valid_ = false;
  return old;
}

Colour DC::set_text_colour(Colour c) {
  return std::exchange(text_colour_, c);
}
Colour DC::set_background_colour(Colour c) {
  return std::exchange(background_colour_, c);
}
BackgroundMode DC::set_background_mode(BackgroundMode m) {
  return std::exchange(background_mode_, m);
}
RasterOp DC::set_raster_op(RasterOp op) {
  return std::exchange(rop_, op);
}

// Everything derived from the font is renewed together here. Characters laid out in the old font
// would otherwise be drawn after a change.
const QFont& DC::qfont() {
  if (!qfont_valid_) {
    qfont_ = cached_qfont(font_);
    metrics_.emplace(qfont_);
    char_cache_.clear();
    qfont_valid_ = true;
    font_set_on_ = nullptr;
  }
  return qfont_;
}

const QFontMetrics& DC::metrics() {
  // Called for its effect: it fills metrics_, which is empty until the first font is built.
  qfont();
  return *metrics_;
}

void DC::prepare(QPainter& p, Uses uses) const {
  p.setTransform(transform_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(to_qpen(pen_));
  if (uses == Uses::PenAndBrush && brush_.style == BrushStyle::Solid)
    p.setBrush(to_qcolor(brush_.colour));
  else
    p.setBrush(Qt::NoBrush);
}

// The margin covers the pen's overhang, scaled by the larger axis, plus two pixels for rounding.
// Too large a result only repaints more, while too small a one would leave drawn pixels unreported
// or uncombined.
QRect DC::device_bounds(const QRectF& logical, int margin) const {
  QRect r = transform_.mapRect(logical).toAlignedRect();
  double scale = std::max(std::abs(transform_.m11()), std::abs(transform_.m22()));
  int m = static_cast<int>(std::ceil(margin * std::max(1.0, scale))) + 2;
  return r.adjusted(-m, -m, m, m);
}

// The callback may run on the surface's painter, the page's painter or a temporary one on the
// scratch image, so it must use only the painter it is given. It does not run at all if the figure
// misses the surface.
template <typename DrawFn>
void DC::figure(const QRectF& bounds, Uses uses, DrawFn draw) {
  QPainter* p = painter();
  if (!p) return;
  QRect area = device_bounds(bounds, std::max(1, pen_.width));
  if (surface_) {
    area = area.intersected(QRect(QPoint(0, 0), surface_->size()));
    if (area.isEmpty()) return;
    dirty_ |= area;
  }
  if (rop_ == RasterOp::Copy || !surface_) {
    prepare(*p, uses);
    draw(*p);
    return;
  }
  // Draw the figure alone into the scratch image, then combine each touched pixel exactly once.
  clear_scratch(area);
  {
    QPainter sp(&scratch_);
    // Set before prepare() installs the mapping, because area is in device pixels. The clip also
    // keeps the figure out of scratch pixels that were not cleared.
    sp.setClipRect(area);
    prepare(sp, uses);
    draw(sp);
  }
  apply_rop(area);
}

void DC::clear_scratch(const QRect& area) {
  // A new image starts with undefined contents, and only the requested area is zeroed below.
  // Scratch pixels outside the area of the current figure must therefore not be read.
  if (scratch_.size() != surface_->size())
    scratch_ = QImage(surface_->size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = area.top(); y <= area.bottom(); ++y)
    std::memset(scratch_.scanLine(y) + area.left() * 4, 0, static_cast<size_t>(area.width()) * 4);
}

// Only a pure shift qualifies, since stroke_pixels() applies nothing but the offset of the
// mapping.
bool DC::pixel_pen() const {
  return surface_ && pen_.style != PenStyle::Null && transform_.type() <= QTransform::TxTranslate;
}

// Needs at least one point; the callers here pass two or more.
void DC::stroke_pixels(const QPoint* points, int count) {
  QImage& img = surface_->image_;
  if (img.isNull()) return;
  const int ox = static_cast<int>(std::lround(transform_.dx())),
            oy = static_cast<int>(std::lround(transform_.dy()));
  const int pw = std::max(1, pen_.width);
  // A wide pen is a disc of the pen's width stamped at every pixel of the centre line (round ends and
  // joins); lo is the offset of the stamp's first row and column from the centre pixel.
  std::vector<QPoint> stamp;
  // An even width cannot be centred, so the extra pixel goes right and down: width 4 covers
  // offsets -1 to 2, width 3 covers -1 to 1.
  const int lo = -(pw - 1) / 2;
  if (pw > 1) {
    // Distances are taken from the stamp's true centre, and the tiny addition keeps rounding from
    // dropping pixels exactly on the rim. Width 4 loses its four corners (4.5 against 4), while
    // width 3 stays a full square (2 against 2.25).
    const double c = (pw - 1) / 2.0, r2 = pw * pw / 4.0 + 1e-9;
    for (int j = 0; j < pw; ++j)
      for (int i = 0; i < pw; ++i)
        if ((i - c) * (i - c) + (j - c) * (j - c) <= r2) stamp.emplace_back(i + lo, j + lo);
  }
  long long x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min<long long>(x0, points[i].x());
    x1 = std::max<long long>(x1, points[i].x());
    y0 = std::min<long long>(y0, points[i].y());
    y1 = std::max<long long>(y1, points[i].y());
  }
  const int w = img.width(), h = img.height();
  // Bounds are summed as long long and held to between -1 and the size, so far-off points cannot
  // overflow the rectangle; the intersection then removes the extra border.
  auto clamp_to = [](long long v, int hi) { return static_cast<int>(std::clamp<long long>(v, -1, hi)); };
  QRect area = QRect(QPoint(clamp_to(x0 + ox + lo, w), clamp_to(y0 + oy + lo, h)),
                     QPoint(clamp_to(x1 + ox + lo + pw - 1, w), clamp_to(y1 + oy + lo + pw - 1, h)))
                   .intersected(QRect(QPoint(0, 0), img.size()));
  if (area.isEmpty()) return;
  dirty_ |= area;
  const bool direct = rop_ == RasterOp::Copy;
  // Neighbouring stamps overlap and a polyline may cross itself. Drawing into the scratch image
  // first means that a pixel hit many times is still combined once.
  if (!direct) clear_scratch(area);
  QImage& target = direct ? img : scratch_;
  // Taken after clear_scratch(), which may replace the scratch image and its memory.
  uchar* bits = target.bits();
  const qsizetype stride = target.bytesPerLine();
  const std::uint32_t ink = to_pixel(pen_.colour);
  auto plot = [&](int x, int y) {
    // A negative coordinate turns into a huge unsigned number, so one comparison per axis checks
    // both ends.
    if (static_cast<unsigned>(x) < static_cast<unsigned>(w) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(h))
      reinterpret_cast<std::uint32_t*>(bits + y * stride)[x] = ink;
  };
  auto put = [&](int x, int y) {
    if (stamp.empty()) return plot(x, y);
    for (const QPoint& d : stamp) plot(x + d.x(), y + d.y());
  };

  // The dash pattern of one-pixel pens as alternating on / off runs; it runs on from segment to segment.
  const QVector<qreal> pattern = pw == 1 ? dash_pattern(pen_.style) : QVector<qreal>();
  // The run index and the pixels left in it live outside the segment loop, so a dash carries on
  // around corners. With Dash, a 20-pixel line has 12 pixels on, 4 off and 4 on.
  int run = 0, left_in_run = pattern.isEmpty() ? 0 : static_cast<int>(pattern[0]);

  for (int i = 0; i + 1 < count; ++i) {
    int xa = points[i].x() + ox, ya = points[i].y() + oy;
    int xb = points[i + 1].x() + ox, yb = points[i + 1].y() + oy;
    if (std::max(std::llabs(static_cast<long long>(xb) - xa), std::llabs(static_cast<long long>(yb) - ya)) >
            kMaxSteps &&
        !clip_segment(xa, ya, xb, yb, w + pw, h + pw))
      continue;
    const int dx = std::abs(xb - xa), dy = std::abs(yb - ya);
    const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
    // Two equal points give no steps, so a repeated point draws nothing and leaves the dash
    // pattern where it was.
    const int steps = std::max(dx, dy);  // pixels of the segment, its end point left out
    // A segment wholly outside only moves the dash pattern on.
    const bool outside = std::max(xa, xb) + pw < 0 || std::min(xa, xb) - pw >= w ||
                         std::max(ya, yb) + pw < 0 || std::min(ya, yb) - pw >= h;
    if (outside && pattern.isEmpty()) continue;
    // Integer error stepping: err decides at each pixel whether x, y or both move. From (0,0) to
    // (4,2) it plots (0,0), (1,0), (2,1) and (3,1). The end (4,2) is left for the next segment, so
    // a shared corner is not plotted twice by thin pens.
    int err = dx - dy;
    for (int k = 0; k < steps; ++k) {
      bool on = true;
      if (!pattern.isEmpty()) {
        on = (run & 1) == 0;
        if (--left_in_run == 0) {
          run = (run + 1) % pattern.size();
          left_in_run = static_cast<int>(pattern[run]);
        }
      }
      if (on && !outside) put(xa, ya);
      const int e2 = 2 * err;
      if (e2 > -dy) {
        err -= dy;
        xa += sx;
      }
      if (e2 < dx) {
        err += dx;
        ya += sy;
      }
    }
  }
  // A wide pen ends in a round cap on the last point.
  if (pw > 1) put(points[count - 1].x() + ox, points[count - 1].y() + oy);
  if (!direct) apply_rop(area);
}

void DC::apply_rop(const QRect& area) {
  QImage& img = surface_->image_;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(scratch_.constScanLine(y));
    auto* dst = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      std::uint32_t s = src[x];
      // Coverage of at least half counts as drawn. Untouched scratch pixels have alpha 0 and leave
      // the image alone, and soft text edges become either full or nothing.
      if ((s >> 24) >= 0x80) dst[x] = rop_pixel(rop_, s, dst[x]);
    }
  }
}

QPoint DC::move_to(int x, int y) {
  return std::exchange(position_, QPoint(x, y));
}

void DC::line_to(int x, int y) {
  QPoint from = position_;
  QPoint to(x, y);
  position_ = to;
  // The position has already moved, so a null pen still advances it.
  if (pen_.style == PenStyle::Null || from == to) return;
  if (pixel_pen()) {
    const QPoint pts[2] = {from, to};
    return stroke_pixels(pts, 2);
  }
  figure(QRectF(from, to).normalized(), Uses::Pen, [&](QPainter& p) { p.drawLine(from, to); });
}

void DC::line(int x1, int y1, int x2, int y2) {
  move_to(x1, y1);
  line_to(x2, y2);
}

void DC::polyline(const QPoint* points, int count) {
  // The bounds below read the first point, so short or null input has to leave here.
  if (!points || count < 2 || pen_.style == PenStyle::Null) return;
  if (pixel_pen()) return stroke_pixels(points, count);
  int x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x());
    x1 = std::max(x1, points[i].x());
    y0 = std::min(y0, points[i].y());
    y1 = std::max(y1, points[i].y());
  }
  figure(QRectF(QPointF(x0, y0), QPointF(x1, y1)), Uses::Pen,
         [&](QPainter& p) { p.drawPolyline(points, count); });
}

void DC::rectangle(int left, int top, int right, int bottom) {
  // Right and bottom are excluded, hence the - 1; equal edges give an empty rectangle, and swapped
  // corners are put in order.
  QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
  if (r.isEmpty()) return;
  figure(r, Uses::PenAndBrush, [&](QPainter& p) {
    // Without an outline, the reduced drawRect() below would leave the last row and column
    // unfilled, so the full rectangle is filled directly.
    if (pen_.style == PenStyle::Null) {
      if (brush_.style == BrushStyle::Solid) p.fillRect(r, to_qcolor(brush_.colour));
    } else {
      // The aliased outline of a w x h rectangle covers w + 1 pixels: ask for one less.
      p.drawRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
    }
  });
}

void DC::ellipse(int left, int top, int right, int bottom) {
  QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
  if (r.isEmpty()) return;
  figure(r, Uses::PenAndBrush,
         [&](QPainter& p) { p.drawEllipse(QRectF(r.x(), r.y(), r.width() - 1, r.height() - 1)); });
}

void DC::fill_rect(int left, int top, int right, int bottom, Colour colour) {
  QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
  if (r.isEmpty()) return;
  // Copy is forced only for this call and the caller's operation is put back afterwards; otherwise
  // figure() would combine the fill with what is there.
  RasterOp op = std::exchange(rop_, RasterOp::Copy);
  figure(r, Uses::Pen, [&](QPainter& p) { p.fillRect(r, to_qcolor(colour)); });
  rop_ = op;
}

void DC::invert_rect(int left, int top, int right, int bottom) {
  if (!surface_ || surface_->image_.isNull()) return;
  QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
  // Works on the image directly, so the rectangle has to be mapped to device pixels here rather
  // than by a painter.
  QRect area = transform_.mapRect(QRectF(r.x(), r.y(), r.width(), r.height())).toAlignedRect();
  area = area.intersected(QRect(QPoint(0, 0), surface_->size()));
  if (area.isEmpty()) return;
  dirty_ |= area;
  QImage& img = surface_->image_;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* dst = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) dst[x] = ~dst[x] | 0xFF000000u;
  }
}

void DC::text_out(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const QString s = text_to_qstring(text);
  const QFont& f = qfont();
  const QFontMetrics& fm = metrics();
  // A single character (the teletext window draws cell by cell) needs no text shaping to measure.
  const int advance = s.size() == 1 ? fm.horizontalAdvance(s[0]) : fm.horizontalAdvance(s);
  // At least one pixel wide, so that characters with no advance still have bounds to draw in.
  const QRect box(x, y, std::max(1, advance), fm.height());
  figure(box, Uses::Pen, [&](QPainter& p) {
    if (background_mode_ == BackgroundMode::Opaque) p.fillRect(box, to_qcolor(background_colour_));
    // Setting the same font again costs a font-engine lookup per call (many single characters).
    if (font_set_on_ != &p || &p != &own_painter_) {
      // Painters other than own_painter_ get the font every time: a scratch painter is a local
      // whose address may come back for a new one, and a page painter belongs to the caller.
      p.setFont(f);
      font_set_on_ = &p;
    }
    p.setPen(to_qcolor(text_colour_));
    if (s.size() == 1) {
      // Laid out once per character and font: a teletext page is a thousand of them.
      auto it = char_cache_.find(s[0].unicode());
      if (it == char_cache_.end()) {
        QStaticText st(s);
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(p.transform(), f);
        it = char_cache_.emplace(s[0].unicode(), std::move(st)).first;
      }
      // Static text is placed by its top-left corner, while drawText() below takes the baseline
      // and so needs the ascent added.
      p.drawStaticText(QPointF(x, y), it->second);
    } else {
      p.drawText(QPointF(x, y + fm.ascent()), s);
    }
  });
}

QSize DC::text_extent(std::string_view text) {
  const QFontMetrics& fm = metrics();
  // Empty text has width 0 but still the full line height.
  return QSize(fm.horizontalAdvance(text_to_qstring(text)), fm.height());
}

TextMetrics DC::text_metrics() {
  const QFontMetrics& fm = metrics();
  TextMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.height = fm.height();
  // Qt's em square is the character height; the rest of the cell is accent room.
  m.internal_leading = std::max(0, m.height - qfont().pixelSize());
  m.external_leading = std::max(0, fm.leading());
  m.average_char_width = fm.averageCharWidth();
  m.max_char_width = fm.maxWidth();
  return m;
}

}  // namespace ui
