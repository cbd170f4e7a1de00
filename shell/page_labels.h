// Labels of the page buttons and of their sub-page menus: the first two letters of the first and
// last share of each block of the display ("AB-CO").
#pragma once

#include <string>
#include <vector>

constexpr int kSharesPerPage = 240;    // one page button
constexpr int kSharesPerSubPage = 30;  // one sub-page, one share-list page

// Sets nns to the first display position below fullns without a share (unchanged when none).
void update_nns();
// The labels of the blocks of block_size shares of the current display, in slot order.
std::vector<std::string> block_labels(int block_size);
// The label of sub-page s (0-based) into out (at least 6 bytes); "Unused" when it does not exist.
void do_subnames(char* out, int s);
// The ten page-button labels: the pages' labels, then "None".
std::vector<std::string> page_label_texts();
