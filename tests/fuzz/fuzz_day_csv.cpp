// "DAYDATA.CSV", a single day's prices to import.
#include "fuzz_support.h"
#include "teletext/day_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::put_file("DAYDATA.CSV", data, size);
  fuzz::small_store();
  ImportCSVDate();
  return 0;
}
