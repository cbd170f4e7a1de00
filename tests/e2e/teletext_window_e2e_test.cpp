// The teletext window through the whole program: shrmgr headless with ttxsim playing the 1994
// recording as channel 1, driven by an automation script; the pages it held, the view's pixels,
// the clipboard, the recording and the review checked afterwards.
//
// The view is checked against a slow reference decoder written here apart from the program's:
// every cell's colours, mosaic blocks to the pixel, characters against the font's glyphs, the
// lower halves of double-height rows.
#include <QColor>
#include <QImage>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "shrmgr_run.h"
#include "support/t42_pages.h"
#include "support/test_data.h"
#include "teletext/teletext_font.h"
#include "ttxsim_process.h"

namespace {

// ---- The reference decoder: each cell worked out on its own from the start of its row.

struct RefCell {
  int code = ' ';  // 0x20..0x7F
  int fg = 7, bg = 0;
  bool mosaic = false, separated = false;
  int half = 0;  // 0 normal size, 1 upper and 2 lower half of double height
};

bool mosaic_char(int c) {
  return (c >= 0x20 && c <= 0x3F) || (c >= 0x60 && c <= 0x7F);
}

// Cell k of a row, by replaying the row's attributes up to it.
RefCell reference_cell(const uint8_t* row, int k, bool double_allowed) {
  int fg = 7, bg = 0;
  bool graphics = false, separated = false, tall = false, hold = false;
  int held = ' ';
  bool held_separated = false;
  for (int i = 0;; ++i) {
    const int c = row[i] & 0x7F;
    // What acts in this very cell.
    if (c == 0x0C && tall) tall = false, held = ' ';
    if (c == 0x19) separated = false;
    if (c == 0x1A) separated = true;
    if (c == 0x1C) bg = 0;
    if (c == 0x1D) bg = fg;
    if (c == 0x1E) hold = true;
    RefCell cell;
    cell.fg = fg;
    cell.bg = bg;
    cell.half = tall ? 1 : 0;
    if (c < 0x20) {
      if (graphics && hold && held != ' ') {
        cell.code = held;
        cell.mosaic = true;
        cell.separated = held_separated;
      }
    } else if (graphics && mosaic_char(c)) {
      cell.code = c;
      cell.mosaic = true;
      cell.separated = separated;
      held = c;
      held_separated = separated;
    } else {
      cell.code = c;
    }
    if (i == k) return cell;
    // What acts from the next cell.
    if (c >= 0x01 && c <= 0x07) {
      fg = c;
      if (graphics) graphics = false, held = ' ';
    }
    if (c >= 0x11 && c <= 0x17) {
      fg = c - 0x10;
      if (!graphics) graphics = true, held = ' ';
    }
    if (c == 0x0D && double_allowed && !tall) tall = true, held = ' ';
    if (c == 0x1F) hold = false;
  }
}

// The whole page as shown: 25 rows of 40 cells.
std::vector<std::vector<RefCell>> reference_page(const uint8_t* page) {
  std::vector<std::vector<RefCell>> rows(25, std::vector<RefCell>(40));
  for (int r = 0; r < 25; ++r) {
    bool any_tall = false;
    for (int k = 0; k < 40; ++k) {
      rows[r][k] = reference_cell(page + 40 * r, k, r >= 1 && r <= 22);
      any_tall = any_tall || rows[r][k].half == 1;
    }
    if (!any_tall) continue;
    for (int k = 0; k < 40; ++k) {
      RefCell below;
      below.bg = rows[r][k].bg;
      below.fg = rows[r][k].fg;
      if (rows[r][k].half == 1) {
        below = rows[r][k];
        below.half = 2;
      }
      rows[r + 1][k] = below;
    }
    ++r;
  }
  return rows;
}

const QRgb kPalette[8] = {qRgb(0, 0, 0),   qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                          qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

// The 8 x 9 pixels a cell should have: its blocks (each of the six leaves its left column and
// bottom row when separated) or its character's glyph, in halves 18 high for double height.
QRgb expected_pixel(const RefCell& c, int x, int y) {
  const int h = c.half ? 18 : 9;
  const int gy = c.half == 2 ? y + 9 : y;
  bool ink = false;
  if (c.mosaic) {
    const int bits = (c.code & 0x1F) | ((c.code & 0x40) >> 1);
    const int col = x < 4 ? 0 : 1;
    const int top[4] = {0, (h + 1) / 3, (2 * h + 1) / 3, h};
    const int band = gy < top[1] ? 0 : gy < top[2] ? 1 : 2;
    ink = (bits >> (2 * band + col)) & 1;
    if (ink && c.separated) ink = x != 4 * col && gy != top[band + 1] - 1;
  } else if (c.code > 0x20) {
    const std::vector<uint8_t>& glyph = character_mask(static_cast<uint8_t>(c.code), 8, 9);
    ink = glyph[static_cast<size_t>((c.half ? gy / 2 : gy) * 8 + x)] != 0;
  }
  return ink ? kPalette[c.fg] : kPalette[c.bg];
}

// Differences between the view's picture and the reference, as "row r col k" texts.
std::vector<std::string> compare_view(const QImage& view, const std::string& page) {
  std::vector<std::string> bad;
  if (view.width() < 320 || view.height() < 225)
    return {"the view is " + std::to_string(view.width()) + " x " + std::to_string(view.height())};
  const auto ref = reference_page(reinterpret_cast<const uint8_t*>(page.data()));
  for (int r = 0; r < 25; ++r)
    for (int k = 0; k < 40; ++k) {
      int wrong = 0;
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 8; ++x)
          wrong +=
              (view.pixel(8 * k + x, 9 * r + y) & 0xFFFFFF) != (expected_pixel(ref[r][k], x, y) & 0xFFFFFF);
      if (wrong)
        bad.push_back("row " + std::to_string(r) + " column " + std::to_string(k) + ": " +
                      std::to_string(wrong) + " pixels");
    }
  return bad;
}

using Pages = std::map<quotix_test::T42Key, quotix_test::T42Page>;

// The recorded sub-page whose rows 1 to 24 the page holds, as "221/3"; "" for none. The
// adapter leaves the parity bits on row 24 (the prompt row), the reader takes them off; for a
// page sent without links the adapter makes row 24 itself, red "Pg" and the next page first.
std::string recorded_as(const Pages& pages, const std::string& page) {
  if (page.size() != 1000) return "";
  const auto same = [](uint8_t recorded, char shown) {
    return recorded == (static_cast<uint8_t>(shown) & 0x7F);
  };
  const bool made_link_row = page.compare(960, 3, "\x01Pg") == 0;
  for (const auto& [key, p] : pages)
    if (std::equal(p.begin() + 40, p.begin() + 960, page.begin() + 40, same) &&
        (made_link_row || std::equal(p.begin() + 960, p.end(), page.begin() + 960, same))) {
      char name[16];
      std::snprintf(name, sizeof name, "%x/%x", key.first, key.second);
      return name;
    }
  return "";
}

// The pages of the table, the view held on each of them.
const struct {
  const char* page;  // as the script names it
  const char* file;  // the files of its page and its view
} kHeld[] = {{"201/2", "201-2"}, {"401/1", "401-1"}, {"490/0", "490-0"}, {"678/1", "678-1"},
             {"221/3", "221-3"}, {"150/0", "150-0"}, {"100/2", "100-2"}};

class TeletextWindowRun : public ShrmgrRun {
 protected:
  void TearDown() override {
    ttxsim_.stop();
    ShrmgrRun::TearDown();
  }
  void prepare_folder(bool with_adapter) {
    for (const char* f : {"shrmgr.ini", "TTXSETUP.INF"})
      if (with_adapter || std::string(f) != "TTXSETUP.INF") put(f, get_source(std::string("data/") + f));
    write_sample_store();
  }

  quotix_test::TtxsimProcess ttxsim_;
};

}  // namespace

TEST_F(TeletextWindowRun, ShowsHoldsCopiesRecordsAndReviewsRealPages) {
  const std::string recording = quotix_test::recording_path(quotix_test::kSharePagesRecording);
  ASSERT_TRUE(quotix_test::readable(recording));
  const Pages pages = quotix_test::read_t42_pages(recording);
  prepare_folder(true);
  // Five times as fast as on air, one sub-page of each page a round as a broadcast sends them.
  const std::string pty = ttxsim_.start(
      TTXSIM_PATH, {"--service", "1=" + recording, "--no-demo", "--fast", "--speed", "5", "--rotate-subpages",
                    "--duration", "600", "--out", scratch_->file("broadcast.txt")});
  ASSERT_FALSE(pty.empty()) << "ttxsim did not start";

  std::string script = "policy no\nmenu 811\nexpect-mark 811 1\n";
  for (const auto& h : kHeld) {
    const std::string page = std::string(h.page).substr(0, 3);
    script += "page-box " + page + "\nbutton 20\nhold-on " + h.page + " 120000\n";
    script += "save-page " + std::string(h.file) + ".page\nsave-view " + h.file + ".png\n";
    if (page == "201") {
      // The yellow prompt "Main Menu" and the cyan "Sport" on row 24, at columns 25 and 33.
      script += "capture teletext_index.png\n";
      script += "dblclick " + std::to_string(137 + 25 * 8 + 4) + " " + std::to_string(30 + 24 * 9 + 4) + "\n";
      script += "expect-page-box 100\n";
      script += "dblclick " + std::to_string(137 + 33 * 8 + 4) + " " + std::to_string(30 + 24 * 9 + 4) + "\n";
      script += "expect-page-box 300\n";
    }
    if (page == "401") script += "capture teletext_weather.png\n";
    if (page == "221")
      script +=
          "button 21\nclipboard-text copy.txt\nclipboard-data TeleText copy.tt\nmenu 612\n"
          "expect-text 195\u00BD\n";
  }
  // Released, record 221's sub-pages, then review them Off Air.
  script +=
      "button 24\nexpect-button 24 Hold\npage-box 221\nbutton 22\nexpect-button 22 No Browse\n"
      "wait-recorded 4 120000\nbutton 22\n"
      "button 23\nexpect-button 23 On Air\npage-box 221\nbutton 20\nhold-on 221 30000\n"
      "save-page review-found.page\nreview-scroll thumb 2\nsave-page review-third.page\n"
      "capture teletext_review.png\n";
  const int code = run({}, script, {"TTXGRAB_COM1=" + pty});
  ASSERT_EQ(code, 0) << err_;

  // Each page held is the recorded sub-page asked for, drawn cell for cell as the reference says.
  for (const auto& h : kHeld) {
    SCOPED_TRACE(h.page);
    const std::string page = get(std::string(h.file) + ".page");
    std::string want = h.page;
    EXPECT_EQ(recorded_as(pages, page), want);
    const QImage view(QString::fromStdString(dir_ + "/" + h.file + ".png"));
    for (const std::string& bad : compare_view(view, page)) ADD_FAILURE() << bad;
  }

  // Copy of 221/3: one half in the text, a backslash in the "TeleText" block; Paste wrote the text.
  const std::string text = get("copy.txt");
  EXPECT_NE(text.find("195\u00BD"), std::string::npos) << text;
  const std::string block = get("copy.tt");
  EXPECT_EQ(block.size(), 1100u);
  EXPECT_NE(block.find("195\\"), std::string::npos);
  EXPECT_EQ(block.find('\xBD'), std::string::npos);

  // The recording holds 221's four sub-pages once each; the review found the first and its bar
  // at 2 showed the third image.
  const std::string rec = get("telech1.dem");
  ASSERT_EQ(rec.size() % 1000, 0u);
  std::map<std::string, int> recorded;
  for (size_t at = 0; at < rec.size(); at += 1000) ++recorded[recorded_as(pages, rec.substr(at, 1000))];
  for (const char* sub : {"221/1", "221/2", "221/3", "221/4"}) EXPECT_EQ(recorded[sub], 1) << sub;
  ASSERT_GE(rec.size(), 3000u);
  EXPECT_EQ(get("review-found.page"), rec.substr(0, 1000));
  EXPECT_EQ(get("review-third.page"), rec.substr(2000, 1000));

  // The screenshots of the docs.
  const char* out = getenv("QUOTIX_BINARY_DIR");
  for (const char* shot : {"teletext_index.png", "teletext_weather.png", "teletext_review.png"}) {
    ASSERT_TRUE(exists(shot)) << shot;
    if (out) {
      EXPECT_TRUE(quotix_test::write_file(std::string(out) + "/" + shot, get(shot)));
    }
  }
}

TEST_F(TeletextWindowRun, WithoutAnAdapterConfigurationTheWindowOpensOffAir) {
  prepare_folder(false);
  const int code = run({},
                       "answer no\nmenu 811\nexpect-shown Do you have a Teletext card installed?\n"
                       "expect-button 23 On Air\nexpect-button-enabled 23 0\nbutton 22\n"
                       "expect-shown Must be On Air to browse\nmenu 811\nanswer no\nmenu 811\n"
                       "expect-button-enabled 23 0\n");
  EXPECT_EQ(code, 0) << err_;
}
