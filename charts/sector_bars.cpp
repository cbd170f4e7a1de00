// Sector averages, sector share lists, bar pages and scale ticks of the sector bar charts.
#include "charts/sector_bars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "charts/axes.h"
#include "store/sector_names.h"
#include "store/share_store.h"

namespace {

constexpr float kTiny = 1e-10f;

// Limits fullns to 0..kSlots because the result bounds loops that index the slot arrays.
int slots_in_use() {
  return fullns < 0 ? 0 : (fullns > kSlots ? kSlots : fullns);
}

std::string name_of(int slot) {
  // strnlen stops at the field's size, so a name that fills its field without a NUL is not read
  // past its end.
  return std::string(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize));
}

}  // namespace

float sector_value(BarKind kind, float v) {
  const float limit = kind == BarKind::PE ? kMaxSectorPE : kMaxChartValue;
  return std::isfinite(v) && v >= kTiny && v <= limit ? v : 0.0f;
}

float share_chart_value(float v) {
  return std::isfinite(v) && v > 0.0f && v <= kMaxChartValue ? v : 0.0f;
}

std::vector<int> sector_averages() {
  std::vector<int> bad;
  if (d == nullptr || d2 == nullptr || oth == nullptr) return bad;
  // The counts are cleared here because the loop below adds to them; without this a second call
  // would count each share twice.
  std::memset(oth->sectorCount, 0, sizeof oth->sectorCount);
  double pe[kSectors] = {}, yield[kSectors] = {};
  for (int s = 0, n = slots_in_use(); s < n; ++s) {
    if (!share_in_use(s)) continue;
    const int sector = d->sector[s];
    if (sector < 0 || sector >= kSectors) {
      bad.push_back(s);
      continue;
    }
    // A share whose figure counts as 0 is still counted, so it lowers the average: PE ratios of
    // 10, 20 and -5 give 30 / 3 = 10.
    pe[sector] += sector_value(BarKind::PE, d->peRatio[s]);
    yield[sector] += sector_value(BarKind::Yield, d->yieldPct[s]);
    ++oth->sectorCount[sector];
  }
  for (int k = 0; k < kSectors; ++k) {
    const int count = oth->sectorCount[k];
    oth->sectorPE[k] = count != 0 ? static_cast<float>(pe[k] / count) : 0.0f;
    oth->sectorYield[k] = count != 0 ? static_cast<float>(yield[k] / count) : 0.0f;
  }
  return bad;
}

SectorShares sector_shares(int sector, BarKind kind) {
  SectorShares out;
  if (d == nullptr || d2 == nullptr || Alarm == nullptr) return out;
  const int n = slots_in_use();
  std::vector<char> seen(kSlots, 0);  // a damaged order must not list a share twice
  for (int p = 0; p < n; ++p) {
    const int s = Alarm->savedShareAt[p];
    // The range test comes first because s indexes seen and the share arrays in the tests after
    // it.
    if (s < 0 || s >= n || seen[s] || !share_in_use(s) || d->sector[s] != sector) continue;
    seen[s] = 1;
    out.share_slots.push_back(s);
    out.values.push_back(share_chart_value(kind == BarKind::PE ? d->peRatio[s] : d->yieldPct[s]));
  }
  return out;
}

int last_bar_page(int count) {
  // Taking 1 off first keeps a full page from opening an empty one: 30 bars give 0, 31 give 1.
  return count > 0 ? (count - 1) / kBarsPerPage : 0;
}

int bar_width(float value, float maximum) {
  // Written as negated comparisons so that NaN also ends here with width 0.
  if (!(maximum > 0.0f) || !(value > 0.0f)) return 0;
  const double w = std::trunc(static_cast<double>(value) * kBarScale / maximum);
  // The cap is applied before the conversion, so a value far above the maximum cannot overflow
  // int. A value of 50 under a maximum of 200 gives 70 pixels.
  return w > kBarScale ? kBarScale : static_cast<int>(w);
}

namespace {

// Positions 0..n-1 in the chart's own order, or by value, highest first (equal values keep it).
std::vector<int> order_of(const float* values, int n, bool sorted) {
  std::vector<int> order(static_cast<size_t>(n));
  for (int p = 0; p < n; ++p) order[static_cast<size_t>(p)] = p;
  // The sort moves positions, not values, so each row can still find its sector or share. It must
  // be stable for equal values to keep the chart's own order.
  if (sorted)
    std::stable_sort(order.begin(), order.end(), [values](int a, int b) { return values[a] > values[b]; });
  return order;
}

// The rows of a page over n positions in that order; the maximum is the largest value from
// position `page` on. fill(row, index) sets a row's item and label.
template <typename Fill>
BarPage page_of(const float* values, int n, int page, bool sorted, float* maximum, Fill fill) {
  BarPage rows;
  const std::vector<int> order = order_of(values, n, sorted);
  float top = 0.0f;
  // For page 0 and above, the scan starts no later than the page's first row, 30 x page, so the
  // maximum covers each row shown. With no positions left it stays 0 and so do the widths.
  for (int p = page < 0 ? 0 : page; p < n; ++p) top = std::max(top, values[order[static_cast<size_t>(p)]]);
  if (maximum) *maximum = top;
  for (int r = 0; r < kBarsPerPage; ++r) {
    const int p = kBarsPerPage * page + r;
    // Rows without a position keep the BarRow defaults: no label, width 0 and item -1. A negative
    // page gives only such rows.
    if (p < 0 || p >= n) continue;
    const int i = order[static_cast<size_t>(p)];
    BarRow& row = rows[r];
    fill(row, i);
    row.value = values[i];
    row.width = bar_width(values[i], top);
  }
  return rows;
}

}  // namespace

BarPage sector_page(BarKind kind, int page, float* maximum, bool sorted) {
  if (page < 0) page = 0;
  if (page >= kSectorPages) page = kSectorPages - 1;
  if (oth == nullptr) {
    if (maximum) *maximum = 0.0f;
    return BarPage{};
  }
  const float* avg = kind == BarKind::PE ? oth->sectorPE : oth->sectorYield;
  // The averages are indexed by sector, so the index handed over is the sector number even when
  // the page is sorted.
  return page_of(avg, kSectors, page, sorted, maximum, [](BarRow& row, int s) {
    row.item = s;
    row.label = sector_name(s);
    // Sector 59 too: every share a download adds joins it, so its bar is often the only one.
    row.shown = !row.label.empty();
  });
}

BarPage share_page(const SectorShares& shares, int page, float* maximum, bool sorted) {
  // The shorter list sets the count, so neither vector is indexed past its end.
  const int count = static_cast<int>(std::min(shares.share_slots.size(), shares.values.size()));
  return page_of(shares.values.data(), count, page, sorted, maximum, [&shares](BarRow& row, int p) {
    row.item = shares.share_slots[static_cast<size_t>(p)];
    row.label = name_of(row.item);
    row.shown = true;
  });
}

std::vector<AxisTick> axis_ticks(float minimum, float maximum) {
  std::vector<AxisTick> ticks;
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || maximum - minimum == 0.0f) return ticks;
  // For a scale of 0 to 347 this is 34, which makes the step 50 and the ticks 50, 100 and so on to
  // 300. The tick for 100 stands at x 100 x 280 / 347 = 80.
  const int64_t h = static_cast<int64_t>(std::trunc((maximum - minimum) / 10.0f));
  const int64_t step = linear_step(static_cast<double>(h));
  const int64_t lo = static_cast<int64_t>(std::trunc(minimum));
  const int64_t hi = static_cast<int64_t>(std::trunc(maximum));
  const int64_t range = static_cast<int64_t>(std::trunc(maximum - minimum));
  // The range divides each tick's x below, so a scale shorter than 1, or one that runs downwards,
  // ends here without ticks.
  if (range <= 0) return ticks;
  // Adding one step leaves out the multiple at or below a non-negative minimum: 120 with a step of
  // 50 starts at 150, and a scale from 0 has no tick at 0.
  for (int64_t v = static_cast<int64_t>(std::trunc(minimum / step)) * step + step; v <= hi; v += step)
    ticks.push_back({static_cast<int>((v - lo) * kBarScale / range), static_cast<long>(v)});
  return ticks;
}
