// Builds the demo services' pages from the demo market.
#include "sim/demo_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "sim/services.h"

namespace sim {
namespace {

// Teletext control codes used on the pages.
constexpr char kRed = 0x01, kGreen = 0x02, kYellow = 0x03, kMagenta = 0x05, kCyan = 0x06, kWhite = 0x07;

// Fields follow the order of PriceLayout. Only format 2 has a zero second name column, so it alone
// shows one share a row and has space for the day's change. Formats 4 and 10 start at row 5, which
// leaves them one heading row fewer than the rest. There is no record for format 9.
const PriceLayout kLayouts[] = {
    {1, 6, 22, 2, 22, 13, 33, 9}, {2, 6, 22, 2, 0, 13, 0, 9},   {3, 6, 20, 2, 22, 11, 31, 6},
    {4, 5, 23, 3, 23, 14, 34, 9}, {5, 6, 22, 2, 22, 13, 33, 9}, {6, 6, 22, 2, 22, 13, 33, 9},
    {7, 6, 22, 2, 22, 13, 33, 9}, {8, 6, 22, 2, 22, 13, 33, 9}, {10, 5, 23, 3, 23, 14, 34, 9},
};

// Exactly three letters each, because demo_header_text packs month and day into a field of fixed
// width.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts with Sunday to match a weekday number of 0, and uses three letters each for the fixed
// header columns.
const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Writes over the cells from col onward and leaves the rest of the row as it was. Text past column
// 39 is dropped, and each byte is cut to the 7 bits of a teletext character. col must be 0 or
// more, as only the right edge is checked.
void put(Row& r, int col, const std::string& s) {
  for (size_t i = 0; i < s.size() && col + static_cast<int>(i) < 40; ++i)
    r[col + i] = static_cast<uint8_t>(s[i]) & 0x7F;
}

Row text_row(const std::string& s) {
  return make_row(s.c_str());
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text longer than 127 characters is cut by vsnprintf, which is ample for a 40-column row. Colour
// codes pass through %c as ordinary characters; a zero byte would end the returned string early.
std::string format(const char* fmt, ...) {
  char buf[128];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

std::string long_date(const Date& d) {
  static const char* const names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
  // weekday counts from 0 for Sunday and can index directly, while month counts from 1 and needs
  // the subtraction.
  return format("%s %d %s", names[weekday(d)], d.day, kLongMonths[d.month - 1]);
}

// Slots 0 to 3 are the four coloured keys in the order of the labels on row 24, and slot 5 is the
// index link. Slot 4 keeps the default of PageLink.
std::array<PageLink, 6> links_of(int red, int green, int yellow, int cyan, int index) {
  std::array<PageLink, 6> l;
  l[0].page = red;
  l[1].page = green;
  l[2].page = yellow;
  l[3].page = cyan;
  l[5].page = index;
  return l;
}

// The serial flag given here is provisional: demo_content sets it again on every sub-page once the
// whole service is built.
PageContent new_page(int page, int subpage, bool serial) {
  PageContent p;
  p.page = page;
  p.subcode = subcode_of_subpage(subpage);
  p.control.erase = true;
  p.control.serial = serial;
  return p;
}

// The change of a price as a short text: "+3", "-12\", "0".
std::string change_text(double now, double before) {
  double d = now - before;
  // An eighth of a penny is where price_field starts to round up to a quarter, so anything smaller
  // would show no fraction. A change of 0.1 gives a plain zero without a sign.
  if (std::fabs(d) < 0.125) return "  0";
  std::string f = price_field(std::fabs(d));
  if (f[3] == '0' && f[4] != ' ') f[3] = ' ';  // a fraction alone: "-1/4", not "-0 1/4"
  // price_field right-aligns the number, so the padding is removed before the sign goes in front,
  // and the blank fraction cell is trimmed from the end. A rise of 3 gives "   3 " and then "+3".
  size_t first = f.find_first_not_of(' ');
  std::string s = (d > 0 ? "+" : "-") + f.substr(first);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The sign is dropped, since the results page tells a loss from a profit by its row label. From
// 1000 million the unit changes: 1500 gives "#1.50bn" and 85.2 gives "#85.2m".
std::string money_text(double millions) {
  if (std::fabs(millions) >= 1000) return format("#%.2fbn", std::fabs(millions) / 1000);
  return format("#%.1fm", std::fabs(millions));
}

std::string pence_text(double pence) {
  if (pence == 0) return "nil";
  return format("%.1fp", pence);
}

// The label starts in column 1 and must end before column 16, where this year's figure starts;
// "Pre-tax profit" ends in column 14. This year's figure has 10 columns before the bracket at 26
// overwrites it. Any earlier content of the row is replaced.
void figure_row(PageContent& p, int row, const std::string& label, const std::string& now,
                const std::string& before) {
  Row r = text_row(" " + label);
  put(r, 16, now);
  put(r, 26, "(" + before + ")");
  p.rows[row] = r;
}

// Pages of a price service: shares [first, last) at `capacity` a sub-page, up to three
// sub-pages a page, pages numbered from `first_page`.
void add_price_pages(ServiceContent& c, const PriceLayout& lay, size_t first, size_t last, int first_page,
                     const Date& price_date, const std::string& title, int index_page) {
  // Needs c.main_page already set, because the cyan and index links copy it; add_filler therefore
  // runs first. An empty range of shares gives zero pages and adds nothing.
  const auto& shares = demo_shares();
  const std::vector<double> prices = demo_prices(price_date);
  const std::vector<double> before = demo_prices(previous_trading_day(price_date));
  // The first price row is start_row - 2, counted with the header as row 0, which is the lowest
  // row that satisfies r > start_row - 3.
  const int first_row = lay.start_row - 2;
  const int per_row = lay.name_col2 ? 2 : 1;
  // Format 1 gives (22 - 4) * 2 = 36 shares a sub-page, format 2 gives 18, and format 10 gives (23
  // - 3) * 2 = 40.
  const size_t capacity = static_cast<size_t>((lay.row_count - first_row) * per_row);
  const size_t total = last - first;
  // Both divisions round up. For example, 150 shares at 36 a sub-page need 5 sub-pages, hence 2
  // pages: the first with 3 sub-pages, the second with 2.
  const int subpages = static_cast<int>((total + capacity - 1) / capacity);
  const int pages = (subpages + 2) / 3;
  for (int pg = 0; pg < pages; ++pg) {
    CarouselPage cp;
    // Page numbers are hexadecimal values read as decimal digits, so adding pg works as long as
    // the last digit does not go past 9.
    cp.page = first_page + pg;
    int subs_here = std::min(3, subpages - 3 * pg);
    for (int s = 1; s <= subs_here; ++s) {
      // Counts sub-pages across the whole block, not within the page: with 36 a sub-page, sub-page
      // 2 of the second page starts 36 * 4 = 144 shares after first.
      size_t from = first + capacity * (3 * pg + s - 1);
      size_t to = std::min(last, from + capacity);
      PageContent p = new_page(cp.page, s, c.serial);
      p.control.update = true;
      p.rows[1] = text_row(format("%c%s%c%s-%s  %d/%d", kYellow, title.c_str(), kWhite,
                                  shares[from].name.substr(0, 6).c_str(),
                                  shares[to - 1].name.substr(0, 6).c_str(), s, subs_here));
      // When prices start at row 4 there is space for a date row and a units row. When they start
      // at row 3 both go on row 2, as a heading on row 3 would be in the way of the first shares.
      if (first_row > 3) {
        p.rows[2] = text_row(format("%c%s", kCyan, long_date(price_date).c_str()));
        p.rows[3] = text_row(format("%cPrices in pence", kGreen));
      } else {
        p.rows[2] = text_row(format("%cClose %s   pence", kCyan, long_date(price_date).c_str()));
      }
      for (size_t i = from; i < to; ++i) {
        size_t k = i - from;
        // Shares fill a row from left to right before moving down: with two a row, k = 0 and 1
        // share the first row and k = 2 begins the next.
        int row = first_row + static_cast<int>(k / per_row);
        bool second = per_row == 2 && k % 2 == 1;
        // The row is created by its first share only; creating it again for the second would wipe
        // the left half.
        if (!p.rows[row]) p.rows[row] = text_row("");
        Row& r = *p.rows[row];
        // Layout columns count from 1 and row cells from 0. The cell before each field takes its
        // colour code, so a layout column must be at least 2.
        int name_col = (second ? lay.name_col2 : lay.name_col) - 1;
        int price_col = (second ? lay.price_col2 : lay.price_col) - 1;
        r[name_col - 1] = kCyan;
        put(r, name_col, shares[i].name);
        r[price_col - 1] = kWhite;
        put(r, price_col, price_field(prices[i]));
        if (per_row == 1) {  // the single-share layout has room for the day's change
          // The price field fills five cells, so the sixth is free for the colour code and the
          // change text follows it.
          r[price_col + 5] = prices[i] > before[i] ? kGreen : prices[i] < before[i] ? kRed : kWhite;
          put(r, price_col + 6, change_text(prices[i], before[i]));
        }
        c.prices.push_back({cp.page, s, static_cast<int>(i), prices[i]});
      }
      // Previous and next wrap around inside this block: the last page leads to the first and the
      // first back to the last.
      int next = pg + 1 < pages ? cp.page + 1 : first_page;
      int prev = pg > 0 ? cp.page - 1 : first_page + pages - 1;
      p.rows[23] = text_row(format("%cMore prices %03X    %cIndex %03X", kYellow, next, kCyan, index_page));
      p.rows[24] = text_row(format("%cPrevious %cNext   %cIndex  %cMain menu", kRed, kGreen, kYellow, kCyan));
      p.links = links_of(prev, next, index_page, c.main_page, c.main_page);
      cp.subpages.push_back(p);
    }
    if (subs_here > 1) {  // the advert goes out as sub-page 0 between the rounds of prices
      PageContent ad = new_page(cp.page, 0, c.serial);
      ad.rows[1] = text_row(format("%cADVERTISEMENT", kMagenta));
      const char* lines[] = {"WEEKEND BREAKS", "IN THE LAKES", "", "Two nights from",
                             "only #49 per",   "person",       "", "Call our office",
                             "for a brochure"};
      for (int i = 0; i < 9; ++i) {  // columns 0-2 and 20-23 stay blank: no share name there
        Row r = text_row("");
        put(r, 3, lines[i]);
        r[2] = kYellow;
        ad.rows[6 + i] = r;
      }
      ad.rows[24] =
          text_row(format("%cPrevious %cNext   %cIndex  %cMain menu", kRed, kGreen, kYellow, kCyan));
      // The advert copies the links of the first sub-page, so the coloured keys lead to the same
      // pages while it is showing.
      ad.links = cp.subpages.front().links;
      cp.subpages.push_back(ad);
    }
    // The count leaves out the advert, which was added to cp after subs_here was fixed.
    c.listed_pages.push_back({cp.page, subs_here, "prices", price_date});
    c.pages.push_back(cp);
  }
}

void add_text_page(ServiceContent& c, int page, const std::string& title,
                   const std::vector<std::string>& lines, const std::string& kind,
                   const std::array<PageLink, 6>& links) {
  CarouselPage cp;
  cp.page = page;
  PageContent p = new_page(page, 0, c.serial);
  p.rows[1] = text_row(format("%c%s", kYellow, title.c_str()));
  // Text takes rows 3 to 22, and lines beyond the twentieth are dropped so that row 24 stays free
  // for the key labels.
  for (size_t i = 0; i < lines.size() && i < 20; ++i) p.rows[3 + i] = text_row(lines[i]);
  p.rows[24] = text_row(format("%cNext %cFinance %cPrices  %cMain menu", kRed, kGreen, kYellow, kCyan));
  p.links = links;
  cp.subpages.push_back(p);
  c.pages.push_back(cp);
  // Lists the broadcast date rather than a market day, so c.date must be set before the call.
  c.listed_pages.push_back({page, 0, kind, c.date});
}

// The service's main index, news and weather in one magazine; finance_page is where its
// finance pages start.
void add_filler(ServiceContent& c, int magazine, int finance_page) {
  // The magazine is the first of the three page digits: magazine 1 gives 0x100, its news 0x110 to
  // 0x113 and its weather 0x140.
  int base = magazine << 8;
  c.main_page = base;
  add_text_page(c, base, c.name + " INDEX",
                {format("%cNews        %c%X10", kWhite, kCyan, magazine),
                 format("%cWeather     %c%X40", kWhite, kCyan, magazine),
                 format("%cFinance     %c%03X", kWhite, kCyan, finance_page)},
                "index", links_of(base | 0x10, base | 0x40, finance_page, base, base));
  const char* const news[] = {"Talks resume on the budget", "Rail fares to rise in January",
                              "Storms close coastal roads", "Factory orders up for third month"};
  // The red link steps through the four news pages in a ring, from 0x113 back to 0x110 in magazine
  // 1.
  for (int i = 0; i < 4; ++i) {
    add_text_page(c, base | (0x10 + i), "NEWS", {format("%c%s", kWhite, news[i])}, "filler",
                  links_of(base | (0x10 + (i + 1) % 4), base, base, base, base));
  }
  add_text_page(c, base | 0x40, "WEATHER", {format("%cDry and bright, cold later", kWhite)}, "filler",
                links_of(base, base, base, base, base));
}

// Programme listings, 20 rows each, numbered 500-599, 600-699, 700-799.
void add_programme_pages(ServiceContent& c, int count) {
  static const char* const kShows[] = {"News and weather", "Gardening hour", "Film: The Long Road",
                                       "Quiz night",       "Local news",     "Documentary",
                                       "Comedy repeat",    "Late film"};
  for (int k = 0; k < count; ++k) {
    int number = k % 100;
    // Puts each decimal digit in its own hexadecimal digit so the page number reads as decimal.
    // For k = 237, number is 37 and the page is 0x737. A count above 300 would run past magazine
    // 7, so the caller limits it.
    int page = ((5 + k / 100) << 8) | ((number / 10) << 4) | (number % 10);
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) {
      lines.push_back(
          format("%c%02d.%02d %c%s", kYellow, (6 + i) % 24, (i * 25) % 60, kWhite, kShows[(k + i) % 8]));
    }
    add_text_page(c, page, format("PROGRAMMES %d", k + 1), lines, "filler",
                  links_of(page, (page & 0xF00) | 0x00, 0x100, 0x100, 0x100));
  }
}

// Pages are added in the order they are built, with prices ahead of the finance index that has a
// lower number, so this has to run after the last page is added. The price and result lists keep
// their build order.
void sort_pages(ServiceContent& c) {
  std::sort(c.pages.begin(), c.pages.end(),
            [](const CarouselPage& a, const CarouselPage& b) { return a.page < b.page; });
  std::sort(c.listed_pages.begin(), c.listed_pages.end(),
            [](const ListedPage& a, const ListedPage& b) { return a.page < b.page; });
}

}  // namespace

// An unknown format, 9 included, falls back to the format 1 record rather than failing.
const PriceLayout& demo_layout(int format) {
  for (const PriceLayout& l : kLayouts) {
    if (l.format == format) return l;
  }
  return kLayouts[0];
}

std::string price_field(double pence) {
  double whole = std::floor(pence);
  int quarters = static_cast<int>(std::lround((pence - whole) * 4));
  // Rounding to quarters can reach a full penny: 56.9 leaves 0.9 * 4 = 3.6, which rounds to 4. The
  // carry makes it 57 and keeps the index inside the four glyphs.
  if (quarters == 4) {
    whole += 1;
    quarters = 0;
  }
  const char glyph[4] = {' ', 0x7B, 0x5C, 0x7D};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d%c", static_cast<int>(whole), glyph[quarters]);
  // The field is five characters for values from 0 to 9999. A fifth digit would push the fraction
  // glyph out of the field.
  return std::string(buf, 5);
}

std::array<uint8_t, 32> demo_header_text(const std::string& service, int page,
                                         const platform::LocalTime& now) {
  char buf[40];
  // The pieces add up to exactly 32 characters: 8 for the name, 3 for the page, 3 for the day, 5
  // for month and date, 8 for the clock, plus three spaces and two colour codes. The name is
  // padded or cut to 8, and the remainders keep numbers at two digits and the name tables in
  // range.
  std::snprintf(buf, sizeof buf, "%-8.8s %03X %c%s %s%02d%c%02d:%02d:%02d", service.c_str(), page & 0xFFF,
                kYellow, kDays[now.weekday % 7], kMonths[(now.month + 11) % 12], now.day % 100, kWhite,
                now.hour % 100, now.minute % 100, now.second % 100);
  std::array<uint8_t, 32> t;
  // Copies the 32 visible characters without the closing zero byte; a shorter format above would
  // let that byte into the header.
  std::memcpy(t.data(), buf, 32);
  return t;
}

std::vector<std::string> popular_position_lines() {
  std::vector<std::string> out;
  const auto& shares = demo_shares();
  int slot = 0;
  // Takes every 25th share starting at index 7, so the twelfth is index 282; a shorter share list
  // simply gives fewer lines.
  for (size_t i = 7; i < shares.size() && slot < 12; i += 25, ++slot) {
    int row = 4 + slot / 2;        // page row
    int col = slot % 2 ? 32 : 12;  // where the decimal price starts
    // Slots go in pairs, left then right. Slot 3 lands on row 5, column 32, and is written as row
    // 6 because the file counts the header as row 1.
    out.push_back(format("%s,%d,%d", shares[i].name.c_str(), row + 1, col));
  }
  return out;
}

// The labels must match the ones demo_content prints through figure_row, such as "Sales" or
// "Pre-tax loss", so change both together.
std::vector<std::string> results_vocabulary() {
  return {"Name=5",
          "Turnover=Turnover!Sales",
          "Profit=Pre-tax profit!-Pre-tax loss",
          "EPS=EPS",
          "Div=Final div",
          "InterimDiv=Interim div",
          "TotalDiv=Total div",
          "Comment=12,13",
          "YearEnd=Year end",
          "Final=Final",
          "Interim=Interim",
          "Million=m",
          "Billion=bn",
          "Spare="};
}

ServiceContent demo_content(int channel, const platform::LocalTime& now, int extra_pages) {
  ServiceContent c;
  c.channel = channel;
  c.name = demo_service_name(channel);
  c.date = {now.year, now.month, now.day};
  const DemoService kind = demo_service_of(channel);
  const size_t n = demo_shares().size();
  // Before 9 o'clock the day's prices are not out yet. Monday at 08:30 shows Friday's prices,
  // Monday at 09:00 shows Monday's, and a Saturday shows Friday's at either hour.
  const Date today_prices = market_day(now.hour >= 9 ? c.date : previous_trading_day(c.date));
  if (kind == DemoService::city_prices) {
    add_filler(c, 1, 0x200);
    // Takes the first half of the shares; the serial service starts at the same n / 2, so between
    // them they carry each share once.
    add_price_pages(c, demo_layout(1), 0, n / 2, 0x221, today_prices, "CITY PRICES ", 0x200);
    // The finance index with the pages' fast links and the market's level.
    const std::vector<double> prices = demo_prices(today_prices);
    const std::vector<double> before = demo_prices(previous_trading_day(today_prices));
    int ftse = demo_share_index("FTSE");
    const auto& shares = demo_shares();
    const char split = shares[n / 2].name[0];  // the first letter channel 2 carries
    add_text_page(
        c, 0x200, "FINANCE",
        {format("%cShare prices %c-%c   %c221", kWhite, shares[0].name[0], split, kCyan),
         format("%cMost active       %c230", kWhite, kCyan),
         format("%cCompany results   %c260", kWhite, kCyan),
         format("%cShare prices %c-%c   %cVIEWLINE 321", kWhite, split, shares[n - 1].name[0], kCyan), "",
         format("%cFT-SE 100 %.1f %s", kYellow, prices[ftse],
                change_text(prices[ftse], before[ftse]).c_str())},
        "index", links_of(0x221, kPopularPage, 0x260, 0x100, 0x100));
    // Most active shares: decimal prices at the places the position file names.
    {
      CarouselPage cp;
      cp.page = kPopularPage;
      PageContent p = new_page(kPopularPage, 0, false);
      p.rows[1] = text_row(format("%cMOST ACTIVE SHARES", kYellow));
      p.rows[2] = text_row(format("%c%s   pence", kCyan, long_date(today_prices).c_str()));
      // The page is laid out by reading the same lines the position file holds, so the two cannot
      // drift apart.
      for (const std::string& line : popular_position_lines()) {
        std::string name = line.substr(0, line.find(','));
        int row = 0, col = 0;
        // Scanning starts at the comma after the name, so digits within a name are not taken for
        // the row.
        std::sscanf(line.c_str() + name.size(), ",%d,%d", &row, &col);
        int i = demo_share_index(name);
        if (!p.rows[row - 1]) p.rows[row - 1] = text_row("");
        // The name starts 11 columns before its price, at column 1 or 21, and the file's row is
        // lowered by one to index p.rows.
        put(*p.rows[row - 1], col - 11, name);
        put(*p.rows[row - 1], col, format("%.2f", prices[i]));
        c.prices.push_back({kPopularPage, 0, i, prices[i]});
      }
      p.rows[24] = text_row(format("%cPrices %cFinance %cResults %cMain menu", kRed, kGreen, kYellow, kCyan));
      p.links = links_of(0x221, 0x200, 0x260, 0x100, 0x100);
      cp.subpages.push_back(p);
      c.pages.push_back(cp);
      c.listed_pages.push_back({kPopularPage, 0, "popular", today_prices});
    }
    // Company results, one announcement a sub-page.
    {
      CarouselPage cp;
      cp.page = 0x260;
      // Uses the market day of the prices, not the broadcast date, so early on a Monday the page
      // still carries Friday's announcements.
      std::vector<DemoResults> res = demo_results(today_prices);
      for (size_t k = 0; k < res.size(); ++k) {
        const DemoResults& r = res[k];
        int sub = static_cast<int>(k) + 1;
        PageContent p = new_page(0x260, sub, false);
        p.rows[1] =
            text_row(format("%cCOMPANY RESULTS        %d/%d", kYellow, sub, static_cast<int>(res.size())));
        p.rows[4] = text_row(" " + shares[r.share].full_name  // page row 5: "Name=5"
                             + (r.final_results ? " (Final)" : " (Interim)"));
        // Depends on the share's index alone, so a company keeps the same wording on every date;
        // index 5 reports sales.
        bool sales = (r.share % 4) == 1;  // some companies report sales rather than turnover
        figure_row(p, 6, sales ? "Sales" : "Turnover", money_text(r.turnover), money_text(r.prev_turnover));
        figure_row(p, 7, r.profit < 0 ? "Pre-tax loss" : "Pre-tax profit", money_text(r.profit),
                   money_text(r.prev_profit));
        figure_row(p, 8, "EPS", pence_text(r.eps), pence_text(r.prev_eps));
        // An unchanged dividend shows as "(same)", also when both are zero: "nil" followed by
        // "(same)".
        std::string prev_div = r.dividend == r.prev_dividend ? "same" : pence_text(r.prev_dividend);
        figure_row(p, 9, r.final_results ? "Final div" : "Interim div", pence_text(r.dividend), prev_div);
        if (r.final_results)
          figure_row(p, 10, "Total div", pence_text(r.total_div), pence_text(r.prev_total_div));
        p.rows[12] = text_row(" " + r.comment[0]);  // rows 12 and 13: "Comment=12,13"
        p.rows[13] = text_row(" " + r.comment[1]);
        p.rows[24] =
            text_row(format("%cPrices %cFinance %cActive  %cMain menu", kRed, kGreen, kYellow, kCyan));
        p.links = links_of(0x221, 0x200, kPopularPage, 0x100, 0x100);
        cp.subpages.push_back(p);
        c.results.push_back({0x260, sub, r});
      }
      // Without announcements the page still gets one sub-page, since the finance index and other
      // pages link to it.
      if (res.empty()) {
        PageContent p = new_page(0x260, 0, false);
        p.rows[1] = text_row(format("%cCOMPANY RESULTS", kYellow));
        p.rows[6] = text_row(format("%cNo results are announced today", kWhite));
        p.links = links_of(0x221, 0x200, kPopularPage, 0x100, 0x100);
        cp.subpages.push_back(p);
      }
      c.pages.push_back(cp);
      c.listed_pages.push_back({0x260, static_cast<int>(res.size()), "results", today_prices});
    }
  } else if (kind == DemoService::serial_prices) {
    c.serial = true;
    add_filler(c, 3, 0x321);
    add_price_pages(c, demo_layout(2), n / 2, n, 0x321, today_prices, "SHARES ", 0x300);
  } else if (kind == DemoService::closing_prices) {
    add_filler(c, 4, 0x450);
    // The hour plays no part here: a Tuesday shows Monday's close all day, and a Monday shows
    // Friday's.
    add_price_pages(c, demo_layout(10), 0, n, 0x451, previous_trading_day(c.date), "CLOSING ", 0x450);
    add_text_page(c, 0x450, "CITY CLOSE", {format("%cClosing prices   %c451", kWhite, kCyan)}, "index",
                  links_of(0x451, 0x452, 0x453, 0x400, 0x400));
  }
  if (kind == DemoService::city_prices || kind == DemoService::serial_prices ||
      kind == DemoService::closing_prices) {
    // Out-of-range requests are clamped: -5 adds no pages and 1000 adds 300.
    add_programme_pages(c, std::min(300, std::max(0, extra_pages)));
  }
  for (CarouselPage& cp : c.pages) {  // the serial flag of every header follows the service
    for (PageContent& p : cp.subpages) p.control.serial = c.serial;
  }
  sort_pages(c);
  return c;
}

}  // namespace sim
