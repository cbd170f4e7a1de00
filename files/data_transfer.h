// The stepped body transfers of the share data file, version 5 (block images) and version 4.
//
// A file is a 4-word header (version, np, ns, nns) then one part per share slot 0..2499 and
// a tail. The header is handled by the caller (data_file.cpp); these steps move the slots,
// four per step, and the tail. Every part read is whole or not stored at all, so a cut file
// leaves the parts before the cut in the store and never touches memory beyond a part.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/file_steps.h"
#include "platform/sys/file_util.h"
#include "store/share_store.h"

namespace files {

constexpr int kSlotsPerStep = 4;  // slots handled by one progress step

// Header words as they stand in the file.
struct DataHeader {
  int16_t version = 0;
  int16_t np = 0;
  int16_t ns = 0;
  int16_t nns = 0;
};

// True when the counters fit the store: 0 <= np <= 249, 0 <= ns <= 2400, 0 <= nns <= ns.
bool header_fits_store(const DataHeader& h);

// Bytes of a version-5 file for a store with np and ns (the tail's slookup has ns + 1 words).
long long v5_file_size(int np, int ns);

// Reads the slots and the tail of an opened file, positioned after the header, into the store;
// np, ns and nns must already hold the header's accepted values. Owns and closes the file.
// Version 5: any short read stops the load (ok() false). Version 4: a short read ends the
// slot or section being read and the load goes on, as that form always did.
class DataLoad : public FileSteps {
 public:
  DataLoad(FILE* file, int version);
  ~DataLoad() override;
  std::string title() const override;
  bool start() override;
  bool step() override;
  void finish() override;
  double progress() const override { return slot_ / double(kSlots); }
  bool ok() const override { return ok_; }

 private:
  bool read(void* dst, size_t n);
  bool load_slot_v5(int i);
  void load_slot_v4(int i);
  bool load_tail_v5();
  void load_tail_v4();

  FILE* file_;
  int version_;
  int slot_ = 0;
  bool tail_done_ = false;
  bool ok_ = true;
};

// Writes the header and the body of the store into an opened AtomicFile and commits it
// (with `backup_path`, the previous file becomes that backup). Nothing replaces the target
// unless every byte was written and flushed. The header's share count is fullns, the slots
// in use, whatever the current view shows.
class DataSave : public FileSteps {
 public:
  DataSave(platform::AtomicFile& file, int version, std::string backup_path);
  std::string title() const override;
  bool start() override;
  bool step() override;
  void finish() override;
  double progress() const override { return slot_ / double(kSlots); }
  bool ok() const override { return ok_; }

 private:
  static constexpr size_t kWriteRun = 256 * 1024;  // bytes gathered before one write

  bool write(const void* src, size_t n);
  void flush();
  void save_slot_v5(int i);
  void save_slot_v4(int i);
  void save_tail_v5();
  void save_tail_v4();

  platform::AtomicFile& file_;
  int version_;
  std::string backup_path_;
  std::vector<unsigned char> pending_;
  int slot_ = 0;
  bool tail_done_ = false;
  bool ok_ = true;
};

// Repairs indices a damaged file may carry so that no reader indexes outside an array:
// holdings outside -1..2499 become -1, sectors outside 0..60 become 60, ledger actions
// outside 0..23 become 0, names are NUL-terminated within their fields.
void check_loaded_blocks();

// nport after a version-5 load, which does not carry it: the leading holdings of each
// portfolio whose holdShare is a share slot below fullns, up to all 42. A portfolio whose first
// two slots are both blank (share 0, no number, date or price: a block never written, as in a
// store whose portfolios were never opened) has none, as the portfolio list counts it.
void derive_holding_counts();

}  // namespace files
