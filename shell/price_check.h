// The check of the latest prices: shares whose price moved by more than 20 % since the day before.
#pragma once

#include <string>

constexpr size_t kPriceCheckReportLimit = 9000;  // no lines are added once the report is longer

// The report lines ("%s has changed by %.1f %% Check latest value!\r\n") for the shares of the
// current display; empty when np <= 0 or nothing moved beyond 0.8 .. 1.2.
std::string price_check_report();
// Writes the report to the text window (nothing when empty).
void pcheck();
