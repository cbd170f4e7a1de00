// The teletext view's Copy: a page as text, in Unicode and in the "TeleText" byte block.
//
// Both hold rows 0 to 23 as drawn (row 24, the fast-text row, is left out; a row covered by the
// double-height row above is skipped), 40 characters and "\r\n" a row, and one more "\r\n" at
// the end. Attributes are spaces, concealed text shows, held mosaics show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "teletext/teletext_row.h"

constexpr int kTeleTextBlockSize = 1100;  // the "TeleText" clipboard format's zero-filled block

// UTF-8: the English set's characters, mosaics as block characters (teletext/teletext_charset.h).
std::string page_copy_text(const TeletextScreen& screen);
// The 1100-byte block: characters as their page codes, mosaics and attributes as spaces.
std::vector<uint8_t> page_copy_block(const TeletextScreen& screen);
