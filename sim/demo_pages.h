// The demo services' pages: price pages in the configured layouts, results, index, popular
// shares, adverts and filler, for one channel at one moment.
//
// Price pages hold the shares in name order, two or one a row at the columns of their
// layout (the records of data/shrmgr.ini), prices in pence with the fraction glyphs 0x5C (1/2),
// 0x7B (1/4) and 0x7D (3/4); a page with several sub-pages also sends an advert as sub-page 0.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "sim/demo_market.h"
#include "sim/packet_builder.h"

namespace sim {

// A page-format record: the eight numbers of a layout line in shrmgr.ini.
struct PriceLayout {
  int format;     // 1-10
  int start_row;  // rows r > start_row - 3 hold prices
  int row_count;  // rows 0 .. row_count - 1 are read
  int name_col;   // 1-based
  int name_col2;  // 1-based, 0 = one share a row
  int price_col;  // 1-based
  int price_col2;
  int name_len;  // names are cut to name_len + 1 characters
};

// The layouts of formats 1-8 and 10 (format 3 reads the 1994 recording; 5 to 8 repeat 1).
const PriceLayout& demo_layout(int format);

// The 5-character price field: the whole pence right-aligned in 4 columns, then the fraction
// glyph or a space ("  56{" is 56 1/4, "1063 " is 1063).
std::string price_field(double pence);

// One page of a service: its sub-pages in the order they rotate.
struct CarouselPage {
  int page = 0x100;
  std::vector<PageContent> subpages;
};

// What a service broadcasts, for the manifest.
struct ListedPrice {
  int page, subpage;
  int share;     // index into demo_shares()
  double price;  // pence, as shown
};
struct ListedPage {
  int page;
  int subpages;      // numbered sub-pages (adverts not counted)
  std::string kind;  // "index", "prices", "popular", "results", "filler"
  Date price_date;   // the market day of its prices
};
struct ListedResult {
  int page, subpage;
  DemoResults results;
};

struct ServiceContent {
  int channel = 0;
  std::string name;
  bool serial = false;
  Date date;                        // the broadcast date
  int main_page = 0x100;            // the service's main index
  std::vector<CarouselPage> pages;  // in page order
  std::vector<ListedPage> listed_pages;
  std::vector<ListedPrice> prices;
  std::vector<ListedResult> results;
};

// The content of a demo channel (1, 2 or 4) at a moment: today's prices (the previous
// trading day's before 9 o'clock) on channels 1 and 2, the previous trading day's closing
// prices on channel 4. Other channels have no pages. extra_pages (0-300) adds programme pages
// in magazines 5 to 7, the page count of a large service; they are listed as "filler".
ServiceContent demo_content(int channel, const platform::LocalTime& now, int extra_pages = 0);

// The header columns 8-39 of a page: service name, page number, weekday, the date as
// "Mmmdd" in columns 26-30 and the clock "hh:mm:ss" in columns 32-39.
std::array<uint8_t, 32> demo_header_text(const std::string& service, int page,
                                         const platform::LocalTime& now);

// The page the popular-shares position file describes, and that file's lines
// ("name,row,column", row 1 being the header row, the column 0-based).
constexpr int kPopularPage = 0x230;
std::vector<std::string> popular_position_lines();

// The results vocabulary the results pages use: the [Results] lines of shrmgr.ini.
std::vector<std::string> results_vocabulary();

}  // namespace sim
