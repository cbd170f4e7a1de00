// A shown page as the text of the view's Copy.
#include "teletext/page_copy.h"

#include "teletext/teletext_charset.h"

namespace {

// Flattens a drawn screen into text in two forms, UTF-8 and a fixed-size byte block. Both run
// through for_each_copied_row, which decides the rows and line ends, while the callback decides
// how one cell is written, so the two forms keep the same line structure.
constexpr int kCopiedRows = 24;  // rows 0..23

template <typename Cell>
void for_each_copied_row(const TeletextScreen& screen, Cell cell, std::string& out) {
  for (int r = 0; r < kCopiedRows; ++r) {
    if (screen.covered[r]) continue;
    for (int k = 0; k < kTeletextColumns; ++k) cell(screen.cells[r][k], out);
    out += "\r\n";
  }
  out += "\r\n";
}

}  // namespace

std::string page_copy_text(const TeletextScreen& screen) {
  std::string out;
  for_each_copied_row(
      screen,
      [](const TeletextCell& c, std::string& s) {
        append_utf8(s, c.mosaic ? mosaic_code_point(mosaic_bits(c.code)) : english_code_point(c.code));
      },
      out);
  return out;
}

std::vector<uint8_t> page_copy_block(const TeletextScreen& screen) {
  std::string text;
  for_each_copied_row(
      screen, [](const TeletextCell& c, std::string& s) { s += c.mosaic ? ' ' : static_cast<char>(c.code); },
      text);
  std::vector<uint8_t> block(kTeleTextBlockSize, 0);
  // A full page takes 24 * 42 + 2 = 1010 bytes, which leaves 90 zero bytes at the end.
  for (size_t i = 0; i < text.size() && i < block.size(); ++i) block[i] = static_cast<uint8_t>(text[i]);
  return block;
}
