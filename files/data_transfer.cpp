// The stepped slot and tail transfers of the share data file, both versions.
#include "files/data_transfer.h"

#include <cstring>
#include <vector>

#include "store/prices.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the data file is the little-endian image of the blocks"
#endif

namespace files {

namespace {
constexpr int kLedgerActions = 24;  // entries of the ledger's action table, 0..23

// Version-4 slot fields before the prices: name, max, min, PE, sector, legacy word, yield.
constexpr size_t kV4SlotFixedBytes = kNameSize + 3 * 4 + 2 + 2 + 4;

template <size_t N>
void terminate(char (&text)[N]) {
  text[N - 1] = '\0';
}
}  // namespace

bool header_fits_store(const DataHeader& h) {
  return h.np >= 0 && h.np <= kMaxNp && h.ns >= 0 && h.ns <= kMaxShares && h.nns >= 0 && h.nns <= h.ns;
}

long long v5_file_size(int np_value, int ns_value) {
  return 8 + kSlots * (long long)(sizeof(ResultsRecord) + 4 * (np_value + 1)) + sizeof(D2Block) +
         sizeof(DBlock) + sizeof(OthBlock) + 2 * (ns_value + 1);
}

// ---- loading

DataLoad::DataLoad(FILE* file, int version) : file_(file), version_(version) {}

DataLoad::~DataLoad() {
  if (file_ != nullptr) fclose(file_);
}

std::string DataLoad::title() const {
  return version_ == 4 ? "Loading V4 Data...." : "Loading ....";
}

bool DataLoad::start() {
  return file_ != nullptr;
}

bool DataLoad::read(void* dst, size_t n) {
  if (n == 0) return true;
  return file_ != nullptr && fread(dst, 1, n, file_) == n;
}

bool DataLoad::load_slot_v5(int i) {
  // Read whole parts into scratch first: a cut part leaves the store as it was.
  unsigned char buf[sizeof(ResultsRecord) + 4 * kTimePoints];
  const size_t prices = 4 * size_t(np + 1);
  if (!read(buf, sizeof(ResultsRecord))) return false;
  memcpy(&rmb[i], buf, sizeof(ResultsRecord));
  if (!read(buf, prices)) return false;
  if (float* row = price_row(i)) memcpy(row, buf, prices);
  return true;
}

void DataLoad::load_slot_v4(int i) {
  unsigned char fixed[kV4SlotFixedBytes];
  if (!read(fixed, sizeof fixed)) return;
  const unsigned char* p = fixed;
  memcpy(d2->shareName[i], p, kNameSize);
  p += kNameSize;
  memcpy(&d->maxPrice[i], p, 4);
  memcpy(&d->minPrice[i], p + 4, 4);
  memcpy(&d->peRatio[i], p + 8, 4);
  memcpy(&d->sector[i], p + 12, 2);
  // p + 14: the legacy word, which the store no longer keeps.
  memcpy(&d->yieldPct[i], p + 16, 4);
  float prices[kTimePoints];
  if (read(prices, 4 * size_t(np + 1))) set_prices_array(i, prices);
}

bool DataLoad::load_tail_v5() {
  // Each block is read whole into scratch and stored only when complete.
  static_assert(sizeof(DBlock) >= sizeof(D2Block) && sizeof(DBlock) >= sizeof(OthBlock));
  std::vector<unsigned char> scratch(sizeof(DBlock));
  unsigned char* buf = scratch.data();
  if (!read(buf, sizeof(D2Block))) return false;
  memcpy(d2, buf, sizeof(D2Block));
  if (!read(buf, sizeof(DBlock))) return false;
  memcpy(d, buf, sizeof(DBlock));
  if (!read(buf, sizeof(OthBlock))) return false;
  memcpy(oth, buf, sizeof(OthBlock));
  if (!read(buf, 2 * size_t(ns + 1))) return false;
  memcpy(slookup, buf, 2 * size_t(ns + 1));
  return true;
}

void DataLoad::load_tail_v4() {
  // Each section stops at its first short read; the next section still tries.
  uint16_t dates[kTimePoints];
  if (read(dates, 2 * size_t(np + 1))) memcpy(d->dates, dates, 2 * size_t(np + 1));

  for (int p = 0; p < kPortfolios; ++p) {
    int16_t count = 0;
    if (!read(&count, 2)) continue;
    // A count beyond the portfolio's 42 holdings is taken as an empty portfolio.
    if (count < 0 || count > kHoldings) count = 0;
    int h = 0;
    for (; h < count; ++h) {
      if (h == 0 && !read(d->portName[p], sizeof d->portName[p])) break;
      unsigned char rec[3 * 2 + 5 * 4 + 2];
      if (!read(rec, sizeof rec)) break;
      memcpy(&d->holdShare[p][h], rec, 2);
      memcpy(&d->holdQty[p][h], rec + 2, 2);
      memcpy(&d->holdBuyDate[p][h], rec + 4, 2);
      memcpy(&d->holdBuyPrice[p][h], rec + 6, 4);
      memcpy(&d->holdBuyComm[p][h], rec + 10, 4);
      memcpy(&d->holdSellComm[p][h], rec + 14, 4);
      memcpy(&d->holdDividend[p][h], rec + 18, 4);
      memcpy(&d->holdTaken[p][h], rec + 22, 4);
      int16_t autocomm = 0;
      memcpy(&autocomm, rec + 26, 2);
      d->holdAutoComm[p][h] = uint8_t(autocomm);
    }
    // Only the holdings read count, and the slots after them are emptied: holdings left in the
    // block (of the store this file replaces, or cut off) would otherwise come back with the
    // count a later load derives from the slots.
    nport[p] = int16_t(h);
    // The form names only a portfolio that has holdings.
    if (h == 0) std::memset(d->portName[p], 0, sizeof d->portName[p]);
    for (; h < kHoldings; ++h) clear_holding_record(p, h);
  }

  float comm[9];
  if (read(comm, sizeof comm)) {
    // The three rates are kept in percent in this form.
    d->commRate1 = float(comm[0] / 100.0);
    d->commRate2 = float(comm[1] / 100.0);
    d->commRate3 = float(comm[2] / 100.0);
    d->commBand1 = comm[3];
    d->commBand2 = comm[4];
    d->commBand3 = comm[5];
    d->commMinimum = comm[6];
    d->stampDuty = comm[7];
    d->vatRate = comm[8];
  }

  int16_t words[6];
  if (read(words, sizeof words)) {
    bAvg = words[0];
    memcpy(dp, words + 1, sizeof dp);
  }
}

bool DataLoad::step() {
  if (!ok_ || file_ == nullptr) return false;
  if (slot_ < kSlots) {
    const int end = slot_ + kSlotsPerStep < kSlots ? slot_ + kSlotsPerStep : kSlots;
    for (; slot_ < end; ++slot_) {
      if (version_ == 4) {
        load_slot_v4(slot_);
      } else if (!load_slot_v5(slot_)) {
        ok_ = false;
        return false;
      }
    }
    return true;
  }
  if (!tail_done_) {
    if (version_ == 4) {
      load_tail_v4();
    } else {
      ok_ = load_tail_v5();
    }
    tail_done_ = true;
  }
  return false;
}

void DataLoad::finish() {
  if (file_ != nullptr) fclose(file_);
  file_ = nullptr;
  // Abandoned before the end counts as a failure.
  if (!tail_done_) ok_ = false;
}

// ---- saving

DataSave::DataSave(platform::AtomicFile& file, int version, std::string backup_path)
    : file_(file), version_(version), backup_path_(std::move(backup_path)) {
  pending_.reserve(kWriteRun + sizeof(DBlock));
}

std::string DataSave::title() const {
  return version_ == 4 ? "Saving V4 Data...." : "Saving ....";
}

bool DataSave::write(const void* src, size_t n) {
  if (!ok_) return false;
  // Gathered into large runs: a slot is two small pieces, 5000 of them in a file.
  const auto* bytes = static_cast<const unsigned char*>(src);
  pending_.insert(pending_.end(), bytes, bytes + n);
  if (pending_.size() >= kWriteRun) flush();
  return ok_;
}

void DataSave::flush() {
  if (ok_ && !pending_.empty() && !file_.write(pending_.data(), pending_.size())) ok_ = false;
  pending_.clear();
}

bool DataSave::start() {
  DataHeader h;
  h.version = int16_t(version_);
  h.np = np;
  // The slots in use, not the current view's count, which is 0 while the chooser shows nothing.
  h.ns = fullns;
  h.nns = nns;
  // A store whose counters lie outside its arrays would write a file no load accepts.
  if (!header_fits_store(h)) {
    ok_ = false;
    return false;
  }
  const int16_t words[4] = {h.version, h.np, h.ns, h.nns};
  return write(words, sizeof words);
}

void DataSave::save_slot_v5(int i) {
  if (!write(&rmb[i], sizeof(ResultsRecord))) return;
  float zero[kTimePoints] = {};
  const float* row = price_row(i);
  write(row ? row : zero, 4 * size_t(np + 1));
}

void DataSave::save_slot_v4(int i) {
  unsigned char fixed[kV4SlotFixedBytes];
  unsigned char* p = fixed;
  const int16_t legacy = 0;
  memcpy(p, d2->shareName[i], kNameSize);
  p += kNameSize;
  memcpy(p, &d->maxPrice[i], 4);
  memcpy(p + 4, &d->minPrice[i], 4);
  memcpy(p + 8, &d->peRatio[i], 4);
  memcpy(p + 12, &d->sector[i], 2);
  memcpy(p + 14, &legacy, 2);
  memcpy(p + 16, &d->yieldPct[i], 4);
  if (!write(fixed, sizeof fixed)) return;
  float prices[kTimePoints];
  for (int t = 0; t <= np; ++t) prices[t] = get_prices(i, t);
  write(prices, 4 * size_t(np + 1));
}

void DataSave::save_tail_v5() {
  if (!write(d2, sizeof(D2Block))) return;
  if (!write(d, sizeof(DBlock))) return;
  if (!write(oth, sizeof(OthBlock))) return;
  write(slookup, 2 * size_t(fullns + 1));
}

void DataSave::save_tail_v4() {
  if (!write(d->dates, 2 * size_t(np + 1))) return;
  for (int p = 0; p < kPortfolios; ++p) {
    // A count beyond the 42 holdings would read as an empty portfolio: write the 42.
    const int16_t count = nport[p] < 0 ? int16_t(0) : nport[p] > kHoldings ? int16_t(kHoldings) : nport[p];
    if (!write(&count, 2)) return;
    for (int h = 0; h < count; ++h) {
      if (h == 0 && !write(d->portName[p], sizeof d->portName[p])) return;
      unsigned char rec[3 * 2 + 5 * 4 + 2];
      const int16_t autocomm = d->holdAutoComm[p][h];
      memcpy(rec, &d->holdShare[p][h], 2);
      memcpy(rec + 2, &d->holdQty[p][h], 2);
      memcpy(rec + 4, &d->holdBuyDate[p][h], 2);
      memcpy(rec + 6, &d->holdBuyPrice[p][h], 4);
      memcpy(rec + 10, &d->holdBuyComm[p][h], 4);
      memcpy(rec + 14, &d->holdSellComm[p][h], 4);
      memcpy(rec + 18, &d->holdDividend[p][h], 4);
      memcpy(rec + 22, &d->holdTaken[p][h], 4);
      memcpy(rec + 26, &autocomm, 2);
      if (!write(rec, sizeof rec)) return;
    }
  }
  const float comm[9] = {float(d->commRate1 * 100.0),
                         float(d->commRate2 * 100.0),
                         float(d->commRate3 * 100.0),
                         d->commBand1,
                         d->commBand2,
                         d->commBand3,
                         d->commMinimum,
                         d->stampDuty,
                         d->vatRate};
  if (!write(comm, sizeof comm)) return;
  int16_t words[6] = {bAvg};
  memcpy(words + 1, dp, sizeof dp);
  write(words, sizeof words);
}

bool DataSave::step() {
  if (!ok_) return false;
  if (slot_ < kSlots) {
    const int end = slot_ + kSlotsPerStep < kSlots ? slot_ + kSlotsPerStep : kSlots;
    for (; slot_ < end && ok_; ++slot_) {
      if (version_ == 4) {
        save_slot_v4(slot_);
      } else {
        save_slot_v5(slot_);
      }
    }
    return ok_;
  }
  if (!tail_done_) {
    if (version_ == 4) {
      save_tail_v4();
    } else {
      save_tail_v5();
    }
    tail_done_ = true;
  }
  return false;
}

void DataSave::finish() {
  flush();
  // Only a complete file replaces the target; anything less leaves it as it was.
  if (ok_ && tail_done_ && file_.commit(backup_path_)) return;
  file_.abort();
  ok_ = false;
}

// ---- after a load

void check_loaded_blocks() {
  for (int i = 0; i < kSlots; ++i) {
    if (d->sector[i] < 0 || d->sector[i] > kSectors) d->sector[i] = kSectors;
    terminate(d2->shareName[i]);
    terminate(rmb[i].fullName);
    terminate(rmb[i].notes);
    slookup[i] = slot_or_none(slookup[i]);
  }
  for (int p = 0; p < kPortfolios; ++p) {
    terminate(d->portName[p]);
    for (int h = 0; h < kHoldings; ++h) d->holdShare[p][h] = slot_or_none(d->holdShare[p][h]);
  }
  for (int k = 0; k < 10; ++k) {
    oth->bestShare[k] = slot_or_none(oth->bestShare[k]);
    oth->worstShare[k] = slot_or_none(oth->worstShare[k]);
  }
  for (LedgerRecord& r : oth->ledger) {
    if (r.action < 0 || r.action >= kLedgerActions) r.action = 0;
    terminate(r.comment);
  }
}

void derive_holding_counts() {
  for (int p = 0; p < kPortfolios; ++p) {
    int count = 0;
    if (portfolio_never_written(p)) {
      nport[p] = 0;
      continue;
    }
    while (count < kHoldings && d->holdShare[p][count] >= 0 && d->holdShare[p][count] < fullns) ++count;
    nport[p] = int16_t(count);
  }
}

}  // namespace files
