// Corporate actions: putting one share's earlier prices on the basis of its new shares.
//
// A scrip or rights issue of N new shares for every E held scales the history by E / (N + E); a
// change of share units multiplies it by a factor F; a part-paid share adds the unpaid amount A
// (pence). Only the share's prices at time points dated before the chosen one change; a missing
// price (0) stays missing, so no history is invented.
#pragma once

#include <string>

enum class CorporateAction { kScrip, kRights, kMultiplier, kPartPaid };

struct ActionInputs {
  CorporateAction kind = CorporateAction::kScrip;
  double first = 0;   // scrip, rights: new shares N; multiplier: factor F; part paid: amount A
  double second = 0;  // scrip, rights: existing shares E; unused otherwise
};

// True when the inputs give a sound change: N >= 0 and E >= 1 for scrip and rights, F > 0,
// A >= 0. Anything else would scale prices by 0 or below (the store keeps those as 0) and wipe
// the share's history.
bool action_inputs_valid(const ActionInputs& in);

// The price after the action; 0 (no price) stays 0.
float adjusted_price(const ActionInputs& in, float price);

// Applies the action to the share's prices at every time point whose date is before the date of
// time point chosen (0..np), then marks the store changed (data_changed; bAvg and bBuySell
// cleared) and recomputes the share's max and min over tbot..ttop. Returns the number of prices
// changed, or -1 with nothing changed when the inputs are not valid, the slot holds no share or
// chosen lies outside 0..np.
int apply_corporate_action(int slot, int chosen, const ActionInputs& in);

// One line for the text window saying what was applied: "Scrip issue 1 for 2 applied to BP
// before 3/7/95".
std::string corporate_action_report(int slot, int chosen, const ActionInputs& in);
