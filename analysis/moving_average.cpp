// Moving averages over calendar days, and the crossing of a price with its average.
#include "analysis/moving_average.h"

#include "store/prices.h"

// Averages are built in one pass over a price row, and separate helpers judge and locate crossings
// for callers that supply two days of prices and averages. calcmov first looks for a start time
// point, forward or backward by the sign of span, then computes a mean for each priced point from
// there on. bs_point uses FNsign to detect a change of side and bRange to grade it, while Interp
// gives the day and price of the meeting point. The helpers keep no state between calls.
int calcmov(int last, const int32_t* day, int source, int target, AverageList* list, int span) {
  const float* p = price_row(source);
  float* out = price_row(target);
  if (p == nullptr || out == nullptr || day == nullptr || last < 0 || last >= kTimePoints) return 0;
  const bool backward = span < 0;
  const int32_t e = backward ? -span : span;
  auto price = [p](int t) { return clamp_price(p[t]); };
  if (list) list->count = 0;
  int first = 1;
  while (first <= last && price(first) == 0.0f) ++first;
  if (first > last) first = 1;
  out[0] = 0.0f;
  int start = -1;
  if (backward) {
    out[last] = 0.0f;
    for (int k = last - 1; k >= 0; --k) {
      // With day[last] = 100 and span = -10, day 90 does not qualify but day 89 does, if it has a
      // price.
      if (day[last] - day[k] > e && price(k) != 0.0f) {
        // Step 3 reads the price before each point: never before time point 1.
        start = k - 3 < 1 ? 1 : k - 3;
        break;
      }
      out[k] = 0.0f;
    }
  } else {
    for (int k = first + 1; k <= last; ++k) {
      if (day[k] - day[first] > e && price(k) != 0.0f) {
        start = k;
        break;
      }
    }
    for (int k = 1; k < (start < 0 ? last + 1 : start); ++k) out[k] = 0.0f;
  }
  if (start < 0) return 0;
  int points = 0;
  for (int k = start; k <= last; ++k) {
    out[k] = 0.0f;
    if (price(k - 1) == 0.0f || price(k) == 0.0f) continue;
    // The window reaches back to a priced point strictly older than the span, so it covers
    // slightly more than span days.
    int l = k - 1;
    while (l >= 0 && !(day[k] - day[l] > e && price(l) != 0.0f)) --l;
    if (l < 0) continue;
    float sum = 0.0f;
    int n = 0;
    for (int j = l; j <= k; ++j) {
      const float v = price(j);
      if (v != 0.0f) {
        sum += v;
        ++n;
      }
    }
    // n is at least 2 here, because the prices at l and k are both non-zero.
    const float average = sum / static_cast<float>(n);
    out[k] = clamp_price(average);
    if (points < kMaxAveragePoints) ++points;
    if (list) {
      if (list->count < kMaxAveragePoints) ++list->count;
      list->point[list->count - 1] = {day[k], average};
    }
  }
  return points - 1;
}

int FNsign(float a, float b) {
  const float diff = a - b;
  return diff < 0.0f ? -1 : (diff > 0.0f ? 1 : 0);
}

int bRange(float x, float p, float q) {
  return ((x > p && x < q) || (x > q && x < p)) ? 1 : 0;
}

int bs_point(float p1, float s1, float p0, float s0, float l0, float l1) {
  // Opposite signs sum to 0 and pass, as do two days of equality; equality on one day alone sums
  // to 1 or -1 and gives no signal.
  if (FNsign(p1, s1) + FNsign(p0, s0) != 0) return kNoSignal;
  int r = p1 > p0 ? kBuy : kSell;
  if (bRange(l0, s0, p0) && bRange(l1, s1, p1)) r *= 2;
  return r;
}

void Interp(float p1, float s1, float p0, float s0, float t1, float t0, float* day, float* price) {
  if (p1 == s1) {
    *day = t1;
    *price = s1;
    return;
  }
  if (p0 == s0) {
    *day = t0;
    *price = p0;
    return;
  }
  // Both gaps have the same sign at a crossing. With p0 = 98, s0 = 100, p1 = 104, s1 = 101 and
  // days 10 to 15, the gaps are 2 and 3, giving day 12 and price 100.4.
  const float d0 = s0 - p0, d1 = p1 - s1;
  // The lines meet only where the price crosses; parallel lines keep the earlier point.
  *day = d0 + d1 == 0.0f ? t0 : t0 + d0 * (t1 - t0) / (d1 + d0);
  *price = t1 == t0 ? p0 : p0 + (p1 - p0) * (*day - t0) / (t1 - t0);
}
