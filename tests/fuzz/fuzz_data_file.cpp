// "SLDATA.DAT" (version 5) or "SBDATA.DAT" (version 4) as the start-up load reads it. The first
// byte chooses the file; the rest is its contents.
#include "files/data_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  if (size == 0) return 0;
  const bool v4 = data[0] & 1;
  remove("SLDATA.DAT");
  remove("SBDATA.DAT");
  fuzz::put_file(v4 ? "SBDATA.DAT" : "SLDATA.DAT", data + 1, size - 1);
  InitData();
  pbin(v4 ? files::kLoadV4 : files::kLoadV5);
  return 0;
}
