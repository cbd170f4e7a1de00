// A freshly allocated, empty store for each test, and helpers to fill it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(alloc_store());
    InitData();
    bAvg = 0;
    TwoDate = 0;
    store_alert = record_alert;
    alerts().clear();
  }
  void TearDown() override {
    free_store();
    store_alert = saved_alert_;
  }

  // Sets the time points' dates from texts ("1/2/95"); np becomes their count - 1.
  static void set_dates(std::initializer_list<const char*> texts) {
    int t = 0;
    for (const char* text : texts) d->dates[t++] = datetoi(text);
    np = static_cast<int16_t>(t - 1);
  }
  // Makes n share slots in use, all seen by the view.
  static void use_slots(int n) { fullns = ns = nns = static_cast<int16_t>(n); }
  // Sets a row's prices at time points 0, 1, ...
  static void set_row(int row, std::initializer_list<float> prices) {
    int t = 0;
    for (float p : prices) set_pr(row, t++, p);
  }
  static std::vector<float> row_values(int row) {
    std::vector<float> v;
    for (int t = 0; t <= np; ++t) v.push_back(get_pr(row, t));
    return v;
  }

  static std::vector<std::string>& alerts() {
    static std::vector<std::string> a;
    return a;
  }
  static void record_alert(const char* text) { alerts().push_back(text); }

 private:
  void (*saved_alert_)(const char*) = store_alert;
};
