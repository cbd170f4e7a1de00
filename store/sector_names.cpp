// Sector names: reading and renaming them in place.
#include "store/sector_names.h"

#include <cstring>

#include "store/share_store.h"

// Reads and rewrites the fixed-size sector name fields; set_sector_names cuts each new name with
// sector_name_from and compares it with what sector_name reads before writing.
std::string sector_name(int s) {
  if (s < 0 || s >= kSectors) return {};
  return std::string(sectors[s], strnlen(sectors[s], kSectorNameSize));
}

std::string sector_name_from(const std::string& text) {
  return text.substr(0, kSectorNameChars);
}

bool set_sector_names(const std::vector<std::string>& names) {
  bool changed = false;
  for (size_t s = 0; s < names.size() && s < static_cast<size_t>(kSectors); ++s) {
    const std::string n = sector_name_from(names[s]);
    if (n == sector_name(static_cast<int>(s))) continue;
    // Without the zero fill, a short name would keep the tail of a longer old one.
    std::memset(sectors[s], 0, kSectorNameSize);
    std::memcpy(sectors[s], n.data(), n.size());
    changed = true;
  }
  return changed;
}
