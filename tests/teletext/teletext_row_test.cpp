// Rows and pages decoded by the presentation rules, the fast-text prompts and the page copy.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "teletext/page_copy.h"
#include "teletext/teletext_charset.h"
#include "teletext/teletext_row.h"

namespace {

// A cell as a test states it: code, colours and a few flags ("m" mosaic, "s" separated,
// "D" upper half of double height, "L" lower half, "f" flash, "c" concealed).
struct Want {
  int col;
  int code;
  int fg, bg;
  std::string flags;
};

// Starts from a default TeletextCell, so whatever the test does not state must have its default
// value too, as the comparison is on the whole described cell.
TeletextCell cell_of(const Want& w) {
  TeletextCell c;
  c.code = static_cast<uint8_t>(w.code);
  c.fg = static_cast<uint8_t>(w.fg);
  c.bg = static_cast<uint8_t>(w.bg);
  for (char f : w.flags) {
    c.mosaic = c.mosaic || f == 'm';
    c.separated = c.separated || f == 's';
    c.flash = c.flash || f == 'f';
    c.conceal = c.conceal || f == 'c';
    if (f == 'D') c.size = CellSize::DoubleUpper;
    if (f == 'L') c.size = CellSize::DoubleLower;
  }
  return c;
}

// Cells are compared through this text, so one comparison covers code, colours and flags together
// and a failure prints both sides in words. Normal size is the case with neither upper nor lower.
std::string describe(const TeletextCell& c) {
  char b[96];
  std::snprintf(b, sizeof b, "code %02X fg %d bg %d%s%s%s%s%s", c.code, c.fg, c.bg, c.mosaic ? " mosaic" : "",
                c.separated ? " separated" : "",
                c.size == CellSize::DoubleUpper   ? " upper"
                : c.size == CellSize::DoubleLower ? " lower"
                                                  : "",
                c.flash ? " flash" : "", c.conceal ? " conceal" : "");
  return b;
}

// A row from a text in which {XX} stands for the byte of hex value XX, padded with spaces.
std::string row_of(const std::string& text) {
  std::string r;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 3 < text.size() && text[i + 3] == '}') {
      r += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 3;
    } else {
      r += text[i];
    }
  }
  // Also cuts a text longer than a row, so the result has exactly kTeletextColumns bytes.
  r.resize(kTeletextColumns, ' ');
  return r;
}

// Puts a row (as row_of) into a page of 1000 bytes.
void set_row(std::string& page, int r, const std::string& text) {
  page.replace(static_cast<size_t>(40 * r), 40, row_of(text));
}

const uint8_t* bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

struct RowCase {
  const char* name;
  std::string row;
  // Columns not listed are not compared, but a row with double height must list at least one D
  // cell, because the expected return value is worked out from this list.
  std::vector<Want> want;
  bool double_height = true;  // false for rows 0, 23 and 24
};

// One rule a row: each code at its own cell and at the next.
const std::vector<RowCase> kRowCases = {
    {"alphanumeric colour acts from the next cell",
     "A{01}B",
     {{0, 'A', 7, 0, ""}, {1, ' ', 7, 0, ""}, {2, 'B', 1, 0, ""}}},
    {"mosaic colour acts from the next cell",
     "{12}{7F}A",
     {{0, ' ', 7, 0, ""}, {1, 0x7F, 2, 0, "m"}, {2, 'A', 2, 0, ""}}},  // a capital blasts through
    {"flash from the next cell, steady at its own",
     "{08}A{09}B",
     {{0, ' ', 7, 0, ""}, {1, 'A', 7, 0, "f"}, {2, ' ', 7, 0, ""}, {3, 'B', 7, 0, ""}}},
    {"double height from the next cell, normal size at its own",
     "{0D}A{0C}B",
     {{0, ' ', 7, 0, ""}, {1, 'A', 7, 0, "D"}, {2, ' ', 7, 0, ""}, {3, 'B', 7, 0, ""}}},
    {"conceal at its own cell, ended after a colour code",
     "A{18}B{02}C",
     {{1, ' ', 7, 0, "c"}, {2, 'B', 7, 0, "c"}, {3, ' ', 7, 0, "c"}, {4, 'C', 2, 0, ""}}},
    {"conceal ended by a mosaic colour code",
     "{18}A{12}{7F}",
     {{1, 'A', 7, 0, "c"}, {2, ' ', 7, 0, "c"}, {3, 0x7F, 2, 0, "m"}}},
    {"separated and contiguous at their own cells",
     "{17}{1A}{7F}{19}{7F}",
     {{1, ' ', 7, 0, ""}, {2, 0x7F, 7, 0, "ms"}, {3, ' ', 7, 0, ""}, {4, 0x7F, 7, 0, "m"}}},
    {"separated does not switch to mosaics",
     "{04}{1A}brochures",
     {{1, ' ', 4, 0, ""}, {2, 'b', 4, 0, ""}, {10, 's', 4, 0, ""}}},
    {"new background takes the foreground in force",
     "{02}{1D}A",
     {{0, ' ', 7, 0, ""}, {1, ' ', 2, 2, ""}, {2, 'A', 2, 2, ""}}},
    {"columns before a new background keep black",
     "{04}AB{1D}C",
     {{0, ' ', 7, 0, ""}, {1, 'A', 4, 0, ""}, {2, 'B', 4, 0, ""}, {3, ' ', 4, 4, ""}, {4, 'C', 4, 4, ""}}},
    {"black background at its own cell",
     "{01}{1D}{1C}A",
     {{1, ' ', 1, 1, ""}, {2, ' ', 1, 0, ""}, {3, 'A', 1, 0, ""}}},
    {"hold at its own cell shows the held mosaic, release after",
     "{11}{7F}{1E}{1F}{12}",
     {{2, 0x7F, 1, 0, "m"}, {3, 0x7F, 1, 0, "m"}, {4, ' ', 1, 0, ""}}},
    {"hold over a black background",
     "{11}{1D}{23}{1E}{1C}A",
     {{2, 0x23, 1, 1, "m"}, {3, 0x23, 1, 1, "m"}, {4, 0x23, 1, 0, "m"}}},
    {"hold before a set-after colour keeps the old colour",
     "{16}{1A}{7F}{1E}{12}{77}",
     {{3, 0x7F, 6, 0, "ms"}, {4, 0x7F, 6, 0, "ms"}, {5, 0x77, 2, 0, "ms"}}},
    {"the held mosaic stays separated after contiguous",
     "{11}{1A}{7F}{1E}{19}{7F}",
     {{3, 0x7F, 1, 0, "ms"}, {4, 0x7F, 1, 0, "ms"}, {5, 0x7F, 1, 0, "m"}}},
    {"a switch to alphanumerics resets the held mosaic",
     "{11}{7F}{1E}{01}{11}{12}",
     {{3, 0x7F, 1, 0, "m"}, {4, ' ', 1, 0, ""}, {5, ' ', 1, 0, ""}}},
    {"a change of size resets the held mosaic",
     "{11}{7F}{1E}{0D}{12}",
     {{3, 0x7F, 1, 0, "m"}, {4, ' ', 1, 0, "D"}}},
    {"a change back to normal size resets it at its own cell",
     "{0D}{11}{7F}{1E}{0C}",
     {{3, 0x7F, 1, 0, "mD"}, {4, ' ', 1, 0, ""}}},
    {"blast-through letters are not held", "{11}{7F}A{1E}", {{2, 'A', 1, 0, ""}, {3, 0x7F, 1, 0, "m"}}},
    {"hold before any mosaic shows a space",
     "{1E}{14}{0B}{0B}{2C}{0A}",
     {{2, ' ', 4, 0, ""}, {3, ' ', 4, 0, ""}, {4, 0x2C, 4, 0, "m"}, {5, 0x2C, 4, 0, "m"}}},
    {"double height with a normal-size tail",
     "{0D}AB{0C}3/6",
     {{1, 'A', 7, 0, "D"}, {2, 'B', 7, 0, "D"}, {3, ' ', 7, 0, ""}, {4, '3', 7, 0, ""}}},
    {"0x00 and 0x10 change nothing",
     "{00}{00}AB{10}C",
     {{0, ' ', 7, 0, ""}, {2, 'A', 7, 0, ""}, {3, 'B', 7, 0, ""}, {5, 'C', 7, 0, ""}}},
    {"box, double size and escape codes change nothing",
     "{01}{0A}{0B}{0E}{0F}{1B}A",
     {{1, ' ', 1, 0, ""}, {5, ' ', 1, 0, ""}, {6, 'A', 1, 0, ""}}},
    {"a parity bit left on is not part of the code",
     "{01}{C1}{9D}{B0}",
     {{1, 'A', 1, 0, ""}, {2, ' ', 1, 1, ""}, {3, '0', 1, 1, ""}}},
    {"double height on rows 0 and 23 changes nothing",
     "{0D}A",
     {{0, ' ', 7, 0, ""}, {1, 'A', 7, 0, ""}},
     false},
};

}  // namespace

// The table mixes codes that act at once with codes that act one cell later. In {01}{1D}{1C}A the
// red of column 0 shows from column 1, where 0x1D at once makes the background red; 0x1C then
// makes it black in its own column 2, and A follows in red on black.
TEST(TeletextRow, EachCodeActsAtItsCellOrFromTheNext) {
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    const std::string row = row_of(c.row);
    TeletextCell cells[kTeletextColumns];
    // The return value says whether the row holds double-height cells; with double_height false
    // the 0x0D code is ignored and it must be false.
    const bool any_double = decode_teletext_row(bytes(row), cells, c.double_height);
    bool want_double = false;
    for (const Want& w : c.want) {
      SCOPED_TRACE("column " + std::to_string(w.col));
      EXPECT_EQ(describe(cells[w.col]), describe(cell_of(w)));
      want_double = want_double || w.flags.find('D') != std::string::npos;
    }
    EXPECT_EQ(any_double, want_double);
  }
}

// Row 1 ends with mosaics, hold, flash, conceal, separation and a background all in force. It has
// no size code, since a double-height row would cover row 2 and hide the result.
TEST(TeletextRow, EveryRowStartsWhiteOnBlackInTextMode) {
  // Attributes of one row never reach the next.
  std::string page(1000, ' ');
  set_row(page, 1, "{11}{1D}{1E}{08}{18}{1A}");
  // 0x7F would carry the mosaic flag if that mode leaked, while the capital A looks the same in
  // both modes.
  set_row(page, 2, "{7F}A");
  TeletextScreen s;
  decode_teletext_page(bytes(page), s);
  EXPECT_EQ(describe(s.cells[2][0]), describe(cell_of({0, 0x7F, 7, 0, ""})));
  EXPECT_EQ(describe(s.cells[2][1]), describe(cell_of({1, 'A', 7, 0, ""})));
}

TEST(TeletextPage, ADoubleHeightRowCoversTheNext) {
  struct Case {
    const char* name;
    int row;      // the row holding the double-height code
    bool covers;  // the row below shows its lower halves
  };
  // Rows 1 and 22 are the two ends of the range in which double height works; row 0 and row 23,
  // just outside it, must ignore the code.
  const Case cases[] = {{"row 1", 1, true}, {"row 22", 22, true}, {"row 0", 0, false}, {"row 23", 23, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string page(1000, 'x');
    for (int r = 0; r < kTeletextRows; ++r) set_row(page, r, "{07}" + std::string(39, 'x'));
    // Columns 0 to 3 hold codes, A and B the double-height columns 4 and 5, 0x0C column 6, Z
    // column 7 and x the rest, which makes 40 bytes.
    set_row(page, c.row, "{04}{1D}{07}{0D}AB{0C}Z" + std::string(32, 'x'));
    TeletextScreen s;
    decode_teletext_page(bytes(page), s);
    const int below = c.row + 1;
    EXPECT_EQ(s.covered[below], c.covers);
    for (int r = 0; r < kTeletextRows; ++r) {
      if (r != below) {
        EXPECT_FALSE(s.covered[r]) << r;
      }
    }
    if (!c.covers) {
      EXPECT_EQ(s.cells[below][5].code, 'x');  // drawn from its own bytes
      continue;
    }
    // Lower halves under the double-height cells; elsewhere spaces in the upper row's colours;
    // the row's own bytes ('x') nowhere.
    EXPECT_EQ(describe(s.cells[below][0]), describe(cell_of({0, ' ', 7, 0, ""})));
    EXPECT_EQ(describe(s.cells[below][1]), describe(cell_of({1, ' ', 4, 4, ""})));
    EXPECT_EQ(describe(s.cells[below][3]), describe(cell_of({3, ' ', 7, 4, ""})));
    EXPECT_EQ(describe(s.cells[below][4]), describe(cell_of({4, 'A', 7, 4, "L"})));
    EXPECT_EQ(describe(s.cells[below][5]), describe(cell_of({5, 'B', 7, 4, "L"})));
    // Z is normal size, so only its colours are carried down, not the letter.
    EXPECT_EQ(describe(s.cells[below][7]), describe(cell_of({7, ' ', 7, 4, ""})));
    for (int k = 0; k < kTeletextColumns; ++k) EXPECT_NE(s.cells[below][k].code, 'x') << k;
  }
}

// A covered row's own size code has no effect, so the covering does not chain: row 1 covers 2, row
// 3 is drawn afresh and covers 4.
TEST(TeletextPage, TwoDoubleHeightRowsInARowDrawOnlyTheFirst) {
  std::string page(1000, ' ');
  set_row(page, 1, "{0D}A");
  set_row(page, 2, "{0D}B");  // covered: never drawn
  set_row(page, 3, "{0D}C");
  TeletextScreen s;
  decode_teletext_page(bytes(page), s);
  EXPECT_TRUE(s.covered[2]);
  EXPECT_EQ(s.cells[2][1].code, 'A');
  EXPECT_FALSE(s.covered[3]);
  EXPECT_EQ(s.cells[3][1].code, 'C');
  EXPECT_TRUE(s.covered[4]);
}

TEST(FastText, PromptsAndTheLinkOfAClick) {
  // The library's own link row: red, green, yellow and cyan prompts at 0, 10, 20 and 30.
  std::string row(40, ' ');
  row[0] = 0x01, row[10] = 0x02, row[20] = 0x03, row[30] = 0x06;
  int16_t cols[4] = {}, links[4] = {};
  // Gives the number of prompts and fills cols with the column of each prompt's colour code and
  // links with its link, which follows from the colour: red 0, green 1, yellow 2, cyan 3.
  ASSERT_EQ(fast_text_prompts(bytes(row), cols, links), 4);
  EXPECT_EQ(std::vector<int>(cols, cols + 4), (std::vector<int>{0, 10, 20, 30}));
  EXPECT_EQ(std::vector<int>(links, links + 4), (std::vector<int>{0, 1, 2, 3}));
  const struct {
    int column, link;
  } clicks[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {25, 2}, {29, 2}, {30, 3}, {39, 3}};
  // A prompt reaches from its colour code to the column before the next one, and the last to the
  // end of the row: 9 still gives link 0, 10 gives 1.
  for (const auto& c : clicks) EXPECT_EQ(fast_link_at(c.column, cols, links, 4), c.link) << c.column;

  // A broadcast prompt row: the prompts out of colour order, other codes among them, at most four.
  const std::string broadcast = row_of(" {05}x{06}Sport{04} {02}News{01}Ads  {03}TV{02}more     {03}");
  // The four prompts stand at columns 3, 11, 16 and 22. Magenta at 1 and blue at 9 are not prompt
  // colours, and the green at 25 and yellow at 35 come after the arrays of four are full.
  ASSERT_EQ(fast_text_prompts(bytes(broadcast), cols, links), 4);
  EXPECT_EQ(std::vector<int>(links, links + 4), (std::vector<int>{3, 1, 0, 2}));
  EXPECT_EQ(fast_link_at(2, cols, links, 4), -1);  // left of the first prompt
  EXPECT_EQ(fast_link_at(cols[1], cols, links, 4), 1);
  EXPECT_EQ(fast_link_at(39, cols, links, 4), 2);  // the fifth prompt is not recorded
  EXPECT_EQ(fast_link_at(5, cols, links, 0), -1);
  // As the adapter delivers a broadcast prompt row: with the parity bits (0x83 is 0x03).
  const std::string with_parity = row_of("{01} SHUFFLE {02}#/$ Major{83}Main Menu{86}  Sport");
  // The colour codes are at 0, 10, 20 and 30, the last two with bit 7 set; unless that bit is
  // dropped only two prompts are found.
  ASSERT_EQ(fast_text_prompts(bytes(with_parity), cols, links), 4);
  EXPECT_EQ(fast_link_at(25, cols, links, 4), 2);
  EXPECT_EQ(fast_link_at(33, cols, links, 4), 3);
}

TEST(TeletextCharset, EnglishSetAndMosaicsInUnicode) {
  const struct {
    uint8_t code;
    char32_t cp;
  } english[] = {{'A', U'A'},       {0x23, U'\u00A3'}, {0x24, U'$'},      {0x40, U'@'},
                 {0x5B, U'\u2190'}, {0x5C, U'\u00BD'}, {0x5D, U'\u2192'}, {0x5E, U'\u2191'},
                 {0x5F, U'#'},      {0x60, U'\u2014'}, {0x7B, U'\u00BC'}, {0x7C, U'\u2016'},
                 {0x7D, U'\u00BE'}, {0x7E, U'\u00F7'}, {0x7F, U'\u25A0'}};
  for (const auto& e : english) EXPECT_EQ(english_code_point(e.code), e.cp) << int(e.code);

  // Unicode's run of six-block signs starts at U+1FB00 for bits 1 and leaves out 0, 21, 42 and 63,
  // which exist elsewhere as space, left half, right half and full block. So 20 is 19 places into
  // the run, 22 is 20 places and 43 is 40; the samples lie around these gaps.
  const struct {
    int bits;
    char32_t cp;
  } mosaics[] = {{0, U' '},           {1, U'\U0001FB00'},  {20, U'\U0001FB13'},
                 {21, U'\u258C'},     {22, U'\U0001FB14'}, {42, U'\u2590'},
                 {43, U'\U0001FB28'}, {62, U'\U0001FB3B'}, {63, U'\u2588'}};
  for (const auto& m : mosaics) EXPECT_EQ(mosaic_code_point(m.bits), m.cp) << m.bits;
  std::set<char32_t> all;
  for (int b = 0; b < 64; ++b) all.insert(mosaic_code_point(b));
  EXPECT_EQ(all.size(), 64u);
  EXPECT_EQ(mosaic_bits(0x7F), 63);
  EXPECT_EQ(mosaic_bits(0x60), 32);  // bit 6 of the code: the bottom-right block
  // Bit 5 of the code is not part of the pattern: 0x35 is 0110101 in binary, its low five bits
  // give 21 and bit 6 adds nothing.
  EXPECT_EQ(mosaic_bits(0x35), 21);
}

TEST(PageCopy, RowsAsDrawnInBothForms) {
  std::string page(1000, ' ');
  set_row(page, 0, "  P221  CEEFAX 221 Fri 18 Feb{03}22:21/42");
  set_row(page, 1, "{0D}TITLE");
  set_row(page, 2, "lost!");  // covered by the title's lower halves
  set_row(page, 3, "  195{5C}{12}{35}{7F}");
  set_row(page, 4, "{18}quiz");  // concealed text is copied as shown
  set_row(page, 23, "last");
  set_row(page, 24, "{01}Pg222");  // row 24 is left out
  TeletextScreen s;
  decode_teletext_page(bytes(page), s);

  const std::string text = page_copy_text(s);
  std::vector<std::string> rows;
  for (size_t at = 0, nl; (nl = text.find("\r\n", at)) != std::string::npos; at = nl + 2)
    rows.push_back(text.substr(at, nl - at));
  ASSERT_EQ(rows.size(), 24u);  // rows 0, 1, 3..23 and the final empty line
  EXPECT_EQ(rows.back(), "");
  EXPECT_EQ(rows[1], row_of(" TITLE"));
  // The covered row 2 is left out, so the index is now one less than the page row. The code 0x12
  // shows as a space, 0x35 as the left half and 0x7F as the full block; nine columns are taken, 31
  // spaces remain.
  EXPECT_EQ(rows[2], "  195\u00BD \u258C\u2588" + std::string(31, ' '));
  EXPECT_EQ(rows[3], row_of(" quiz"));
  EXPECT_EQ(rows[22], row_of("last"));
  EXPECT_EQ(text.find("lost"), std::string::npos);
  EXPECT_EQ(text.find("Pg222"), std::string::npos);
  EXPECT_EQ(rows[0], row_of("  P221  CEEFAX 221 Fri 18 Feb 22:21/42"));

  const std::vector<uint8_t> block = page_copy_block(s);
  ASSERT_EQ(block.size(), 1100u);
  const std::string b(block.begin(), block.end());
  // 23 rows of 40 characters with CR LF and one more CR LF make 968 bytes; the other 132 of the
  // fixed 1100 are zeros.
  const size_t used = 23 * 42 + 2;
  EXPECT_EQ(b.substr(0, 42), row_of("  P221  CEEFAX 221 Fri 18 Feb 22:21/42") + "\r\n");
  // Offset 84 is the third row written, page row 3. The block holds plain codes, so 0x5C stays a
  // backslash here where the text form has the half sign.
  EXPECT_EQ(b.substr(84, 42), row_of("  195\\   ") + "\r\n");  // mosaics as spaces
  EXPECT_EQ(b.substr(used - 2, 2), "\r\n");
  EXPECT_EQ(b.substr(used), std::string(1100 - used, '\0'));
  for (uint8_t c : block) EXPECT_LE(c, 0x7F);
}
