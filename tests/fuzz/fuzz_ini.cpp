// "shrmgr.ini": page formats, results vocabulary, PE lines and options.
#include "fuzz_support.h"
#include "state/read_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::put_file("shrmgr.ini", data, size);
  InitData();
  IniCallbacks cb;
  cb.select_group = [](const char*) {};
  ReadIni(cb);
  return 0;
}
