// Demo market: invented companies, deterministic prices and results.
#include "sim/demo_market.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace sim {
namespace {

// Makes up a share market that comes out the same on each run. Prices and results hold no random
// state: each draw is a hash, built on mix(), of a share, a day or a counter, plus a constant that
// keeps the draws for different purposes apart. make_shares() builds the sorted list once, and a
// share's position in it is both its index for callers and an input to the hashes, so a changed
// name list also changes prices. demo_prices() sums daily shocks by trading day, and
// demo_results() picks the companies reporting on a calendar day.
uint64_t mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Hashes in a chain, so the order of the arguments matters.
uint64_t hash3(uint64_t a, uint64_t b, uint64_t c) {
  return mix(mix(mix(a) ^ b) ^ c);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// stays below 1.
double unit(uint64_t h) {
  return (h >> 11) * (1.0 / 9007199254740992.0);
}  // [0, 1)

// The 20 sectors the demo uses, with the short word of a teletext name and the full word.
struct SectorWords {
  int sector;
  const char* abbrev;
  const char* word;
};
// The numbers follow the positions in kSectorNames and leave gaps (10, 17, 21, 22, 24, 25), so an
// entry's place here is not its sector number.
const SectorWords kSectors[20] = {
    {0, "Bk", "Bank"},         {1, "Bld", "Building"},    {2, "Chm", "Chemicals"},  {3, "Brw", "Brewery"},
    {4, "Elc", "Electrical"},  {5, "Eng", "Engineering"}, {6, "Fin", "Finance"},    {7, "Fd", "Foods"},
    {8, "Ind", "Industries"},  {9, "Ins", "Insurance"},   {11, "IT", "Investment"}, {12, "Lei", "Leisure"},
    {13, "Med", "Media"},      {14, "Min", "Mining"},     {15, "Mtr", "Motors"},    {16, "Oil", "Oil"},
    {18, "Prp", "Properties"}, {19, "Str", "Stores"},     {20, "Svc", "Services"},  {23, "Wtr", "Water"},
};

const char* const kStems[] = {
    "Albion", "Arden",  "Ashby",  "Aston",  "Barlow", "Beacon", "Belton", "Benham", "Brent",  "Bramley",
    "Calder", "Carne",  "Castle", "Cheval", "Clyde",  "Corby",  "Crest",  "Dalton", "Darwen", "Dorian",
    "Eden",   "Elgin",  "Epping", "Exmoor", "Falcon", "Fenwic", "Forth",  "Foyle",  "Galway", "Garnet",
    "Glebe",  "Granta", "Hadley", "Halton", "Harrow", "Heron",  "Hythe",  "Ilford", "Isling", "Jarvis",
    "Keswic", "Kestrl", "Kirby",  "Lancer", "Larch",  "Linden", "Lomond", "Lydney", "Malvrn", "Marlow",
    "Medway", "Mercia", "Morley", "Nairn",  "Neston", "Norham", "Oakham", "Orwell", "Osprey", "Paxton",
    "Pennin", "Quarry", "Quorn",  "Radley", "Ramsey", "Redcar", "Ribble", "Rother", "Saxon",  "Selby",
    "Severn", "Solway", "Stour",  "Tamar",  "Tenby",  "Thorne", "Trent",  "Tyne",   "Usk",    "Vale",
    "Vernon", "Wansum", "Warden", "Weald",  "Welby",  "Wessex", "Witham", "Wolsey", "Wrekin", "Yarrow",
};
constexpr int kStemCount = sizeof kStems / sizeof kStems[0];
constexpr int kPerSector = 15;
// Teletext names run to 10 characters, but the program keeps 9 of a name it learns from a
// page, so longer names would never match again.
constexpr size_t kMaxName = 9;

std::vector<DemoShare> make_shares() {
  std::vector<DemoShare> out;
  std::set<std::string> used;
  std::vector<int> stem_uses(kStemCount, 0);
  for (int s = 0; s < 20; ++s) {
    int made = 0;
    // k moves on at every try, made only on success, so a rejected stem just leads to the next
    // draw. 20 sectors of 15 need 300 names, and 90 stems used up to four times allow 360.
    for (uint64_t k = 0; made < kPerSector; ++k) {
      int si = static_cast<int>(hash3(s, k, 11) % kStemCount);
      if (stem_uses[si] >= 4) continue;  // no stem in more than four sectors
      const char* stem = kStems[si];
      std::string name = std::string(stem) + " " + kSectors[s].abbrev;
      // "Albion Bld" has 10 characters, so it becomes "AlbionBld" with 9.
      if (name.size() > kMaxName) name = std::string(stem) + kSectors[s].abbrev;
      if (name.size() > kMaxName || used.count(name)) continue;
      used.insert(name);
      ++stem_uses[si];
      DemoShare sh;
      sh.name = name;
      sh.full_name = std::string(stem) + " " + kSectors[s].word;
      // " Group" adds 6 characters and is left off where the full name would pass 20.
      if (hash3(s, k, 12) % 3 == 0 && sh.full_name.size() + 6 <= 20) sh.full_name += " Group";
      sh.sector = kSectors[s].sector;
      // Log-uniform from 8p to 1800p; a few in four figures, a few penny shares.
      sh.base_price = 8.0 * std::exp(unit(hash3(s, k, 13)) * std::log(1800.0 / 8.0));
      out.push_back(sh);
      ++made;
    }
  }
  // One name with a digit (still a name: one digit is allowed) and the market index.
  out[10 * kPerSector + 2].name = "Vale 3 IT";
  out[10 * kPerSector + 2].full_name = "Vale Third Inv Trust";
  DemoShare ftse;
  ftse.name = "FTSE";
  ftse.full_name = "FT-SE 100 Index";
  ftse.sector = 25;
  ftse.base_price = 3400;
  out.push_back(ftse);
  // The names are all different, so the order, and with it each share's index, is fully
  // determined.
  std::sort(out.begin(), out.end(), [](const DemoShare& a, const DemoShare& b) { return a.name < b.name; });
  return out;
}

// Trading days (weekdays) since Monday 1 January 1990, for a market day.
int trading_index(const Date& d) {
  int n = day_number(market_day(d)) - day_number({1990, 1, 1});
  // Friday 5 January 1990 has n = 4 and gives 4; Monday the 8th has n = 7 and gives 5, so the
  // weekend leaves no gap.
  return n / 7 * 5 + n % 7;  // Monday-based weeks; market days never fall on a weekend
}

double quantise(double p) {
  // Prices move in steps that grow with the price: 123.3 becomes 123.5. The lower limit of one
  // step keeps a price from reaching 0.
  double step = p < 100 ? 0.25 : p < 1000 ? 0.5 : 1.0;
  p = std::round(p / step) * step;
  return std::min(9999.0, std::max(step, p));
}

}  // namespace

const char* const kSectorNames[26] = {"Banks & Credit",
                                      "Building",
                                      "Chemical & Pharm",
                                      "Drinks",
                                      "Electricals",
                                      "Engineering",
                                      "Financial",
                                      "Food Manufacturing",
                                      "Industrials",
                                      "Insurance",
                                      "Internationals",
                                      "Investment Trusts",
                                      "Leisure",
                                      "Media",
                                      "Mining",
                                      "Motors",
                                      "Oil & Gas",
                                      "Overseas Traders",
                                      "Property",
                                      "Retailers",
                                      "Services & Agencies",
                                      "Textiles",
                                      "Transport & Shipping",
                                      "Utilities",
                                      "Unit Trusts",
                                      "Miscellaneous"};

int day_number(const Date& d) {
  // Days from civil (proleptic Gregorian).
  int y = d.year - (d.month <= 2);
  // Division truncates towards zero, so negative years are shifted first to round down.
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1 January 1970, era 4 and doe 135080 add up to
  // 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

// The inverse of day_number(), with the same years from March.
Date date_of_day_number(int z) {
  z += 719468;
  int era = (z >= 0 ? z : z - 146096) / 146097;
  int doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last days of a leap year do not spill
  // into the next year.
  int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int mp = (5 * doy + 2) / 153;
  Date d;
  d.day = doy - (153 * mp + 2) / 5 + 1;
  // mp 0 is March, so 10 and 11 are January and February, which the next line moves into the
  // following calendar year.
  d.month = mp < 10 ? mp + 3 : mp - 9;
  d.year = yoe + era * 400 + (d.month <= 2);
  return d;
}

int weekday(const Date& d) {
  // 0 is Sunday and 6 Saturday. The added 7 covers days before 1970: day -1 gives 3, a Wednesday.
  return ((day_number(d) % 7) + 7 + 4) % 7;
}  // 1970-01-01 was a Thursday

// Goes back to Friday from Saturday, Sunday and Monday; only weekends count as closed, not
// holidays.
Date previous_trading_day(const Date& d) {
  int w = weekday(d);
  int back = w == 1 ? 3 : w == 0 ? 2 : 1;
  return date_of_day_number(day_number(d) - back);
}

Date market_day(const Date& d) {
  int w = weekday(d);
  int back = w == 6 ? 1 : w == 0 ? 2 : 0;
  return date_of_day_number(day_number(d) - back);
}

const std::vector<DemoShare>& demo_shares() {
  // Built on first use, and only once even with several threads, so the reference stays valid for
  // later calls.
  static const std::vector<DemoShare> shares = make_shares();
  return shares;
}

// Exact match on the short name; -1 when there is none.
int demo_share_index(const std::string& name) {
  const auto& s = demo_shares();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Returns a copy, since a later call may clear the cache.
std::vector<double> demo_prices(const Date& d) {
  static std::mutex mutex;
  static std::map<int, std::vector<double>> cache;
  const int t = trading_index(d);
  // Held during the calculation too, so a second thread asking for the same day waits and finds it
  // in the cache.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(t);
  if (it != cache.end()) return it->second;

  const auto& shares = demo_shares();
  const size_t n = shares.size();
  const int kHistory = 600;       // 0.99^600: older shocks count for less than 0.3 %
  std::vector<double> x(n, 0.0);  // log deviation from the base price
  double decay = 1.0;
  // k = 0 is the day itself. Each shock weighs 0.99 as much a day later, so neighbouring days
  // share nearly all their shocks and prices move smoothly, while old shocks fade back towards the
  // base price.
  for (int k = 0; k < kHistory; ++k, decay *= 0.99) {
    const int day = t - k;
    for (size_t i = 0; i < n; ++i) {
      bool index = shares[i].name == "FTSE";
      double sigma = index ? 0.006 : 0.018;
      // A uniform value from -1 to 1 has variance 1/3; the factor, the square root of 3, brings it
      // to 1, so sigma is the daily deviation.
      double e = (unit(hash3(i, static_cast<uint64_t>(day), 21)) * 2 - 1) * 1.7320508;  // unit variance
      x[i] += decay * sigma * e;
    }
    for (int j = 0; j < 2; ++j) {  // two jumps a day, never the index
      uint64_t h = hash3(static_cast<uint64_t>(day), j, 22);
      size_t i = h % n;
      if (shares[i].name == "FTSE") continue;
      // Sizes run from 0.22 to 0.35 in the logarithm: a rise of about 25 to 42 % or a fall of
      // about 20 to 30 %.
      double size = 0.22 + 0.13 * unit(mix(h));
      x[i] += decay * ((h >> 40) & 1 ? size : -size);
    }
  }
  std::vector<double> prices(n);
  for (size_t i = 0; i < n; ++i) prices[i] = quantise(shares[i].base_price * std::exp(x[i]));
  // Drops everything rather than the oldest day, which bounds the cache at 65 days; a dropped day
  // is worked out again with the same result.
  if (cache.size() > 64) cache.clear();
  cache[t] = prices;
  return prices;
}

std::vector<DemoResults> demo_results(const Date& d) {
  std::vector<DemoResults> out;
  int w = weekday(d);
  if (w == 0 || w == 6) return out;
  const auto& shares = demo_shares();
  uint64_t day = static_cast<uint64_t>(day_number(d));
  // Gives 3 to 8 companies, far fewer than the list holds, so the loop below finds enough
  // different ones.
  int count = 3 + static_cast<int>(hash3(day, 0, 31) % 6);
  std::set<size_t> chosen;
  static const char* const kComments[][2] = {
      {"Chairman expects further progress", "in the current year."},
      {"Margins held despite the recession;", "order book at a record level."},
      {"Exceptional costs of restructuring", "hit profits; no change to dividend."},
      {"Acquisitions contributed strongly;", "board confident of the outlook."},
      {"Difficult trading in the UK, better", "overseas; shares steady."},
  };
  for (uint64_t k = 1; static_cast<int>(out.size()) < count; ++k) {
    size_t i = hash3(day, k, 32) % shares.size();
    if (shares[i].name == "FTSE" || !chosen.insert(i).second) continue;
    uint64_t h = hash3(i, day, 33);
    DemoResults r;
    r.share = static_cast<int>(i);
    r.final_results = (h & 1) == 0;
    // The product of two draws favours small companies: two middle draws of 0.5 give 505, not
    // 1005.
    double scale = 5 + 2000 * unit(mix(h + 1)) * unit(mix(h + 2));
    r.prev_turnover = std::round(scale * 10) / 10;
    r.turnover = std::round(scale * (0.9 + 0.25 * unit(mix(h + 3))) * 10) / 10;
    double margin = 0.04 + 0.12 * unit(mix(h + 4));
    r.prev_profit = std::round(r.prev_turnover * margin * 10) / 10;
    r.profit = std::round(r.turnover * margin * (0.7 + 0.6 * unit(mix(h + 5))) * 10) / 10;
    // About one company in eight makes a loss. The + 1 keeps it from rounding to 0: a turnover of
    // 200 gives -6.1.
    if (unit(mix(h + 6)) < 0.12) r.profit = -std::round(r.turnover * 0.03 * 10 + 1) / 10;
    r.prev_eps = std::round((2 + 30 * unit(mix(h + 7))) * 10) / 10;
    // Earnings follow the change in profit: twice the profit, twice the earnings. A loss shows 0,
    // and the floor of 0.1 guards the division.
    r.eps = r.profit < 0 ? 0 : std::round(r.prev_eps * r.profit / std::max(0.1, r.prev_profit) * 10) / 10;
    r.prev_dividend = std::round((1 + 8 * unit(mix(h + 8))) * 10) / 10;
    r.dividend = unit(mix(h + 9)) < 0.3 ? r.prev_dividend : std::round(r.prev_dividend * 1.08 * 10) / 10;
    if (r.final_results) {
      // The year's total adds half of the earlier dividend: with 4.0 before and 4.3 now, the
      // totals are 6.0 and 6.3. Interim results leave both fields as DemoResults sets them.
      r.prev_total_div = std::round(r.prev_dividend * 1.5 * 10) / 10;
      r.total_div = std::round((r.dividend + r.prev_dividend * 0.5) * 10) / 10;
    }
    // Amounts of a billion or more are shown in tenths of a billion and hundredths.
    for (double* m : {&r.turnover, &r.prev_turnover, &r.profit, &r.prev_profit}) {
      // 1234.5 becomes 1230. This comes last, so margins and earnings are worked out from the
      // finer amounts.
      if (std::fabs(*m) >= 1000) *m = std::round(*m / 10) * 10;
    }
    const auto& c = kComments[mix(h + 10) % 5];
    r.comment[0] = c[0];
    r.comment[1] = c[1];
    out.push_back(r);
  }
  return out;
}

}  // namespace sim
