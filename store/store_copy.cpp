// Copying the whole store and putting it back.
#include "store/store_copy.h"

#include <cstring>

#include "store/prices.h"

namespace {

// The vector takes the size of the block, and load later uses that size as its length.
void save(std::vector<unsigned char>& to, const void* from, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(from);
  to.assign(p, p + bytes);
}
// Writes as many bytes as save stored, so the target must be a block of the same kind and size.
void load(void* to, const std::vector<unsigned char>& from) {
  std::memcpy(to, from.data(), from.size());
}
// One missing block counts as no store at all, so no partial copy is made or put back.
bool allocated() {
  return pr1 && pr2 && d && d2 && oth && rmb && Alarm;
}

}  // namespace

bool copy_store(StoreCopy& out) {
  // Emptied first, so a failed copy keeps taken false and restore_store ignores it.
  out = StoreCopy{};
  if (!allocated()) return false;
  save(out.pr1, pr1, kPriceBlockAlloc);
  save(out.pr2, pr2, kPriceBlockAlloc);
  save(out.d, d, sizeof(DBlock));
  save(out.d2, d2, sizeof(D2Block));
  save(out.oth, oth, sizeof(OthBlock));
  // rmb points to kSlots records, so the size of one record is multiplied.
  save(out.rmb, rmb, sizeof(ResultsRecord) * kSlots);
  save(out.alarm, Alarm, sizeof(AlarmBlock));
  out.np = np;
  out.ns = ns;
  out.fullns = fullns;
  out.nns = nns;
  out.GrpCnt = GrpCnt;
  std::memcpy(out.nport, nport, sizeof nport);
  out.data_changed = data_changed;
  out.bAvg = bAvg;
  out.bBuySell = bBuySell;
  out.TwoDate = TwoDate;
  std::memcpy(out.sectors, sectors, sizeof sectors);
  std::memcpy(out.dp, dp, sizeof dp);
  std::memcpy(out.slookup, slookup, sizeof slookup);
  // Set last, once every block and counter is in the copy.
  out.taken = true;
  return true;
}

void restore_store(const StoreCopy& in) {
  if (!in.taken || !allocated()) return;
  // The bytes go into the existing blocks; the pointers themselves stay as they are.
  load(pr1, in.pr1);
  load(pr2, in.pr2);
  load(d, in.d);
  load(d2, in.d2);
  load(oth, in.oth);
  load(rmb, in.rmb);
  load(Alarm, in.alarm);
  np = in.np;
  ns = in.ns;
  fullns = in.fullns;
  nns = in.nns;
  GrpCnt = in.GrpCnt;
  std::memcpy(nport, in.nport, sizeof nport);
  data_changed = in.data_changed;
  bAvg = in.bAvg;
  bBuySell = in.bBuySell;
  TwoDate = in.TwoDate;
  std::memcpy(sectors, in.sectors, sizeof sectors);
  std::memcpy(dp, in.dp, sizeof dp);
  std::memcpy(slookup, in.slookup, sizeof slookup);
}
