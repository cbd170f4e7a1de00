// A fresh store for each analysis test, with helpers to fill a few shares over a few dates.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "state/run_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_slots.h"
#include "store/share_store.h"

class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(alloc_store());
    InitData();
    data_changed = 0;
    bBuySell = 0;
    bTele400DL = 0;
    weight = 1.0f;
    tbot = ttop = 0;
    GrpCnt = 0;
  }
  void TearDown() override { free_store(); }

  // Time points on the days given as offsets from 1 May 1995; np becomes their count - 1 and
  // ttop the newest.
  static void set_days(std::initializer_list<int> offsets) {
    int t = 0;
    for (int off : offsets) d->dates[t++] = PreviousDay(rdat(1, 5, 95), off);
    np = static_cast<int16_t>(t - 1);
    ttop = np;
  }
  // Consecutive days 0..n-1.
  static void set_consecutive_days(int n) {
    for (int t = 0; t < n; ++t) d->dates[t] = PreviousDay(rdat(1, 5, 95), t);
    np = static_cast<int16_t>(n - 1);
    ttop = np;
  }
  // Adds share slot fullns named name with prices at time points 0, 1, ...; returns its slot.
  static int add_share(const char* name, std::initializer_list<float> prices) {
    const int s = fullns;
    std::snprintf(d2->shareName[s], kNameSize, "%s", name);
    int t = 0;
    for (float p : prices) set_pr(s, t++, p);
    fullns = ns = nns = static_cast<int16_t>(s + 1);
    return s;
  }
  static std::vector<int> list(const int16_t* l) {
    std::vector<int> v;
    for (int i = 0; i < 10 && l[i] >= 0; ++i) v.push_back(l[i]);
    return v;
  }
};
