// A store as an import of the exchange forms leaves it: every field the CSV form carries set to
// a value it carries exactly (reals at two decimals, names and notes with commas, ten years of
// results, a full portfolio, alarm levels, groups, sector names, pruning), the identity display
// orders and results lookup, and nothing in the fields the form does not carry.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace exchange_fixture {

// A real the forms carry exactly: hundredths as a float.
inline float cents(long v) {
  return static_cast<float>(v) / 100.0f;
}

// Clears every block, the prices and the store's tables and counters.
inline void empty_store() {
  std::memset(d, 0, sizeof(DBlock));
  std::memset(d2, 0, sizeof(D2Block));
  std::memset(oth, 0, sizeof(OthBlock));
  std::memset(rmb, 0, sizeof(ResultsRecord) * kSlots);
  std::memset(Alarm, 0, sizeof(AlarmBlock));
  std::memset(pr1, 0, kPriceBlockAlloc);
  std::memset(pr2, 0, kPriceBlockAlloc);
  std::memset(sectors, 0, sizeof sectors);
  std::memset(dp, 0, sizeof dp);
  std::memset(slookup, 0, sizeof slookup);
  std::memset(nport, 0, sizeof nport);
  np = ns = fullns = nns = 0;
  GrpCnt = 0;
}

// The fixture with `shares` shares over `days` weekdays from 2 January 1995.
inline void fill(int shares, int days) {
  empty_store();
  np = static_cast<int16_t>(days - 1);
  DayNumber day = rdat(2, 1, 95);
  for (int t = 0; t < days; ++t) {
    d->dates[t] = day;
    day = PreviousDay(day, weekday_of(day) == 4 ? 3 : 1);
  }
  ns = fullns = nns = static_cast<int16_t>(shares);
  for (int s = 0; s < shares; ++s) {
    if (s % 7 == 3)
      std::snprintf(d2->shareName[s], kNameSize, "M,S %d", s);
    else
      std::snprintf(d2->shareName[s], kNameSize, "SHARE %03d", s);
    d->sector[s] = static_cast<int16_t>(s % kSectors);
    d->maxPrice[s] = cents(10000 + 37 * s);
    d->minPrice[s] = cents(5000 + 11 * s);
    d->peRatio[s] = cents(1234 + s);
    d->yieldPct[s] = cents(s % 900);
    for (int t = 0; t <= np; ++t) set_pr(s, t, (s + t) % 17 == 0 ? 0.0f : cents(2500 + 101 * s + 13 * t));

    ResultsRecord& r = rmb[s];
    if (s % 5 == 1)
      std::snprintf(r.fullName, sizeof r.fullName, "Acme, Holdings %d", s);
    else
      std::snprintf(r.fullName, sizeof r.fullName, "Company %d plc", s);
    r.yearEndMonth = static_cast<uint8_t>(1 + s % 12);
    r.finalMonth = static_cast<uint8_t>(1 + (s + 3) % 12);
    r.interimMonth = static_cast<uint8_t>(1 + (s + 9) % 12);
    r.numShares = 5000000 + 1000 * s;
    if (s % 4 == 0) std::snprintf(r.notes, sizeof r.notes, "up 5%%, div same %d", s);
    r.interimDiv = cents(100 + s);
    r.finalDiv = cents(250 + s);
    for (int k = 0; k < 10; ++k) {
      ResultsYear& y = r.years[k];
      y.year = static_cast<int16_t>(1995 - k);
      y.turnover = cents(100000 + 1000 * k + s);
      y.profit = cents((k % 3 == 2 ? -1 : 1) * (5000 + 10 * k + s));
      y.eps = cents(450 + k);
      y.dividend = cents(300 + k);
      y.type = static_cast<uint8_t>(k % 4);
    }
  }
  for (int i = 0; i < kSlots; ++i) {
    slookup[i] = static_cast<int16_t>(i);
    Alarm->shareAt[i] = Alarm->positionOf[i] = Alarm->savedShareAt[i] = Alarm->savedPositionOf[i] =
        static_cast<int16_t>(i);
  }
  // Portfolio 1 full, portfolio 3 with three holdings, 2 and 4 empty.
  std::snprintf(d->portName[0], sizeof d->portName[0], "Growth, Income");
  std::snprintf(d->portName[2], sizeof d->portName[2], "Pension");
  for (int p = 0; p < kPortfolios; ++p)
    for (int h = 0; h < kHoldings; ++h) d->holdShare[p][h] = -1;
  nport[0] = kHoldings;
  nport[2] = 3;
  for (int p : {0, 2})
    for (int h = 0; h < nport[p]; ++h) {
      d->holdShare[p][h] = static_cast<int16_t>((7 * h + p) % shares);
      d->holdQty[p][h] = static_cast<int16_t>(32000 - 100 * h);
      d->holdBuyDate[p][h] = h == 5 ? rdat(1, 6, 145) : d->dates[h % days];  // one bought in 2045
      d->holdBuyPrice[p][h] = cents(12345 + h);
      d->holdBuyComm[p][h] = cents(1500 + h);
      d->holdSellComm[p][h] = cents(h % 3 == 0 ? 0 : 1600 + h);
      d->holdDividend[p][h] = cents(10 * h);
      d->holdTaken[p][h] = cents(h % 2 ? 500 : 0);
      d->holdAutoComm[p][h] = static_cast<uint8_t>(h % 2);
    }
  d->commRate1 = cents(165) / 100.0f;
  d->commRate2 = cents(50) / 100.0f;
  d->commRate3 = cents(25) / 100.0f;
  d->commBand1 = cents(700000);
  d->commBand2 = cents(1300000);
  d->commBand3 = cents(2000000);
  d->commBand4 = d->commBand1 + d->commBand2 + d->commBand3;
  d->commRate4 = cents(10) / 100.0f;
  d->commMinMode = 1;
  d->commMinimum = cents(2500);
  d->stampDuty = cents(50);
  d->vatRate = cents(1750);
  for (int s = 0; s < kSectors; ++s) std::snprintf(sectors[s], kSectorNameSize, "Sector %d", s);
  std::snprintf(sectors[7], kSectorNameSize, "Oil, Gas; Chem");
  const int16_t pruning[5] = {1, 7, 30, 30, 90};
  std::memcpy(dp, pruning, sizeof dp);
  for (int w = 0; w < kAlarmWords; ++w) Alarm->alarmSettings[w] = static_cast<int16_t>(w * 3 - 5);
  Alarm->findSelection = 3;
  Alarm->zeroPriceAlarm = 1;
  for (int s = 0; s < shares; ++s) {
    Alarm->hiAlarm[s] = static_cast<int16_t>(s % 3 ? 1000 + s : 0);
    Alarm->loAlarm[s] = static_cast<int16_t>(s % 3 ? 500 + s : 0);
    Alarm->alarmFlags[s] = static_cast<int16_t>(s % 4);
    Alarm->groupBits[0][s] = static_cast<uint16_t>(s % 5 == 0 ? 0x8001 : 0);
    Alarm->groupBits[3][s] = static_cast<uint16_t>(s % 11 == 0 ? 0x4000 : 0);
  }
  GrpCnt = 5;
  for (int g = 0; g < GrpCnt; ++g)
    std::snprintf(Alarm->groupName[g], sizeof Alarm->groupName[g], "Group %d", g);
  std::snprintf(Alarm->groupName[1], sizeof Alarm->groupName[1], "Banks, Insurers");
}

}  // namespace exchange_fixture
