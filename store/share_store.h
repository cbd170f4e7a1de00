// The share store: the fixed memory blocks, their byte layouts and the store's counters.
//
// One store per program: up to 2400 shares (slots 0..2399 of 2500), one price per share per
// captured day (a time point, 0..np, at most 250), attributes, portfolios, the commission
// tariff, the ledger, results records, alarm settings, display orders and groups. The blocks
// are also file images (the data file and the alarm file write them byte for byte), so every
// struct below is packed, little-endian, and its offsets and sizes are proven by static_assert.
// The prices live in two separate blocks, see store/prices.h.
//
// Deleted shares keep their slot and data: the name's first byte becomes '?' and its former
// first character is kept in byte 11 of the name field (kDeletedCharByte).
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(float) == 4, "prices are IEEE single floats");

// Capacities.
constexpr int kSlots = 2500;             // slots in every per-share array (nn)
constexpr int kMaxShares = 2400;         // shares occupy slots 0..2399
constexpr int kTimePoints = 250;         // columns of the price matrix
constexpr int kMaxNp = kTimePoints - 1;  // np is at most 249
constexpr int kSectors = 60;             // named sectors 0..59; 60 collects out-of-range sectors
constexpr int kPortfolios = 4;
constexpr int kHoldings = 42;  // holdings per portfolio
constexpr int kLedgerRecords = 200;
constexpr int kGroups = 64;
constexpr int kNameSize = 15;         // share name field: at most 14 characters and NUL
constexpr int kDeletedCharByte = 11;  // where a deleted share keeps its name's first character
constexpr int kSectorNameSize = 27;   // at most 26 characters and NUL
constexpr int kAlarmWords = 19;

// Allocation sizes of the blocks (each one byte or more beyond its layout, as the data file expects).
constexpr size_t kPriceBlockAlloc = 1260500;  // 1250 x 252 x 4 + 500; the first 1,250,000 bytes are used
constexpr size_t kDAlloc = 50165;
constexpr size_t kD2Alloc = 47501;
constexpr size_t kOthAlloc = 36165;
constexpr size_t kRmbAlloc = 2500 * 265;
constexpr size_t kAlarmAlloc = 56899;

#pragma pack(push, 1)

// Block d: dates, share attributes, portfolio holdings and the commission tariff (50,164 bytes).
struct DBlock {
  uint16_t dates[kTimePoints];  // DayNumber of each time point; entries above np are 0
  int16_t sector[kSlots];       // 0..59; a new share gets 59; the averages rewrite bad values as 60
  float maxPrice[kSlots];
  float minPrice[kSlots];
  float peRatio[kSlots];
  float yieldPct[kSlots];
  int16_t holdShare[kPortfolios][kHoldings];  // share slot, -1 = empty
  int16_t holdQty[kPortfolios][kHoldings];
  uint16_t holdBuyDate[kPortfolios][kHoldings];  // DayNumber
  float holdBuyComm[kPortfolios][kHoldings];     // pounds
  float holdSellComm[kPortfolios][kHoldings];    // pounds
  float holdDividend[kPortfolios][kHoldings];    // pounds
  float holdTaken[kPortfolios][kHoldings];       // pounds
  float holdBuyPrice[kPortfolios][kHoldings];    // pence
  char portName[kPortfolios][20];
  uint8_t holdAutoComm[kPortfolios][kHoldings];      // 1 = commission computed automatically
  float commRate1, commRate2, commRate3, commRate4;  // fractions (percent / 100)
  float commBand1, commBand2, commBand3, commBand4;  // pounds; band 4 = bands 1..3
  float commMinimum;                                 // pounds
  float stampDuty;                                   // percent
  float vatRate;                                     // percent
  int16_t commMinMode;                               // 1 = minimum, 0 = fixed charge
  uint16_t teletextDate;                             // DayNumber last read from the broadcast, 0 = none
};

// Block d2: names, buy/sell indications and found flags (47,500 bytes).
struct D2Block {
  char shareName[kSlots][kNameSize];  // empty (first byte 0) = unused slot
  int16_t buySell[kSlots];            // 1 Buy, 2 BUY, -1 Sell, -2 SELL
  int16_t foundToday[kSlots];         // 1 = price found in the current download
};

// One ledger transaction (120 bytes).
struct LedgerRecord {
  int32_t date;    // DayNumber in the low 16 bits; 0 ends the list
  int16_t action;  // index into the table of action names
  int16_t shares;  // number of shares
  float price;     // pence
  float charges;   // charges, or interest/dividend, pounds
  float balance;   // pounds
  char comment[100];
};

// Block oth: analysis results, sector statistics and the transaction ledger (36,164 bytes).
struct OthBlock {
  float bestValue[10];
  float worstValue[10];
  float shareValue[kSlots];  // per-share scratch; slot 2499 holds the alarm run's zero-price count
  int16_t bestShare[10];
  int16_t worstShare[10];
  uint8_t unused[940];
  int16_t sectorCount[kSectors];
  float sectorPE[kSectors];
  float sectorYield[kSectors];
  uint8_t holdTransCount[kPortfolios][kHoldings];
  int16_t holdTransFirst[kPortfolios][kHoldings];
  LedgerRecord ledger[kLedgerRecords];
};

// One year of a company's results (19 bytes).
struct ResultsYear {
  int16_t year;    // four-digit year, 0 = empty
  float turnover;  // millions of pounds
  float profit;    // millions of pounds
  float eps;       // pence
  float dividend;  // pence, the year's total
  uint8_t type;    // 0 when empty
};

// A company's results record (264 bytes); block rmb holds 2500 of them. numShares, the dividends
// and the years' figures lie at odd offsets: read them by value, never bind a reference or
// pointer to them (std::min, EXPECT_EQ and the like take references; copy the field first).
struct ResultsRecord {
  char fullName[21];
  uint8_t reserved;
  uint8_t yearEndMonth;  // 1..12
  uint8_t finalMonth;
  uint8_t interimMonth;
  int32_t numShares;
  char notes[37];
  float interimDiv;       // pence
  float finalDiv;         // pence
  ResultsYear years[10];  // 0 = most recent
};

// Block Alarm: alarm options and levels, display orders and groups (56,898 bytes).
struct AlarmBlock {
  int16_t alarmSettings[kAlarmWords];
  int16_t hiAlarm[kSlots];  // tenths of a penny, 0 = none
  int16_t loAlarm[kSlots];
  int16_t positionOf[kSlots];  // position in the current view, -1 = not shown
  int16_t shareAt[kSlots];     // slot at each position, -1 after the last
  int16_t savedPositionOf[kSlots];
  int16_t savedShareAt[kSlots];
  int16_t findSelection;
  int16_t zeroPriceAlarm;
  int16_t alarmFlags[kSlots];
  uint16_t groupBits[4][kSlots];  // word k holds groups 16k..16k+15, group g in bit g % 16
  char groupName[kGroups][29];
};

#pragma pack(pop)

static_assert(offsetof(DBlock, dates) == 0);
static_assert(offsetof(DBlock, sector) == 500);
static_assert(offsetof(DBlock, maxPrice) == 5500);
static_assert(offsetof(DBlock, minPrice) == 15500);
static_assert(offsetof(DBlock, peRatio) == 25500);
static_assert(offsetof(DBlock, yieldPct) == 35500);
static_assert(offsetof(DBlock, holdShare) == 45500);
static_assert(offsetof(DBlock, holdQty) == 45836);
static_assert(offsetof(DBlock, holdBuyDate) == 46172);
static_assert(offsetof(DBlock, holdBuyComm) == 46508);
static_assert(offsetof(DBlock, holdSellComm) == 47180);
static_assert(offsetof(DBlock, holdDividend) == 47852);
static_assert(offsetof(DBlock, holdTaken) == 48524);
static_assert(offsetof(DBlock, holdBuyPrice) == 49196);
static_assert(offsetof(DBlock, portName) == 49868);
static_assert(offsetof(DBlock, holdAutoComm) == 49948);
static_assert(offsetof(DBlock, commRate1) == 50116);
static_assert(offsetof(DBlock, commRate2) == 50120);
static_assert(offsetof(DBlock, commRate3) == 50124);
static_assert(offsetof(DBlock, commRate4) == 50128);
static_assert(offsetof(DBlock, commBand1) == 50132);
static_assert(offsetof(DBlock, commBand2) == 50136);
static_assert(offsetof(DBlock, commBand3) == 50140);
static_assert(offsetof(DBlock, commBand4) == 50144);
static_assert(offsetof(DBlock, commMinimum) == 50148);
static_assert(offsetof(DBlock, stampDuty) == 50152);
static_assert(offsetof(DBlock, vatRate) == 50156);
static_assert(offsetof(DBlock, commMinMode) == 50160);
static_assert(offsetof(DBlock, teletextDate) == 50162);
static_assert(sizeof(DBlock) == 50164);

static_assert(offsetof(D2Block, shareName) == 0);
static_assert(offsetof(D2Block, buySell) == 37500);
static_assert(offsetof(D2Block, foundToday) == 42500);
static_assert(sizeof(D2Block) == 47500);

static_assert(offsetof(LedgerRecord, date) == 0);
static_assert(offsetof(LedgerRecord, action) == 4);
static_assert(offsetof(LedgerRecord, shares) == 6);
static_assert(offsetof(LedgerRecord, price) == 8);
static_assert(offsetof(LedgerRecord, charges) == 12);
static_assert(offsetof(LedgerRecord, balance) == 16);
static_assert(offsetof(LedgerRecord, comment) == 20);
static_assert(sizeof(LedgerRecord) == 120);

static_assert(offsetof(OthBlock, bestValue) == 0);
static_assert(offsetof(OthBlock, worstValue) == 40);
static_assert(offsetof(OthBlock, shareValue) == 80);
static_assert(offsetof(OthBlock, bestShare) == 10080);
static_assert(offsetof(OthBlock, worstShare) == 10100);
static_assert(offsetof(OthBlock, unused) == 10120);
static_assert(offsetof(OthBlock, sectorCount) == 11060);
static_assert(offsetof(OthBlock, sectorPE) == 11180);
static_assert(offsetof(OthBlock, sectorYield) == 11420);
static_assert(offsetof(OthBlock, holdTransCount) == 11660);
static_assert(offsetof(OthBlock, holdTransFirst) == 11828);
static_assert(offsetof(OthBlock, ledger) == 12164);
static_assert(sizeof(OthBlock) == 36164);

static_assert(offsetof(ResultsYear, year) == 0);
static_assert(offsetof(ResultsYear, turnover) == 2);
static_assert(offsetof(ResultsYear, profit) == 6);
static_assert(offsetof(ResultsYear, eps) == 10);
static_assert(offsetof(ResultsYear, dividend) == 14);
static_assert(offsetof(ResultsYear, type) == 18);
static_assert(sizeof(ResultsYear) == 19);

static_assert(offsetof(ResultsRecord, fullName) == 0);
static_assert(offsetof(ResultsRecord, reserved) == 21);
static_assert(offsetof(ResultsRecord, yearEndMonth) == 22);
static_assert(offsetof(ResultsRecord, finalMonth) == 23);
static_assert(offsetof(ResultsRecord, interimMonth) == 24);
static_assert(offsetof(ResultsRecord, numShares) == 25);
static_assert(offsetof(ResultsRecord, notes) == 29);
static_assert(offsetof(ResultsRecord, interimDiv) == 66);
static_assert(offsetof(ResultsRecord, finalDiv) == 70);
static_assert(offsetof(ResultsRecord, years) == 74);
static_assert(sizeof(ResultsRecord) == 264);

static_assert(offsetof(AlarmBlock, alarmSettings) == 0);
static_assert(offsetof(AlarmBlock, hiAlarm) == 38);
static_assert(offsetof(AlarmBlock, loAlarm) == 5038);
static_assert(offsetof(AlarmBlock, positionOf) == 10038);
static_assert(offsetof(AlarmBlock, shareAt) == 15038);
static_assert(offsetof(AlarmBlock, savedPositionOf) == 20038);
static_assert(offsetof(AlarmBlock, savedShareAt) == 25038);
static_assert(offsetof(AlarmBlock, findSelection) == 30038);
static_assert(offsetof(AlarmBlock, zeroPriceAlarm) == 30040);
static_assert(offsetof(AlarmBlock, alarmFlags) == 30042);
static_assert(offsetof(AlarmBlock, groupBits) == 35042);
static_assert(offsetof(AlarmBlock, groupName) == 55042);
static_assert(sizeof(AlarmBlock) == 56898);

static_assert(sizeof(DBlock) < kDAlloc && sizeof(D2Block) < kD2Alloc && sizeof(OthBlock) < kOthAlloc &&
              sizeof(ResultsRecord) * kSlots < kRmbAlloc && sizeof(AlarmBlock) < kAlarmAlloc);

// The blocks, null until alloc_store() succeeds. They stay at fixed addresses until free_store().
extern DBlock* d;
extern D2Block* d2;
extern OthBlock* oth;
extern ResultsRecord* rmb;  // kSlots records
extern AlarmBlock* Alarm;

// Counters and flags (16-bit globals).
extern int16_t np;            // last time point in use, 0..249; an empty store has np 0 and dates[0] 0
extern int16_t ns;            // slots seen by the current view: fullns, or 0 (display loops only)
extern int16_t fullns;        // slots in use, deleted shares included; loops that change the store use this
extern int16_t nns;           // shares in the display order
extern int16_t nn;            // 2500
extern int16_t nport[5];      // holdings in portfolios 1..4; the fifth entry is unused
extern int16_t GrpCnt;        // groups defined, 0..64
extern int16_t data_changed;  // 1 = unsaved changes
extern int16_t bAvg;          // 1 = averages up to date
extern int16_t bBuySell;      // 1 = buy/sell indicators up to date
extern uint16_t TwoDate;      // DayNumber of the data about to be added (CheckAddDate)
extern int16_t lalloc;        // 1 = the blocks are allocated and the prices addressable

extern char sectors[kSectors][kSectorNameSize];  // sector names
extern int16_t dp[5];            // pruning: last-period separation, previous separation, older separation,
                                 // last-period length, previous-period length (days)
extern int16_t slookup[kSlots];  // share slot of each results record, -1 = none

// True when np lies in 0..249. np may come from a file; code that indexes by it checks this first
// and does nothing otherwise.
inline bool np_in_range() {
  return np >= 0 && np <= kMaxNp;
}

// A slot holding a share: below fullns, with a name that is neither empty nor marked deleted.
inline bool share_in_use(int slot) {
  return d2 != nullptr && slot >= 0 && slot < fullns && slot < kSlots && d2->shareName[slot][0] != '\0' &&
         d2->shareName[slot][0] != '?';
}
// A share slot read from a file as itself when it is one (or -1, none), else -1.
inline int16_t slot_or_none(int16_t slot) {
  return (slot >= -1 && slot < kSlots) ? slot : int16_t(-1);
}
// A slot whose share was deleted (its name begins with '?').
inline bool share_deleted(int slot) {
  return d2 != nullptr && slot >= 0 && slot < kSlots && d2->shareName[slot][0] == '?';
}

// Reports a failure the user must see ("Not enough memory", "Invalid Price"). Writes to stderr
// until the shell installs its message box.
extern void (*store_alert)(const char* text);

// A block handle; on this platform the block's address.
using MemHandle = void*;

// Allocates one zeroed block of the given size and stores its handle; on failure alerts
// "Not enough memory", sets *handle to null and returns null.
void* alloc_buf(size_t bytes, MemHandle* handle);
// The largest block alloc_buf grants (no limit by default); tests lower it to play a machine
// short of memory.
extern size_t alloc_buf_limit;
// Frees a block from alloc_buf; a null handle is ignored.
void unalloc_buf(MemHandle handle);

// Allocates all blocks in start-up order (prices 1 and 2, d, d2, oth, rmb, Alarm). Stops at the
// first failure, frees what it got and returns false with lalloc 0; true sets lalloc 1.
bool alloc_store();
// Frees all blocks (shut-down); the block pointers become null and lalloc 0.
void free_store();

// Resets the store to empty: default alarm options, no dates, no names, identity display orders,
// no alarm levels, no ledger counts. Also clears np, ns, fullns, nns and every price, so no old
// day can reappear under a new date. Attributes, portfolios, commission and groups are kept.
void zero_data();
// Start-up reset: commRate4 and commBand4 = 0, then zero_data().
void InitData();
// Clears, beside what zero_data clears, every share's data that the exchange forms may not bring:
// attributes, results records (with the lookup back to the identity), found and buy/sell flags,
// alarm flags, group memberships and the ledger in memory. An import then keeps nothing of the
// shares the store held before. Group names, sector names and options stay.
void forget_share_records();

// Empties holding h of portfolio p in the d block: share -1, every number 0 (its ledger counts in
// oth are the caller's).
void clear_holding_record(int p, int h);

// True when portfolio p's first two holdings are both blank (share 0 with number, date bought and
// price bought all 0): a block never written, a portfolio with no holdings.
inline bool portfolio_never_written(int p) {
  auto blank = [p](int h) {
    return d->holdShare[p][h] == 0 && d->holdQty[p][h] == 0 && d->holdBuyDate[p][h] == 0 &&
           d->holdBuyPrice[p][h] == 0.0f;
  };
  return blank(0) && blank(1);
}

// Resets a results record to its empty state: the three months 1, no shares, no notes, all ten
// years zero. The name, the dividends and the reserved byte are kept.
void clear_results_record(ResultsRecord& r);

// Checks the store's invariants (counters in range, dates increasing and non-zero up to np,
// zero above np, every price column above np empty). Returns null when they hold, else what fails.
const char* store_invariant_error();
