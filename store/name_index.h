// Finds share names by their list key: a hash map from the normalised name to the indexes holding it.
//
// The share list work compares names on their first 10 characters with trailing blanks removed
// (list entries carry a price after the name). Matching 2500 retrieved names against 2400 stored
// shares by scanning is 6 million comparisons; the map makes each lookup constant time, and keeps
// every index of a key in increasing order so the first match is the one a scan would find.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr int kListKeyChars = 10;  // characters of a name that take part in list comparisons

// The key of a name or list entry: at most its first 10 characters (stopping at a NUL), with
// trailing blanks removed.
std::string_view list_key(std::string_view text);
// list_key of a NUL-terminated field of at most `size` bytes.
std::string_view list_key(const char* field, size_t size);

class NameIndex {
 public:
  void clear() { map_.clear(); }
  // Records that index holds text; indexes of one key are kept in increasing order.
  void add(std::string_view text, int index);
  // The lowest index holding text's key, -1 when none.
  int find(std::string_view text) const;
  // Every index holding text's key in increasing order (null when none).
  const std::vector<int>* find_all(std::string_view text) const;
  size_t keys() const { return map_.size(); }

 private:
  std::unordered_map<std::string, std::vector<int>> map_;
};
