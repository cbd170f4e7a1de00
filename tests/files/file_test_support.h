// Test support for files/: a private working folder, an allocated store and a recording FileUi.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "files/file_steps.h"
#include "files/file_ui.h"
#include "platform/sys/file_util.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"

namespace files_test {

// Every box, question and line the files module showed, in order.
struct Recorder {
  std::vector<std::string> alerts;  // alert and warning texts ("WARNING: text" for warnings)
  std::vector<std::string> questions;
  std::vector<std::string> lines;  // text-window lines
  std::deque<bool> answers;        // answers to the next questions; No when empty
  std::vector<files::FileDialogRequest> dialogs;
  std::deque<files::FileDialogResult> dialog_results;  // Cancel when empty
  std::vector<std::string> progress_titles;
  std::function<void()> on_question;  // runs before a question is answered

  int count_alert(const std::string& text) const {
    int n = 0;
    for (const auto& a : alerts) n += a == text;
    return n;
  }
  files::FileUi ui();
};

std::vector<unsigned char> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool exists(const std::string& path);
// Names of the entries of the working folder, sorted.
std::vector<std::string> folder_entries();

// A fresh working folder per test, a zeroed store and a recording interface.
class FilesTest : public quotix_test::ScratchDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills every block and price row with varied bytes that keep the store's rules (counters in
  // range, names terminated, slots and sectors valid), so a load changes nothing of it.
  void fill_store(int np_value, int ns_value, uint32_t seed);
  // Everything a version-5 file carries, as bytes: rmb, d2, d, oth, slookup[0..ns], rows' prices.
  std::vector<unsigned char> v5_image() const;
  // Fills the blocks and prices with one byte value (to see what a load overwrote).
  void poison_store(unsigned char byte);

  Recorder rec;
};

}  // namespace files_test
