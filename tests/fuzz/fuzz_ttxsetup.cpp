// "TTXSETUP.INF", the adapter's 80-byte record, as the program checks it and as the library
// reads it to choose and probe its link. No real port is touched: the serial devices name no
// file and the bus card is a stand-in answering every read with 0xFF.
#include "fuzz_support.h"
#include "teletext/adapter_config.h"
#include "ttxgrab/grabber.h"
#include "ttxgrab/ttxgrab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    adapter_config_root = ".";  // an older record is looked for here, never in the machine's root
    ttxgrab_set_port_reader([](void*, uint16_t) -> uint8_t { return 0xFF; }, nullptr);
    ttxgrab_set_message_hook([](void*, int, const char*, const char*) {}, nullptr);
  }
  fuzz::put_file("TTXSETUP.INF", data, size);
  nAdapt = 1;
  CheckInf();
  ttxgrab::reset_state();
  const TtxHandle h = OPENTTXGRABBER();
  if (h != 0) {
    SETPAGENO(h, data[0 % (size ? size : 1)] % 34, 221, -1, 10);
    PAGEREADY(h);
    CLOSETTXGRABBER(h);
  }
  return 0;
}
