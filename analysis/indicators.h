// The market indicators: how many shares rose, fell, or reached a new recorded maximum or
// minimum on the latest day, with the four groups of those shares.
#pragma once

#include <string>

// The groups refilled when they exist (exact names).
constexpr const char* kUppersGroup = "Uppers";
constexpr const char* kDownersGroup = "Downers";
constexpr const char* kNewMaxGroup = "NewMax";
constexpr const char* kNewMinGroup = "NewMin";

struct IndicatorResult {
  bool ran = false;  // false: no day before the evaluated one, nothing was done
  int t = 0;         // the evaluated time point
  int counted = 0;   // shares in use
  int up = 0, down = 0, unchanged = 0, new_max = 0, new_min = 0;
  std::string text;  // the five report lines, each ending in CR LF
};

// Evaluates time point T = np, or np - 1 while bTele400DL is set (the latest complete day),
// against T - 1 for every share in use: a higher price counts up, a lower one down (a missing
// price at T is a fall, and never a new minimum); a price above the recorded maximum raises it,
// a non-zero price below the recorded minimum lowers it. Each existing group of the four names
// is emptied and then holds exactly the shares counted for it. The percentages are of the
// shares counted (0 % when there are none). Sets data_changed when a recorded value or a group
// changed. Nothing is done when T is 0.
IndicatorResult Indicators();
