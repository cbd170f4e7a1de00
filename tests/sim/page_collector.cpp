// Test support: a plain reference page assembler over 42-byte packets.
#include "sim/page_collector.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "sim/teletext_coding.h"

namespace simtest {

// add() sorts packets by their Hamming-coded address: a header closes earlier pages and opens a
// new one, while rows and links go into the page open for their magazine and are ignored if there
// is none. Closed pages move to pages_ in closing order, so finish() must follow the last packet.
// text() strips parity, and read_price_page builds on it to extract names and prices.
std::string CollectedPage::text(int row) const {
  std::string s(40, ' ');
  const Row* r = row == 0 ? &header : (rows[row] ? &*rows[row] : nullptr);
  if (!r) return s;
  for (int c = 0; c < 40; ++c) s[c] = static_cast<char>((*r)[c] & 0x7F);
  if (row == 0) s.replace(0, 8, 8, ' ');
  return s;
}

void PageCollector::close(int magazine) {
  if (open_[magazine]) pages_.push_back(*open_[magazine]);
  open_[magazine].reset();
}

void PageCollector::add(const uint8_t p[42]) {
  int a = sim::hamming84_decode(p[0]), b = sim::hamming84_decode(p[1]);
  if (a < 0 || b < 0) {
    ++bad_packets_;
    return;
  }
  int magazine = a & 7;
  // The lowest row bit travels in the first byte and the upper four in the second: row 27 is 1 |
  // (13 << 1).
  int row = (a >> 3) | (b << 1);
  if (row == 0) {
    // The whole header is decoded before any page is closed, so a damaged one leaves the open
    // pages as they were.
    int h[8];
    for (int i = 0; i < 8; ++i) h[i] = sim::hamming84_decode(p[2 + i]);
    for (int v : h) {
      if (v < 0) {
        ++bad_packets_;
        return;
      }
    }
    bool serial = h[7] & 1;
    if (serial) {
      for (int m = 0; m < 8; ++m) close(m);
    } else {
      close(magazine);
    }
    CollectedPage pg;
    pg.page = ((magazine == 0 ? 8 : magazine) << 8) | (h[1] << 4) | h[0];
    // The masks remove control bits that share these digits: the top bit of h[3] and the top two
    // of h[5] go into control instead.
    pg.subcode = h[2] | ((h[3] & 7) << 4) | (h[4] << 8) | ((h[5] & 3) << 12);
    pg.control = ((h[3] >> 3) << 4) | (((h[5] >> 2) & 3) << 5) | (h[6] << 7) | (h[7] << 11);
    pg.serial = serial;
    for (int c = 8; c < 40; ++c) pg.header[c] = p[2 + c];
    if ((pg.page & 0xFF) == 0xFF) return;  // a time-filling header ends pages but starts none
    open_[magazine] = pg;
    return;
  }
  std::optional<CollectedPage>& pg = open_[magazine];
  if (!pg) return;
  if (row <= 25) {
    Row r;
    for (int c = 0; c < 40; ++c) r[c] = p[2 + c];
    pg->rows[row] = r;
  } else if (row == 27 && sim::hamming84_decode(p[2]) == 0) {
    std::array<uint8_t, 40> l;
    for (int c = 0; c < 40; ++c) l[c] = p[2 + c];
    pg->links = l;
  }
}

void PageCollector::finish() {
  for (int m = 0; m < 8; ++m) close(m);
}

namespace {

double read_price(std::string field) {
  double frac = 0;
  for (int i = 0; i < 5; ++i) {
    char g = field[i];
    if (g == 0x5C || g == 0x7B || g == 0x7D) {
      frac = g == 0x5C ? 0.5 : g == 0x7B ? 0.25 : 0.75;
      field[i] = '.';
      if (i + 1 < 5) field[i + 1] = '0';
      break;
    }
  }
  return std::atof(field.substr(0, 4).c_str()) + frac;
}

}  // namespace

std::vector<Seen> read_price_page(const CollectedPage& pg, const sim::PriceLayout& lay) {
  std::vector<Seen> out;
  for (int r = 0; r < lay.row_count; ++r) {
    if (r <= lay.start_row - 3) continue;
    std::string row = pg.text(r) + std::string(10, ' ');
    for (char& c : row) c = (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    auto take = [&](int name_col, int price_col) {
      std::string name = row.substr(name_col - 1, 10).substr(0, lay.name_len + 1);
      while (name.size() > 1 && name.back() == ' ') name.pop_back();
      int digits = 0;
      for (char c : name) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
      if (digits >= 2 || name == " ") return;
      out.push_back({name, read_price(row.substr(price_col - 1, 5))});
    };
    // The left entry is tested at fixed positions 1 and 2, whatever name_col is; the right one is
    // tested at its own column.
    if (!(row[1] == ' ' && row[2] == ' ')) take(lay.name_col, lay.price_col);
    // Layout columns count from 1, so a name_col2 of 0 gives -1 and means there is no second
    // entry.
    int c = lay.name_col2 - 1;
    if (c >= 0 && !(row[c] == ' ' && row[c + 1] == ' ')) take(lay.name_col2, lay.price_col2);
  }
  return out;
}

std::vector<CollectedPage> collect_file(const std::string& path) {
  PageCollector pc;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  uint8_t p[42];
  while (std::fread(p, 1, 42, f) == 42) pc.add(p);
  std::fclose(f);
  pc.finish();
  return pc.pages();
}

std::string source_dir() {
  const char* d = std::getenv("QUOTIX_SOURCE_DIR");
  return d ? d : SIMTEST_SOURCE_DIR;
}

}  // namespace simtest
