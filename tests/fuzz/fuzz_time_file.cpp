// "Time.dat", the date of the last save that the daily mode starts from.
#include "fuzz_support.h"
#include "files/time_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::put_file("Time.dat", data, size);
  (void)read_last_save_date();
  return 0;
}
