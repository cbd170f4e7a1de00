// A fresh store in a scratch folder, on a fake clock, with a few shares for portfolio tests.
#pragma once

#include <cstdio>
#include <cstring>

#include "platform/sys/clock.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"

class PortfolioTest : public quotix_test::ScratchDirTest {
 public:
  void SetUp() override {
    quotix_test::ScratchDirTest::SetUp();
    ASSERT_TRUE(alloc_store());
    InitData();
    for (int p = 0; p < kPortfolios; ++p) {
      nport[p] = 0;
      for (int h = 0; h < kHoldings; ++h) d->holdShare[p][h] = -1;
    }
    data_changed = 0;
    clock_->set_local_time(2012, 6, 1);
  }
  void TearDown() override {
    free_store();
    quotix_test::ScratchDirTest::TearDown();
  }
  // n shares "SHARE0".. on the given dates (texts "3/1/95"), each priced `price` throughout.
  static void shares(int n, std::initializer_list<const char*> dates, float price = 100.0f) {
    int t = 0;
    for (const char* text : dates) d->dates[t++] = datetoi(text);
    np = static_cast<int16_t>(t - 1);
    for (int s = 0; s < n; ++s) {
      std::snprintf(d2->shareName[s], kNameSize, "SHARE%d", s);
      for (int k = 0; k < t; ++k) set_prices(s, k, price);
    }
    fullns = ns = nns = static_cast<int16_t>(n);
  }
  // A holding of portfolio p at index h.
  static void hold(int p, int h, int share, int qty, float bought, DayNumber date) {
    d->holdShare[p][h] = static_cast<int16_t>(share);
    d->holdQty[p][h] = static_cast<int16_t>(qty);
    d->holdBuyPrice[p][h] = bought;
    d->holdBuyDate[p][h] = date;
    if (nport[p] <= h) nport[p] = static_cast<int16_t>(h + 1);
  }
  // A tariff of bands 1000/1000/1000 at 1 %, 0.5 %, 0.25 %, 0.1 %.
  static void tariff(float minimum = 0, int min_mode = 1, float vat = 0, float stamp = 0) {
    d->commBand1 = d->commBand2 = d->commBand3 = 1000;
    d->commRate1 = 0.01f;
    d->commRate2 = 0.005f;
    d->commRate3 = 0.0025f;
    d->commRate4 = 0.001f;
    d->commMinimum = minimum;
    d->commMinMode = static_cast<int16_t>(min_mode);
    d->vatRate = vat;
    d->stampDuty = stamp;
  }
  platform::ScopedFakeClock clock_;
};
