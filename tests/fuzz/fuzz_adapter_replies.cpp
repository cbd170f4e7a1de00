// The adapter library through its C interface over a scripted link: every reply of the adapter
// (page found, sub-codes, page rows, check words, header and link rows, EEPROM bytes) comes from
// the input, while a client asks for pages on several channels and reads what arrives.
#include "fuzz_support.h"
#include "ttxgrab/grabber.h"
#include "ttxgrab/link.h"
#include "ttxgrab/ttxgrab.h"

namespace {

class ScriptedLink final : public ttxgrab::AdapterLink {
 public:
  fuzz::Input* in = nullptr;
  int LinkProbe() override { return 0; }
  int LinkTune(uint16_t) override { return in->byte() & 1; }
  int LinkSettled() override { return 1; }
  int LinkArm(int) override { return 1; }
  int LinkHold(int) override { return 1; }
  int LinkRequest(int, const uint8_t*) override { return 1; }
  int LinkFound(int) override { return in->byte() & 1; }
  int LinkSubCode(int) override { return in->byte() | (in->byte() << 8); }
  uint16_t LinkReadPage(int, uint8_t* buffer) override {
    in->bytes(buffer, ttxgrab::kPageRows * ttxgrab::kRowBytes);
    return static_cast<uint16_t>(in->byte() | (in->byte() << 8));
  }
  int LinkReadRow(int, int, uint8_t* buffer) override {
    in->bytes(buffer, ttxgrab::kRowBytes);
    return in->byte() & 1;
  }
  uint16_t LinkTxCrc(int) override { return static_cast<uint16_t>(in->byte() | (in->byte() << 8)); }
  int LinkReadNvr(int) override { return in->byte(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  static ScriptedLink link;
  static bool ready = false;
  if (!ready) {
    ready = true;
    uint8_t record[80] = {1};
    for (int c = 1; c <= 33; ++c) record[2 * c] = static_cast<uint8_t>(c);  // a tuning word per channel
    record[73] = 0;  // the bus card: replaced by the scripted link
    fuzz::put_file("TTXSETUP.INF", record, sizeof record);
    ttxgrab_set_message_hook([](void*, int, const char*, const char*) {}, nullptr);
  }
  fuzz::Input in(data, size);
  link.in = &in;
  ttxgrab::reset_state();
  ttxgrab::set_test_link(&link);
  TtxHandle h[4] = {};
  for (TtxHandle& x : h) x = OPENTTXGRABBER();
  uint8_t page[1000], header[40];
  int16_t links[4];
  for (int step = 0; step < 400 && in.left() > 0; ++step) {
    const uint8_t op = in.byte();
    const TtxHandle x = h[op & 3];
    switch ((op >> 2) % 6) {
      case 0:
        SETPAGENO(x, in.byte() % 36, 95 + in.byte() * 4, static_cast<int8_t>(in.byte()), in.byte() % 12);
        break;
      case 1:
      case 2:
        if (PAGEREADY(x)) {
          READPAGE(x, page);
          READSUBCODE(x);
          READTXCRC(x);
          READFASTLINKS(x, links);
        }
        break;
      case 3:
        READHEADER(x, header);
        break;
      case 4:
        platform::sleep_ms(in.byte() * 20u);  // time for the tuner to settle, requests to age
        break;
      default:
        READNVR(in.byte());
        GETDLLDATA();
        break;
    }
  }
  for (TtxHandle x : h) CLOSETTXGRABBER(x);
  ttxgrab::set_test_link(nullptr);
  return 0;
}
