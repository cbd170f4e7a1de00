// Prices whose 3-day average the price crosses once: 15 consecutive days, 120 falling by 2 to
// 100, then 130, 132, 134, 136 (a Buy between the eleventh and twelfth day).
#pragma once

#include <vector>

inline std::vector<float> crossing_prices() {
  std::vector<float> p;
  for (int v = 120; v >= 100; v -= 2) p.push_back(static_cast<float>(v));
  for (int v = 130; v <= 136; v += 2) p.push_back(static_cast<float>(v));
  return p;
}
