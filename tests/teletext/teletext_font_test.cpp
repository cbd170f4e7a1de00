// The mosaic glyphs, the font made from them and the drawing of teletext rows.
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/capture.h"
#include "platform/ui/dialog.h"
#include "teletext/teletext_charset.h"
#include "teletext/teletext_font.h"

namespace {

// The teletext mosaic bits of a page character, cell by cell: bit 0 top left, 1 top right,
// 2 middle left, 3 middle right, 4 bottom left, 6 bottom right.
constexpr int kPageBit[3][2] = {{0x01, 0x02}, {0x04, 0x08}, {0x10, 0x40}};

const QColor kFg(255, 255, 0), kBg(0, 0, 255);

}  // namespace

TEST(TeletextFont, EveryMosaicCharacterLightsTheCellsItsBitsSay) {
  for (int page = 0x20; page <= 0x7F; ++page) {
    if (page >= 0x40 && page <= 0x5F) continue;  // letters, not mosaics
    SCOPED_TRACE(page);
    const int glyph = mosaic_glyph_for(page);
    ASSERT_TRUE(is_mosaic_glyph(glyph));
    for (const auto& size : {QSize(8, 9), QSize(12, 20), QSize(7, 10)}) {
      const QImage img =
          mosaic_glyph_image(glyph, size.width(), size.height(), ui::rgb(255, 255, 0), ui::rgb(0, 0, 255));
      int xs[3], ys[4];
      mosaic_cell_edges(size.width(), size.height(), xs, ys);
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
          const bool lit = (page & kPageBit[r][c]) != 0;
          EXPECT_EQ(mosaic_cell_lit(glyph, r, c), lit);
          // Every pixel of the cell, so the cells tile the glyph without gaps.
          for (int y = ys[r]; y < ys[r + 1]; ++y)
            for (int x = xs[c]; x < xs[c + 1]; ++x)
              ASSERT_EQ(QColor(img.pixel(x, y)), lit ? kFg : kBg) << "cell " << r << "," << c;
        }
      EXPECT_EQ(xs[2], size.width());
      EXPECT_EQ(ys[3], size.height());
    }
  }
  EXPECT_EQ(mosaic_glyph_for(0x41), 0x41);
  EXPECT_FALSE(mosaic_cell_lit(0x7F, 0, 0));
  EXPECT_FALSE(mosaic_cell_lit(0xC0, 0, 0));
}

TEST(TeletextFont, TheMadeFontDrawsMosaicsAheadOfTheTextFace) {
  ASSERT_TRUE(install_teletext_font());
  EXPECT_TRUE(QFontDatabase::families().contains(kTeletextFamily));
  const int px = 30;
  const QFont f = teletext_qfont(px);
  const QFontMetrics fm(f);
  const int w = fm.horizontalAdvance(QChar('A'));
  EXPECT_EQ(fm.horizontalAdvance(QChar(0x2588)), w);  // mosaics keep the text face's pitch
  // Ink of a character in each sixth of its cell.
  auto ink = [&](char32_t ch, int r, int c) {
    QImage img(w, fm.height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(0, fm.ascent(), QString::fromUcs4(&ch, 1));
    p.end();
    const int x0 = c * w / 2 + 2, x1 = (c + 1) * w / 2 - 2;
    const int y0 = r * fm.height() / 3 + 2, y1 = (r + 1) * fm.height() / 3 - 2;
    int dark = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all)
        if (QColor(img.pixel(x, y)).lightness() < 128) ++dark;
    return all ? dark * 100 / all : 0;
  };
  // The block characters a copied page is written in.
  for (int bits : {1, 20, 21, 22, 41, 42, 43, 62, 63}) {
    SCOPED_TRACE(bits);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c)
        EXPECT_EQ(ink(mosaic_code_point(bits), r, c) > 90, mosaic_cell_lit(kFirstMosaicGlyph + bits, r, c));
  }
  // Everything else comes from the text face, the pound sign and the fractions too.
  QFont text_face(kTeletextTextFace);
  text_face.setPixelSize(px);
  for (char32_t ch : {U'H', U'\u00A3', U'\u00BD', U'\u00BE', U'\u00BF'}) {
    SCOPED_TRACE(static_cast<int>(ch));
    auto draw = [&](const QFont& font) {
      QImage img(w, fm.height(), QImage::Format_RGB32);
      img.fill(Qt::white);
      QPainter p(&img);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(0, fm.ascent(), QString::fromUcs4(&ch, 1));
      return img;
    };
    EXPECT_EQ(draw(f), draw(text_face));
  }
}

namespace {

// The cells of a drawn image: how many pixels of cell (row, col) have the colour.
int count(const QImage& img, int w, int h, int row, int col, ui::Colour colour) {
  int n = 0;
  for (int y = row * h; y < (row + 1) * h; ++y)
    for (int x = col * w; x < (col + 1) * w; ++x) n += ui::from_pixel(img.pixel(x, y)) == colour;
  return n;
}

QImage draw_rows(const std::vector<std::string>& rows, int w, int h) {
  std::string page(1000, ' ');
  for (size_t r = 0; r < rows.size(); ++r) page.replace(40 * r, rows[r].size(), rows[r]);
  TeletextScreen s;
  decode_teletext_page(reinterpret_cast<const uint8_t*>(page.data()), s);
  QImage img(40 * w, 25 * h, QImage::Format_RGB32);
  img.fill(Qt::gray);
  draw_teletext_screen(img, 0, 0, w, h, s);
  return img;
}

}  // namespace

TEST(TeletextFont, CellsAreDrawnInTheirColoursAndBlocks) {
  const int w = 8, h = 9;
  // Row 1: cyan text, green mosaics on blue, separated blocks. Row 3: a double-height title.
  const QImage img = draw_rows({"",
                                "\x06"
                                "AB\x12\x7F\x21\x60\x04\x1D\x12\x7F\x1A\x7F\x03"
                                "#",
                                "",
                                "\x03\x0D"
                                "T\x0C"
                                "n"},
                               w, h);
  const ui::Colour black = teletext_colour(0), green = teletext_colour(2), blue = teletext_colour(4);
  EXPECT_EQ(count(img, w, h, 1, 0, black), w * h);  // an attribute: background only
  EXPECT_GT(count(img, w, h, 1, 1, teletext_colour(6)), 3);
  EXPECT_EQ(count(img, w, h, 1, 1, teletext_colour(6)) + count(img, w, h, 1, 1, black),
            w * h);                                  // no smoothing
  EXPECT_EQ(count(img, w, h, 1, 4, green), w * h);   // full block
  EXPECT_EQ(count(img, w, h, 1, 5, green), 4 * 3);   // top-left block of 4 x 3
  EXPECT_EQ(count(img, w, h, 1, 6, green), 4 * 3);   // bit 6: bottom right
  EXPECT_EQ(count(img, w, h, 1, 9, blue), w * h);    // new background
  EXPECT_EQ(count(img, w, h, 1, 10, green), w * h);  // green block on blue
  // Separated: each block loses its left pixel column and bottom pixel row.
  EXPECT_EQ(count(img, w, h, 1, 12, green), 6 * 3 * 2);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const bool edge = x == 0 || x == 4 || y == 2 || y == 5 || y == 8;
      EXPECT_EQ(ui::from_pixel(img.pixel(12 * w + x, h + y)), edge ? blue : green) << x << "," << y;
    }
  EXPECT_GT(count(img, w, h, 1, 14, teletext_colour(3)), 3);  // the pound sign's ink
  EXPECT_EQ(count(img, w, h, 1, 15, blue), w * h);            // the background holds to the row's end
  // The double-height T: its ink over rows 3 and 4, each ink row of the normal glyph twice.
  const std::vector<uint8_t>& t = character_mask('T', w, h);
  for (int y = 0; y < 2 * h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(ui::from_pixel(img.pixel(2 * w + x, 3 * h + y)),
                t[static_cast<size_t>((y / 2) * w + x)] ? teletext_colour(3) : black)
          << x << "," << y;
  EXPECT_GT(count(img, w, h, 3, 4, teletext_colour(3)), 3);  // normal size after 0x0C
  EXPECT_EQ(count(img, w, h, 4, 4, black), w * h);           // and a space below it
}

TEST(TeletextFont, SavesAScreenshotOfRows) {
  // A heading in double height, a price row, every mosaic, separated and held mosaics.
  const std::vector<std::string> rows = {
      std::string("\x07P250  QUOTIX 250  Wed 3 May  \x03"
                  "20:15/30"),
      std::string("\x14\x1D\x17\x7F\x7F\x23\x7F\x7F\x6F\x7F\x3F\x7F\x7F\x1C\x03\x0D SHARE PRICES  "
                  "\x14\x1D\x17\x7F\x2F\x7F"),
      "",
      std::string("\x06"
                  "BANKS       \x07 Price   \x02+/-  \x03 Yield"),
      std::string("\x07"
                  "Barclays    \x07  612\x5C   \x02+4\x7B   \x03  4.1"),
      std::string("\x07"
                  "Lloyds      \x07  577\x7D   \x01-2.0  \x03  5.3"),
      std::string("\x12 !\"#$%&'()*+,-./0123456789:;<=>?"),
      std::string("\x16`abcdefghijklmnopqrstuvwxyz{|}~\x7F"),
      std::string("\x13\x1A !\"#$%&'()*+,-./0123456789:;<=>?"),
      std::string("\x11\x7F\x1E\x12\x13\x14\x15\x16\x17\x1A\x7F\x1E\x12\x13\x14\x15\x16\x17"),
      std::string("\x03Text: #1 costs \x23"
                  "5 \x7B \x5B \x5D \x5E \x5F \x60 \x7C \x7E \x7F"),
  };
  const int w = 12, h = 20;
  const QImage big = draw_rows(rows, w, h);
  const QImage small = draw_rows(rows, 8, 9);  // the view's own cells
  QImage s(big.width(), 11 * h + 11 * 9, QImage::Format_RGB32);
  s.fill(Qt::black);
  QPainter p(&s);
  p.drawImage(0, 0, big, 0, 0, big.width(), 11 * h);
  p.drawImage(0, 11 * h, small, 0, 0, small.width(), 11 * 9);
  p.end();
  const char* dir = getenv("QUOTIX_BINARY_DIR");
  EXPECT_TRUE(s.save(QString::fromStdString(std::string(dir ? dir : ".") + "/teletext_rows.png")));
}

TEST(TeletextFont, TheTextWindowShowsMosaicsAsBlocks) {
  const ui::Window w = ui::create_window(
      [](ui::Window, ui::Msg, ui::WParam, ui::LParam) -> ui::LParam { return 0; }, "text", {0, 0, 300, 80});
  ui::show_window(w, true);
  const ui::Window edit = ui::create_control(w, ui::ControlKind::MultiEdit, 801, "", {0, 0, 300, 80});
  ASSERT_TRUE(install_teletext_font());
  ASSERT_TRUE(apply_text_window_font(edit));
  auto dark_share = [&](const std::string& text) {
    ui::set_text(edit, text);
    const QImage shot = ui::grab_widget(ui::widget_of(edit));
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) dark += QColor(shot.pixel(x, y)).lightness() < 100;
    return dark;
  };
  const int blank = dark_share("          ");
  const QFontMetrics fm(teletext_qfont(13));
  const int cell = fm.horizontalAdvance(QChar('A')) * fm.height();
  // A pasted page's blocks: ten full blocks, ten sextants of five blocks (all but bottom right).
  std::string full, five;
  for (int i = 0; i < 10; ++i) {
    append_utf8(full, mosaic_code_point(0x3F));
    append_utf8(five, mosaic_code_point(0x1F));
  }
  EXPECT_GT(dark_share(full) - blank, 8 * cell);
  EXPECT_GT(dark_share(five) - blank, 5 * cell);
  // Text stays text: ten pound signs are far lighter than ten blocks.
  EXPECT_LT(dark_share("\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3\u00A3") - blank, 3 * cell);
  ui::destroy_window(w);
}
