// Share groups: lookup by name, membership bits, adding, removing and renaming groups.
#include "store/groups.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "store/prices.h"
#include "store/sector_names.h"
#include "store/share_store.h"

namespace {

// Tests the index against the table size, not GrpCnt, so an index that has no group yet passes:
// AddGrp clears its new bit through ZeroGroup before it raises GrpCnt.
bool group_ok(int g) {
  return Alarm != nullptr && g >= 0 && g < kGroups;
}

// Clamps the stored count so that loops over groupName stay inside the table even when GrpCnt is
// out of range.
int defined_groups() {
  return GrpCnt < 0 ? 0 : (GrpCnt > kGroups ? kGroups : GrpCnt);
}

int slots_in_use() {
  return fullns < 0 ? 0 : (fullns > kSlots ? kSlots : fullns);
}

// The view points into d2 and holds only while that name stays unchanged; a name that fills its
// field without a terminator is still read correctly.
std::string_view share_name(int slot) {
  return std::string_view(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize));
}

// A slot's four membership words as one 64-bit set, group g at bit g.
uint64_t membership(int slot) {
  uint64_t m = 0;
  // The cast must come before the shift, since a 16-bit word promotes to int and could not be
  // shifted by 32 or 48. Group 37 is bit 5 of word 2 and lands at bit 32 + 5.
  for (int w = 0; w < 4; ++w) m |= static_cast<uint64_t>(Alarm->groupBits[w][slot]) << (16 * w);
  return m;
}
void set_membership(int slot, uint64_t m) {
  for (int w = 0; w < 4; ++w) Alarm->groupBits[w][slot] = static_cast<uint16_t>(m >> (16 * w));
}

// Does not limit the copy itself: callers pass names already cut by group_name_from. Zeroing first
// removes the tail of a longer earlier name.
void store_name(int g, const std::string& name) {
  std::memset(Alarm->groupName[g], 0, sizeof Alarm->groupName[g]);
  std::memcpy(Alarm->groupName[g], name.data(), name.size());
}

}  // namespace

std::string group_name(int g) {
  if (!group_ok(g)) return "";
  return std::string(Alarm->groupName[g], strnlen(Alarm->groupName[g], sizeof Alarm->groupName[g]));
}

int FindGroup(const char* name) {
  if (Alarm == nullptr || name == nullptr) return -1;
  for (int g = 0, n = defined_groups(); g < n; ++g)
    if (std::strncmp(Alarm->groupName[g], name, sizeof Alarm->groupName[g]) == 0) return g;
  return -1;
}

void SetGrpData(int g, int slot) {
  if (!group_ok(g) || slot < 0 || slot >= kSlots) return;
  Alarm->groupBits[g / 16][slot] = static_cast<uint16_t>(Alarm->groupBits[g / 16][slot] | (1u << (g % 16)));
}

void ZeroGroup(int g) {
  if (!group_ok(g)) return;
  const uint16_t keep = static_cast<uint16_t>(~(1u << (g % 16)));
  for (int s = 0, n = slots_in_use(); s < n; ++s) Alarm->groupBits[g / 16][s] &= keep;
}

bool IsInGroup(int g, int slot) {
  if (!group_ok(g) || slot < 0 || slot >= kSlots) return false;
  return (Alarm->groupBits[g / 16][slot] >> (g % 16)) & 1u;
}

std::string group_name_from(const char* text) {
  if (text == nullptr) return {};
  return std::string(text, strnlen(text, kGroupNameChars));
}

// The index in except may already hold the name, so RenameGrp can give a group its own name again.
bool group_name_usable(const std::string& name, int except) {
  if (name.empty() || name == "All" || name.compare(0, 3, "===") == 0) return false;
  for (int s = 0; s < kSectors; ++s)
    if (name == sector_name(s)) return false;
  const int g = FindGroup(name.c_str());
  return g < 0 || g == except;
}

int AddGrp(const char* name) {
  if (Alarm == nullptr || GrpCnt >= kMaxCreatedGroups) return 0;
  // The cut comes before the check, so two long names that differ only beyond kGroupNameChars
  // count as duplicates.
  const std::string n = group_name_from(name);
  if (!group_name_usable(n)) return 0;
  const int g = GrpCnt < 0 ? 0 : GrpCnt;
  // Bits left by a group that was once at this index must not become members.
  ZeroGroup(g);
  store_name(g, n);
  GrpCnt = static_cast<int16_t>(g + 1);
  return 1;
}

// Returns the index the group had, or -1 when there is none; later groups move down one, so
// indices held elsewhere go stale.
int DelGrp(const char* name) {
  const int g = FindGroup(name);
  if (g < 0) return -1;
  const int n = defined_groups();
  for (int k = g; k + 1 < n; ++k)
    std::memcpy(Alarm->groupName[k], Alarm->groupName[k + 1], sizeof Alarm->groupName[k]);
  std::memset(Alarm->groupName[n - 1], 0, sizeof Alarm->groupName[n - 1]);
  // Bits below g stay, bit g goes, bits g+1..n-1 move down one (the last group's bit is then
  // clear); bits of no defined group are left as they are.
  const uint64_t below = (uint64_t{1} << g) - 1;
  // With n = 5 and g = 2, below is 00011 and moved is 01100. A slot in groups 1, 2 and 4 (10110)
  // keeps 00010 and gains 01000 from the shift, ending as 01010: groups 1 and 3.
  const uint64_t moved = ((uint64_t{1} << (n - 1)) - 1) & ~below;
  // A 64-bit shift by 64 is undefined, hence the separate case.
  const uint64_t undefined = n >= 64 ? 0 : ~((uint64_t{1} << n) - 1);
  // Runs over every slot, not just those in use, so no slot keeps the old numbering.
  for (int s = 0; s < kSlots; ++s) {
    const uint64_t m = membership(s);
    set_membership(s, (m & below) | ((m >> 1) & moved) | (m & undefined));
  }
  GrpCnt = static_cast<int16_t>(n - 1);
  // A selection on the deleted group falls back to 0; one on a later group follows its new index.
  const int code = kFirstGroupCode + g;
  if (Alarm->findSelection == code) {
    Alarm->findSelection = 0;
  } else if (Alarm->findSelection > code) {
    Alarm->findSelection = static_cast<int16_t>(Alarm->findSelection - 1);
  }
  return g;
}

int RenameGrp(int g, const char* name) {
  if (Alarm == nullptr || g < 0 || g >= defined_groups()) return 0;
  const std::string n = group_name_from(name);
  if (!group_name_usable(n, g)) return 0;
  store_name(g, n);
  return 1;
}

int FindWhichShare(const char* name) {
  if (d2 == nullptr || name == nullptr) return -1;
  const std::string_view want(name);
  for (int s = 0, n = slots_in_use(); s < n; ++s)
    if (share_name(s) == want) return s;
  return -1;
}

// Returns true only if some membership changed; an unknown group, such as the -1 SaveGroup may
// pass on, gives false.
bool save_group_members(int g, const std::vector<std::string>& members) {
  if (!group_ok(g) || d2 == nullptr) return false;
  const int n = slots_in_use();
  // The first slot of every name, so that a full member list costs one pass, not one per name.
  std::unordered_map<std::string_view, int> first;
  first.reserve(static_cast<size_t>(n));
  // emplace keeps the existing entry, so a duplicate name stays with its lowest slot, as in
  // FindWhichShare.
  for (int s = 0; s < n; ++s) first.emplace(share_name(s), s);
  std::vector<char> member(static_cast<size_t>(n), 0);
  for (const std::string& m : members) {
    auto it = first.find(m);
    if (it != first.end()) member[static_cast<size_t>(it->second)] = 1;
  }
  bool changed = false;
  for (int s = 0; s < n; ++s) {
    const bool was = IsInGroup(g, s);
    if (was == (member[static_cast<size_t>(s)] != 0)) continue;
    changed = true;
    // Only slots whose bit differs get here, so flipping it sets or clears as needed.
    Alarm->groupBits[g / 16][s] = static_cast<uint16_t>(Alarm->groupBits[g / 16][s] ^ (1u << (g % 16)));
  }
  return changed;
}

bool SaveGroup(const char* name, const std::vector<std::string>& members) {
  return save_group_members(FindGroup(name), members);
}

std::vector<std::string> GetGroup(int g) {
  std::vector<std::string> names;
  if (!group_ok(g) || d2 == nullptr) return names;
  for (int s = 0, n = slots_in_use(); s < n; ++s)
    if (IsInGroup(g, s)) names.emplace_back(share_name(s));
  return names;
}

int CreateT400Grp() {
  const int g = FindGroup(kTeletext400Group);
  if (g < 0 || d2 == nullptr || !np_in_range()) return g;
  if (lock_mem() == nullptr) return g;
  // Cleared only once the prices are locked, so a failed lock leaves the old membership intact.
  ZeroGroup(g);
  for (int s = 0, n = slots_in_use(); s < n; ++s)
    if (share_in_use(s) && get_pr(s, np) != 0.0f) SetGrpData(g, s);
  unlock_mem();
  return g;
}
