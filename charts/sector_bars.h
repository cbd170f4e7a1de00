// The sector bar charts' figures: sector averages of PE and yield, one sector's shares, the bars
// of a page and the ticks of the scale. No drawing here: the dialogs show what this computes.
//
// Both charts count every share in use (slots below fullns, deleted ones left out) in the
// committed display order, whatever the chooser shows. A page has 30 bars; a bar of value v is
// trunc(v x 280 / maximum) pixels wide, and the scale maps 0 .. maximum onto x = 0 .. 280, so a
// bar drawn from the scale's left edge ends at its value's tick.
#pragma once

#include <array>
#include <string>
#include <vector>

enum class BarKind { PE = 400, Yield = 401 };

constexpr int kBarsPerPage = 30;
constexpr int kBarScale = 280;               // pixels of the largest bar
constexpr int kSectorPages = 2;              // 60 sectors
constexpr float kMaxSectorPE = 10000.0f;     // larger PE ratios count as 0 in the sector averages
constexpr float kMaxChartValue = 100000.0f;  // larger yields (and, in a sector's chart, PE) count as 0

// The value a share adds to its sector's sums: 0 for values above the kind's limit, below
// 1e-10 (negative ones included) or not finite.
float sector_value(BarKind kind, float v);
// The value a share shows in its sector's chart: 0 above 100000, below 0 or not finite.
float share_chart_value(float v);

// Counts every share in use into oth->sectorCount and sums its PE ratio and yield into
// oth->sectorPE and oth->sectorYield, which then hold the averages (0 for an empty sector).
// Shares whose sector is outside 0..59 are not counted: their slots are returned, in slot order.
std::vector<int> sector_averages();

// One sector's shares in the committed display order, with the value of each.
struct SectorShares {
  std::vector<int> share_slots;
  std::vector<float> values;
};
SectorShares sector_shares(int sector, BarKind kind);

// The index of the last page of a chart of count bars (0 for up to 30).
int last_bar_page(int count);
// The width of a bar for a maximum (0 when the maximum is not above 0), within 0..280.
int bar_width(float value, float maximum);

struct BarRow {
  bool shown = false;  // the label shows (a bar without label keeps its width, 0 for no item)
  std::string label;   // the sector's or the share's name
  int width = 0;
  float value = 0.0f;  // what the bar stands for
  int item = -1;       // the sector, or the share slot; -1 for a row without one
};
using BarPage = std::array<BarRow, kBarsPerPage>;

// Page 0 or 1 of the sector chart from the averages of sector_averages(): sector 30 x page + row,
// or with sorted the sectors by average, highest first; the scale's maximum is the largest
// average from position `page` to 59; a sector without a name shows no label. Answers the
// maximum in *maximum.
BarPage sector_page(BarKind kind, int page, float* maximum, bool sorted = false);
// A page of a sector's chart (sorted: by value, highest first): the maximum is the largest value
// from position `page` on; rows past the last share have neither label nor bar.
BarPage share_page(const SectorShares& shares, int page, float* maximum, bool sorted = false);

// One tick of the scale strip: its x (0..280) and its value.
struct AxisTick {
  int x;
  long value;
};
// The ticks of a scale from minimum to maximum: the step is the smallest of 1, 5, 10, 50, 100,
// 200, 500 above trunc(range / 10) (1000 when none is); ticks from the first multiple of the step
// above trunc(minimum / step) x step up to trunc(maximum). None for a range below 1.
std::vector<AxisTick> axis_ticks(float minimum, float maximum);
