// Reading results announcements off the page and filing them into the results records.
#include "teletext/results.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "state/read_ini.h"
#include "store/dates.h"
#include "store/share_store.h"
#include "teletext/front_end.h"
#include "teletext/teletext_hooks.h"

namespace {

// Reads a company's name, figures and comment off the page in TPage, guided by vocabulary texts,
// and files them in the results record with the same name. Process_Results drives the rest:
// GetResultName supplies the name that ResultCmp checks against the records, and GetTransNum finds
// each figure with split_labels and page_row, cuts it out with ExtractLine and scales it with
// ConvertToNum. Figures go to the view before the record is touched, so they are shown for an
// unknown company too. When filing, a figure of 0 counts as not given and does not overwrite the
// record's value.
constexpr int kFigureRows = 24;    // rows 0..23 are searched for a label
constexpr int kConvertChars = 39;  // characters of a value text ConvertToNum looks at
constexpr int kNotesChars = 36;
constexpr int kCompareChars = 40;

// Row r of TPage as 40 printable characters (control codes and NULs as spaces).
std::string page_row(int r) {
  // Each byte gives exactly one character, so a position found in this string is also the column
  // on the page.
  std::string row(kRowChars, ' ');
  if (r < 0 || r >= kPageRows) return row;
  for (int c = 0; c < kRowChars; ++c) {
    const unsigned char b = TPage.text[r * kRowChars + c];
    row[c] = b < 0x20 || b >= 0x80 ? ' ' : static_cast<char>(b);
  }
  return row;
}

bool blank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

void trim_right(std::string& s) {
  while (!s.empty() && blank(s.back())) s.pop_back();
}

// The number at the start of a text, as "%f" reads it (leading blanks skipped); 0 when none.
double leading_number(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  // from_chars takes no leading "+", so the sign is read by hand and applied at the end.
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // from_chars would also accept "inf", "nan" and a second minus; this test turns them into 0.
  if (!std::isdigit(static_cast<unsigned char>(*text)) && *text != '.') return 0;
  double v = 0;
  const auto r = std::from_chars(text, text + std::strlen(text), v, std::chars_format::general);
  if (r.ec != std::errc()) return 0;
  return negative ? -v : v;
}

struct Label {
  std::string text;
  float sign = 1;
};

// A label set: one label taken whole, or up to three separated by "!", each of which may begin
// with "-" for a negative current figure. Empty labels match nothing.
int split_labels(const char* set, Label out[3]) {
  // Without "!" a leading "-" stays part of the label: "-Loss" is searched for as written, while
  // "Profit!-Loss" gives "Profit" with sign 1 and "Loss" with sign -1.
  if (std::strchr(set, '!') == nullptr) {
    out[0].text = set;
    return 1;
  }
  int n = 0;
  const char* p = set;
  while (n < 3) {
    const char* bang = std::strchr(p, '!');
    std::string label = bang ? std::string(p, bang) : std::string(p);
    out[n].sign = 1;
    if (!label.empty() && label[0] == '-') {
      out[n].sign = -1;
      label.erase(0, 1);
    }
    out[n].text = label;
    ++n;
    if (bang == nullptr) break;
    p = bang + 1;
  }
  return n;
}

std::string upper_copy(const char* s, size_t n) {
  std::string out(s, strnlen(s, n));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void show(DialogHandle view, int id, const char* text) {
  tt_set_text(view, id, text);
}

void show_figure(DialogHandle view, int id, float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  show(view, id, text);
}

// Items 8..0 move one place up (year and amounts; the type bytes stay), item 9 is lost; item 0's
// amounts and the record's two dividends are cleared.
void shift_history(ResultsRecord& r) {
  // Runs from the oldest item down, so each one is copied before it is overwritten. Item 0 keeps
  // its year, which then stands in items 0 and 1 until the caller sets the new one.
  for (int k = 8; k >= 0; --k) {
    ResultsYear& to = r.years[k + 1];
    const ResultsYear& from = r.years[k];
    to.year = from.year;
    to.turnover = from.turnover;
    to.profit = from.profit;
    to.eps = from.eps;
    to.dividend = from.dividend;
  }
  r.years[0].turnover = r.years[0].profit = r.years[0].eps = r.years[0].dividend = 0;
  r.interimDiv = r.finalDiv = 0;
}

int current_year() {
  int day = 0, month = 0, Y = 0;
  rdmy(Gettime(), &day, &month, &Y);
  // rdmy's year is counted from 1900; the sum makes it comparable with the full years in the
  // records.
  return 1900 + Y;
}

}  // namespace

void GetResultName(char* out) {
  out[0] = '\0';
  int n = 0;
  // The vocabulary counts rows from 1, page_row from 0. out is already empty here, so a text
  // without a usable row number leaves a name that ResultCmp matches to nothing.
  if (std::sscanf(translation_of(ResultKey::kName), "%d", &n) != 1 || n < 1 || n > kPageRows) return;
  const std::string row = page_row(n - 1);
  size_t start = 0;
  while (start < row.size() && blank(row[start])) ++start;
  size_t end = row.find('(');
  if (end == std::string::npos || end < start) end = row.size();
  std::string name = row.substr(start, end - start);
  trim_right(name);
  std::snprintf(out, kRowChars + 1, "%s", name.c_str());
}

// With start just behind the label, " 12.5m (11.0m)" gives current "12.5m" and previous "11.0m".
// Both come out without blanks at either end, which ConvertToNum needs to recognise "same" and
// "nil".
void ExtractLine(const char* row_text, char* previous, char* current, int start) {
  const std::string row(row_text, strnlen(row_text, kRowChars));
  size_t c = start < 0 ? 0 : static_cast<size_t>(start);
  while (c < row.size() && c < kRowChars - 1 && blank(row[c])) ++c;
  // substr throws when its start lies beyond the end, so a start past a short row is pulled back
  // and gives an empty current text.
  if (c > row.size()) c = row.size();
  const size_t open = row.find('(', c);
  std::string now = row.substr(c, open == std::string::npos ? std::string::npos : open - c);
  trim_right(now);
  std::string before = "0";
  if (open != std::string::npos) {
    size_t b = open + 1;
    while (b < row.size() && blank(row[b])) ++b;
    const size_t close = row.find(')', b);
    before = row.substr(b, close == std::string::npos ? std::string::npos : close - b);
    trim_right(before);
  }
  std::snprintf(current, kRowChars + 1, "%s", now.c_str());
  std::snprintf(previous, kRowChars + 1, "%s", before.c_str());
}

// Examples: "1,250,000" loses its commas and becomes 1.25 (millions); "12.5p" becomes 0.125, which
// Process_Results later multiplies by 100.
float ConvertToNum(const char* text) {
  std::string t;
  for (size_t i = 0; text[i] != '\0' && i < kConvertChars; ++i)
    if (text[i] != ',') t += text[i];
  double multiplier = 0.000001;
  const char* million = translation_of(ResultKey::kMillion);
  const char* billion = translation_of(ResultKey::kBillion);
  // An empty vocabulary text must be skipped, as find would report it in every string and force
  // this scale on all amounts.
  if (million[0] != '\0' && t.find(million) != std::string::npos) multiplier = 1;
  if (billion[0] != '\0' && t.find(billion) != std::string::npos) multiplier = 1000;
  if (t.find('p') != std::string::npos) multiplier = 0.01;
  const char* rest = t.c_str();
  if (*rest == '#') ++rest;
  if (std::strcmp(rest, "same") == 0) return kSameMarker;
  if (std::strcmp(rest, "nil") == 0) return 0;
  return static_cast<float>(leading_number(rest) * multiplier);
}

void GetTransNum(float pair[2], ResultItem key) {
  pair[0] = pair[1] = 0;
  // The item's number is used directly as a ResultKey, so both enums must number these items
  // alike.
  const char* set = translation_of(static_cast<ResultKey>(static_cast<int>(key)));
  if (set[0] == '\0') return;
  Label labels[3];
  const int n = split_labels(set, labels);
  // Rows are the outer loop: the uppermost row holding a label wins, and the order of the labels
  // decides only within one row.
  for (int r = 0; r < kFigureRows; ++r) {
    const std::string row = page_row(r);
    for (int k = 0; k < n; ++k) {
      // find would report an empty label at column 0 of the first row and end the search there.
      if (labels[k].text.empty()) continue;
      const size_t at = row.find(labels[k].text);
      if (at == std::string::npos) continue;
      char previous[kRowChars + 1], current[kRowChars + 1];
      ExtractLine(row.c_str(), previous, current, static_cast<int>(at + labels[k].text.size()));
      float now = ConvertToNum(current);
      if (now == kSameMarker) now = 0;  // "same" stands only for last year's figure
      float before = ConvertToNum(previous);
      // The sign goes on before "same" is resolved, so a loss of 2 with "same" in brackets gives
      // (-2, -2). Skipping 0 avoids a negative zero, which would be shown as "-0.00".
      if (now != 0) now *= labels[k].sign;
      if (before == kSameMarker) before = now;
      pair[0] = now;
      pair[1] = before;
      return;
    }
  }
}

int ResultCmp(const char* record_name, const char* page_name) {
  // Both cut at their first " GROUP" in any letter case, so that a name in the record's case
  // also matches itself.
  std::string rec = upper_copy(record_name, kCompareChars);
  std::string pg = upper_copy(page_name, kCompareChars);
  if (pg.empty()) return 0;
  // "Acme Group plc" and "ACME" both come down to "ACME" and match.
  for (std::string* name : {&rec, &pg}) {
    const size_t group = name->find(" GROUP");
    if (group != std::string::npos) name->erase(group);
  }
  return rec == pg ? 1 : 0;
}

void Process_Results(DialogHandle view) {
  char name[kRowChars + 1];
  GetResultName(name);
  show(view, resview::kCompany, name);
  // The array is zeroed and one longer than the copy, so a name cut at 20 characters still ends in
  // a zero.
  char page_name[kResultNameChars + 1] = {};
  std::memcpy(page_name, name, strnlen(name, kResultNameChars));

  int rec = -1;
  // Without the records or the share store, rec stays -1 and the announcement is handled as one of
  // an unknown company.
  if (rmb != nullptr && d2 != nullptr) {
    for (int i = 0; i < fullns && i < kSlots; ++i) {
      if (slookup[i] < 0 || slookup[i] >= kSlots) continue;  // a record of no share
      if (ResultCmp(rmb[i].fullName, page_name)) {
        rec = i;
        break;
      }
    }
  }
  if (rec >= 0) {
    // The search accepted only records whose slookup is a valid slot, so the index needs no second
    // test. The length is bounded because a name may fill its field without a closing zero.
    const char* share = d2->shareName[slookup[rec]];
    show(view, resview::kShare, std::string(share, strnlen(share, kNameSize)).c_str());
  }

  float turnover[2], profit[2], eps[2], div[2], interim[2], total[2];
  GetTransNum(turnover, ResultItem::kTurnover);
  GetTransNum(profit, ResultItem::kProfit);
  GetTransNum(eps, ResultItem::kEPS);
  GetTransNum(div, ResultItem::kDiv);
  GetTransNum(interim, ResultItem::kInterimDiv);
  GetTransNum(total, ResultItem::kTotalDiv);
  // Per-share amounts are kept in pence: "12.5p" arrives as 0.125 and leaves as 12.5. Turnover and
  // profit stay in millions.
  for (float* pair : {eps, div, interim, total}) {
    pair[0] *= 100;
    pair[1] *= 100;
  }
  show_figure(view, resview::kTurnover, turnover[0]);
  show_figure(view, resview::kProfit, profit[0]);
  show_figure(view, resview::kEps, eps[0]);
  show_figure(view, resview::kDiv, div[0]);
  show_figure(view, resview::kTotalDiv, total[0]);
  show_figure(view, resview::kInterimDiv, interim[0]);

  // The comment: two whole rows. A text without two numbers gives no comment.
  int first = 0, last = 0;
  std::string comment;
  // first counts from 0, unlike the row of the name. The rows read are first and first + 1, hence
  // its limit of kPageRows - 2; last is only range-checked.
  if (std::sscanf(translation_of(ResultKey::kComment), "%d,%d", &first, &last) == 2) {
    if (first < 0 || first > kPageRows - 2 || last > kPageRows - 1) {
      tt_alert("Error in comment definition-check SHARES.INI file");
      return;
    }
    comment = page_row(first) + page_row(first + 1);
  }
  show(view, resview::kComment, comment.c_str());

  // Only profit or earnings per share count as proof of a previous year; a turnover or dividend in
  // brackets alone does not open an item for it.
  const bool has_previous = profit[1] != 0 || eps[1] != 0;
  const int Y = current_year();
  if (rec < 0) {
    char line[120];
    std::snprintf(line, sizeof line, "Result for %s but could not find in list\r\n", name);
    tt_write_win(line);
    show(view, resview::kShare, "Not Found");
    return;
  }
  ResultsRecord& r = rmb[rec];
  // With Y = 2024 and item 0 at 2021, this shift moves 2021 to item 1 and files 2023 in item 0;
  // the next shift moves 2023 to item 1 and frees item 0 for 2024. A record already at 2023 gets
  // only the second shift.
  if (has_previous && r.years[0].year < Y - 1) {
    shift_history(r);
    r.years[0].year = static_cast<int16_t>(Y - 1);
    if (turnover[1] != 0) r.years[0].turnover = turnover[1];
    if (profit[1] != 0) r.years[0].profit = profit[1];
    if (eps[1] != 0) r.years[0].eps = eps[1];
    if (total[1] != 0) r.years[0].dividend = total[1];
  }
  // A record already at this year is not shifted, so reading the same announcement again updates
  // item 0 in place instead of pushing out the oldest year.
  if (r.years[0].year < Y) shift_history(r);
  r.years[0].year = static_cast<int16_t>(Y);
  if (turnover[0] != 0) r.years[0].turnover = turnover[0];
  if (profit[0] != 0) r.years[0].profit = profit[0];
  if (eps[0] != 0) r.years[0].eps = eps[0];
  if (div[0] != 0) r.finalDiv = div[0];
  if (interim[0] != 0) r.interimDiv = interim[0];
  if (total[0] != 0) r.years[0].dividend = total[0];
  // Clearing first removes the rest of a longer old note; with an empty comment the notes end up
  // empty.
  std::memset(r.notes, 0, sizeof r.notes);
  std::memcpy(r.notes, comment.data(), std::min<size_t>(comment.size(), kNotesChars));
  data_changed = 1;
}
