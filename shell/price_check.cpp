// Compares each displayed share's latest price with the one before.
#include "shell/price_check.h"

#include <cstdio>

#include "shell/report.h"
#include "store/prices.h"
#include "store/share_store.h"

std::string price_check_report() {
  std::string report;
  if (np <= 0 || !np_in_range() || Alarm == nullptr || d2 == nullptr) return report;
  for (int i = 0; i < ns && i < kSlots; ++i) {
    const int slot = Alarm->shareAt[i];
    if (slot < 0 || slot >= kSlots) continue;
    const float p1 = get_pr(slot, np), p0 = get_pr(slot, np - 1);
    // A zero price on either day skips the share, which also keeps the division below from a zero
    // divisor.
    if (p1 == 0.0f || p0 == 0.0f) continue;
    const float r = p1 / p0;
    // A move from 100 to 125 gives r = 1.25 and is reported as 25.0 %; one from 100 to 110 stays
    // inside the band.
    if (r >= 0.8f && r <= 1.2f) continue;
    // Tested before appending, so the report can pass the limit by one line.
    if (report.size() > kPriceCheckReportLimit) break;
    char line[128];
    std::snprintf(line, sizeof line, "%.*s has changed by %.1f %% Check latest value!\r\n", kNameSize - 1,
                  d2->shareName[slot], (r - 1.0f) * 100.0f);
    report += line;
  }
  return report;
}

void pcheck() {
  const std::string report = price_check_report();
  if (!report.empty()) WriteWin(report);
}
