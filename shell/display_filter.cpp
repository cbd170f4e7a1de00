// Filters the display order by sector or group.
#include "shell/display_filter.h"

#include <cstring>

#include "store/groups.h"
#include "store/share_store.h"

// Builds a filtered view of the display order, where shareAt maps positions to slots, positionOf
// maps slots back, and ns is the length. SetSort turns the text into a code, restores the saved
// order through ResetOrder and then keeps the matching slots in ascending order. Starting from the
// saved order means that successive filters do not narrow each other.
void ResetOrder() {
  if (Alarm == nullptr) return;
  ns = fullns;
  for (int p = 0; p < ns && p < kSlots; ++p) {
    Alarm->shareAt[p] = Alarm->savedShareAt[p];
    Alarm->positionOf[p] = Alarm->savedPositionOf[p];
  }
}

namespace {

// Sectors are tried before groups, so a shared name means the sector. Unknown text gives 0, like
// "All".
int selection_code(const char* text) {
  if (std::strcmp(text, "All") == 0) return 0;
  for (int s = 0; s < kSectors; ++s)
    if (std::strncmp(text, sectors[s], kSectorNameSize) == 0) return s + 1;
  const int groups = GrpCnt < 0 ? 0 : (GrpCnt > kGroups ? kGroups : GrpCnt);
  for (int g = 0; g < groups; ++g)
    if (std::strncmp(text, Alarm->groupName[g], sizeof Alarm->groupName[g]) == 0) return g + kFirstGroupCode;
  return 0;
}

}  // namespace

int SetSort(const char* text) {
  if (text == nullptr || Alarm == nullptr || d == nullptr) return 0;
  if (std::strncmp(text, "===", 3) == 0) {
    ns = 0;
    return 0;
  }
  const int code = selection_code(text);
  Alarm->findSelection = static_cast<int16_t>(code);
  ResetOrder();
  if (code == 0) return 0;
  int k = 0;
  for (int i = 0; i < ns; ++i) {
    if (Alarm->positionOf[i] == -1) continue;
    const bool member =
        code < kFirstGroupCode ? d->sector[i] == code - 1 : IsInGroup(code - kFirstGroupCode, i);
    if (member) Alarm->shareAt[k++] = static_cast<int16_t>(i);
  }
  // With ns = 5 and members 1 and 4, shareAt becomes 1, 4, -1, -1, -1. ns shrinks last because
  // these loops need the full count.
  for (int p = k; p < ns; ++p) Alarm->shareAt[p] = -1;
  for (int i = 0; i < ns; ++i) Alarm->positionOf[i] = -1;
  for (int p = 0; p < k; ++p) Alarm->positionOf[Alarm->shareAt[p]] = static_cast<int16_t>(p);
  ns = static_cast<int16_t>(k);
  return code;
}
