// The share analyses (current and prediction), the movers and the top and bottom ten.
//
// Each ranks every share in use (a slot below fullns whose name is neither empty nor deleted), or
// those of one sector or group (ranked_only), by what its prices did over the analysis range
// tbot..ttop (state/run_state.h) and leaves the results in the store: oth->shareValue per slot,
// oth->bestShare / worstShare the ten largest and ten smallest values in ascending order (-1 after the last
// when fewer than ten shares take part). The analysis is a stepped job (start, one share per step, finish) so
// that a progress dialog can drive it in slices: 2400 shares x 250 time points for a full store.
#pragma once

#include <cstdint>
#include <vector>

#include "state/run_state.h"
#include "store/share_store.h"

constexpr int kTopTen = 10;
// The analysis kinds, by the command that asks for them.
constexpr int kCurrentAnalysis = 501;
constexpr int kPredictionAnalysis = 502;
constexpr int kMoversAnalysis = 504;
// The one share never listed (the index itself).
constexpr const char* kIndexShareName = "FTSE";
// Starting values of bestValue and worstValue.
constexpr float kBestStart = -9e23f;
constexpr float kWorstStart = 9e23f;
constexpr const char* kTooFewTimePointsText =
    "You must have more than\n1 time point to perform this operation";

// The time point the movers are measured from (newest - 1 when the movers dialog opens).
inline int16_t deltat = 0;

// The shares the analyses and the movers rank: empty for every share in use; otherwise only
// the slots it marks (the sector or group the user is looking at). Others get the value 0 and
// keep their recorded maximum and minimum.
inline std::vector<bool> ranked_only;
// A share in use that the analyses and the movers rank.
bool ranked(int slot);

// Keeps tbot and ttop inside 0..np, with tbot <= ttop. Deleting or pruning dates lowers np under
// them; the passes would otherwise read the cleared columns above np as prices of 0.
void clamp_analysis_range();

// The analysis job's work area.
struct AnalysisRun {
  int kind = kCurrentAnalysis;
  int32_t day[kTimePoints] = {};  // serial day of each time point 0..np
  int counter = 0;                // next share slot
  bool any = false;               // a share has set smallest and largest
  float smallest = 0.0f, largest = 0.0f;
  bool changed = false;  // a recorded maximum or minimum changed
};

// One step of the analysis job, by its step code:
// - PumpState::kAnalysis1 (start): clamps the range, clears every share's value, sets bestValue to
//   -9e23 and worstValue to +9e23, converts the dates to serial days; kind is 501 or 502;
// - kAnalysis2 (one share): the next slot's value, recorded maximum and minimum; false once
//   every slot below fullns is done;
// - kAnalysis3 (finish): normalises the values so that the largest and the smallest differ by 2
//   (all 0 when they are equal), builds the two lists, sets data_changed when a recorded maximum
//   or minimum changed.
// Answers whether more share steps remain (start and finish: true).
bool init_analyse(int step, AnalysisRun& run, int kind = kCurrentAnalysis);
// The whole job in one loop (no dialog).
void run_analysis(int kind);

// The ten largest and ten smallest values among the ranked shares other than "FTSE", each list
// in ascending order; the first ten in slot order fill both, later shares replace the smallest
// of the top list when greater and the largest of the bottom list when smaller, so of equal
// values the lowest slots stay. Entries beyond the eligible shares are -1.
void TopTenners(int16_t* top, int16_t* bottom, const float* values);
// Sorts n values ascending (a bubble sort from the end of the list to its start, swapping
// neighbours when the later value is smaller), moving the indices with them.
void aorder(float* values, int16_t* indices, int n);

// The movers: each share's percentage change from its price at deltat to its newest price
// (0 when the base is below 1e-9), then the two lists. deltat is first kept within 0..np - 1.
// False, changing nothing, when there is only one time point.
bool TopMovers();
