// A copy of the whole store in memory, for dialogs whose Cancel must put back exactly what was
// there when they opened, unsaved changes included.
#pragma once

#include <cstdint>
#include <vector>

#include "store/share_store.h"

// Every block (prices, d, d2, oth, rmb, Alarm) as bytes, with the counters, flags and tables the
// blocks' users keep beside them (sector names, pruning parameters, results lookup).
struct StoreCopy {
  bool taken = false;
  std::vector<unsigned char> pr1, pr2, d, d2, oth, rmb, alarm;
  int16_t np = 0, ns = 0, fullns = 0, nns = 0, GrpCnt = 0;
  int16_t nport[5] = {};
  int16_t data_changed = 0, bAvg = 0, bBuySell = 0;
  uint16_t TwoDate = 0;
  char sectors[kSectors][kSectorNameSize] = {};
  int16_t dp[5] = {};
  int16_t slookup[kSlots] = {};
};

// False (and an empty copy) while the store is not allocated.
bool copy_store(StoreCopy& out);
// Puts a copy from copy_store back; nothing for an empty one or while the store is not allocated.
void restore_store(const StoreCopy& in);
