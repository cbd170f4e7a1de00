// The sample configuration in data/ matches what the demo broadcast sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/sys/clock.h"
#include "sim/demo_pages.h"
#include "sim/page_collector.h"
#include "sim/services.h"
#include "support/test_data.h"

namespace {

// Binary mode keeps carriage returns in the text, so lines_of can check them. A file that can't be
// opened gives an empty string, which shows up later as a failed size or content check.
std::string read_data(const std::string& name) {
  std::ifstream f(simtest::source_dir() + "/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Splits at line feeds and checks the line ending on the way: with `crlf` each line must end in a
// carriage return, which is stripped, and without it no carriage return may appear. "a\r\nb\r\n"
// gives "a" and "b". Text after the last line feed is reported and dropped. The checks are EXPECTs
// because ASSERT can't be used in a function that returns a value.
std::vector<std::string> lines_of(const std::string& text, bool crlf) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    EXPECT_NE(lf, std::string::npos) << "every line ends with a line feed";
    if (lf == std::string::npos) break;
    std::string line = text.substr(start, lf - start);
    if (crlf) {
      EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
      if (!line.empty() && line.back() == '\r') line.pop_back();
    } else {
      EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    out.push_back(line);
    start = lf + 1;
  }
  return out;
}

// The content depends on the moment, so it is generated under a fake clock at 14:00 on 2 May 1995.
// The popular page test asks demo_prices for the same date, so change both together.
sim::ServiceContent content_of(int channel) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1995, 5, 2, 14, 0);
  return sim::demo_content(channel, platform::local_time());
}

TEST(DataFiles, ShrmgrIniHoldsTheLayoutsVocabularyAndOptionsThePagesUse) {
  std::vector<std::string> lines = lines_of(read_data("shrmgr.ini"), false);
  ASSERT_GT(lines.size(), 12u);
  std::map<int, std::vector<int>> records;
  std::vector<std::string> results, options;
  std::string section;
  int expected_number = 1;
  bool second_group = false;
  for (size_t i = 2; i < lines.size(); ++i) {  // the first two lines are not read
    const std::string& l = lines[i];
    if (!section.empty()) {
      // The closing line is consumed here, so it can't open the next section: a section that
      // follows directly needs a '[' line of its own.
      if (l[0] == '[') {
        section.clear();  // the line that ends a section belongs to it
        continue;
      }
      (section == "R" ? results : options).push_back(l);
      continue;
    }
    if (l[0] == '[') {
      // From here on records may come in any order. They are stored by their first number, so a
      // later record replaces an earlier one with the same number.
      if (l[1] == '2') second_group = true;
      if (l[1] == 'R' || l[1] == 'O') section = l.substr(1, 1);
      continue;
    }
    std::vector<int> v(8);
    ASSERT_EQ(std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                          &v[6], &v[7]),
              8)
        << l;
    if (!second_group) {
      EXPECT_EQ(v[0], expected_number++) << "records of the first group in order";
    }
    records[v[0]] = v;
  }
  // Format 9 is left out. The eight numbers of a record are compared in file order, so the
  // initializer list must keep the order of the fields in the file.
  for (int format : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    SCOPED_TRACE(format);
    ASSERT_TRUE(records.count(format));
    const sim::PriceLayout& l = sim::demo_layout(format);
    EXPECT_EQ(records[format], (std::vector<int>{l.format, l.start_row, l.row_count, l.name_col, l.name_col2,
                                                 l.price_col, l.price_col2, l.name_len}));
  }
  EXPECT_EQ(results, sim::results_vocabulary());
  // A set, because the options may stand in any order and others may be present, while the results
  // above must match the vocabulary line for line.
  const std::set<std::string> opts(options.begin(), options.end());
  EXPECT_TRUE(opts.count("Adapter=Varnhold"));
  EXPECT_TRUE(opts.count("Ignore=ADVERTISEMENT"));
  EXPECT_TRUE(opts.count("DefGroup=All"));
  EXPECT_TRUE(opts.count("Backup=Yes"));
}

TEST(DataFiles, TheIgnoreWordStandsInRowOneOfTheAdvertsOnly) {
  for (int channel : {1, 2, 4}) {
    for (const sim::CarouselPage& cp : content_of(channel).pages) {
      for (const sim::PageContent& p : cp.subpages) {
        ASSERT_TRUE(p.rows[1]);
        std::string row1(p.rows[1]->begin(), p.rows[1]->end());
        // An advert is sub-code 0 on a page that also has other sub-pages. A page with a single
        // sub-page is no advert, even if its sub-code is 0.
        bool advert = p.subcode == 0 && cp.subpages.size() > 1;
        EXPECT_EQ(row1.find("ADVERTISEMENT") != std::string::npos, advert) << std::hex << cp.page;
      }
    }
  }
}

TEST(DataFiles, EverySequenceLineNamesAPageWithThatManySubpages) {
  std::vector<std::string> lines = lines_of(read_data("SHARES.SEQ"), true);
  std::map<int, sim::ServiceContent> contents;
  for (int ch : {1, 2, 4}) contents[ch] = content_of(ch);
  // Gives null for a page the channel doesn't list, and also for a channel outside 1, 2 and 4, as
  // contents[ch] then adds empty content. The pointers stay valid because map entries don't move.
  auto listed = [&](int ch, int page) -> const sim::ListedPage* {
    for (const sim::ListedPage& p : contents[ch].listed_pages) {
      if (p.page == page) return &p;
    }
    return nullptr;
  };
  std::string section;
  int page_lines = 0;
  bool popular = false, results = false;
  for (const std::string& l : lines) {
    SCOPED_TRACE(l);
    if (l.empty() || l[0] == ' ' || l[0] == '!' || l[0] == '#' || l[0] == '[') continue;
    if (l[0] == '*') {
      // Keeps the star and the character after it, such as "*2", which the price lines below are
      // checked against.
      section = l.substr(0, 2);
      continue;
    }
    if (l[0] == '@') {
      char base[32];
      int ch, page, sub;
      // At most 31 characters are stored, which leaves room for the terminating zero in `base`.
      ASSERT_EQ(std::sscanf(l.c_str(), "@%31[^,],%d,%d,%d", base, &ch, &page, &sub), 4);
      EXPECT_EQ(std::string(base), "popular");
      // The file writes page numbers in decimal digits, while the simulator keeps the same digits
      // as hex: 451 becomes "451" and then 0x451.
      const sim::ListedPage* p = listed(ch, std::stoi(std::to_string(page), nullptr, 16));
      ASSERT_TRUE(p);
      EXPECT_EQ(p->kind, "popular");
      EXPECT_EQ(sub, 0);
      popular = true;
      continue;
    }
    if (l[0] == '%') {
      int ch, page;
      ASSERT_EQ(std::sscanf(l.c_str(), "%%%d,%d", &ch, &page), 2);
      const sim::ListedPage* p = listed(ch, std::stoi(std::to_string(page), nullptr, 16));
      ASSERT_TRUE(p);
      EXPECT_EQ(p->kind, "results");
      results = true;
      continue;
    }
    int ch, page, count;
    ASSERT_EQ(std::sscanf(l.c_str(), "%d,%d,%d", &ch, &page, &count), 3);
    const sim::ListedPage* p = listed(ch, std::stoi(std::to_string(page), nullptr, 16));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, "prices");
    EXPECT_EQ(p->subpages, count);
    // The previous-day section reads the closing prices; the other today's.
    EXPECT_EQ(section == "*2", sim::demo_service_of(ch) == sim::DemoService::closing_prices);
    ++page_lines;
  }
  EXPECT_TRUE(popular);
  EXPECT_TRUE(results);
  // Every price page of the demo is in the sequence.
  int price_pages = 0;
  // The loop above looks up each line's page. This count works the other way round and catches a
  // price page that the file leaves out.
  for (auto& kv : contents) {
    for (const sim::ListedPage& p : kv.second.listed_pages) price_pages += p.kind == "prices";
  }
  EXPECT_EQ(page_lines, price_pages);
}

TEST(DataFiles, ThePositionFileNamesThePricesOfThePopularPage) {
  std::vector<std::string> lines = lines_of(read_data("popular.pag"), true);
  std::vector<std::string> entries;
  for (const std::string& l : lines) {
    if (!l.empty() && l[0] != '!' && l[0] != ' ') entries.push_back(l);
  }
  EXPECT_EQ(entries, sim::popular_position_lines());
  // Each entry's row and column hold that share's price as a decimal number.
  sim::ServiceContent c = content_of(1);
  const sim::CarouselPage* page = nullptr;
  for (const auto& cp : c.pages) {
    if (cp.page == sim::kPopularPage) page = &cp;
  }
  ASSERT_TRUE(page);
  std::vector<double> prices = sim::demo_prices({1995, 5, 2});
  for (const std::string& e : entries) {
    SCOPED_TRACE(e);
    // The name ends at the first comma and sscanf starts there, so spaces or digits within a name
    // don't disturb the two numbers.
    std::string name = e.substr(0, e.find(','));
    int row = 0, col = 0;
    ASSERT_EQ(std::sscanf(e.c_str() + name.size(), ",%d,%d", &row, &col), 2);
    // Rows in the file count from 1 and the array from 0, so row 5 is rows[4]. The column is used
    // as it is, as an offset from 0.
    ASSERT_TRUE(page->subpages[0].rows[row - 1]);
    std::string text(page->subpages[0].rows[row - 1]->begin(), page->subpages[0].rows[row - 1]->end());
    // atof stops at a comma, so "1,063" would read as 1.
    EXPECT_EQ(text.find(','), std::string::npos);
    EXPECT_DOUBLE_EQ(std::atof(text.c_str() + col), prices[sim::demo_share_index(name)]);
  }
}

TEST(DataFiles, TheAdapterRecordTunesTheDemoChannelsOverCom1) {
  std::string rec = read_data("TTXSETUP.INF");
  ASSERT_EQ(rec.size(), 80u);
  // char may be signed, so a byte above 0x7F has to be made unsigned before it is compared or
  // shifted.
  auto byte = [&](int i) { return static_cast<uint8_t>(rec[i]); };
  EXPECT_NE(byte(0), 0) << "configured";
  for (int n = 1; n <= sim::kChannelCount; ++n) {
    SCOPED_TRACE(n);
    // Byte 0 stands apart, so channel 1 has bytes 1 and 2, channel 2 has bytes 3 and 4, and so on,
    // high byte first.
    uint16_t word = static_cast<uint16_t>(byte(2 * n - 1) << 8 | byte(2 * n));  // big-endian
    EXPECT_EQ(word, sim::demo_tuning_word(n));
    EXPECT_EQ(sim::demo_channel_of(word), n);
  }
  EXPECT_EQ(byte(73), 1) << "COM1";
  EXPECT_EQ(byte(77) & 1, 0) << "tuning words used as they are";
  EXPECT_EQ(sim::demo_channel_of(0), 0);
  EXPECT_EQ(sim::demo_channel_of(static_cast<uint16_t>(sim::demo_tuning_word(1) + 1)), 0)
      << "no signal between";
}

}  // namespace

namespace {

// Layout 3 reads the share prices of the 1994 recording, glyphs and all.
TEST(DataFiles, Layout3ReadsThePricesOfThe1994Recording) {
  const std::string path = quotix_test::recording_path(quotix_test::kSharePagesRecording);
  ASSERT_TRUE(quotix_test::readable(path));
  std::vector<simtest::CollectedPage> pages = simtest::collect_file(path);
  const simtest::CollectedPage* first = nullptr;
  int names = 0;
  for (const auto& pg : pages) {
    // Page numbers are hex digits here too, so the bounds are 0x221 and 0x223.
    if (pg.page < 0x221 || pg.page > 0x223) continue;
    names += static_cast<int>(simtest::read_price_page(pg, sim::demo_layout(3)).size());
    // Without a break the last matching copy in the recording is kept. The pointer leads into
    // `pages`, which must not change while it is used.
    if (pg.page == 0x221 && pg.subcode == 1) first = &pg;
  }
  ASSERT_TRUE(first);
  EXPECT_GT(names, 300) << "two shares a row on 11 sub-pages";
  std::map<std::string, double> seen;
  for (const simtest::Seen& s : simtest::read_price_page(*first, sim::demo_layout(3))) seen[s.name] = s.price;
  struct Case {
    const char* name;
    double price;
  };
  const Case cases[] = {{"AAH", 514},      {"Argyll", 256.5}, {"Asda", 56.25},
                        {"Amershm", 1063}, {"APV", 132.5},    {"BTR", 372.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before seen[c.name], which would add a missing name with price 0 and so upset
    // the size check at the end.
    ASSERT_TRUE(seen.count(c.name));
    EXPECT_DOUBLE_EQ(seen[c.name], c.price);
  }
  // 15 rows of two shares make 30. As the map merges equal names, this also shows that the 30
  // names differ.
  EXPECT_EQ(seen.size(), 30u) << "rows 5 to 19, two shares each";
}

}  // namespace
