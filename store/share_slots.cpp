// Adding, deleting and copying shares, results records, the hand-entry day and one share's max/min.
#include "store/share_slots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace {

// Keeps the per-share arrays, the display order and the results lookup in step as shares come and
// go. FindEnd first places slot number fullns in the display order, then insert_share_slot fills
// that slot, raises fullns and ns and rebuilds positionOf. Deletion marks the name and closes the
// gap in shareAt, so slot numbers held elsewhere still point at the same share. Hand entry settles
// on a time point before it wipes that column.
void log_line(const char* text) {
  if (share_slots_log) {
    share_slots_log(text);
  } else {
    std::fputs(text, stderr);
  }
}

// Inverts shareAt. Setting -1 first makes a slot that no position names read as not shown: shareAt
// {2, 0} with ns 2 gives positionOf[2] = 0, positionOf[0] = 1 and -1 elsewhere.
void rebuild_position_of() {
  for (int i = 0; i < kSlots; ++i) Alarm->positionOf[i] = -1;
  for (int i = 0; i < ns && i < kSlots; ++i) {
    const int s = Alarm->shareAt[i];
    if (s >= 0 && s < kSlots) Alarm->positionOf[s] = static_cast<int16_t>(i);
  }
}

bool store_ready() {
  return d != nullptr && d2 != nullptr && Alarm != nullptr && rmb != nullptr;
}

void clear_share_column(int t) {
  if (lock_mem() == nullptr) return;
  for (int s = 0; s < kMaxShares; ++s) set_pr(s, t, 0.0f);
  unlock_mem();
}

}  // namespace

// Counting filled positions finds the end of the order only because DeleteShare closes gaps. With
// ns and fullns 5 and shareAt {0, 1, 3, 4, -1}, n is 4 and slot 5 goes to position 4.
int FindEnd() {
  if (!store_ready()) return 0;
  int n = 0;
  for (int i = 0; i < ns && i < kSlots; ++i)
    if (Alarm->shareAt[i] != -1) ++n;
  if (n < kSlots) Alarm->shareAt[n] = fullns;
  // The new entry must count when ns has not yet grown to include it.
  const int16_t old_ns = ns;
  if (n >= ns) ns = static_cast<int16_t>(n + 1 > kSlots ? kSlots : n + 1);
  rebuild_position_of();
  // ns goes back because the share does not exist yet; insert_share_slot raises it together with
  // fullns.
  ns = old_ns;
  return n;
}

int NewResult(int slot, const char* name) {
  if (!store_ready() || slot < 0 || slot >= kSlots) return -1;
  int rec = slot;
  for (int i = 0; i < fullns && i < kSlots; ++i)
    if (slookup[i] == slot) {
      rec = i;
      break;
    }
  ResultsRecord& r = rmb[rec];
  std::memset(r.fullName, 0, sizeof r.fullName);
  if (name) std::strncpy(r.fullName, name, sizeof r.fullName - 1);
  clear_results_record(r);
  return rec;
}

std::vector<int> results_records_by_slot() {
  std::vector<int> rec(kSlots, -1);
  // Runs downwards so that the lowest index is written last and wins: if records 2 and 5 both name
  // slot 9, rec[9] ends as 2.
  for (int i = std::min<int>(fullns, kSlots) - 1; i >= 0; --i)
    if (slookup[i] >= 0 && slookup[i] < kSlots) rec[slookup[i]] = i;
  return rec;
}

int share_results_record(int slot) {
  if (!store_ready() || slot < 0 || slot >= kSlots) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (slookup[i] == slot) return i;
  // No record names the slot, so it takes the record of its own index unless that record's owner
  // still has a name. A deleted owner counts as named, since '?' is not NUL. For slot 7 with
  // slookup[7] at 3, a named share 3 gives -1.
  const int owner = slookup[slot];
  if (owner >= 0 && owner < fullns && d2->shareName[owner][0] != '\0') return -1;
  const int rec = NewResult(slot, d2->shareName[slot]);
  slookup[rec] = static_cast<int16_t>(slot);
  return rec;
}

int insert_share_slot(const char* name, float price) {
  if (!store_ready()) return -1;
  const int16_t old_ns = ns, old_fullns = fullns;
  int slot = fullns;
  bool reused = false;
  if (slot >= kMaxShares) {
    slot = -1;
    for (int i = 0; i < fullns && i < kSlots; ++i)
      if (d2->shareName[i][0] == '?') {
        slot = i;
        break;
      }
    if (slot < 0) {
      store_alert("Cannot add any more shares");
      return -1;
    }
    char line[64];
    std::snprintf(line, sizeof line, "Adding share at position %d\r\n", slot);
    log_line(line);
    reused = true;
    // FindEnd placed the slot after the last one, which does not exist: show the reused one there.
    for (int i = 0; i < kSlots; ++i)
      if (Alarm->shareAt[i] == old_fullns) Alarm->shareAt[i] = static_cast<int16_t>(slot);
    ns = old_ns;
    fullns = old_fullns;
  } else {
    fullns = static_cast<int16_t>(slot + 1);
    // The final rebuild_position_of stops at ns, so without this a share appended at the end would
    // get no position.
    ns = fullns;
  }
  // Clearing the whole field first guarantees the closing NUL, which strncpy omits for a name that
  // fills its limit, and removes a deleted share's '?' and saved character.
  std::memset(d2->shareName[slot], 0, kNameSize);
  if (name) std::strncpy(d2->shareName[slot], name, kNameSize - 1);
  const int rec = NewResult(slot, d2->shareName[slot]);
  if (!reused) slookup[slot] = static_cast<int16_t>(slot);
  (void)rec;
  d->sector[slot] = 59;
  d->maxPrice[slot] = d->minPrice[slot] = d->peRatio[slot] = d->yieldPct[slot] = 0.0f;
  d2->buySell[slot] = 0;
  d2->foundToday[slot] = 0;
  Alarm->loAlarm[slot] = Alarm->hiAlarm[slot] = 0;
  Alarm->alarmFlags[slot] = 0;
  for (auto& word : Alarm->groupBits) word[slot] = 0;
  const int t = CheckAddDate(0);
  if (lock_mem() != nullptr) {
    // Zeroed before the price is stored: a reused slot still has the old share's prices, and the
    // opposite order could wipe the new price.
    for (int i = 0; i <= np && i < kTimePoints; ++i) set_pr(slot, i, 0.0f);
    if (t >= 0) set_pr(slot, t, price);
    unlock_mem();
  }
  rebuild_position_of();
  return slot;
}

int InsertShare(const char* name, float price) {
  return insert_share_slot(name, price) >= 0 ? 1 : 0;
}

void DeleteShare(int slot) {
  if (!store_ready() || slot < 0 || slot >= fullns || slot >= kSlots) return;
  char* n = d2->shareName[slot];
  // The test keeps a second deletion from saving '?' over the real first character. "ABC" becomes
  // "?BC" with 'A' in byte 11.
  if (n[0] != '?') n[kDeletedCharByte] = n[0];
  n[0] = '?';
  Alarm->positionOf[slot] = -1;
  int found = -1;
  for (int i = 0; i < ns && i < kSlots; ++i)
    if (Alarm->shareAt[i] == slot) {
      found = i;
      break;
    }
  if (found < 0) return;
  // With ns 4, deleting slot 1 turns {0, 1, 2, 3} into {0, 2, 3, -1}. ns and fullns stay as they
  // are.
  for (int i = found; i + 1 < ns && i + 1 < kSlots; ++i) Alarm->shareAt[i] = Alarm->shareAt[i + 1];
  if (ns >= 1 && ns <= kSlots) Alarm->shareAt[ns - 1] = -1;
}

void copysh(int to, int from) {
  if (!store_ready() || to < 0 || to >= kSlots || from < 0 || from >= kSlots || to == from) return;
  std::memcpy(d2->shareName[to], d2->shareName[from], kNameSize - 1);
  d2->shareName[to][kNameSize - 1] = '\0';
  d->maxPrice[to] = d->maxPrice[from];
  d->minPrice[to] = d->minPrice[from];
  d->peRatio[to] = d->peRatio[from];
  d->yieldPct[to] = d->yieldPct[from];
  d->sector[to] = d->sector[from];
  if (np_in_range() && lock_mem() != nullptr) {
    for (int t = 0; t <= np; ++t) set_pr(to, t, get_pr(from, t));
    unlock_mem();
  }
  for (int p = 0; p < kPortfolios; ++p)
    for (int h = 0; h < kHoldings; ++h)
      if (d->holdShare[p][h] == from) d->holdShare[p][h] = static_cast<int16_t>(to);
}

void MaxMinCalc(int slot, int from, int to) {
  if (d == nullptr || slot < 0 || slot >= kSlots || !np_in_range()) return;
  if (from < 0) from = 0;
  if (to > np) to = np;
  float hi = get_prices(slot, np), lo = hi;
  if (hi < 0.0f) return;  // prices not addressable
  // With a newest price of 0 and 12, 10, 15 in the range, the maximum goes 0, 12, 15 and the
  // minimum 0, 12, 10.
  for (int t = from; t <= to; ++t) {
    const float p = get_pr(slot, t);
    if (p > hi) hi = p;
    // Without a newest price the minimum starts at the first real price of the range.
    if (p > 0.1f && (p < lo || !(lo > 0.1f))) lo = p;
  }
  d->maxPrice[slot] = hi;
  d->minPrice[slot] = lo;
}

int open_hand_entry_day(DayNumber today, bool auto_oldest, const std::function<bool(const char*)>& ask,
                        const std::function<void(const char*)>& tell) {
  if (d == nullptr || today == 0 || !np_in_range()) return -1;
  int t = -1;
  if (!store_is_empty()) {
    for (int i = 0; i <= np; ++i)
      if (d->dates[i] == today) t = i;
    if (t >= 0 && !ask(kOverwriteTodayText)) return -1;
  }
  if (t < 0) {
    if (np >= kMaxNp) {
      if (!auto_oldest) {
        tell(kTooManyDatesText);
        return -1;
      }
      if (!ask(kTimeDataFullText)) return -1;
      if (drop_oldest_time_point() != 0) return -1;
    }
    // CheckAddDate works on the date in TwoDate, so this must be set first.
    TwoDate = today;
    t = CheckAddDate(1);
    if (t < 0) {
      tell(kTooManyDatesText);
      return -1;
    }
  }
  clear_share_column(t);
  return t;
}
