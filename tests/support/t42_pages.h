// The pages of a .t42 recording as the adapter library delivers them: 1000 bytes, rows 0 to 24,
// header columns 8 to 39, parity bits stripped, rows not sent as spaces.
//
// A page ends at the next header of its magazine, or at any header after a page sent in serial
// mode (control bit C11). Packets whose address bytes fail their Hamming code are left out. The
// recordings hold each sub-page once, so (page, sub-code) names one page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/teletext_coding.h"

namespace quotix_test {

using T42Key = std::pair<int, int>;  // page as broadcast (0x100..0x8FF), sub-code
using T42Page = std::vector<uint8_t>;

inline std::map<T42Key, T42Page> read_t42_pages(const std::string& path) {
  std::map<T42Key, T42Page> pages;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return pages;
  std::map<int, T42Key> open;  // magazine -> the page being received
  uint8_t p[42];
  while (std::fread(p, 1, 42, f) == 42) {
    const int a = sim::hamming84_decode(p[0]), b = sim::hamming84_decode(p[1]);
    if (a < 0 || b < 0) continue;
    const int magazine = a & 7, row = (a >> 3) | (b << 1);
    if (row == 0) {
      int h[8];
      bool ok = true;
      for (int i = 0; i < 8; ++i) ok = ok && (h[i] = sim::hamming84_decode(p[2 + i])) >= 0;
      open.erase(magazine);
      if (!ok) continue;
      if (h[7] & 1) open.clear();  // serial mode: the header ends every page
      const int page = ((magazine == 0 ? 8 : magazine) << 8) | (h[1] << 4) | h[0];
      const int sub = h[2] | ((h[3] & 7) << 4) | (h[4] << 8) | ((h[5] & 3) << 12);
      const T42Key key{page, sub};
      T42Page& pg = pages[key];
      pg.assign(1000, ' ');
      for (int c = 8; c < 40; ++c) pg[c] = p[2 + c] & 0x7F;
      open[magazine] = key;
    } else if (row <= 24 && open.count(magazine)) {
      T42Page& pg = pages[open[magazine]];
      for (int c = 0; c < 40; ++c) pg[40 * row + c] = p[2 + c] & 0x7F;
    }
  }
  std::fclose(f);
  return pages;
}

}  // namespace quotix_test
