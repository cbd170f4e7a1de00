// The market indicators.
#include "analysis/indicators.h"

#include <cstdio>
#include <vector>

#include "state/run_state.h"
#include "store/dates.h"
#include "store/groups.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// A group's membership bits over the slots below fullns, to see whether a refill changed it.
std::vector<bool> members(int g) {
  std::vector<bool> m;
  if (g < 0) return m;
  for (int s = 0; s < fullns && s < kSlots; ++s) m.push_back((Alarm->groupBits[g / 16][s] >> (g % 16)) & 1u);
  return m;
}

std::string count_line(int n, int of, const char* what) {
  char line[80];
  std::snprintf(line, sizeof line, "%-4d (%2d%%) shares %s\r\n", n, of > 0 ? n * 100 / of : 0, what);
  return line;
}

}  // namespace

IndicatorResult Indicators() {
  IndicatorResult r;
  if (d == nullptr || d2 == nullptr || Alarm == nullptr || !np_in_range()) return r;
  const int t = bTele400DL ? np - 1 : np;
  if (t <= 0) return r;
  r.ran = true;
  r.t = t;
  const int groups[4] = {FindGroup(kUppersGroup), FindGroup(kDownersGroup), FindGroup(kNewMaxGroup),
                         FindGroup(kNewMinGroup)};
  enum { kUp, kDown, kMax, kMin };
  std::vector<bool> before[4];
  for (int i = 0; i < 4; ++i) {
    before[i] = members(groups[i]);
    if (groups[i] >= 0) ZeroGroup(groups[i]);
  }
  bool changed = false;
  for (int s = 0; s < fullns && s < kMaxShares; ++s) {
    if (!share_in_use(s)) continue;
    ++r.counted;
    const float now = get_pr(s, t), was = get_pr(s, t - 1);
    if (now > was) {
      ++r.up;
      SetGrpData(groups[kUp], s);
    } else if (now < was) {
      ++r.down;
      SetGrpData(groups[kDown], s);
    } else {
      ++r.unchanged;
    }
    if (now > d->maxPrice[s]) {
      ++r.new_max;
      SetGrpData(groups[kMax], s);
      d->maxPrice[s] = now;
      changed = true;
    }
    // A minimum of 0 is none recorded yet (a share a download has just added): its first price
    // is its minimum, as its first price is its maximum above.
    if (now != 0.0f && (now < d->minPrice[s] || d->minPrice[s] <= 0.0f)) {
      ++r.new_min;
      SetGrpData(groups[kMin], s);
      d->minPrice[s] = now;
      changed = true;
    }
  }
  for (int i = 0; i < 4; ++i) changed = changed || members(groups[i]) != before[i];
  if (changed) data_changed = 1;
  r.text = "Market Indicators run for " + date_text(d->dates[t]) + "\r\n";
  r.text += count_line(r.up, r.counted, "have gone up");
  r.text += count_line(r.down, r.counted, "have gone down");
  r.text += count_line(r.new_max, r.counted, "have a new maximum");
  r.text += count_line(r.new_min, r.counted, "have a new minimum");
  return r;
}
