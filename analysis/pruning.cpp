// The three stages of the pruning rule over the store's dates.
#include "analysis/pruning.h"

namespace {

// d1 - d2 in days, as a 16-bit unsigned difference.
uint16_t days_between(int32_t d1, int32_t d2) {
  return static_cast<uint16_t>(d1 - d2);
}

}  // namespace

std::vector<int> prune_marks(const DayNumber* dates, int newest, const int16_t rule[kPruneFields]) {
  std::vector<int> marks;
  if (dates == nullptr || newest <= 1) return marks;
  auto D = [dates](int t) { return serial_day(dates[t]); };
  // Stage k walks down from t while t > 0 (and, when bounded, within span days of the anchor
  // where it began); it leaves t where it stopped, the next stage's anchor.
  int t = newest - 1;
  auto stage = [&](int32_t anchor, uint16_t separation, bool bounded, uint16_t span) {
    int32_t kept = anchor;
    for (; t > 0 && (!bounded || days_between(anchor, D(t)) <= span); --t) {
      if (days_between(kept, D(t)) < separation) {
        marks.push_back(t);
      } else {
        kept = D(t);
      }
    }
  };
  const auto value = [rule](int field) { return static_cast<uint16_t>(rule[field]); };
  stage(D(newest), value(kSeparation1), true, value(kSpan1));
  // A stage that reached time point 0 leaves nothing for the later ones.
  if (t <= 0) return marks;
  const int b = t--;
  stage(D(b), value(kSeparation2), true, value(kSpan2));
  if (t <= 0) return marks;
  const int c = t--;
  stage(D(c), value(kSeparation3), false, 0);
  return marks;
}
