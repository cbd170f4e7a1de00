// The line, comparison, stop-loss and moving-average passes.
#include "charts/chart_passes.h"

#include <cstdio>
#include <cstring>

#include "charts/axes.h"
#include "charts/chart_state.h"
#include "charts/point_figure.h"
#include "charts/primitives.h"
#include "charts/series.h"
#include "store/prices.h"

namespace {

// Each pass hands this to graph_norm as the starting minimum, beside a starting maximum of 0: an
// inverted range whose two ends can both be replaced by the first value met.
constexpr float kCommonMinStart = 1e10f;

// strnlen bounds the copy, so a name that fills its whole field without a closing zero is not read
// past its end. Without a store, or with a slot out of range, the result is empty and so can't
// match "FTSE" in market_row.
std::string share_name(int slot) {
  if (d2 == nullptr || slot < 0 || slot >= kSlots) return "";
  return std::string(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize));
}

DayNumber date_at(int t) {
  return d != nullptr && t >= 0 && t < kTimePoints ? d->dates[t] : 0;
}

// On screen the key has its own area and starts at the top. On paper it shares the page with the
// chart, so its entries are shifted down.
int key_offset(const ChartCanvas& c) {
  return c.print ? kPrintKeyOffset : 0;
}

// The passes in this file call this only after graph_init has succeeded, so one that stops earlier
// leaves the key area as it was.
void clear_key(ChartCanvas& c) {
  if (c.key == nullptr) return;
  const QSize s = c.key->device_size();
  c.key->fill_rect(0, 0, s.width(), s.height(), ui::kWhite);
}

// A range of no days cannot be scaled: the divide-by-zero message, and the window stays open.
bool range_has_days(ChartOutput& out, const char* title) {
  // The days are compared, not the indices, because x is scaled by days. On failure graph_init is
  // called for its message alone, and x is scratch that is thrown away.
  if (chart.tx[chart.end] != chart.tx[chart.j]) return true;
  int x[kTimePoints];
  graph_init(out, x, chart.tx, date_at(chart.j), date_at(chart.end), chart.j, chart.end, title);
  return false;
}

// Moves the start to the share's first price in the range and takes the range's days.
void open_range(Series s) {
  while (chart.j < chart.end && series_price(s, chart.j) == 0.0f) ++chart.j;
  // The search stops at chart.end even if that point has no price, so j never passes end. It moves
  // chart.j itself, which is why callers copy j and end only after this call.
  chart.xmin = chart.tx[chart.j];
  chart.xmax = chart.tx[chart.end];
}

// Widens lo..hi by the series' values among the shown points where it has one.
void widen(Series s, int first, int last, float* lo, float* hi) {
  for (int t = first; t <= last; ++t) {
    const float v = series_price(s, t);
    // A value of 0 means no value; without this test one gap would pull the lower limit to 0. With
    // limits 90..120, the values 0, 85 and 100 give 85..120.
    if (v == 0.0f) continue;
    if (v < *lo) *lo = v;
    if (v > *hi) *hi = v;
  }
}

// A scale whose common minimum is 0 has no logarithm: such a pass is drawn linear.
bool linear_scale(float common_min) {
  // The negated test also sends a negative or NaN minimum to the linear scale, which a plain
  // comparison with 0 would miss.
  return chart.llog != 0 || !(common_min > 0.0f);
}

}  // namespace

void fill_stop_loss(Series price, int newest, int percent, float* stop) {
  // 15 percent gives a factor of 0.85, so a price of 200 sets the line at 170.
  const float f = 1.0f - static_cast<float>(percent) / 100.0f;
  float kept = 0.0f, last = 0.0f;
  for (int t = 0; t <= newest && t < kTimePoints; ++t) {
    const float p = series_price(price, t);
    if (p != 0.0f) {
      // The comparison is with the last priced point, not with the highest so far. At 15 percent
      // the prices 100, 120, 110, 115 give 85, 102, 102, 97.75: the fall keeps the line, and the
      // next rise sets it anew.
      if (t == 0 || p > last) kept = p * f;
      last = p;
    }
    // Points before the first price get 0, which widen passes over as a missing value.
    stop[t] = kept;
  }
}

int market_row(int share, std::string* text) {
  int ftse = -1;
  for (int p = 0; p < fullns && p < kSlots && ftse < 0; ++p) {
    // With Alarm present, p is a position in the saved list order and must be turned into a slot;
    // without it the position is the slot itself. The loop condition ends the search at the first
    // match.
    const int slot = Alarm != nullptr ? Alarm->savedShareAt[p] : p;
    if (share_in_use(slot) && share_name(slot) == "FTSE") ftse = slot;
  }
  // Charting FTSE against itself would draw the same line twice, so that share falls back to the
  // average row.
  if (ftse < 0 || ftse == share) {
    *text = "All Share Average";
    return kMarketRow;
  }
  *text = "FTSE";
  return ftse;
}

int sector_row(int share, std::string* text) {
  // A missing store or a bad slot becomes -1 here, so the one range test below covers these cases
  // as well as a stored sector number outside the table.
  const int sector = d != nullptr && share >= 0 && share < kSlots ? d->sector[share] : -1;
  if (sector < 0 || sector >= kSectors) {
    *text = "UNKNOWN";
    return kOutOfRangeRow;
  }
  *text = std::string(sectors[sector], strnlen(sectors[sector], kSectorNameSize));
  return kSectorRow0 + sector;
}

void paint_graph(ChartCanvas& c, ChartOutput& out) {
  if (!c.print) {
    const QSize s = c.dc.device_size();
    c.dc.fill_rect(0, 0, s.width(), s.height(), ui::kWhite);
  }
  // The drawing state is global and still holds what the last pass left, such as a red marker
  // colour, so each paint begins again from a black pen of style 0 and width 1.
  drawing.style = 0;
  drawing.width = 1;
  drawing.colour = static_cast<long>(ui::kBlack);
  if (c.print) {
    // Any size other than 6 selects the normal font, so the heading does not inherit the small
    // font from an earlier chart.
    gtxtsize(0);
    gtxt(c.dc, 20, 340, "Print out of " + share_name(chart.choices[0]));
  }
  // A kind without a case draws nothing more: the screen stays erased, or the page keeps just its
  // heading.
  switch (chart.kind) {
    case kLineGraph:
      line_graph(c, out);
      break;
    case kPointFigure:
      point_graph(c, out);
      break;
    case kMovingAverage:
      move_graph(c, out);
      break;
    case kComparison:
      compare(c, out);
      break;
    case kStopLoss:
      stop_graph(c, out);
      break;
    default:
      break;
  }
}

void line_graph(ChartCanvas& c, ChartOutput& out) {
  const int share = chart.choices[0];
  out.texts[sgraph::kName] = share_name(share);
  if (!range_has_days(out, "Line Graph")) return;
  const Series price = row_series(share);
  // Only the charted share moves the start; the market and sector series are then measured over
  // the same range.
  open_range(price);
  std::string market_text, sector_text;
  const Series market = row_series(market_row(share, &market_text));
  const Series sector = row_series(sector_row(share, &sector_text));
  float cmin = kCommonMinStart, cmax = 0.0f, base[3] = {};
  const int j = chart.j, end = chart.end;
  // The three series share cmin and cmax, but each gets its own base. The first failure skips the
  // remaining calls and ends the pass before anything is drawn.
  if (!graph_norm(price, &cmin, &cmax, &base[0], j, end) ||
      !graph_norm(market, &cmin, &cmax, &base[1], j, end) ||
      !graph_norm(sector, &cmin, &cmax, &base[2], j, end)) {
    out.no_data = true;
    return;
  }
  // cmax is relative to a base, so a factor above a million or below a millionth is reported as
  // bad price data and not drawn.
  if (cmax > 1e6f || cmax < 1e-6f) {
    out.messages.emplace_back(kDataError);
    out.no_data = true;
    return;
  }
  int x[kTimePoints];
  if (!graph_init(out, x, chart.tx, date_at(j), date_at(end), j, end, "Line Graph")) return;
  clear_key(c);
  const bool linear = linear_scale(cmin);
  // The axis is labelled in the share's own prices: the common limits times its base. With limits
  // 0.8..1.5 and a base of 200 it runs from 160 to 300.
  axes(c.dc, date_at(j), date_at(end), cmin * base[0], cmax * base[0], linear);
  const int off = key_offset(c);
  graph_draw(out, c.key, c.dc, j, end, price, x, cmin * base[0], cmax * base[0], 0, 1, 10 + off,
             share_name(share), linear);
  // The market is scaled by its own base, so equal relative moves have equal height. With limits
  // 0.8..1.5 a base of 5000 gives 4000..7500, which fills the same frame as a share at 160..300.
  graph_draw(out, c.key, c.dc, j, end, market, x, cmin * base[1], cmax * base[1], 1, 1, 25 + off, market_text,
             linear);
  graph_draw(out, c.key, c.dc, j, end, sector, x, cmin * base[2], cmax * base[2], 3, 1, 40 + off, sector_text,
             linear);
}

void compare(ChartCanvas& c, ChartOutput& out) {
  out.texts[sgraph::kName] = share_name(chart.choices[0]);
  if (!range_has_days(out, "Comparison")) return;
  // ch_cnt leaves out the charted share, hence the 1 added: 3 gives four series. The cap keeps the
  // loops within the nine-element arrays.
  const int count = chart.ch_cnt < kMaxCompared ? chart.ch_cnt + 1 : kMaxCompared;
  Series shares[kMaxCompared];
  for (int k = 0; k < count; ++k) shares[k] = row_series(chart.choices[k]);
  open_range(shares[0]);
  // open_range stops at the end point whether or not it has a price, so a price of 0 here means
  // the share has none in the range.
  if (series_price(shares[0], chart.j) == 0.0f) {
    out.messages.emplace_back(kNoDataForShare);
    return;
  }
  // The chart starts where every compared share has a price.
  for (int k = 1; k < count; ++k) open_range(shares[k]);
  const int j = chart.j, end = chart.end;
  float cmin = kCommonMinStart, cmax = 0.0f, base[kMaxCompared] = {};
  for (int k = 0; k < count; ++k) {
    // One series that can't be normalised stops the whole comparison, since the common limits have
    // to cover all of them.
    if (!graph_norm(shares[k], &cmin, &cmax, &base[k], j, end)) {
      out.no_data = true;
      return;
    }
  }
  int x[kTimePoints];
  if (!graph_init(out, x, chart.tx, date_at(j), date_at(end), j, end, "Comparison")) return;
  const bool linear = linear_scale(cmin);
  axes(c.dc, date_at(j), date_at(end), cmin * base[0], cmax * base[0], linear);
  clear_key(c);
  const int off = key_offset(c);
  for (int k = 0; k < count; ++k)
    graph_draw(out, c.key, c.dc, j, end, shares[k], x, cmin * base[k], cmax * base[k], k, 3,
               10 + 10 * k + off, share_name(chart.choices[k]), linear);
}

void stop_graph(ChartCanvas& c, ChartOutput& out) {
  const int share = chart.choices[0];
  const Series price = row_series(share);
  // The line is built from time point 0, not from the shown start, so scrolling the range does not
  // alter its values.
  fill_stop_loss(price, chart.newest, chart.delta, stop_line);
  out.texts[sgraph::kName] = share_name(share);
  out.texts[sgraph::kDelta] = std::to_string(chart.delta);
  if (!range_has_days(out, "Stop Loss")) return;
  open_range(price);
  const int j = chart.j, end = chart.end;
  float cmin = kCommonMinStart, cmax = 0.0f, base = 0.0f;
  if (!graph_norm(price, &cmin, &cmax, &base, j, end)) {
    out.no_data = true;
    return;
  }
  int x[kTimePoints];
  if (!graph_init(out, x, chart.tx, date_at(j), date_at(end), j, end, "Stop Loss")) return;
  // The stop line lies below the price: the scale takes it in, so that it shows within the frame.
  float lo = cmin * base, hi = cmax * base;
  // The line is in the same unit as the price, so it needs no base of its own. Prices of 100..130
  // with a stop value of 85 give a scale of 85..130.
  widen(stop_line, j, end, &lo, &hi);
  const bool linear = linear_scale(lo);
  axes(c.dc, date_at(j), date_at(end), lo, hi, linear);
  clear_key(c);
  const int off = key_offset(c);
  graph_draw(out, c.key, c.dc, j, end, price, x, lo, hi, 0, 1, 10 + off, share_name(share), linear);
  char text[32];
  std::snprintf(text, sizeof text, "Stop Loss %d%%", chart.delta);
  graph_draw(out, c.key, c.dc, j, end, stop_line, x, lo, hi, 1, 2, 25 + off, text, linear);
}

std::vector<ChartMarker> move_markers(Series price, const AverageList& list, float min, float max,
                                      bool linear) {
  std::vector<ChartMarker> marks;
  const Series short_avg = row_series(kShortAvgRow), long_avg = row_series(kLongAvgRow);
  // The x formula below divides by this difference.
  if (chart.xmax == chart.xmin) return marks;
  // t is carried from one average point to the next, so the search resumes near the last match and
  // not at the start. It never falls below 1, because each step reads the point at t - 1.
  int t = 1;
  for (int u = 0; u < list.count; ++u) {
    // The time point of average point u; the points come in time order.
    for (t = t > 1 ? t - 1 : 1; t <= chart.newest && chart.tx[t] != list.point[u].day; ++t) {
    }
    // A day that is not found runs t past the newest point, and the remaining average points are
    // then given up too.
    if (t > chart.newest) break;
    // A crossing lies between t - 1 and t, so t must be beyond j for both ends to be shown.
    if (t <= chart.j || t > chart.end) continue;
    const float p1 = series_price(price, t), p0 = series_price(price, t - 1);
    const float s1 = series_price(short_avg, t), s0 = series_price(short_avg, t - 1);
    if (s0 == 0.0f || s1 == 0.0f) continue;
    const int signal = bs_point(p1, s1, p0, s0, series_price(long_avg, t - 1), series_price(long_avg, t));
    if (signal == kNoSignal) continue;
    float day = 0.0f, at = 0.0f;
    Interp(p1, s1, p0, s0, static_cast<float>(chart.tx[t]), static_cast<float>(chart.tx[t - 1]), &day, &at);
    // Interp gives the crossing as a day and a price, and the day is scaled to the plot width.
    // With days 1000..1100 shown, day 1025.5 gives 127.5, cut to 127, and x = 157.
    const int x = static_cast<int>((day - static_cast<float>(chart.xmin)) * kPlotWidth /
                                   static_cast<float>(chart.xmax - chart.xmin)) +
                  kPlotLeft;
    // The limits and scale must be those the lines were drawn with, or the marker would sit off
    // the crossing.
    marks.push_back({x, price_y(at, min, max, linear), signal});
  }
  return marks;
}

void move_graph(ChartCanvas& c, ChartOutput& out) {
  const int share = chart.choices[0];
  const Series price = row_series(share);
  out.texts[sgraph::kName] = share_name(share);
  out.texts[sgraph::kDelta] = std::to_string(chart.delta);
  if (!range_has_days(out, "Moving Avg")) return;
  open_range(price);
  const int j = chart.j, end = chart.end;
  static AverageList list;
  // Both averages must be worked out before their rows are read for the limits, the lines and the
  // markers. A delta of 30 gives averages of 30 and 60 days; only the short one fills the list.
  const int n = calcmov(chart.newest, chart.tx, share, kShortAvgRow, &list, chart.delta);
  const int m = calcmov(chart.newest, chart.tx, share, kLongAvgRow, nullptr, 2 * chart.delta);
  float cmin = kCommonMinStart, cmax = 0.0f, base = 0.0f;
  if (!graph_norm(price, &cmin, &cmax, &base, j, end)) {
    out.no_data = true;
    return;
  }
  float lo = cmin * base, hi = cmax * base;
  // Each average widens the limits by its values among the shown points.
  const Series averages[2] = {row_series(kShortAvgRow), row_series(kLongAvgRow)};
  const bool drawn[2] = {n > 0, m > 0};
  for (int a = 0; a < 2; ++a)
    if (drawn[a]) widen(averages[a], j, end, &lo, &hi);
  int x[kTimePoints];
  if (!graph_init(out, x, chart.tx, date_at(j), date_at(end), j, end, "Moving Avg")) return;
  const bool linear = linear_scale(lo);
  axes(c.dc, date_at(j), date_at(end), lo, hi, linear);
  clear_key(c);
  const int off = key_offset(c);
  graph_draw(out, c.key, c.dc, j, end, price, x, lo, hi, 0, 1, 10 + off, share_name(share), linear);
  char text[40];
  if (drawn[0]) {
    std::snprintf(text, sizeof text, "%d day moving average", chart.delta);
    graph_draw(out, c.key, c.dc, j, end, averages[0], x, lo, hi, 1, 1, 25 + off, text, linear);
  }
  if (drawn[1]) {
    std::snprintf(text, sizeof text, "%d day moving average", 2 * chart.delta);
    graph_draw(out, c.key, c.dc, j, end, averages[1], x, lo, hi, 3, 1, 40 + off, text, linear);
  }
  // The markers are looked up through the short average's points, so without that average there
  // are none to place.
  if (!drawn[0]) return;
  gtxtsize(kSmallFontSize);
  // Markers come after the lines so that they lie on top. The sign of the signal picks blue for
  // buy or red for sell, and a strong signal gets a starred text and a larger circle.
  for (const ChartMarker& mk : move_markers(price, list, lo, hi, linear)) {
    const bool buy = mk.signal > 0, strong = mk.signal == kStrongBuy || mk.signal == kStrongSell;
    if (buy) {
      linecol(0, 0, 255);
    } else {
      linecol(255, 0, 0);
    }
    gtxt(c.dc, mk.x + 5, mk.y - 10, buy ? (strong ? "*Buy*" : "Buy") : (strong ? "*Sell*" : "Sell"));
    circle(c.dc, mk.x, mk.y, strong ? 5 : 3);
  }
}
