// "SDATA.CSV", the whole store in its CSV form, read into a small store.
#include "files/exchange.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::put_file("SDATA.CSV", data, size);
  fuzz::small_store();
  files::fcinp(std::fopen("SDATA.CSV", "rb"));
  return 0;
}
