// Forms the page and sub-page labels from the display order.
#include "shell/page_labels.h"

#include <cstring>

#include "shell/shell_state.h"
#include "store/share_store.h"

// Builds the short labels, such as "AB-CO", that name blocks of shares on the page buttons and in
// their sub-page menus. block_labels does the work: it refreshes nns first, because label_of may
// fall back on it, then closes a label after each full block. do_subnames and page_label_texts
// only choose the block size and say what stands in for a block that does not exist.
void update_nns() {
  if (Alarm == nullptr) return;
  for (int p = 0; p < fullns && p < kSlots; ++p)
    if (Alarm->shareAt[p] == -1) {
      nns = static_cast<int16_t>(p);
      return;
    }
}

namespace {

// Two places, right-aligned, of a name's first two characters; a "&" in the second becomes "+".
std::string two_letters(const char* name) {
  // strncpy adds no zero after two copied characters; the third byte supplies it.
  char pair[3] = {0, 0, 0};
  std::strncpy(pair, name, 2);
  if (pair[1] == '&') pair[1] = '+';
  std::string s(pair);
  // A one-letter name "X" becomes " X".
  return std::string(2 - s.size(), ' ') + s;
}

std::string label_of(int first, int last) {
  if (first < 0 || first >= fullns || d2->shareName[first][0] == '\0') return "Unused";
  const char* last_name = d2->shareName[last];
  if (last_name[0] == '\0' && nns > 0 && nns - 1 < kSlots) last_name = d2->shareName[nns - 1];
  return two_letters(d2->shareName[first]) + "-" + two_letters(last_name);
}

}  // namespace

std::vector<std::string> block_labels(int block_size) {
  std::vector<std::string> labels;
  if (d2 == nullptr || Alarm == nullptr || block_size <= 0) return labels;
  update_nns();
  int first = -1, last = -1, in_block = 0;
  for (int i = 0; i < fullns && i < kSlots; ++i) {
    if (Alarm->positionOf[i] == -1) continue;
    if (in_block == 0) first = i;
    last = i;
    if (++in_block == block_size) {
      labels.push_back(label_of(first, last));
      in_block = 0;
    }
  }
  // The last block may be short: 70 counted slots in blocks of 30 give 30, 30 and 10.
  if (in_block > 0) labels.push_back(label_of(first, last));
  return labels;
}

void do_subnames(char* out, int s) {
  const std::vector<std::string> labels = block_labels(kSharesPerSubPage);
  const std::string& l = s >= 0 && s < static_cast<int>(labels.size()) ? labels[s] : std::string("Unused");
  std::strcpy(out, l.substr(0, 6).c_str());
}

std::vector<std::string> page_label_texts() {
  std::vector<std::string> labels = block_labels(kSharesPerPage);
  labels.resize(kPageButtons, "None");
  return labels;
}
