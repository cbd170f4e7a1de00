// The page walk, row parse, price fields, name matching and the two special page kinds.
#include "teletext/price_page.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sys/file_util.h"
#include "state/download_state.h"
#include "state/read_ini.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "teletext/front_end.h"
#include "teletext/text_lines.h"
#include "teletext/tname_table.h"

namespace {

// Extracts share prices from the captured page in TPage. process_telepage walks the rows,
// getteline copies each one, and process_line uses ref to choose between the column layout, a
// search text and a position file. Prices found go to set_prices and to the view's list; the
// column layout also records names through SetTname. Layouts come from tf[cha], so cha must be set
// before the walk starts.
constexpr int kNameCut = 10;  // characters taken from the row for a name
constexpr int kMaxNameChars = 13;
constexpr int kTnameChars = 9;  // a T-name keeps 9 characters

// Character c of a 40-character row; outside the row a space.
char at(const char* row, int c) {
  return (c >= 0 && c < kRowChars) ? row[c] : ' ';
}

// Reads a number as "%f" would, but only from text that begins like one (so no word such as
// "inf" or "nan" reads as a price). False when there is none.
bool read_number(const char* text, float* value) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* q = (*p == '+' || *p == '-') ? p + 1 : p;
  if (!(std::isdigit(static_cast<unsigned char>(q[0])) ||
        (q[0] == '.' && std::isdigit(static_cast<unsigned char>(q[1])))))
    return false;
  *value = std::strtof(p, nullptr);
  return true;
}

// An index past the list's last slot only loses its display; the callers store the price
// separately. Without a price the field is set to empty text, which removes one left by an earlier
// page.
void show_listed(DialogHandle view, int index, const char* name, bool has_price, float price) {
  if (view == 0 || index < 0 || index >= kListSlots) return;
  char text[32] = "";
  if (has_price) std::snprintf(text, sizeof text, "%.2f", price);
  tt_set_text(view, kListNameId + index, name);
  tt_set_text(view, kListPriceId + index, text);
}

void blank_list(DialogHandle view, int from) {
  if (view == 0) return;
  for (int i = from < 0 ? 0 : from; i < kListSlots; ++i) {
    tt_set_text(view, kListNameId + i, "");
    tt_set_text(view, kListPriceId + i, "");
  }
}

// One (name, price) pair of a price-column row: decode, match, list and record.
void take_share(const char* row, int name_col, int price_col, DialogHandle view, int* listed) {
  // The layout's columns count from 1 and at() counts from 0, hence the - 1 here and for the
  // price.
  char name[kNameCut + 1];
  for (int i = 0; i < kNameCut; ++i) name[i] = at(row, name_col - 1 + i);
  name[kNameCut] = '\0';
  float price = 0.0f;
  bool has_price = decode_price_field(row, price_col - 1, &price);
  // Has to come before the checks below: it shortens or empties name in place, and it also stores
  // the price for matching shares.
  find_share(name, tf[cha].nameLen, price, has_price);
  if (!ShareNameOK(name)) return;
  show_listed(view, *listed, name, has_price, price);
  char record[kNameSize] = {};
  std::memcpy(record, name, strnlen(name, kTnameChars));
  record[kFormatDigitByte] = static_cast<char>('0' + cha);
  // When the table is full the share is still listed and counted, just not recorded.
  if (ShareCnt < kTnameEntries) {
    SetTname(ShareCnt, record, has_price ? price : 0.0f);
    ++ShareCnt;
  }
  ++*listed;
}

}  // namespace

int first_share_named(const char* name) {
  for (int s = 0; s < fullns && s < kSlots; ++s)
    if (share_in_use(s) && std::strncmp(d2->shareName[s], name, kNameSize) == 0) return s;
  return -1;
}

void getteline(int r, char row[41]) {
  if (r < 0 || r >= kParsedRows) {
    row[0] = '\0';
    return;
  }
  const uint8_t* src = TPage.text + r * kRowChars;
  // Each control byte becomes one space, so columns keep their positions and no zero byte ends the
  // row early. Fraction glyphs must survive for decode_price_field, so only bytes below 0x20
  // change.
  for (int c = 0; c < kRowChars; ++c) row[c] = src[c] < 0x20 ? ' ' : static_cast<char>(src[c]);
  row[kRowChars] = '\0';
}

// A fraction glyph is overwritten with ".0", which keeps the characters after it out of the
// number, and its value is added at the end. With a half glyph in third place, "12", glyph, " 34"
// becomes "12.0", and 12.0 + 0.5 gives 12.5. On failure *price is left untouched.
bool decode_price_field(const char* row, int p, float* price) {
  char field[6];
  for (int i = 0; i < 6; ++i) field[i] = at(row, p + i);
  float fraction = 0.0f;
  for (int i = 0; i < 5; ++i) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    if (c == kGlyphHalf || c == kGlyphQuarter || c == kGlyphThreeQuarters) {
      fraction = c == kGlyphHalf ? 0.5f : c == kGlyphQuarter ? 0.25f : 0.75f;
      field[i] = '.';
      field[i + 1] = '0';
      break;
    }
  }
  // Only four characters count as digits of the number; the fifth matters only as a glyph. "1234"
  // followed by a half glyph reads as 1234.5.
  field[4] = '\0';
  float value = 0.0f;
  if (!read_number(field, &value)) return false;
  *price = value + fraction;
  return true;
}

void find_share(char* name, int nameLen, float price, bool has_price) {
  // One character more than nameLen is kept, within 0 to 13: nameLen 7 cuts "ABCDEFGH 1" to
  // "ABCDEFGH".
  int cut = nameLen + 1;
  if (cut > kMaxNameChars) cut = kMaxNameChars;
  if (cut < 0) cut = 0;
  if (cut < static_cast<int>(std::strlen(name))) name[cut] = '\0';
  size_t n = std::strlen(name);
  while (n > 1 && name[n - 1] == ' ') name[--n] = '\0';
  int digits = 0;
  for (const char* p = name; *p; ++p)
    if (*p >= '0' && *p <= '9') ++digits;
  // Text with two or more digits left after the cut is not taken as a name. Emptying it makes
  // ShareNameOK refuse it, so take_share neither lists nor records it.
  if (digits >= 2) {
    name[0] = '\0';
    return;
  }
  if (bNameOnly || !has_price || name[0] == '\0' || d2 == nullptr) return;
  // There is no break after a match: every slot in use with this name gets the price, unlike
  // first_share_named, which stops at the first.
  for (int s = 0; s < fullns && s < kSlots; ++s) {
    if (!share_in_use(s) || std::strncmp(d2->shareName[s], name, kNameSize) != 0) continue;
    set_prices(s, LoadIndex, price);
    d2->foundToday[s] = 1;
    ++prices_stored;
  }
}

int ShareNameOK(const char* name) {
  if (name[0] == '\0') return 0;
  if (std::strncmp(name, "``````", 2) == 0) return 0;
  if (std::strncmp(name, "###", 2) == 0) return 0;
  if (std::strncmp(name, " AT", 2) == 0) return 0;
  if (std::strstr(name, "SHARE") != nullptr) return 0;
  return 1;
}

void SpecialPL(const char* row, int s, DialogHandle view, int* listed) {
  char text[kMaxSearchText + 1];
  size_t len = std::strcspn(seastr, "\r\n");
  if (len > kMaxSearchText) len = kMaxSearchText;
  std::memcpy(text, seastr, len);
  text[len] = '\0';
  *listed = 1;
  const int L = static_cast<int>(len);
  if (L == 0) return;  // an empty search text names nothing on the page
  // k + L <= kRowChars keeps the comparison inside the 40 characters of the row.
  for (int k = 0; k + L <= kRowChars && k <= 38; ++k) {
    if (std::memcmp(row + k, text, len) != 0) continue;
    // miss_len skips characters between the text and its number: a 4-character text found at 5
    // with miss_len 2 reads from column 11.
    int col = k + L + miss_len;
    float value = 0.0f;
    if (col >= 0 && col < kRowChars && read_number(row + col, &value)) {
      set_prices(s, np, value);
      ++prices_stored;
      show_listed(view, 0, text, true, value);
    }
    // Only the first occurrence in a row counts, even when no number follows it.
    return;
  }
}

// Handles the whole page in one call, since each line of the file named by seastr gives its own
// share name, row and column. Unusable lines and unknown names are passed over.
void SpecialPLInside(DialogHandle view, int* listed) {
  *listed = 0;
  FILE* f = platform::open_file(seastr, "r");
  if (!f) return;
  char line[kTextLineSize];
  while (gettline(f, line)) {
    if (is_comment_line(line)) continue;
    char name[kTextLineSize], field[kTextLineSize];
    StrInLine(line, name, 1);
    int page_row = 0, col = 0;
    StrInLine(line, field, 2);
    // Rows in the file count from 1, while the column below counts from 0.
    if (!int_field(field, &page_row) || page_row < 1 || page_row > kParsedRows) continue;
    StrInLine(line, field, 3);
    if (!int_field(field, &col) || col < 0 || col > 38) continue;
    char row[kRowChars + 1], packed[kRowChars + 1];
    getteline(page_row - 1, row);
    // Commas would end the number early; they go, and the row's last character with them.
    int n = 0;
    for (int c = 0; c < kRowChars - 1 && row[c]; ++c)
      if (row[c] != ',') packed[n++] = row[c];
    packed[n] = '\0';
    float value = 0.0f;
    // col refers to the row after its commas are gone: in "1,234 567" column 5 is the start of
    // 567. Testing against n keeps the read within the packed text.
    if (col >= n || !read_number(packed + col, &value)) continue;
    int s = first_share_named(name);
    if (s < 0) continue;
    set_prices(s, np, value);
    ++prices_stored;
    show_listed(view, *listed, name, true, value);
    ++*listed;
  }
  std::fclose(f);
}

bool process_line(char* row, DialogHandle view, int ref, int* listed) {
  if (ref == kRefPositionFile) {
    SpecialPLInside(view, listed);
    // False ends the caller's row walk; going on would process the whole position file again for
    // each remaining row.
    return false;
  }
  if (ref >= 0) {
    SpecialPL(row, ref, view, listed);
    return true;
  }
  const PageFormat& f = tf[cha];
  if (!(at(row, 1) == ' ' && at(row, 2) == ' ')) take_share(row, f.nameCol, f.priceCol, view, listed);
  // A nameCol2 of 0 gives c = -1, which means the layout has no second name column.
  int c = f.nameCol2 - 1;
  if (c < 0 || c >= kRowChars) return true;
  if (at(row, c) == ' ' && at(row, c + 1) == ' ') return true;
  take_share(row, f.nameCol2, f.priceCol2, view, listed);
  return true;
}

int16_t process_telepage(DialogHandle view, int subpage, int ref) {
  const int16_t saved_cha = cha;
  // Teletext 2000 pages use the last layout whatever their channel. take_share and process_line
  // read the global cha, so it is changed for the walk and restored before returning.
  if (bT2000) cha = kFormatRows;
  int16_t answer = 1;
  if (cha >= 1 && cha <= kFormatRows) {
    if (view != 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", subpage);
      tt_set_text(view, kListSubPageId, text);
    }
    const PageFormat& f = tf[cha];
    int listed = 0;
    bool ignored = false;
    const int rows = f.rowCount < kParsedRows ? f.rowCount : kParsedRows;
    for (int r = 0; r < rows; ++r) {
      char row[kRowChars + 1];
      getteline(r, row);
      // The Ignore text in the second row abandons the page: the answer stays 1 and the list keeps
      // what it showed.
      if (r == 1 && Ignore[0] != '\0' && std::strstr(row, Ignore) != nullptr) {
        ignored = true;
        break;
      }
      // Parsing begins two rows before startRow, counted from 0: startRow 5 makes r = 3 the first
      // row parsed.
      if (r > f.startRow - 3 && !process_line(row, view, ref, &listed)) {
        answer = 0;
        break;
      }
    }
    // Clears entries left over from an earlier page that listed more shares.
    if (!ignored) blank_list(view, listed);
  }
  cha = saved_cha;
  return answer;
}
