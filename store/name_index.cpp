// Hash map from a name's list key to the indexes that hold it.
#include "store/name_index.h"

#include <algorithm>
#include <cstring>

// Reduces names to a list key and files indexes in a hash map under it. add and the two lookups
// pass their text through the same list_key, so a bare name and a whole list entry with its price
// reach the same vector.
std::string_view list_key(std::string_view text) {
  size_t n = std::min(text.size(), static_cast<size_t>(kListKeyChars));
  for (size_t i = 0; i < n; ++i)
    if (text[i] == '\0') {
      n = i;
      break;
    }
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

std::string_view list_key(const char* field, size_t size) {
  if (field == nullptr) return {};
  const void* nul = std::memchr(field, '\0', size);
  const size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : size;
  return list_key(std::string_view(field, len));
}

void NameIndex::add(std::string_view text, int index) {
  std::vector<int>& v = map_[std::string(list_key(text))];
  // upper_bound goes past equal and lower indexes, so adding 4 to {2, 7} gives {2, 4, 7}.
  v.insert(std::upper_bound(v.begin(), v.end(), index), index);
}

int NameIndex::find(std::string_view text) const {
  const std::vector<int>* v = find_all(text);
  return v && !v->empty() ? v->front() : -1;
}

const std::vector<int>* NameIndex::find_all(std::string_view text) const {
  auto it = map_.find(std::string(list_key(text)));
  return it == map_.end() ? nullptr : &it->second;
}
