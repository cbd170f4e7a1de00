// Share list maintenance: finding shares by name, portfolio checks, deleting zero-priced shares,
// the display order from a list or by name, and matching retrieved names with stored shares.
//
// Names take part in list work by their list key (store/name_index.h): the first 10 characters
// with trailing blanks removed. Adding, deleting and copying single shares live in
// store/share_slots.h. The long loops are written as steps so a progress window can drive them;
// nothing here opens a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/name_index.h"
#include "store/share_store.h"

// Where this module writes to the text window ("Error 8978\r\n"); the shell points it at its
// text window. Null: stderr.
inline void (*maintenance_log)(const char* text) = nullptr;

// The first slot at or after from and below ns whose name has the list key of text; -1 when none.
// Deleted slots are examined too (their names begin with '?'). Every stored name it examines
// that is longer than 10 characters is cut to its list key in place, so that downloads, which
// compare whole names, find the share under the name the list work knows.
int FindShareIndex(int from, const char* text);
// 1 when the slot is held in any of the four portfolios (holdings 0..nport[p]-1), else 0.
int PortCheck(int slot);
// PortCheck of the share FindShareIndex(0, text) finds; -1 when there is none.
int IsPort(const char* text);

// The latest time point with a complete day: np, or np - 1 when more than 30 of the shares in
// slots 0..59 have no price at np (the newest column comes from a partial download).
int latest_full_time_point();
// Deletes every share below fullns whose price at latest_full_time_point() is 0, then rebuilds
// positionOf from shareAt and commits both into the saved copies. Returns the shares deleted.
int DeleteAllZeroShare();

// Makes the display order the order of the stored-shares list entries ("%-14s %.2f"): each entry
// takes the next position for the first share not yet placed whose name, cut to 10 characters,
// equals the entry's key. Entries with no such share ("Deleted") write "Error 8978\r\n" and take
// no position, so the order has no gaps. Sets nns and commits the order into the saved copies.
void SetOrder(const std::vector<std::string>& entries);

// The sort by name, in steps: start clears the order, each step places the next share in
// byte-wise name order (lower slot first on a tie; names from "zzzzzzz" on and deleted shares
// get no position), finish commits the order or, when cancelled, restores the committed one.
struct NameSortRun {
  std::vector<int> order;  // the shares to place, in their final order
  int placed = 0;          // positions filled so far
  int limit = 0;           // positions available (ns at the start)
};
void name_sort_start(NameSortRun& run);
// Places one share; false when nothing is left to place.
bool name_sort_step(NameSortRun& run);
void name_sort_finish(NameSortRun& run, bool cancelled);
// The whole sort at once (no window).
void sort_by_name();

// --- list entries of the Share Lists dialog
constexpr int kRetrievedEntryChars = 20;
// A stored share: "%-14s %.2f".
std::string stored_entry(const char* name, float price);
// A retrieved name record (name, channel character at byte 12): "%-10s C%s %.2f" of the name cut
// to 10 characters, the channel (":" shows as "4", any other non-digit as a blank) and the
// price, cut to 20 characters.
std::string retrieved_entry(const char name_record[kNameSize], float price);
// A renamed stored entry: "%-14s %s *" of the new name cut to 10 characters and the old entry's
// text from its 16th character on (its price).
std::string renamed_entry(std::string_view new_name, std::string_view old_entry);
// The name of a retrieved entry: cut to 10 characters (trailing blanks kept off).
std::string entry_name(std::string_view entry);
// The price of a retrieved entry, read from its 14th character on; 0 when there is none.
float entry_price(std::string_view entry);

// Matching retrieved names with the stored list and the shares: both looked up by list key.
class ShareMatcher {
 public:
  // Indexes the stored-list entries and the names of the slots below ns.
  void build(const std::vector<std::string>& stored_entries);
  // The first stored entry with the retrieved entry's key, -1 when none.
  int stored_entry(std::string_view retrieved) const { return stored_.find(retrieved); }
  // FindShareIndex(0, text), with its cut of the names examined.
  int share_slot(std::string_view text);

 private:
  NameIndex stored_;
  NameIndex slots_;
  int cut_next_ = 0;  // the first slot whose name no lookup has examined yet
};

// One pass of the "Show only excluded" matching: every retrieved entry that matches no stored
// entry goes to `left` (by index, in order); a matched one is listed in `matched` with its stored
// entry, and the share of its name gets its price at time point t (none when t < 0).
struct MatchPass {
  std::vector<int> left;
  std::vector<std::pair<int, int>> matched;  // (retrieved index, stored index)
};
MatchPass match_retrieved(const std::vector<std::string>& retrieved, const std::vector<float>& prices,
                          const std::vector<std::string>& stored, int t);
