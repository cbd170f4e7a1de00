// Share groups: lookup by name and membership bits.
#include "store/groups.h"

#include <cstring>

#include "store/share_store.h"

namespace {

bool group_ok(int g) {
  return Alarm != nullptr && g >= 0 && g < kGroups;
}

}  // namespace

int FindGroup(const char* name) {
  if (Alarm == nullptr || name == nullptr) return -1;
  const int groups = GrpCnt < 0 ? 0 : (GrpCnt > kGroups ? kGroups : GrpCnt);
  for (int g = 0; g < groups; ++g)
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
  for (int s = 0; s < fullns && s < kSlots; ++s) Alarm->groupBits[g / 16][s] &= keep;
}
