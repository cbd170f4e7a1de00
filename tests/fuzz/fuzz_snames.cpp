// "SNAMES.NNN", the names and prices of the last Teletext 2000 download.
#include "fuzz_support.h"
#include "teletext/snames_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::put_file("SNAMES.NNN", data, size);
  fuzz::small_store();
  LoadTName();
  return 0;
}
