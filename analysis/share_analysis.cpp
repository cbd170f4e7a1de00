// The share analyses, the movers and the top and bottom ten.
#include "analysis/share_analysis.h"

#include <cstring>

#include "store/dates.h"
#include "store/prices.h"

namespace {

// The whole name must match, so a longer name that merely begins with the index name is not
// excluded.
bool is_index_share(int slot) {
  return std::strncmp(d2->shareName[slot], kIndexShareName, kNameSize) == 0;
}

// Position of the smallest value among n; of equal values the one of the highest slot, so that a
// later replacement keeps the lower slots.
int smallest_at(const float* v, const int16_t* slot, int n) {
  int k = 0;
  for (int i = 1; i < n; ++i)
    if (v[i] < v[k] || (v[i] == v[k] && slot[i] > slot[k])) k = i;
  return k;
}
// The mirror of smallest_at for the bottom list: among equal values the highest slot is the first
// to be replaced.
int largest_at(const float* v, const int16_t* slot, int n) {
  int k = 0;
  for (int i = 1; i < n; ++i)
    if (v[i] > v[k] || (v[i] == v[k] && slot[i] > slot[k])) k = i;
  return k;
}

// The value of one share over tbot..ttop, with its recorded maximum and minimum over the range.
float analyse_share(const AnalysisRun& run, int s, float* hi, float* lo) {
  const float* p = price_row(s);
  const int newest = np;
  *hi = *lo = clamp_price(p[newest]);
  // The prediction weighs by where the price stands in the range recorded before this pass.
  float range = d->maxPrice[s] - d->minPrice[s];
  // A share with no recorded spread would otherwise divide by zero in the prediction.
  if (range == 0.0f) range = 1.0f;
  float value = 0.0f, previous_slope = 0.0f;
  bool have_slope = false;
  int count = 0;
  for (int a = tbot; a <= ttop; ++a) {
    const float now = clamp_price(p[a]);
    if (now > *hi) *hi = now;
    // A missing price never becomes the minimum, and if the newest price was missing, the first
    // real one replaces that starting value.
    if (now > 0.1f && (now < *lo || !(*lo > 0.1f))) *lo = now;  // as MaxMinCalc
    // Time point 0 counts towards the maximum and minimum but has no earlier price to compare
    // with.
    if (a == 0) continue;
    const float before = clamp_price(p[a - 1]);
    if (!(before > 0.1f)) continue;  // a missing later price counts as a fall to 0
    if (run.kind == kCurrentAnalysis) {
      value = value + (now - before) / 100.0f / before;
      // The factor multiplies the running total, so earlier changes are scaled again at each later
      // point. With weight 50 and 20 days since tbot it is 1.1; with weight 0 it stays 1.
      value = value * (1.0f + static_cast<float>(run.day[a] - run.day[tbot]) * weight / 10000.0f);
      ++count;
    } else {
      // Two time points on one day (or an undated one) give no slope.
      if (d->dates[a] == 0 || d->dates[a - 1] == 0 || run.day[a] == run.day[a - 1]) continue;
      const float slope = (now - before) / static_cast<float>(run.day[a] - run.day[a - 1]);
      if (have_slope) {
        // The change of slope counts fully at the recorded minimum and not at all at the recorded
        // maximum. With a range of 100 to 200 and a price of 150, a slope going from 1 to 3 adds
        // 0.5 * 2 = 1.
        value = value + (1.0f - (now - d->minPrice[s]) / range) * (slope - previous_slope);
        ++count;
      }
      previous_slope = slope;
      have_slope = true;
    }
  }
  // The factor 100 undoes the division by 100 in the current analysis when no weight is set; a
  // share with no counted points keeps 0.
  if (count > 0) value = value * (weight != 0.0f ? 1.0f : 100.0f) / static_cast<float>(count);
  return value;
}

}  // namespace

// A slot beyond the end of a non-empty ranked_only counts as unmarked.
bool ranked(int slot) {
  return share_in_use(slot) &&
         (ranked_only.empty() || (static_cast<size_t>(slot) < ranked_only.size() && ranked_only[slot]));
}

void clamp_analysis_range() {
  const int16_t top = np_in_range() ? np : 0;
  if (ttop < 0 || ttop > top) ttop = top;
  if (tbot < 0) tbot = 0;
  if (tbot > ttop) tbot = ttop;
}

// All progress lives in run, so the same object must go through start, the share steps and finish
// in that order. kind is read only at the start.
bool init_analyse(int step, AnalysisRun& run, int kind) {
  if (d == nullptr || d2 == nullptr || oth == nullptr || !np_in_range()) return false;
  switch (static_cast<PumpState>(step)) {
    case PumpState::kAnalysis1: {
      run = AnalysisRun();
      run.kind = kind;
      clamp_analysis_range();
      for (int s = 0; s < kMaxShares; ++s) oth->shareValue[s] = 0.0f;
      for (int i = 0; i < kTopTen; ++i) {
        oth->bestValue[i] = kBestStart;
        oth->worstValue[i] = kWorstStart;
      }
      for (int t = 0; t <= np; ++t) run.day[t] = serial_day(d->dates[t]);
      return true;
    }
    case PumpState::kAnalysis2: {
      const int s = run.counter;
      if (s >= fullns || s >= kMaxShares) return false;
      ++run.counter;
      // A slot that is not ranked still uses up a step, and its value stays at the 0 set by the
      // start.
      if (ranked(s) && price_row(s) != nullptr) {
        float hi = 0.0f, lo = 0.0f;
        const float v = analyse_share(run, s, &hi, &lo);
        if (d->maxPrice[s] != hi || d->minPrice[s] != lo) run.changed = true;
        // Stored only after analyse_share returns, since the prediction reads the previous maximum
        // and minimum.
        d->maxPrice[s] = hi;
        d->minPrice[s] = lo;
        oth->shareValue[s] = v;
        if (!run.any || v < run.smallest) run.smallest = v;
        if (!run.any || v > run.largest) run.largest = v;
        run.any = true;
      }
      // The call that handles the last slot already returns false, so a false result does not mean
      // that no work was done.
      return run.counter < fullns && run.counter < kMaxShares;
    }
    case PumpState::kAnalysis3: {
      // Values are scaled, not shifted, so signs survive: a smallest of -3 and a largest of 1
      // become -1.5 and 0.5. If no share was ranked, both ends are still 0 and so is the span.
      const float span = run.largest - run.smallest;
      for (int s = 0; s < fullns && s < kMaxShares; ++s)
        oth->shareValue[s] = span == 0.0f ? 0.0f : oth->shareValue[s] * 2.0f / span;
      TopTenners(oth->bestShare, oth->worstShare, oth->shareValue);
      if (run.changed) data_changed = 1;
      return true;
    }
    default:
      return false;
  }
}

void run_analysis(int kind) {
  AnalysisRun run;
  if (!init_analyse(static_cast<int>(PumpState::kAnalysis1), run, kind)) return;
  while (init_analyse(static_cast<int>(PumpState::kAnalysis2), run)) {
  }
  init_analyse(static_cast<int>(PumpState::kAnalysis3), run);
}

// Each pass brings the smallest remaining value to position pass. Equal neighbours are not
// swapped, so they keep their relative order.
void aorder(float* values, int16_t* indices, int n) {
  for (int pass = 0; pass < n - 1; ++pass)
    for (int i = n - 1; i > pass; --i)
      if (values[i] < values[i - 1]) {
        const float v = values[i];
        values[i] = values[i - 1];
        values[i - 1] = v;
        const int16_t k = indices[i];
        indices[i] = indices[i - 1];
        indices[i - 1] = k;
      }
}

void TopTenners(int16_t* top, int16_t* bottom, const float* values) {
  float top_v[kTopTen], bottom_v[kTopTen];
  int n = 0, low = 0, high = 0;  // the top list's smallest, the bottom list's largest
  for (int i = 0; i < kTopTen; ++i) top[i] = bottom[i] = -1;
  for (int s = 0; s < fullns && s < kMaxShares; ++s) {
    if (!ranked(s) || is_index_share(s)) continue;
    const float v = values[s];
    // With fewer than ten eligible shares both lists hold the same slots, and low and high are
    // never needed.
    if (n < kTopTen) {
      top[n] = bottom[n] = static_cast<int16_t>(s);
      top_v[n] = bottom_v[n] = v;
      ++n;
      if (n == kTopTen) {
        low = smallest_at(top_v, top, n);
        high = largest_at(bottom_v, bottom, n);
      }
      continue;
    }
    // low must be found again after each replacement, because the new entry may no longer be the
    // smallest.
    if (v > top_v[low]) {
      top[low] = static_cast<int16_t>(s);
      top_v[low] = v;
      low = smallest_at(top_v, top, n);
    }
    if (v < bottom_v[high]) {
      bottom[high] = static_cast<int16_t>(s);
      bottom_v[high] = v;
      high = largest_at(bottom_v, bottom, n);
    }
  }
  // Only the n filled entries are sorted, which leaves the -1 entries at the end.
  aorder(top_v, top, n);
  aorder(bottom_v, bottom, n);
}

// The moves go into the same shareValue and list arrays as the analyses, so each run overwrites
// the other's results.
bool TopMovers() {
  if (d == nullptr || d2 == nullptr || oth == nullptr || !np_in_range() || np == 0) return false;
  if (deltat < 0) deltat = 0;
  // np is at least 1 here, so the base time point is valid and earlier than the newest.
  if (deltat > np - 1) deltat = static_cast<int16_t>(np - 1);
  for (int s = 0; s < kMaxShares; ++s) {
    float move = 0.0f;
    if (s < fullns && ranked(s)) {
      // Without a price at either end there is no move (a share missing from the newest
      // download did not fall to 0).
      const float base = get_pr(s, deltat), latest = get_pr(s, np);
      if (base >= 1e-9f && latest > 0.0f) move = (latest - base) / base;
    }
    // A move from 80 to 100 is stored as 25; a share without a move is stored as 0 and can still
    // be listed.
    oth->shareValue[s] = move * 100.0f;
  }
  TopTenners(oth->bestShare, oth->worstShare, oth->shareValue);
  return true;
}
