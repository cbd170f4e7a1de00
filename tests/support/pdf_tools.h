// Reading printed PDF files the way a user's tools do: poppler's pdfinfo, pdftotext and pdftoppm.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quotix_test {

// The standard output of a shell command ("" when it cannot run).
inline std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

inline std::string quoted(const std::string& path) {
  std::string q = "'";
  for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The page count pdfinfo reports; -1 when it reports none.
inline int pdf_page_count(const std::string& pdf) {
  const std::string info = command_output("pdfinfo " + quoted(pdf) + " 2>/dev/null");
  const size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::stoi(info.substr(at + 6));
}

// The text of the whole document as pdftotext -layout gives it (pages end with a form feed).
inline std::string pdf_layout_text(const std::string& pdf) {
  return command_output("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
}

// One page rendered in grey levels (0 black .. 255 white).
struct GreyPage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool ok() const { return width > 0 && height > 0; }
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 255;
    return pixels[static_cast<size_t>(y) * width + x];
  }
  // True when a pixel within `radius` of (x, y) is darker than 128.
  bool dark_near(int x, int y, int radius = 1) const {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (at(x + dx, y + dy) < 128) return true;
    return false;
  }
  // The share of pixels darker than 128 in [x0, x1) x [y0, y1).
  double dark_share(int x0, int y0, int x1, int y1) const {
    int dark = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) dark += at(x, y) < 128;
    return all ? double(dark) / all : 0.0;
  }
};

// Page `page` (from 1) of the PDF rendered by pdftoppm at dpi dots per inch, through a PGM file
// beside `scratch_prefix`.
inline GreyPage render_pdf_page(const std::string& pdf, int page, int dpi,
                                const std::string& scratch_prefix) {
  GreyPage g;
  const std::string cmd = "pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " +
                          std::to_string(page) + " -l " + std::to_string(page) + " " + quoted(pdf) + " " +
                          quoted(scratch_prefix) + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return g;
  std::ifstream in(scratch_prefix + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> g.width >> g.height >> maxval;
  in.get();
  if (magic != "P5" || maxval != 255 || g.width <= 0 || g.height <= 0) return GreyPage{};
  g.pixels.resize(static_cast<size_t>(g.width) * g.height);
  in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  if (!in) return GreyPage{};
  return g;
}

}  // namespace quotix_test
