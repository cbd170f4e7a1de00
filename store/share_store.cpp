// The store's blocks, counters and globals, their allocation and the empty-store reset.
#include "store/share_store.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/dates.h"
#include "store/prices.h"

// Holds the store's global state and takes it from unallocated to empty and back. alloc_store
// obtains the seven blocks together or leaves none, and sets lalloc; zero_data and
// forget_share_records do nothing while a block they need is null. zero_data empties dates, names,
// display orders and prices, InitData also resets two commission fields, and forget_share_records
// clears per-share data that zero_data leaves behind. store_invariant_error changes nothing and
// names the first broken rule it meets.
DBlock* d = nullptr;
D2Block* d2 = nullptr;
OthBlock* oth = nullptr;
ResultsRecord* rmb = nullptr;
AlarmBlock* Alarm = nullptr;

int16_t np = 0;
int16_t ns = 0;
int16_t fullns = 0;
int16_t nns = 0;
int16_t nn = kSlots;
int16_t nport[5] = {0, 0, 0, 0, 0};
int16_t GrpCnt = 0;
int16_t data_changed = 0;
int16_t bAvg = 0;
int16_t bBuySell = 0;
uint16_t TwoDate = 0;
int16_t lalloc = 0;

// Sectors 0..25 are named; 26..59 start as "UNKNOWN" (filled in below).
// clang-format off
char sectors[kSectors][kSectorNameSize] = {
    "Banks & Credit", "Building", "Chemical & Pharm", "Drinks", "Electricals", "Engineering", "Financial",
    "Food Manufacturing", "Industrials", "Insurance", "Internationals", "Investment Trusts", "Leisure",
    "Media", "Mining", "Motors", "Oil & Gas", "Overseas Traders", "Property", "Retailers",
    "Services & Agencies", "Textiles", "Transport & Shipping", "Utilities", "Unit Trusts", "Miscellaneous",
};
// clang-format on

namespace {
// The table lists 26 names, so entries 26 to 59 begin as empty strings. The constant exists to
// make the lambda run once during static initialisation and fill them.
const bool unknown_sectors_named = [] {
  for (int s = 26; s < kSectors; ++s) std::strcpy(sectors[s], "UNKNOWN");
  return true;
}();
}  // namespace

int16_t dp[5] = {0, 0, 0, 0, 0};
// All zero until alloc_store fills in the identity, so before that each record appears to belong
// to slot 0.
int16_t slookup[kSlots];

namespace {

void alert_to_stderr(const char* text) {
  std::fprintf(stderr, "Quotix: %s\n", text);
}

}  // namespace

void (*store_alert)(const char* text) = alert_to_stderr;

size_t alloc_buf_limit = SIZE_MAX;

void* alloc_buf(size_t bytes, MemHandle* handle) {
  // A zero size is refused here because calloc may answer it with either a null or a non-null
  // pointer.
  void* p = bytes == 0 || bytes > alloc_buf_limit ? nullptr : std::calloc(1, bytes);
  if (p == nullptr) store_alert("Not enough memory");
  // Written on failure too, so the caller's handle does not keep an old address.
  if (handle != nullptr) *handle = p;
  return p;
}

void unalloc_buf(MemHandle handle) {
  std::free(handle);
}

bool alloc_store() {
  if (lalloc) return true;
  nn = kSlots;
  MemHandle h;
  // The && chain stops at the first failure and the later pointers stay null, so free_store can
  // release the set without knowing how far it got. h is overwritten each time because the block
  // pointers themselves serve as handles.
  bool ok = (pr1 = static_cast<float*>(alloc_buf(kPriceBlockAlloc, &h))) != nullptr &&
            (pr2 = static_cast<float*>(alloc_buf(kPriceBlockAlloc, &h))) != nullptr &&
            (d = static_cast<DBlock*>(alloc_buf(kDAlloc, &h))) != nullptr &&
            (d2 = static_cast<D2Block*>(alloc_buf(kD2Alloc, &h))) != nullptr &&
            (oth = static_cast<OthBlock*>(alloc_buf(kOthAlloc, &h))) != nullptr &&
            (rmb = static_cast<ResultsRecord*>(alloc_buf(kRmbAlloc, &h))) != nullptr &&
            (Alarm = static_cast<AlarmBlock*>(alloc_buf(kAlarmAlloc, &h))) != nullptr;
  if (!ok) {
    free_store();
    return false;
  }
  for (int i = 0; i < kSlots; ++i) slookup[i] = static_cast<int16_t>(i);
  lalloc = 1;
  return true;
}

void free_store() {
  unalloc_buf(pr1);
  unalloc_buf(pr2);
  unalloc_buf(d);
  unalloc_buf(d2);
  unalloc_buf(oth);
  unalloc_buf(rmb);
  unalloc_buf(Alarm);
  // Nulled so that a second call frees nothing twice and the null tests elsewhere see the blocks
  // as gone.
  pr1 = pr2 = nullptr;
  d = nullptr;
  d2 = nullptr;
  oth = nullptr;
  rmb = nullptr;
  Alarm = nullptr;
  lalloc = 0;
}

void zero_data() {
  if (d == nullptr || d2 == nullptr || oth == nullptr || Alarm == nullptr) return;
  int16_t* a = Alarm->alarmSettings;
  const DayNumber default_since = datetoi("2/10/94");
  Alarm->zeroPriceAlarm = 1;
  // These assignments cover all kAlarmWords entries, 0 to 18, though not in order, so no old
  // setting survives the reset.
  a[16] = 1;  // run alarms to the window after a download
  a[17] = 0;
  a[3] = a[1] = a[0] = a[5] = a[4] = 0;
  a[6] = 20;  // fall percent
  a[7] = 3;   // days looked back
  a[9] = a[8] = 0;
  a[10] = static_cast<int16_t>(default_since);
  a[11] = 0;
  a[12] = static_cast<int16_t>(default_since);
  a[14] = a[13] = a[15] = 0;
  a[18] = 20;  // any-share stop-loss percent
  a[2] = 20;   // portfolio stop-loss percent
  Alarm->findSelection = 0;
  std::memset(d->dates, 0, sizeof d->dates);
  for (int i = 0; i < kSlots; ++i) {
    std::memset(d2->shareName[i], 0, kNameSize);
    Alarm->positionOf[i] = Alarm->shareAt[i] = Alarm->savedPositionOf[i] = Alarm->savedShareAt[i] =
        static_cast<int16_t>(i);
    Alarm->loAlarm[i] = Alarm->hiAlarm[i] = 0;
  }
  std::memset(oth->holdTransCount, 0, sizeof oth->holdTransCount);
  std::memset(oth->holdTransFirst, 0, sizeof oth->holdTransFirst);
  // An empty store: no time point, no share, no price left over from the data it held before.
  np = ns = fullns = nns = 0;
  // Each whole block is cleared whatever np was, because store_invariant_error rejects a price
  // left beyond np.
  if (pr1 != nullptr) std::memset(pr1, 0, kPriceBlockAlloc);
  if (pr2 != nullptr) std::memset(pr2, 0, kPriceBlockAlloc);
}

void InitData() {
  if (d != nullptr) {
    d->commRate4 = 0;
    d->commBand4 = 0;
  }
  zero_data();
}

void forget_share_records() {
  if (d == nullptr || d2 == nullptr || oth == nullptr || rmb == nullptr || Alarm == nullptr) return;
  for (int i = 0; i < kSlots; ++i) {
    d->sector[i] = 0;
    d->maxPrice[i] = d->minPrice[i] = d->peRatio[i] = d->yieldPct[i] = 0.0f;
    d2->buySell[i] = d2->foundToday[i] = 0;
    // This also wipes the name and dividends, which clear_results_record leaves alone; the call
    // after it is still needed to set the three months to 1.
    rmb[i] = ResultsRecord{};
    clear_results_record(rmb[i]);
    slookup[i] = static_cast<int16_t>(i);
    Alarm->alarmFlags[i] = 0;
    for (auto& word : Alarm->groupBits) word[i] = 0;
  }
  for (LedgerRecord& r : oth->ledger) r = LedgerRecord{};
}

void clear_holding_record(int p, int h) {
  // -1 and not 0, because 0 is a valid slot and portfolio_never_written takes share 0 with zero
  // figures as a blank holding.
  d->holdShare[p][h] = -1;
  d->holdQty[p][h] = 0;
  d->holdBuyDate[p][h] = 0;
  d->holdBuyPrice[p][h] = 0;
  d->holdBuyComm[p][h] = 0;
  d->holdSellComm[p][h] = 0;
  d->holdDividend[p][h] = 0;
  d->holdTaken[p][h] = 0;
  d->holdAutoComm[p][h] = 0;
}

void clear_results_record(ResultsRecord& r) {
  r.yearEndMonth = r.finalMonth = r.interimMonth = 1;
  r.numShares = 0;
  std::memset(r.notes, 0, sizeof r.notes);
  std::memset(r.years, 0, sizeof r.years);
}

const char* store_invariant_error() {
  if (d == nullptr) return "store not allocated";
  // The counters are checked first because the loops below index by np.
  if (np < 0 || np > kMaxNp) return "np out of range";
  if (fullns < 0 || fullns > kMaxShares) return "fullns out of range";
  if (ns != fullns && ns != 0) return "ns is neither fullns nor 0";
  bool empty = np == 0 && d->dates[0] == 0;
  for (int t = 0; t <= np && !empty; ++t) {
    if (d->dates[t] == 0) return "a date up to np is 0";
    if (t > 0 && d->dates[t] <= d->dates[t - 1]) return "dates not strictly increasing";
  }
  for (int t = np + 1; t < kTimePoints; ++t)
    if (d->dates[t] != 0) return "a date above np is not 0";
  for (int r = 0; r < kSlots; ++r) {
    const float* row = price_row(r);
    if (row == nullptr) return "price blocks missing";
    // With np 3, columns 4 to 249 must be 0; in an empty store column 0 must be 0 as well,
    // although np is 0.
    for (int t = empty ? 0 : np + 1; t < kTimePoints; ++t)
      if (row[t] != 0.0f) return "a price above np is not 0";
  }
  return nullptr;
}
