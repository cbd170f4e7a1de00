// Pruning: which time points a rule thins out so that old data is evenly spaced in time.
//
// The rule has three stages walking back from the newest time point N. Within span 1 days of N
// a time point is dropped when it lies less than separation 1 days after the last one kept;
// within span 2 days of where the first stage stopped, separation 2 applies; everything older
// keeps separation 3. Day differences are taken in 16 bits, as the rule's values are. Time
// point 0 and the newest are never dropped; a separation of 0 drops nothing in its stage.
#pragma once

#include <cstdint>
#include <vector>

#include "store/dates.h"

// The rule's values in the store's order (dp): separations 1, 2, 3, then spans 1 and 2 (days).
enum PruneField { kSeparation1 = 0, kSeparation2 = 1, kSeparation3 = 2, kSpan1 = 3, kSpan2 = 4 };
constexpr int kPruneFields = 5;

// The time points of dates[0..newest] the rule marks for deletion, in falling order. Nothing
// with fewer than three time points. Reads no date outside 0..newest.
std::vector<int> prune_marks(const DayNumber* dates, int newest, const int16_t rule[kPruneFields]);
