// "alarm.dat" as the start-up reads it.
#include "files/alarm_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::put_file("alarm.dat", data, size);
  InitData();
  AlarmIn();
  return 0;
}
