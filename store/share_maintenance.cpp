// Finding shares by name, portfolio checks, zero-price deletion, display orders and name matching.
#include "store/share_maintenance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/prices.h"
#include "store/share_slots.h"

namespace {

// Works on the share names in d2 and the display order in Alarm, where shareAt (position to slot)
// and positionOf (slot to position) mirror each other and nns counts the filled positions.
// SetOrder and the name sort clear that pair, refill it and commit it to the saved copies, which a
// cancelled sort reads back. Lookups compare list keys, by scanning in FindShareIndex or through
// ShareMatcher's index, and both shorten the stored names they examine. The entry functions build
// and parse fixed-column text, so their widths and offsets must change together.
constexpr int kZeroCheckSlots = 60;  // slots sampled to tell a partial newest day
constexpr int kZeroCheckLimit = 30;  // more shares than this without a price: np is partial
constexpr char kSortEnd[] = "zzzzzzz";

void log_line(const char* text) {
  if (maintenance_log) {
    maintenance_log(text);
  } else {
    std::fputs(text, stderr);
  }
}

bool store_ready() {
  return d != nullptr && d2 != nullptr && Alarm != nullptr;
}

int view_slots() {
  return std::clamp<int>(ns, 0, kSlots);
}

std::string_view name_of(int slot) {
  return std::string_view(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize));
}

void rebuild_position_of() {
  // shareAt is the master here: wiping positionOf over all slots first leaves -1 for a slot that
  // shareAt no longer lists.
  for (int i = 0; i < kSlots; ++i) Alarm->positionOf[i] = -1;
  for (int i = 0; i < view_slots(); ++i) {
    const int s = Alarm->shareAt[i];
    if (s >= 0 && s < kSlots) Alarm->positionOf[s] = static_cast<int16_t>(i);
  }
}

void commit_order() {
  std::memcpy(Alarm->savedShareAt, Alarm->shareAt, sizeof Alarm->shareAt);
  std::memcpy(Alarm->savedPositionOf, Alarm->positionOf, sizeof Alarm->positionOf);
}

// A stored name longer than a list key becomes its key (10 characters, trailing blanks removed,
// the first character always kept): the list work sees no more of it, and a download, which
// compares whole names, then finds it. The bytes after the terminator stay as they are (a
// deleted share keeps its first character in byte 11).
void cut_stored_name(int slot) {
  char* n = d2->shareName[slot];
  if (strnlen(n, kNameSize) <= static_cast<size_t>(kListKeyChars)) return;
  n[kListKeyChars] = '\0';
  // "NORTH SEA OIL" is first cut to "NORTH SEA " and then loses the blank, giving "NORTH SEA".
  for (int i = kListKeyChars - 1; i > 0 && n[i] == ' '; --i) n[i] = '\0';
}

void clear_order() {
  nns = 0;
  for (int i = 0; i < view_slots(); ++i) Alarm->positionOf[i] = Alarm->shareAt[i] = -1;
}

}  // namespace

int FindShareIndex(int from, const char* text) {
  if (d2 == nullptr || text == nullptr) return -1;
  const std::string_view key = list_key(text);
  for (int s = std::max(from, 0); s < view_slots(); ++s) {
    cut_stored_name(s);
    if (list_key(d2->shareName[s], kNameSize) == key) return s;
  }
  return -1;
}

int PortCheck(int slot) {
  if (d == nullptr) return 0;
  for (int p = 0; p < kPortfolios; ++p) {
    // The clamp keeps a bad holding count from reading outside the portfolio's row.
    const int n = std::clamp<int>(nport[p], 0, kHoldings);
    for (int h = 0; h < n; ++h)
      if (d->holdShare[p][h] == slot) return 1;
  }
  return 0;
}

int IsPort(const char* text) {
  const int slot = FindShareIndex(0, text);
  return slot < 0 ? -1 : PortCheck(slot);
}

int latest_full_time_point() {
  if (np <= 0) return 0;  // no older column to fall back on
  int missing = 0;
  for (int s = 0; s < kZeroCheckSlots; ++s)
    if (share_in_use(s) && get_prices(s, np) == 0.0f) ++missing;
  // With 31 unpriced shares the answer is np - 1, with exactly 30 it is still np; slots not in use
  // are not counted.
  return missing > kZeroCheckLimit ? np - 1 : np;
}

int DeleteAllZeroShare() {
  if (!store_ready() || !np_in_range()) return 0;
  // Chosen once, before the loop: each deletion lowers the number of unpriced shares in use, so
  // asking again could switch to another day halfway.
  const int t = latest_full_time_point();
  int deleted = 0;
  for (int s = 0; s < std::clamp<int>(fullns, 0, kSlots); ++s) {
    if (get_prices(s, t) != 0.0f) continue;
    // Must come before DeleteShare, which marks the name with '?'.
    if (share_in_use(s)) ++deleted;
    DeleteShare(s);
  }
  rebuild_position_of();
  commit_order();
  return deleted;
}

void SetOrder(const std::vector<std::string>& entries) {
  if (!store_ready()) return;
  clear_order();
  NameIndex names;
  for (int s = 0; s < view_slots(); ++s)
    if (share_in_use(s)) names.add(name_of(s), s);
  // Lets shares with the same key take successive entries: with slots 5 and 9 under one key, the
  // first such entry gets 5, the second 9, and a third is logged as an error.
  std::vector<bool> placed(kSlots, false);
  const size_t n = std::min(entries.size(), static_cast<size_t>(view_slots()));
  for (size_t i = 0; i < n; ++i) {
    int slot = -1;
    if (const std::vector<int>* found = names.find_all(entries[i]))
      for (int s : *found)
        if (!placed[s]) {
          slot = s;
          break;
        }
    if (slot < 0) {
      log_line("Error 8978\r\n");
      continue;
    }
    placed[slot] = true;
    Alarm->positionOf[slot] = nns;
    Alarm->shareAt[nns] = static_cast<int16_t>(slot);
    ++nns;
  }
  commit_order();
}

void name_sort_start(NameSortRun& run) {
  // When the store is not ready the run stays empty with limit 0, so name_sort_step returns false
  // at once.
  run = NameSortRun{};
  if (!store_ready()) return;
  clear_order();
  run.limit = view_slots();
  for (int s = 0; s < std::clamp<int>(fullns, 0, kSlots); ++s)
    if (share_in_use(s) && strncmp(d2->shareName[s], kSortEnd, kNameSize) < 0) run.order.push_back(s);
  // Byte-wise order; equal names keep slot order, as picking the first smallest would.
  std::stable_sort(run.order.begin(), run.order.end(),
                   [](int a, int b) { return strncmp(d2->shareName[a], d2->shareName[b], kNameSize) < 0; });
}

bool name_sort_step(NameSortRun& run) {
  if (run.placed >= run.limit || run.placed >= static_cast<int>(run.order.size())) return false;
  const int slot = run.order[run.placed];
  Alarm->positionOf[slot] = static_cast<int16_t>(run.placed);
  Alarm->shareAt[run.placed] = static_cast<int16_t>(slot);
  ++run.placed;
  // nns grows with every step, so it matches the positions filled even while the sort is still
  // running.
  nns = static_cast<int16_t>(run.placed);
  return true;
}

void name_sort_finish(NameSortRun& run, bool cancelled) {
  if (!store_ready()) return;
  if (!cancelled) {
    commit_order();
    return;
  }
  // Both arrays come back together, since each must stay the inverse of the other.
  std::memcpy(Alarm->shareAt, Alarm->savedShareAt, sizeof Alarm->shareAt);
  std::memcpy(Alarm->positionOf, Alarm->savedPositionOf, sizeof Alarm->positionOf);
  // nns follows the order it describes, not the part of the sort that ran.
  int n = 0;
  for (int i = 0; i < view_slots(); ++i)
    if (Alarm->shareAt[i] != -1) ++n;
  nns = static_cast<int16_t>(n);
  run.placed = 0;
}

void sort_by_name() {
  NameSortRun run;
  name_sort_start(run);
  while (name_sort_step(run)) {
  }
  name_sort_finish(run, false);
}

std::string stored_entry(const char* name, float price) {
  char buf[64];
  // The name is padded and cut to 14 columns, so the price begins at index 15, where renamed_entry
  // picks it up.
  std::snprintf(buf, sizeof buf, "%-14.14s %.2f", name ? name : "", static_cast<double>(price));
  return buf;
}

std::string retrieved_entry(const char name_record[kNameSize], float price) {
  // One byte more than is copied: strncpy adds no terminator when the name fills all 10
  // characters.
  char name[kListKeyChars + 1] = {};
  std::strncpy(name, name_record, kListKeyChars);
  const char c = name_record[12];
  const char channel[2] = {c == ':' ? '4' : (c >= '0' && c <= '9' ? c : ' '), '\0'};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-10s C%s %.2f", name, channel, static_cast<double>(price));
  // The name, blank, channel and blank take 14 columns, leaving 6 for the price: 1234.57 is cut to
  // "1234.5".
  return std::string(buf).substr(0, kRetrievedEntryChars);
}

std::string renamed_entry(std::string_view new_name, std::string_view old_entry) {
  const std::string name(new_name.substr(0, kListKeyChars));
  const std::string rest(old_entry.size() > 15 ? old_entry.substr(15) : std::string_view());
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-14s %s *", name.c_str(), rest.c_str());
  return buf;
}

std::string entry_name(std::string_view entry) {
  return std::string(list_key(entry));
}

float entry_price(std::string_view entry) {
  if (entry.size() <= 13) return 0.0f;
  // Index 13 is the blank after the channel digit; strtof skips it and reads the number behind it.
  const std::string rest(entry.substr(13, kRetrievedEntryChars - 13));
  return std::strtof(rest.c_str(), nullptr);
}

void ShareMatcher::build(const std::vector<std::string>& stored_entries) {
  stored_.clear();
  slots_.clear();
  for (size_t i = 0; i < stored_entries.size(); ++i) stored_.add(stored_entries[i], static_cast<int>(i));
  cut_next_ = 0;
  if (d2 == nullptr) return;
  // The index holds its own copies of the keys, and cutting a name does not alter its key, so
  // later cuts leave the index valid.
  for (int s = 0; s < view_slots(); ++s) slots_.add(name_of(s), s);
}

int ShareMatcher::share_slot(std::string_view text) {
  const int slot = slots_.find(text);
  if (d2 == nullptr) return slot;
  // The names a scan from slot 0 would have examined: up to the match, or all of them.
  const int last = slot < 0 ? view_slots() - 1 : slot;
  // cut_next_ only moves forward: a match at slot 40 cuts slots 0 to 40, a later one at slot 12
  // cuts nothing, and a miss cuts the rest.
  for (; cut_next_ <= last; ++cut_next_) cut_stored_name(cut_next_);
  return slot;
}

MatchPass match_retrieved(const std::vector<std::string>& retrieved, const std::vector<float>& prices,
                          const std::vector<std::string>& stored, int t) {
  MatchPass pass;
  ShareMatcher m;
  m.build(stored);
  // Without a time point or the price blocks the matching still runs in full; only the price
  // writes are left out.
  const bool locked = t >= 0 && lock_mem() != nullptr;
  for (size_t i = 0; i < retrieved.size(); ++i) {
    const int j = m.stored_entry(retrieved[i]);
    if (j < 0) {
      pass.left.push_back(static_cast<int>(i));
      continue;
    }
    pass.matched.emplace_back(static_cast<int>(i), j);
    // Looked up apart from j, which is a place in the stored list and not a slot. It runs even
    // when no price can be stored, because it also cuts the names.
    const int slot = m.share_slot(retrieved[i]);
    if (locked && slot >= 0 && i < prices.size()) set_pr(slot, t, prices[i]);
  }
  if (locked) unlock_mem();
  return pass;
}
