// Scrip and rights issues, multipliers and part-paid shares over one share's history.
#include "analysis/corporate_actions.h"

#include <cstdio>
#include <cstring>

#include "state/run_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_slots.h"
#include "store/share_store.h"
#include "store/time_points.h"

// Rewrites one share's older prices after a change in its capital, and words the report of it.
// apply_corporate_action checks the inputs here first, passes each earlier price through
// adjusted_price and then refreshes what depends on prices. The check also keeps the scrip and
// rights divisor, first + second, at 1 or more.
bool action_inputs_valid(const ActionInputs& in) {
  switch (in.kind) {
    case CorporateAction::kScrip:
    case CorporateAction::kRights:
      return in.first >= 0 && in.second >= 1;
    case CorporateAction::kMultiplier:
      return in.first > 0;
    case CorporateAction::kPartPaid:
      return in.first >= 0;
  }
  return false;
}

float adjusted_price(const ActionInputs& in, float price) {
  // Without this a part payment would turn a missing price into the amount itself.
  if (price == 0.0f) return 0.0f;
  double p = price;
  switch (in.kind) {
    case CorporateAction::kScrip:
    case CorporateAction::kRights:
      // One new share for every 2 held turns 150 into 150 * 2 / 3 = 100.
      p = p * in.second / (in.first + in.second);
      break;
    case CorporateAction::kMultiplier:
      p *= in.first;
      break;
    case CorporateAction::kPartPaid:
      p += in.first;
      break;
  }
  return static_cast<float>(p);
}

int apply_corporate_action(int slot, int chosen, const ActionInputs& in) {
  // Locking comes last in the chain, so a refusal by any earlier check returns without holding the
  // lock.
  if (!action_inputs_valid(in) || !share_in_use(slot) || !np_in_range() || store_is_empty() || chosen < 0 ||
      chosen > np || lock_mem() == nullptr)
    return -1;
  const DayNumber before = d->dates[chosen];
  int changed = 0;
  for (int t = 0; t <= np && d->dates[t] < before; ++t) {
    const float p = get_pr(slot, t);
    const float q = adjusted_price(in, p);
    // Missing prices and a multiplier of 1 leave the price as it was, so they are neither written
    // nor counted.
    if (q != p) {
      set_pr(slot, t, q);
      ++changed;
    }
  }
  unlock_mem();
  data_changed = 1;
  bAvg = bBuySell = 0;
  // Runs after the loop so that the maximum and minimum come from the adjusted prices.
  MaxMinCalc(slot, tbot, ttop);
  return changed;
}

std::string corporate_action_report(int slot, int chosen, const ActionInputs& in) {
  const std::string name = slot >= 0 && slot < kSlots && d2 != nullptr
                               ? std::string(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize))
                               : std::string();
  const std::string date =
      d != nullptr && chosen >= 0 && chosen < kTimePoints ? date_text(d->dates[chosen]) : "";
  char what[64];
  switch (in.kind) {
    case CorporateAction::kScrip:
      std::snprintf(what, sizeof what, "Scrip issue %.0f for %.0f", in.first, in.second);
      break;
    case CorporateAction::kRights:
      std::snprintf(what, sizeof what, "Rights issue %.0f for %.0f", in.first, in.second);
      break;
    case CorporateAction::kMultiplier:
      std::snprintf(what, sizeof what, "Multiplier %g", in.first);
      break;
    case CorporateAction::kPartPaid:
      std::snprintf(what, sizeof what, "Part payment of %.2f", in.first);
      break;
  }
  return std::string(what) + " applied to " + name + " before " + date;
}
