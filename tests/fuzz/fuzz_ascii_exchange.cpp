// "SDATA.DAT", the whole store in its ASCII form, read into a small store.
#include "files/exchange.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::put_file("SDATA.DAT", data, size);
  fuzz::small_store();
  files::finp(std::fopen("SDATA.DAT", "rb"));
  return 0;
}
