// The mosaic glyphs, the font made from them and the drawing of teletext rows.
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/capture.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/surface.h"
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
  EXPECT_EQ(fm.horizontalAdvance(QChar(0x00BF)), w);  // mosaics keep the text face's pitch
  // Ink of a glyph in each third of its cell, row by row and column by column.
  auto ink = [&](QChar ch, int r, int c) {
    QImage img(w, fm.height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(0, fm.ascent(), QString(ch));
    p.end();
    const int x0 = c * w / 2 + 2, x1 = (c + 1) * w / 2 - 2;
    const int y0 = r * fm.height() / 3 + 2, y1 = (r + 1) * fm.height() / 3 - 2;
    int dark = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all)
        if (QColor(img.pixel(x, y)).lightness() < 128) ++dark;
    return all ? dark * 100 / all : 0;
  };
  for (int code : {0x80, 0x81, 0x96, 0xA9, 0xBF}) {
    SCOPED_TRACE(code);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c) EXPECT_EQ(ink(QChar(code), r, c) > 90, mosaic_cell_lit(code, r, c));
  }
  // Letters come from the text face.
  int letter = 0;
  for (int r = 0; r < 3; ++r) letter += ink(QChar('H'), r, 0);
  EXPECT_GT(letter, 0);
}

TEST(TeletextFont, ARowIsDrawnInItsColoursWithMosaicsInTheirCells) {
  // Cyan text, then green mosaics on a blue background, then yellow text.
  std::string row(40, ' ');
  const std::string codes =
      std::string("\x06") + "AB" + "\x12" + "\x7F\x21\x60" + "\x04\x1D" + "\x12\x7F" + "\x03" + "#";
  row.replace(0, codes.size(), codes);
  TeletextCell cells[kTeletextColumns];
  decode_teletext_row(reinterpret_cast<const uint8_t*>(row.data()), cells);
  EXPECT_EQ(cells[0].code, ' ');
  EXPECT_EQ(cells[1].code, 'A');
  EXPECT_EQ(cells[1].fg, teletext_colour(6));
  EXPECT_EQ(cells[4].code, 0xBF);  // 0x7F in mosaic mode: the full block
  EXPECT_EQ(cells[5].code, 0x81);
  EXPECT_EQ(cells[6].code, 0xA0);              // bit 6 alone: nothing lit but a mosaic
  EXPECT_EQ(cells[8].bg, teletext_colour(4));  // new background from the foreground
  EXPECT_EQ(cells[10].code, 0xBF);
  EXPECT_EQ(cells[10].bg, teletext_colour(4));
  EXPECT_EQ(cells[12].code, '#');
  EXPECT_EQ(cells[12].fg, teletext_colour(3));

  const int cw = 12, chh = 18;
  ui::Surface s(QSize(40 * cw, chh), ui::kWhite);
  {
    ui::DC dc(s);
    draw_teletext_row(dc, 0, 0, cw, chh, reinterpret_cast<const uint8_t*>(row.data()));
  }
  auto count = [&](int cell, ui::Colour colour) {
    int n = 0;
    for (int y = 0; y < chh; ++y)
      for (int x = cell * cw; x < (cell + 1) * cw; ++x) n += s.pixel(x, y) == colour;
    return n;
  };
  EXPECT_EQ(count(0, ui::kBlack), cw * chh);                      // a control code: background only
  EXPECT_EQ(count(4, teletext_colour(2)), cw * chh);              // full block
  EXPECT_EQ(count(5, teletext_colour(2)), (cw / 2) * (chh / 3));  // top-left cell only
  EXPECT_EQ(count(10, teletext_colour(2)), cw * chh);             // green block on blue
  EXPECT_EQ(count(9, teletext_colour(4)), cw * chh);              // blue background
  EXPECT_GT(count(1, teletext_colour(6)), 5);                     // the letter's ink
  EXPECT_GT(count(12, teletext_colour(3)), 5);                    // the pound sign's ink
  EXPECT_EQ(count(13, teletext_colour(4)), cw * chh);             // the background holds to the end
}

TEST(TeletextFont, SavesAScreenshotOfRows) {
  // A heading in double mosaics, a price row, and every mosaic glyph.
  const std::string rows[] = {
      std::string("\x07P250  QUOTIX 250  Wed 3 May  \x03"
                  "20:15/30"),
      std::string("\x14\x1D\x17\x7F\x7F\x23\x7F\x7F\x6F\x7F\x3F\x7F\x7F\x1C\x03 SHARE PRICES  "
                  "\x14\x1D\x17\x7F\x2F\x7F"),
      std::string("\x06"
                  "BANKS       \x07 Price   \x02+/-  \x03 Yield"),
      std::string("\x07"
                  "Barclays    \x07  612.5  \x02+4.5  \x03  4.1"),
      std::string("\x07"
                  "Lloyds      \x07  577.0  \x01-2.0  \x03  5.3"),
      std::string("\x12 !\"#$%&'()*+,-./0123456789:;<=>?"),
      std::string("\x16`abcdefghijklmnopqrstuvwxyz{|}~\x7F"),
      std::string("\x03Text: #1 costs \x23"
                  "5 {1/4} [<-] \x7F block   "),
  };
  const int cw = 12, chh = 20;
  ui::Surface s(QSize(40 * cw, 8 * chh + 9 * 8), ui::kBlack);
  {
    ui::DC dc(s);
    for (int r = 0; r < 8; ++r) {
      std::string row = rows[r];
      row.resize(40, ' ');
      draw_teletext_row(dc, 0, r * chh, cw, chh, reinterpret_cast<const uint8_t*>(row.data()));
    }
    // The same rows at the view's own 8 x 9 cells.
    for (int r = 0; r < 8; ++r) {
      std::string row = rows[r];
      row.resize(40, ' ');
      draw_teletext_row(dc, 0, 8 * chh + r * 9, 8, 9, reinterpret_cast<const uint8_t*>(row.data()));
    }
  }
  const char* dir = getenv("QUOTIX_BINARY_DIR");
  EXPECT_TRUE(s.image().save(QString::fromStdString(std::string(dir ? dir : ".") + "/teletext_rows.png")));
}

TEST(TeletextFont, TheTextWindowShowsMosaicGlyphCodesAsBlocks) {
  const ui::Window w = ui::create_window(
      [](ui::Window, ui::Msg, ui::WParam, ui::LParam) -> ui::LParam { return 0; }, "text", {0, 0, 300, 80});
  ui::show_window(w, true);
  const ui::Window edit = ui::create_control(w, ui::ControlKind::MultiEdit, 801, "", {0, 0, 300, 80});
  ASSERT_TRUE(install_teletext_font());
  ASSERT_TRUE(apply_text_window_font(edit));
  auto dark_share = [&](const std::string& text) {
    ui::set_text(edit, glyph_text(text));
    const QImage shot = ui::grab_widget(ui::widget_of(edit));
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) dark += QColor(shot.pixel(x, y)).lightness() < 100;
    return dark;
  };
  const int blank = dark_share("          ");
  // Ten full blocks, and ten of the low mosaic range, whose characters are control characters
  // everywhere else.
  const int blocks = dark_share(std::string(10, '\xBF'));
  const int low = dark_share(std::string(10, '\x9F'));  // all but the bottom-right cell
  const QFontMetrics fm(teletext_qfont(13));
  const int cell = fm.horizontalAdvance(QChar('A')) * fm.height();
  EXPECT_GT(blocks - blank, 8 * cell);
  EXPECT_GT(low - blank, 5 * cell);
  EXPECT_EQ(glyph_text("A\xBF\x80"), "A\xC2\xBF\xC2\x80");
  ui::destroy_window(w);
}
