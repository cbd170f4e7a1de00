// A holding's ledger file ("T%d%d.QIF"), which a user may edit or copy in from elsewhere.
#include "fuzz_support.h"
#include "portfolio/qif_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::small_store();
  d->holdShare[0][0] = 2;
  FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (f == nullptr) return 0;  // an empty input: fmemopen takes no zero-length buffer
  (void)LoadTransFrom(f, 0, 0);
  std::fclose(f);
  return 0;
}
