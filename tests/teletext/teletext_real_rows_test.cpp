// Real broadcast pages decoded cell by cell: each row below was read off the recording by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/t42_pages.h"
#include "support/test_data.h"
#include "teletext/teletext_row.h"

namespace {

// Decodes chosen pages from recordings and compares single cells with values written in a table.
// An entry names the recording, page and sub-code and lists runs of columns with the code, colours
// and flags wanted there; the test loads the pages, decodes one into a TeletextScreen and walks
// those columns. A parsed recording is kept in a map while the test runs, so later entries naming
// it do not read it again. Whatever an entry leaves open, by an empty text, kAny or an unmentioned
// flag, is not compared.
enum Colour { kBlack, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite, kAny = -1 };

// What columns from..to of a row hold: the text (one character a column; empty for any), the
// colours, and flags that must be set ("m" mosaic, "s" separated, "D" upper or "L" lower half of
// double height, "f" flash, "c" concealed, "n" normal size, "!m", "!s", "!c", "!f": not so).
struct Cells {
  // Both ends are included. A text that is given must be to - from + 1 characters long, because it
  // is indexed by the column less from: CLOUDY fills columns 4 to 9.
  int row, from, to;
  std::string text;
  // Compared as plain numbers with the decoded cell, so the order of Colour, black 0 to white 7,
  // has to match the decoder's; kAny is -1 to stay outside that range.
  int fg, bg;
  std::string flags;
};

struct RealPage {
  const char* name;
  const char* recording;
  // The page number carries one decimal digit in each four bits, so page 490 is written 0x490.
  int page, subcode;
  std::vector<Cells> cells;
  std::vector<int> covered;  // rows of the checks drawn as lower halves
};

const char* const kBBC1 = "BBC1-19940218-sq.t42";
const char* const kBBC2 = "BBC2-19840529-sq.t42";
const char* const kITV = "ITV-19890114-sq.t42";

// In mosaic checks the text gives the character with the cell's code, not its picture: # stands
// for 0x23, j for 0x6A and \x7F for the full block.
const std::vector<RealPage> kPages = {
    {"hold over a black background",
     kBBC1,
     0x201,
     2,
     {{19, 32, 32, "#", kRed, kBlack, "m"}, {19, 12, 28, "ELSEWHERE ON BBC1", kWhite, kRed, "!m"}},
     {}},
    {"separated mosaics, capitals blasting through",
     kBBC1,
     0x401,
     1,
     {{2, 4, 9, "CLOUDY", kCyan, kBlack, "!m"},
      {2, 11, 12, " `", kCyan, kBlack, "ms"},
      {2, 39, 39, "j", kYellow, kBlack, "m!s"}},
     {}},
    {"hold before a set-after colour",
     kBBC1,
     0x401,
     1,
     {{4, 16, 17, "\x7F\x7F", kCyan, kBlack, "ms"}, {4, 18, 18, "w", kGreen, kBlack, "ms"}},
     {}},
    {"double height after a set-at background",
     kBBC1,
     0x490,
     0,
     {{4, 0, 1, "", kAny, kBlack, ""},
      {4, 2, 37, "", kAny, kRed, "D"},
      {4, 4, 37, "       TEST PAGE FOR CNS          ", kYellow, kRed, "D"},
      {4, 38, 39, "  ", kAny, kBlack, "D"},
      {5, 11, 27, "TEST PAGE FOR CNS", kYellow, kRed, "L"},
      {5, 38, 39, "  ", kAny, kBlack, "L"}},
     {5}},
    {"normal size, then double height",
     kBBC1,
     0x678,
     1,
     {{22, 1, 3, "   ", kAny, kBlue, "n"},
      {22, 4, 4, " ", kAny, kBlue, "D"},
      {22, 5, 30, "Regional addresses on page", kYellow, kBlue, "D"},
      {23, 5, 30, "Regional addresses on page", kYellow, kBlue, "L"}},
     {23}},
    {"the English set and flash",
     kBBC1,
     0x221,
     3,
     {{9, 31, 34, "195\x5C", kWhite, kBlack, "!f"},
      {23, 4, 4, " ", kWhite, kRed, "!f"},
      {23, 5, 39, "  SHARECHECK changes: page 210     ", kWhite, kRed, "f"}},
     {}},
    {"boxes and hold",
     kBBC1,
     0x150,
     0,
     {{20, 3, 4, "  ", kBlue, kBlack, "!m"},
      {20, 5, 5, ",", kBlue, kBlack, "m"},
      {20, 36, 37, ",,", kBlue, kBlack, "m"}},
     {}},
    {"the index logo",
     kBBC1,
     0x100,
     2,
     {{19, 1, 39, "", kAny, kCyan, ""},
      {19, 3, 5, "BBC", kRed, kCyan, "!m"},
      {20, 3, 4, "(\x7F", kRed, kCyan, "m"}},
     {}},
    {"conceal to the next colour code",
     kBBC2,
     0x281,
     0,
     {{12, 25, 38, " Poltergeist  ", kAny, kBlack, "c"}, {12, 39, 39, "j", kBlue, kBlack, "m!c"}},
     {}},
    {"0x00 filler before text", kBBC2, 0x265, 1, {{20, 2, 12, "(The Stage)", kWhite, kBlack, "!m"}}, {}},
    {"double height ending in normal size",
     kITV,
     0x185,
     3,
     {{1, 4, 35, "", kWhite, kBlue, "D"},
      {1, 37, 39, "3/6", kWhite, kBlue, "n"},
      {2, 0, 0, " ", kAny, kBlack, "n"},
      {2, 1, 3, "   ", kAny, kBlue, "n"},
      {2, 36, 39, "    ", kAny, kBlue, "n"}},
     {2}},
    {"separated in text", kITV, 0x283, 7, {{21, 11, 19, "brochures", kBlue, kWhite, "!m"}}, {}},
};

// Finds f anywhere in flags, so a plain m is also found inside !m; callers must look for the
// negated form first.
bool has(const std::string& flags, const std::string& f) {
  return flags.find(f) != std::string::npos;
}

}  // namespace

TEST(TeletextRealPages, RowsDecodeAsReadOffTheScreen) {
  std::map<std::string, std::map<quotix_test::T42Key, quotix_test::T42Page>> recordings;
  for (const RealPage& p : kPages) {
    SCOPED_TRACE(std::string(p.name) + ", page " + std::to_string(p.page >> 8) +
                 std::to_string((p.page >> 4) & 15) + std::to_string(p.page & 15) + "/" +
                 std::to_string(p.subcode));
    const std::string path = quotix_test::recording_path(p.recording);
    // A missing recording ends the whole test here, so the entries after it are not tried.
    ASSERT_TRUE(quotix_test::readable(path));
    if (!recordings.count(p.recording)) recordings[p.recording] = quotix_test::read_t42_pages(path);
    const auto& pages = recordings[p.recording];
    auto it = pages.find({p.page, p.subcode});
    ASSERT_NE(it, pages.end());
    TeletextScreen s;
    decode_teletext_page(it->second.data(), s);
    // The rows checked are drawn as lower halves exactly when they are listed so.
    for (const Cells& c : p.cells) {
      // Checked both ways: on page 490 row 5 must be covered and row 4, which is not listed, must
      // not.
      const bool want = std::find(p.covered.begin(), p.covered.end(), c.row) != p.covered.end();
      EXPECT_EQ(s.covered[c.row], want) << "row " << c.row;
    }
    for (const Cells& c : p.cells)
      for (int k = c.from; k <= c.to; ++k) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(k));
        const TeletextCell& cell = s.cells[c.row][k];
        if (!c.text.empty()) {
          EXPECT_EQ(cell.code, static_cast<uint8_t>(c.text[k - c.from]));
        }
        if (c.fg != kAny) {
          EXPECT_EQ(cell.fg, c.fg);
        }
        if (c.bg != kAny) {
          EXPECT_EQ(cell.bg, c.bg);
        }
        // D, L and n are three values of one size field, so at most one of them can hold for a
        // cell.
        const struct {
          const char* flag;
          bool value;
        } flags[] = {{"m", cell.mosaic},
                     {"s", cell.separated},
                     {"f", cell.flash},
                     {"c", cell.conceal},
                     {"D", cell.size == CellSize::DoubleUpper},
                     {"L", cell.size == CellSize::DoubleLower},
                     {"n", cell.size == CellSize::Normal}};
        for (const auto& f : flags) {
          // The negated form comes first because !m also contains m; the other order would demand
          // that the mosaic flag is set.
          if (has(c.flags, std::string("!") + f.flag)) {
            EXPECT_FALSE(f.value) << f.flag;
          } else if (has(c.flags, f.flag)) {
            EXPECT_TRUE(f.value) << f.flag;
          }
        }
      }
  }
}
