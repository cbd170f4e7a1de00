// A believable demo stock market: about 300 shares over 20 sectors with prices that move day
// by day, and the company results announced on each day.
//
// Everything is a pure function of the date, so a broadcast, its manifest and a test agree
// without sharing state. Prices follow a mean-reverting walk per share (about 2 % a day,
// within roughly 15 % of the share's own level) plus, every trading day, jumps of 22 % to 35 %
// for two shares (the moves of more than 20 % the program warns about), fading over months.
// Weekends repeat Friday's prices.
#pragma once

#include <string>
#include <vector>

namespace sim {

struct Date {
  int year = 1995;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  bool operator==(const Date& o) const { return year == o.year && month == o.month && day == o.day; }
  bool operator!=(const Date& o) const { return !(*this == o); }
};

int day_number(const Date& d);  // days since 1970-01-01
Date date_of_day_number(int n);
int weekday(const Date& d);  // 0 = Sunday .. 6 = Saturday
// The day the program files a previous-day load under: Monday and Sunday give the Friday
// before, every other day the day before.
Date previous_trading_day(const Date& d);
// The trading day whose prices stand on a date: the date itself on weekdays, else Friday.
Date market_day(const Date& d);

// The store's first 26 sector names, in order.
extern const char* const kSectorNames[26];

struct DemoShare {
  std::string name;       // teletext name, 2-9 characters, at most one digit
  std::string full_name;  // company name on results pages, at most 20 characters
  int sector = 0;         // index into kSectorNames
  double base_price = 0;  // pence, the level the price returns to
};

// The shares, sorted by name; one of them is the index "FTSE".
const std::vector<DemoShare>& demo_shares();
// Index of a share by its name, -1 when there is none.
int demo_share_index(const std::string& name);

// Prices of every share (same order) on a date, in pence: quarters below 100p, halves below
// 1000p, whole pence above, at most 9999.
std::vector<double> demo_prices(const Date& d);

// One company's results announcement: this year's figures and last year's in brackets.
struct DemoResults {
  int share = 0;                             // index into demo_shares()
  bool final_results = true;                 // false: interim (an interim dividend, no total)
  double turnover = 0, prev_turnover = 0;    // millions of pounds
  double profit = 0, prev_profit = 0;        // millions of pounds; negative for a loss
  double eps = 0, prev_eps = 0;              // pence
  double dividend = 0, prev_dividend = 0;    // pence: the final or the interim dividend
  double total_div = 0, prev_total_div = 0;  // pence; final results only
  std::string comment[2];                    // two comment lines
};

// The announcements of a date (3 to 8 on a trading day, none at weekends).
std::vector<DemoResults> demo_results(const Date& d);

}  // namespace sim
