// Sector names: the 60 names of `sectors`, read and renamed in place.
//
// A share's sector is an index (d->sector), so renaming a sector keeps every share in it.
#pragma once

#include <string>
#include <vector>

constexpr int kSectorNameChars = 25;  // characters a renamed sector keeps

// Sector s's name (empty for a bad index).
std::string sector_name(int s);
// The text a sector takes when renamed: at most its first 25 characters.
std::string sector_name_from(const std::string& text);
// Stores names[s] (cut at 25 characters) as sector s's name for every s it holds (at most 60).
// True when a name changed.
bool set_sector_names(const std::vector<std::string>& names);
