// The teletext font: mosaic cells, the TrueType data made from them, and teletext row drawing.
#include "teletext/teletext_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "teletext/teletext_charset.h"

namespace {

// Metrics of the text face in its units, so that mosaics keep its pitch and line height.
constexpr int kUnitsPerEm = 2048;
constexpr int kAdvance = 1233;
constexpr int kAscender = 1901;
constexpr int kDescender = -483;
constexpr int kMosaicGlyphs = kLastMosaicGlyph - kFirstMosaicGlyph + 1;  // 64
constexpr int kGlyphs = 1 + kMosaicGlyphs;                               // .notdef, then 0x80..0xBF

// Big-endian writers of the font tables.
struct Bytes {
  std::vector<uint8_t> b;
  void u8(unsigned v) { b.push_back(static_cast<uint8_t>(v)); }
  void u16(unsigned v) {
    u8(v >> 8);
    u8(v);
  }
  // Two's complement in 16 bits: the descender -483 is written as 0xFE1D.
  void s16(int v) { u16(static_cast<unsigned>(v) & 0xFFFFu); }
  void u32(uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFFu);
  }
  void zeros(size_t n) { b.insert(b.end(), n, 0); }
  void pad4() {
    while (b.size() % 4) u8(0);
  }
  // Overwrites four bytes already written, so at + 3 must lie inside the buffer.
  void put_u32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }
};

// Sums the data as big-endian 32-bit words, wrapping on overflow, with a short last word filled up
// with zeros. The bytes 1 2 3 4 5 give 0x01020304 + 0x05000000 = 0x06020304.
uint32_t checksum(const std::vector<uint8_t>& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < data.size() ? data[i + k] : 0);
    sum += word;
  }
  return sum;
}

// One glyph's outline: a clockwise rectangle per lit cell, in font units.
std::vector<uint8_t> glyph_outline(int code, int& x_min, int& x_max) {
  std::vector<std::array<int, 4>> rects;  // x0, y0 (bottom), x1, y1 (top)
  int xs[3], ys[4];
  // The edges count down from the top of the line while font units count up from the baseline,
  // hence kAscender - ys. With a height of 2384 the edges are 0, 795, 1589 and 2384, so the top
  // blocks span y 1106 to 1901 and the bottom ones -483 to 312.
  mosaic_cell_edges(kAdvance, kAscender - kDescender, xs, ys);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c)
      if (mosaic_cell_lit(code, r, c))
        rects.push_back({xs[c], kAscender - ys[r + 1], xs[c + 1], kAscender - ys[r]});
  x_min = 0;
  x_max = 0;
  Bytes g;
  // A glyph with no blocks has no data at all, not even a header; its two neighbouring loca
  // offsets are then equal, which is how TrueType marks an empty glyph.
  if (rects.empty()) return g.b;
  int y_min = kAscender, y_max = kDescender;
  x_min = kAdvance;
  for (const auto& q : rects) {
    x_min = std::min(x_min, q[0]);
    y_min = std::min(y_min, q[1]);
    x_max = std::max(x_max, q[2]);
    y_max = std::max(y_max, q[3]);
  }
  g.s16(static_cast<int>(rects.size()));
  g.s16(x_min);
  g.s16(y_min);
  g.s16(x_max);
  g.s16(y_max);
  // Each contour is given by the index of its last point: 3, 7, 11 and so on, four points to a
  // rectangle.
  for (size_t i = 0; i < rects.size(); ++i) g.u16(static_cast<unsigned>(4 * i + 3));
  g.u16(0);                                                  // no instructions
  for (size_t i = 0; i < 4 * rects.size(); ++i) g.u8(0x01);  // on-curve points, 16-bit deltas
  std::vector<std::pair<int, int>> pts;
  // Bottom left, top left, top right, bottom right: clockwise with y upwards, the direction
  // TrueType fills.
  for (const auto& q : rects) {
    pts.push_back({q[0], q[1]});
    pts.push_back({q[0], q[3]});
    pts.push_back({q[2], q[3]});
    pts.push_back({q[2], q[1]});
  }
  // Coordinates are stored as steps from the point before, carried on from one rectangle to the
  // next, all x steps ahead of all y steps. For the top left block alone x is 0, 0, 617, 617,
  // stored as 0, 0, 617, 0, and y is stored as 1106, 795, 0, -795.
  int last = 0;
  for (const auto& p : pts) {
    g.s16(p.first - last);
    last = p.first;
  }
  last = 0;
  for (const auto& p : pts) {
    g.s16(p.second - last);
    last = p.second;
  }
  return g.b;
}

// Writes the header, one 12-byte record per name and then the strings, in the same order as the
// records. The list above the loop must stay in ascending name number, as the format wants sorted
// records.
void name_table(Bytes& t) {
  const std::pair<int, std::string> names[] = {
      {1, kTeletextFamily}, {2, "Regular"}, {4, kTeletextFamily}, {6, "QuotixTeletext"}};
  const int count = 4;
  t.u16(0);
  t.u16(count);
  // The strings start after the header and the records: 6 + 12 * 4 = 54 bytes in.
  t.u16(6 + 12 * count);
  unsigned offset = 0;
  for (const auto& n : names) {
    // Windows platform, 16-bit Unicode, US English. Lengths and offsets count bytes, two to a
    // character, so "Regular" takes 14; the strings must stay ASCII for this count and the
    // widening below to hold.
    t.u16(3);
    t.u16(1);
    t.u16(0x409);
    t.u16(static_cast<unsigned>(n.first));
    t.u16(static_cast<unsigned>(2 * n.second.size()));
    t.u16(offset);
    offset += static_cast<unsigned>(2 * n.second.size());
  }
  for (const auto& n : names)
    for (char c : n.second) t.u16(static_cast<unsigned char>(c));
}

// The characters mapped to the glyphs: a run of code points from first on, to the glyphs from
// glyph on (glyph 1 + b draws the blocks b).
struct CharRun {
  uint32_t first, last;
  unsigned glyph;
};

std::vector<CharRun> char_runs() {
  // The block characters of copied pages, by their blocks (teletext/teletext_charset.h). Nothing
  // else: U+0080 to U+00BF hold the pound sign and the fractions of every other text.
  std::vector<CharRun> runs;
  // Starts at 1 because no blocks at all is a plain space, which is left to the text face.
  for (int bits = 1; bits < 64; ++bits) {
    const uint32_t c = mosaic_code_point(bits);
    const unsigned glyph = static_cast<unsigned>(1 + bits);
    // A run grows only when code point and glyph both advance by one. Blocks 1 to 20 form one run;
    // 21, the left column, has its own character elsewhere; 22 starts another run at U+1FB14,
    // since its glyph no longer follows on from glyph 21. In all this gives six runs.
    if (!runs.empty() && runs.back().last + 1 == c && runs.back().glyph + (c - runs.back().first) == glyph) {
      runs.back().last = c;
    } else {
      runs.push_back({c, c, glyph});
    }
  }
  // The runs were made in the order of the blocks, but both subtables are searched by code point
  // and need ascending order: U+2588, U+258C and U+2590 come first, then the three runs of
  // sextants.
  std::sort(runs.begin(), runs.end(), [](const CharRun& x, const CharRun& y) { return x.first < y.first; });
  return runs;
}

// Format 4 (the first plane) and format 12 (every plane) subtables, each for both Unicode
// platforms.
Bytes cmap_table() {
  const std::vector<CharRun> runs = char_runs();
  std::vector<CharRun> bmp;
  for (const CharRun& r : runs)
    if (r.last < 0xFFFF) bmp.push_back(r);
  // Format 4 must end with a segment for 0xFFFF; it leads to glyph 0.
  bmp.push_back({0xFFFF, 0xFFFF, 0});
  const unsigned segs = static_cast<unsigned>(bmp.size());
  // Finds the largest power of two not above the segment count, for the binary search fields.
  // Three runs and the end segment make 4, so range is 4 and selector 2.
  unsigned range = 1;
  unsigned selector = 0;
  while (range * 2 <= segs) {
    range *= 2;
    ++selector;
  }
  Bytes f4;
  f4.u16(4);
  // 14 bytes of header, 2 of padding and 8 per segment: 48 bytes for four segments.
  f4.u16(16 + 8 * segs);
  f4.u16(0);
  f4.u16(2 * segs);
  f4.u16(2 * range);
  f4.u16(selector);
  f4.u16(2 * segs - 2 * range);
  for (const CharRun& r : bmp) f4.u16(r.last);
  f4.u16(0);
  for (const CharRun& r : bmp) f4.u16(r.first);
  // The glyph is the code point plus this delta, modulo 65536. U+2588 to glyph 64 needs 0x40 -
  // 0x2588, stored as 0xDAB8; for 0xFFFF a delta of 1 wraps round to 0.
  for (const CharRun& r : bmp) f4.u16(r.first == 0xFFFF ? 1 : (r.glyph - r.first) & 0xFFFFu);
  // Zero range offsets say that the deltas alone give the glyphs, so no glyph array follows.
  for (size_t i = 0; i < bmp.size(); ++i) f4.u16(0);

  Bytes f12;
  f12.u16(12);
  f12.u16(0);
  // 16 bytes of header and 12 per run: 88 bytes for the six runs.
  f12.u32(static_cast<uint32_t>(16 + 12 * runs.size()));
  f12.u32(0);
  f12.u32(static_cast<uint32_t>(runs.size()));
  for (const CharRun& r : runs) {
    f12.u32(r.first);
    f12.u32(r.last);
    f12.u32(r.glyph);
  }

  Bytes t;
  // Offsets count from the start of this table: 4 bytes of header and four 8-byte records put
  // format 4 at 36, with format 12 right behind it.
  const uint32_t at4 = 4 + 4 * 8, at12 = at4 + static_cast<uint32_t>(f4.b.size());
  t.u16(0);
  t.u16(4);
  // Sorted by platform, then encoding, as the format requires. Encodings 3 and 1 share the format
  // 4 data, 4 and 10 the format 12 data.
  const std::pair<int, int> encodings[] = {{0, 3}, {0, 4}, {3, 1}, {3, 10}};
  for (const auto& [platform, encoding] : encodings) {
    t.u16(static_cast<unsigned>(platform));
    t.u16(static_cast<unsigned>(encoding));
    t.u32(encoding == 4 || encoding == 10 ? at12 : at4);
  }
  t.b.insert(t.b.end(), f4.b.begin(), f4.b.end());
  t.b.insert(t.b.end(), f12.b.begin(), f12.b.end());
  return t;
}

}  // namespace

bool mosaic_cell_lit(int code, int row, int column) {
  if (!is_mosaic_glyph(code) || row < 0 || row > 2 || column < 0 || column > 1) return false;
  // Bit 2 * row + column stands for the block. Glyph 0x95 has bits 0x15, that is 0, 2 and 4: the
  // left column in all three rows.
  return ((code - kFirstMosaicGlyph) >> (2 * row + column)) & 1;
}

// Closes the gap between the two ranges of mosaic codes: 0x20..0x3F become 0x80..0x9F and
// 0x60..0x7F become 0xA0..0xBF. Other codes come back unchanged, 0x40..0x5F among them.
int mosaic_glyph_for(int page_code) {
  if (page_code >= 0x20 && page_code <= 0x3F) return page_code + 0x60;
  if (page_code >= 0x60 && page_code <= 0x7F) return page_code + 0x40;
  return page_code;
}

// Neighbouring blocks share an edge value, so they meet without gap or overlap at any size. A cell
// of 9 by 16 gives columns 0, 5, 9 and rows 0, 5, 11, 16: an odd width makes the left block one
// pixel wider.
void mosaic_cell_edges(int w, int h, int xs[3], int ys[4]) {
  xs[0] = 0;
  xs[1] = (w + 1) / 2;
  xs[2] = w;
  for (int k = 0; k < 4; ++k) ys[k] = (h * k + 1) / 3;
}

QImage mosaic_glyph_image(int code, int w, int h, ui::Colour fg, ui::Colour bg) {
  QImage img(w > 0 ? w : 1, h > 0 ? h : 1, QImage::Format_RGB32);
  img.fill(ui::to_qcolor(bg));
  int xs[3], ys[4];
  // Uses the size of the image, not w and h, since a size of 0 or less was raised to 1.
  mosaic_cell_edges(img.width(), img.height(), xs, ys);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c)
      if (mosaic_cell_lit(code, r, c))
        for (int y = ys[r]; y < ys[r + 1]; ++y)
          for (int x = xs[c]; x < xs[c + 1]; ++x) img.setPixel(x, y, ui::to_pixel(fg));
  return img;
}

QByteArray build_teletext_font_data() {
  // Glyphs and their places.
  Bytes glyf, loca, hmtx;
  int font_x_max = 0;
  for (int g = 0; g < kGlyphs; ++g) {
    // Each offset is taken before its glyph is added, and one more follows the loop, so 65 glyphs
    // have 66 offsets and a glyph's length is the difference of two.
    loca.u32(static_cast<uint32_t>(glyf.b.size()));
    int x_min = 0, x_max = 0;
    const std::vector<uint8_t> outline =
        g == 0 ? std::vector<uint8_t>() : glyph_outline(kFirstMosaicGlyph + g - 1, x_min, x_max);
    glyf.b.insert(glyf.b.end(), outline.begin(), outline.end());
    glyf.pad4();
    font_x_max = std::max(font_x_max, x_max);
    hmtx.u16(kAdvance);
    // The left bearing equals the outline's own left edge, so nothing is shifted: a glyph with
    // only right-hand blocks has 617.
    hmtx.s16(x_min);
  }
  loca.u32(static_cast<uint32_t>(glyf.b.size()));

  Bytes head;
  head.u32(0x00010000);
  head.u32(0x00010000);
  head.u32(0);  // checksum adjustment, set at the end
  head.u32(0x5F0F3CF5);
  head.u16(0x000B);
  head.u16(kUnitsPerEm);
  head.zeros(16);  // created, modified
  head.s16(0);
  head.s16(kDescender);
  head.s16(kAdvance);
  head.s16(kAscender);
  head.u16(0);  // mac style
  head.u16(8);  // smallest readable size
  head.s16(2);
  head.s16(1);  // long offsets in loca
  head.s16(0);

  Bytes hhea;
  hhea.u32(0x00010000);
  hhea.s16(kAscender);
  hhea.s16(kDescender);
  hhea.s16(0);
  hhea.u16(kAdvance);
  hhea.s16(0);
  hhea.s16(0);
  hhea.s16(font_x_max);
  hhea.s16(1);
  hhea.s16(0);
  hhea.s16(0);
  hhea.zeros(8);
  hhea.s16(0);
  // Every glyph has its own advance and bearing pair in hmtx, so this count must equal the number
  // of pairs written above.
  hhea.u16(kGlyphs);

  Bytes maxp;
  maxp.u32(0x00010000);
  maxp.u16(kGlyphs);
  maxp.u16(24);  // points: 6 rectangles of 4
  maxp.u16(6);
  maxp.u16(0);
  maxp.u16(0);
  maxp.u16(2);
  maxp.zeros(18);

  Bytes cmap = cmap_table();

  Bytes os2;
  os2.u16(4);
  os2.s16(kAdvance);
  os2.u16(400);
  os2.u16(5);
  os2.u16(0);
  // Sizes and offsets of subscripts, then of superscripts, then the thickness and height of the
  // strikeout line.
  for (int v : {1331, 1433, 0, 286, 1331, 1433, 0, 983, 102, 530}) os2.s16(v);
  os2.s16(0);
  const uint8_t panose[10] = {2, 11, 6, 9, 3, 8, 4, 2, 2, 4};  // proportion 9: monospaced
  for (uint8_t p : panose) os2.u8(p);
  os2.u32(0x00000003);               // Basic Latin, Latin-1 Supplement
  os2.u32((1u << 21) | (1u << 25));  // Block Elements, beyond the first plane
  os2.u32(0);
  os2.u32(0);
  for (char c : std::string("QTIX")) os2.u8(static_cast<unsigned char>(c));
  os2.u16(0x0040);
  os2.u16(0x2588);  // the first character mapped, the full block
  os2.u16(0xFFFF);  // the last character lies beyond the first plane
  os2.s16(kAscender);
  os2.s16(kDescender);
  os2.s16(0);
  os2.u16(kAscender);
  // This field is a distance below the baseline without a sign, so the descender is turned
  // positive: 483.
  os2.u16(-kDescender);
  os2.u32(1);  // Latin 1 code page
  os2.u32(0);
  os2.s16(1120);
  os2.s16(1493);
  os2.u16(0);
  os2.u16(0x20);
  os2.u16(1);

  Bytes name;
  name_table(name);

  Bytes post;
  // Version 3 of this table carries no glyph names, so it ends after its 32 bytes of header.
  post.u32(0x00030000);
  post.u32(0);
  post.s16(-200);
  post.s16(100);
  post.u32(1);  // fixed pitch
  post.zeros(16);

  struct Table {
    const char* tag;
    std::vector<uint8_t>* data;
  };
  // Kept in ascending order of tag, capitals first, because readers may search the directory by
  // halves. A new table must go in at its sorted place, and the search fields below must be worked
  // out again once there are 16 or more.
  Table tables[] = {{"OS/2", &os2.b},  {"cmap", &cmap.b}, {"glyf", &glyf.b}, {"head", &head.b},
                    {"hhea", &hhea.b}, {"hmtx", &hmtx.b}, {"loca", &loca.b}, {"maxp", &maxp.b},
                    {"name", &name.b}, {"post", &post.b}};
  const unsigned n = sizeof tables / sizeof tables[0];
  Bytes font;
  font.u32(0x00010000);
  font.u16(n);
  font.u16(128);  // search range: 16 x the largest power of 2 not above n (8)
  font.u16(3);
  font.u16(16 * n - 128);
  // The first table follows the 12-byte header and ten 16-byte entries, at 172.
  uint32_t offset = 12 + 16 * n;
  size_t head_offset = 0;
  for (const Table& t : tables) {
    for (int i = 0; i < 4; ++i) font.u8(static_cast<unsigned char>(t.tag[i]));
    font.u32(checksum(*t.data));
    font.u32(offset);
    // The entry holds the true length, while the offset moves on by the length rounded up to four,
    // 5 bytes taking 8. The loop that appends the data pads in the same way and the same order, or
    // the offsets would point at the wrong bytes.
    font.u32(static_cast<uint32_t>(t.data->size()));
    if (std::string(t.tag) == "head") head_offset = offset;
    offset += static_cast<uint32_t>((t.data->size() + 3) / 4 * 4);
  }
  for (const Table& t : tables) {
    font.b.insert(font.b.end(), t.data->begin(), t.data->end());
    font.pad4();
  }
  // Has to come last: the sum covers the finished font with this field, 8 bytes into head, still
  // 0. The checksum of head in the directory was also taken with 0 there, as the format
  // prescribes.
  font.put_u32(head_offset + 8, 0xB1B0AFBAu - checksum(font.b));
  return QByteArray(reinterpret_cast<const char*>(font.b.data()), static_cast<qsizetype>(font.b.size()));
}

bool install_teletext_font() {
  // -2 means not yet tried. Qt returns -1 for a font it refuses, so a failure is remembered too
  // and the data is built only once per run.
  static int id = -2;
  if (id == -2) {
    id = QFontDatabase::addApplicationFontFromData(build_teletext_font_data());
  }
  return id >= 0;
}

QFont teletext_qfont(int pixel_height) {
  QFont f;
  // The order matters: the generated font maps nothing but block characters, so Qt finds the
  // mosaics there and takes the letters from the text face behind it.
  f.setFamilies(QStringList{kTeletextFamily, kTeletextTextFace});
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  f.setPixelSize(pixel_height > 0 ? pixel_height : 13);
  return f;
}

bool apply_text_window_font(ui::Window text_window) {
  QWidget* w = ui::widget_of(text_window);
  if (w == nullptr) return false;
  w->setFont(teletext_qfont(13));
  return true;
}

namespace {

// The text face at the largest pixel size whose lines fit h, widened to leave a pixel column
// either side, drawn without smoothing.
QFont mask_font(int w, int h) {
  QFont f(kTeletextTextFace);
  f.setStyleHint(QFont::Monospace);
  f.setStyleStrategy(QFont::NoAntialias);
  // Steps down from the cell height until a line fits and stops at 4 pixels, fitting or not, so a
  // tiny cell still gets a usable size.
  int px = h;
  for (; px > 4; --px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).height() <= h) break;
  }
  f.setPixelSize(px);
  const int advance = QFontMetrics(f).horizontalAdvance(QChar('M'));
  // Only widens, and at most to double. A cell 12 wide with an advance of 8 gets 100 * 10 / 8 =
  // 125 percent.
  if (advance > 0 && advance < w - 2) f.setStretch(std::min(200, 100 * (w - 2) / advance));
  return f;
}

std::vector<uint8_t> make_mask(uint8_t code, int w, int h) {
  // One byte per pixel, row by row, 1 for ink. Codes that come out as a space keep the mask all 0
  // without any drawing.
  std::vector<uint8_t> mask(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  const char32_t cp = english_code_point(code);
  if (cp == U' ') return mask;
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read below.
    QPainter p(&img);
    const QFont f = mask_font(w, h);
    p.setFont(f);
    p.setPen(Qt::black);
    const QString text = QString::fromUcs4(&cp, 1);
    const QFontMetrics fm(f);
    // Centred across the cell, with the baseline at the font's ascent so that the line's top lies
    // on row 0.
    p.drawText((w - fm.horizontalAdvance(text)) / 2, fm.ascent(), text);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y * w + x)] = qGray(img.pixel(x, y)) < 128;
  return mask;
}

// One cell's pixels at (x, y) of the image, clipped to it.
void draw_cell(QImage& image, int x, int y, int w, int h, const TeletextCell& c) {
  const QRgb fg = ui::to_pixel(teletext_colour(c.fg));
  const QRgb bg = ui::to_pixel(teletext_colour(c.bg));
  // Rows of the glyph this cell shows: a double-height cell shows half of a glyph 2h high.
  const bool tall = c.size != CellSize::Normal;
  // With h 16 the glyph is 32 rows high, its block edges at 0, 11, 21 and 32. The upper cell shows
  // rows 0 to 15 and the lower one 16 to 31, beginning inside the middle blocks.
  const int glyph_h = tall ? 2 * h : h;
  const int first_row = c.size == CellSize::DoubleLower ? h : 0;
  int xs[3], ys[4];
  mosaic_cell_edges(w, glyph_h, xs, ys);
  const std::vector<uint8_t>* mask = nullptr;
  // The mask is made at normal height even for a tall cell; mask_row then uses each of its rows
  // twice. The pointer stays good because character_mask keeps its masks in a map.
  if (!c.mosaic && c.code > 0x20 && c.code <= 0x7F) mask = &character_mask(c.code, w, h);
  const int bits = c.mosaic ? mosaic_bits(c.code) : 0;
  for (int py = 0; py < h; ++py) {
    const int iy = y + py;
    if (iy < 0 || iy >= image.height()) continue;
    // Pixels are written as whole QRgb values, so the image must have a 32-bit format.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(iy));
    const int gy = first_row + py;  // row within the glyph
    const int block_row = gy < ys[1] ? 0 : gy < ys[2] ? 1 : 2;
    const bool block_bottom = gy == ys[block_row + 1] - 1;
    const int mask_row = tall ? gy / 2 : gy;
    for (int px = 0; px < w; ++px) {
      const int ix = x + px;
      if (ix < 0 || ix >= image.width()) continue;
      bool ink = false;
      if (c.mosaic) {
        const int block_col = px < xs[1] ? 0 : 1;
        ink = (bits >> (2 * block_row + block_col)) & 1;
        // Separated blocks lose their first pixel column and their last row to the background. In
        // a 9 by 16 cell those are columns 0 and 5 and rows 4, 10 and 15.
        if (ink && c.separated) ink = px != xs[block_col] && !block_bottom;
      } else if (mask != nullptr) {
        ink = (*mask)[static_cast<size_t>(mask_row * w + px)] != 0;
      }
      line[ix] = ink ? fg : bg;
    }
  }
}

}  // namespace

ui::Colour teletext_colour(int index) {
  static const ui::Colour kPalette[8] = {ui::rgb(0, 0, 0),     ui::rgb(255, 0, 0),    ui::rgb(0, 255, 0),
                                         ui::rgb(255, 255, 0), ui::rgb(0, 0, 255),    ui::rgb(255, 0, 255),
                                         ui::rgb(0, 255, 255), ui::rgb(255, 255, 255)};
  // Only the low three bits count, so any index lands in the palette: 9 gives 1, red.
  return kPalette[index & 7];
}

const std::vector<uint8_t>& character_mask(uint8_t code, int w, int h) {
  // Masks are kept per code and cell size for the rest of the run. Entries of a std::map do not
  // move when others are added, so a returned reference stays valid.
  static std::map<std::tuple<int, int, int>, std::vector<uint8_t>> masks;
  const auto key = std::make_tuple(static_cast<int>(code), w, h);
  auto it = masks.find(key);
  if (it == masks.end()) it = masks.emplace(key, make_mask(code, w, h)).first;
  return it->second;
}

void draw_teletext_cells(QImage& image, int x, int y, int w, int h, const TeletextCell* cells, int n) {
  if (w <= 0 || h <= 0) return;
  for (int i = 0; i < n; ++i) draw_cell(image, x + i * w, y, w, h, cells[i]);
}

void draw_teletext_screen(QImage& image, int x, int y, int w, int h, const TeletextScreen& screen, int first,
                          int last) {
  // Both ends are cut to the page and last is included. A row's place depends on r alone, so
  // redrawing rows 5 to 7 puts them where a full drawing would.
  for (int r = first < 0 ? 0 : first; r <= last && r < kTeletextRows; ++r)
    draw_teletext_cells(image, x, y + r * h, w, h, screen.cells[r], kTeletextColumns);
}
