// Price access with its clamp and the lock around the two price blocks.
#include "store/prices.h"

float* pr1 = nullptr;
float* pr2 = nullptr;

float get_pr_fault() {
  store_alert("Invalid Price");
  return 0.0f;
}

float* lock_mem() {
  if (pr1 == nullptr || pr2 == nullptr) {
    store_alert("Not enough memory");
    lalloc = 0;
    return nullptr;
  }
  lalloc = 1;
  return pr1;
}

void unlock_mem() {
  // The blocks stay at fixed addresses here; nothing to release beyond the bookkeeping.
}

float get_prices(int row, int t) {
  if (lock_mem() == nullptr) return -1.0f;
  float p = get_pr(row, t);
  unlock_mem();
  return p;
}

float latest_price_at(int row, int t) {
  if (lock_mem() == nullptr) return 0.0f;
  const float p = latest_price_locked(row, t);
  unlock_mem();
  return p;
}

void set_prices(int row, int t, float price) {
  if (lock_mem() == nullptr) return;
  set_pr(row, t, price);
  unlock_mem();
}

void set_prices_array(int row, const float* prices) {
  if (prices == nullptr || lock_mem() == nullptr) return;
  for (int t = 0; t <= np && t < kTimePoints; ++t) set_pr(row, t, prices[t]);
  unlock_mem();
}
