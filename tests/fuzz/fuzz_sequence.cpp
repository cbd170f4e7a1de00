// "SHARES.SEQ" read line by line as a download of each load kind reads it (the first byte
// chooses the kind), with no adapter bound.
#include "fuzz_support.h"
#include "state/download_state.h"
#include "teletext/front_end.h"
#include "teletext/page_sequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  if (size == 0) return 0;
  fuzz::put_file("SHARES.SEQ", data + 1, size - 1);
  fuzz::small_store();
  fuzz::sample_formats();
  MinState = static_cast<int16_t>(data[0] % 4);
  bNameOnly = (data[0] >> 2) & 1;
  CheckSeq();
  FILE* f = std::fopen("SHARES.SEQ", "r");
  if (f == nullptr) return 0;
  begin_sequence();
  for (int lines = 0; lines < 100000; ++lines) {
    CurrentGrab[0] = 0;  // every group is taken at once
    if (read_a_line(0, f) == kSeqEnd) break;
  }
  std::fclose(f);
  return 0;
}
