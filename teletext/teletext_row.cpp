// Teletext rows into cells: the spacing attributes, hold mosaics and double height.
#include "teletext/teletext_row.h"

namespace {

// The attributes in force at a point of a row.
struct RowState {
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool mosaic = false;
  bool separated = false;
  bool double_size = false;
  bool flash = false;
  bool conceal = false;
  bool hold = false;
  // The held mosaic: the last mosaic character since the last change between alphanumerics and
  // mosaics or between sizes, in the form it was drawn in. A space when there is none.
  uint8_t held = ' ';
  bool held_separated = false;

  void drop_held() {
    held = ' ';
    held_separated = false;
  }
};

bool is_mosaic_character(uint8_t c) {
  return (c >= 0x20 && c <= 0x3F) || (c >= 0x60 && c <= 0x7F);
}

// The codes that act in their own cell.
void set_at(RowState& s, uint8_t c) {
  switch (c) {
    case 0x09:
      s.flash = false;
      break;
    case 0x0C:
      if (s.double_size) {
        s.double_size = false;
        s.drop_held();
      }
      break;
    case 0x18:
      s.conceal = true;
      break;
    case 0x19:
      s.separated = false;
      break;
    case 0x1A:
      s.separated = true;
      break;
    case 0x1C:
      s.bg = 0;
      break;
    case 0x1D:
      s.bg = s.fg;
      break;
    case 0x1E:
      s.hold = true;
      break;
    default:
      break;
  }
}

// The codes that act from the next cell.
void set_after(RowState& s, uint8_t c, bool double_height) {
  if (c >= 0x01 && c <= 0x07) {
    s.fg = c;
    s.conceal = false;
    if (s.mosaic) {
      s.mosaic = false;
      s.drop_held();
    }
  } else if (c >= 0x11 && c <= 0x17) {
    s.fg = static_cast<uint8_t>(c - 0x10);
    s.conceal = false;
    if (!s.mosaic) {
      s.mosaic = true;
      s.drop_held();
    }
  } else if (c == 0x08) {
    s.flash = true;
  } else if (c == 0x0D) {
    if (double_height && !s.double_size) {
      s.double_size = true;
      s.drop_held();
    }
  } else if (c == 0x1F) {
    s.hold = false;
  }
}

}  // namespace

bool decode_teletext_row(const uint8_t* row, TeletextCell out[kTeletextColumns], bool double_height) {
  RowState s;
  bool any_double = false;
  for (int i = 0; i < kTeletextColumns; ++i) {
    // The header row comes as broadcast, with its odd parity bit: bit 7 is not part of the code.
    const uint8_t c = row[i] & 0x7F;
    const bool attribute = c < 0x20;
    if (attribute) set_at(s, c);
    TeletextCell cell;
    cell.fg = s.fg;
    cell.bg = s.bg;
    cell.size = s.double_size ? CellSize::DoubleUpper : CellSize::Normal;
    cell.flash = s.flash;
    cell.conceal = s.conceal;
    if (attribute) {
      if (s.mosaic && s.hold && s.held != ' ') {
        cell.code = s.held;
        cell.mosaic = true;
        cell.separated = s.held_separated;
      }
      set_after(s, c, double_height);
    } else if (s.mosaic && is_mosaic_character(c)) {
      cell.code = c;
      cell.mosaic = true;
      cell.separated = s.separated;
      s.held = c;
      s.held_separated = s.separated;
    } else {
      cell.code = c;  // text, or a capital letter blasting through mosaics
    }
    any_double = any_double || cell.size == CellSize::DoubleUpper;
    out[i] = cell;
  }
  return any_double;
}

void lower_half_row(const TeletextCell upper[kTeletextColumns], TeletextCell out[kTeletextColumns]) {
  for (int i = 0; i < kTeletextColumns; ++i) {
    if (upper[i].size == CellSize::DoubleUpper) {
      out[i] = upper[i];
      out[i].size = CellSize::DoubleLower;
    } else {
      TeletextCell space;
      space.fg = upper[i].fg;
      space.bg = upper[i].bg;
      out[i] = space;
    }
  }
}

void hide_concealed(TeletextCell* cells, int n) {
  for (int i = 0; i < n; ++i)
    if (cells[i].conceal) {
      cells[i].code = ' ';
      cells[i].mosaic = false;
      cells[i].separated = false;
    }
}

void decode_teletext_page(const uint8_t* page, TeletextScreen& out) {
  for (int r = 0; r < kTeletextRows; ++r) {
    out.covered[r] = false;
    const bool double_height = r >= 1 && r <= 22;
    if (decode_teletext_row(page + r * kTeletextColumns, out.cells[r], double_height)) {
      lower_half_row(out.cells[r], out.cells[r + 1]);
      out.covered[++r] = true;
    }
  }
}

int fast_text_prompts(const uint8_t* row24, int16_t columns[4], int16_t links[4]) {
  int n = 0;
  for (int i = 0; i < kTeletextColumns && n < 4; ++i) {
    int link = -1;
    switch (row24[i] & 0x7F) {  // the prompt row comes with its parity bits
      case 0x01:
        link = 0;
        break;
      case 0x02:
        link = 1;
        break;
      case 0x03:
        link = 2;
        break;
      case 0x06:
        link = 3;
        break;
      default:
        break;
    }
    if (link < 0) continue;
    columns[n] = static_cast<int16_t>(i);
    links[n] = static_cast<int16_t>(link);
    ++n;
  }
  return n;
}

int fast_link_at(int column, const int16_t columns[4], const int16_t links[4], int count) {
  int link = -1;
  for (int k = 0; k < count && k < 4; ++k)
    if (columns[k] <= column) link = links[k];
  return link;
}
