// Test support for files/: working folder, store set-up and the recording interface.
#include "file_test_support.h"

#include "files/data_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace files_test {

// Backs the file tests with a recording interface, byte-level file helpers and a fixture that owns
// the store. The callbacks built here capture the recorder itself, so it must outlive every FileUi
// made from it; TearDown swaps in an empty FileUi while the recorder still exists. Within a test,
// fill_store gives the store repeatable contents, v5_image turns the store into bytes to compare,
// and poison_store overwrites it before a load. SetUp and TearDown both switch the write fault
// off.
files::FileUi Recorder::ui() {
  files::FileUi u;
  u.alert = [this](const std::string& t) { alerts.push_back(t); };
  u.warning = [this](const std::string& c, const std::string& t) { alerts.push_back(c + ": " + t); };
  u.question = [this](const std::string& t) {
    // The question is recorded before on_question runs, and the answer is taken afterwards, so the
    // hook can inspect the question or still queue its answer.
    questions.push_back(t);
    if (on_question) on_question();
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  };
  u.write_win = [this](const std::string& t) { lines.push_back(t); };
  u.write_status = [](const std::string&) {};
  // Open and save requests share one recording and one result queue, so queue results in the order
  // the dialogs will appear, whichever kind they are.
  auto dialog = [this](const files::FileDialogRequest& r) {
    dialogs.push_back(r);
    if (dialog_results.empty()) return files::FileDialogResult{};
    const files::FileDialogResult a = dialog_results.front();
    dialog_results.pop_front();
    return a;
  };
  u.choose_file_to_open = dialog;
  u.choose_file_to_save = dialog;
  u.run_progress = [this](files::FileSteps& s) {
    progress_titles.push_back(s.title());
    files::run_steps(s);
  };
  return u;
}

std::vector<unsigned char> read_bytes(const std::string& path) {
  std::vector<unsigned char> out;
  FILE* f = fopen(path.c_str(), "rb");
  // A file that cannot be opened gives the same empty result as an empty file; use exists() where
  // the difference matters.
  if (f == nullptr) return out;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  fclose(f);
  return out;
}

void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) {
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  fclose(f);
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> folder_entries() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  while (dirent* e = readdir(dir)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(dir);
  // readdir promises no order, so sorting is what lets two listings be compared directly.
  std::sort(names.begin(), names.end());
  return names;
}

void FilesTest::SetUp() {
  quotix_test::ScratchDirTest::SetUp();
  ASSERT_TRUE(alloc_store());
  files::set_file_ui(rec.ui());
  platform::set_write_fault_after(-1);
}

void FilesTest::TearDown() {
  // Done first because a test that stopped at a failed ASSERT may have left the fault armed.
  platform::set_write_fault_after(-1);
  reset_data_file_state();
  files::set_file_ui(files::FileUi{});
  free_store();
  quotix_test::ScratchDirTest::TearDown();
}

void FilesTest::fill_store(int np_value, int ns_value, uint32_t seed) {
  // Random bytes go in first, and the fields with rules are then overwritten with valid values.
  // The same seed repeats the same contents.
  std::mt19937 gen(seed);
  auto fill = [&gen](void* p, size_t n) {
    auto* b = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(gen());
  };
  auto pick = [&gen](int lo, int hi) { return int16_t(std::uniform_int_distribution<int>(lo, hi)(gen)); };
  fill(d, sizeof *d);
  fill(d2, sizeof *d2);
  fill(oth, sizeof *oth);
  fill(rmb, sizeof(ResultsRecord) * kSlots);
  for (int r = 0; r < kSlots; ++r) fill(price_row(r), 4 * kTimePoints);
  for (int i = 0; i < kSlots; ++i) {
    d->sector[i] = pick(0, kSectors);
    d2->shareName[i][kNameSize - 1] = '\0';
    rmb[i].fullName[20] = '\0';
    rmb[i].notes[36] = '\0';
    slookup[i] = pick(-1, kSlots - 1);
  }
  for (int p = 0; p < kPortfolios; ++p) {
    d->portName[p][19] = '\0';
    for (int h = 0; h < kHoldings; ++h) d->holdShare[p][h] = pick(-1, kSlots - 1);
  }
  for (int k = 0; k < 10; ++k) {
    oth->bestShare[k] = pick(-1, kSlots - 1);
    oth->worstShare[k] = pick(-1, kSlots - 1);
  }
  for (auto& r : oth->ledger) {
    r.action = pick(0, 23);
    r.comment[99] = '\0';
  }
  np = int16_t(np_value);
  ns = fullns = int16_t(ns_value);
  // The display order: the first ns slots in reverse, then -1.
  for (int i = 0; i < kSlots; ++i) Alarm->shareAt[i] = i < ns_value ? int16_t(ns_value - 1 - i) : int16_t(-1);
  // Matches the entries before the first -1: with ns_value 3, shareAt begins 2, 1, 0, -1.
  nns = int16_t(ns_value);
}

// Leaves out the file header. Time points run from 0 to np, so np 10 gives 11 prices, or 44 bytes,
// after each slot's record.
std::vector<unsigned char> FilesTest::v5_image() const {
  std::vector<unsigned char> out;
  auto add = [&out](const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
  };
  for (int i = 0; i < kSlots; ++i) {
    add(&rmb[i], sizeof(ResultsRecord));
    add(price_row(i), 4 * size_t(np + 1));
  }
  add(d2, sizeof *d2);
  add(d, sizeof *d);
  add(oth, sizeof *oth);
  add(slookup, 2 * size_t(ns + 1));
  return out;
}

void FilesTest::poison_store(unsigned char byte) {
  memset(d, byte, sizeof *d);
  memset(d2, byte, sizeof *d2);
  memset(oth, byte, sizeof *oth);
  memset(rmb, byte, sizeof(ResultsRecord) * kSlots);
  memset(slookup, byte, sizeof slookup);
  for (int r = 0; r < kSlots; ++r) memset(price_row(r), byte, 4 * kTimePoints);
}

}  // namespace files_test
