// A whole headless download fed by a scripted grabber: the first two bytes give the length of
// "SHARES.SEQ" that follows, the next byte the load kind and flags; then every answer of the
// grabber (page ready, header rows, page rows, sub-codes, check words) comes from the input.
// Once the input runs out no header comes, and the download ends as without an aerial.
#include "fuzz_support.h"
#include "state/download_state.h"
#include "state/run_state.h"
#include "state/startup_mode.h"
#include "teletext/download_loop.h"
#include "teletext/front_end.h"

namespace {

fuzz::Input* g_in = nullptr;
TtxHandle g_next = 1;

TtxHandle open_grabber() {
  return g_next++;
}
void set_page(TtxHandle, int, int, int, int) {}
int page_ready(TtxHandle) {
  return g_in->byte() & 1;
}
int read_header(TtxHandle, uint8_t* buffer) {
  if (g_in->left() == 0) return 0;
  g_in->bytes(buffer, 38);
  return 1;
}
uint16_t read_page(TtxHandle, uint8_t* buffer) {
  g_in->bytes(buffer, 1000);
  return static_cast<uint16_t>(g_in->byte() | (g_in->byte() << 8));
}
int read_subcode(TtxHandle) {
  return static_cast<int8_t>(g_in->byte());
}
uint16_t read_tx_crc(TtxHandle) {
  return static_cast<uint16_t>(g_in->byte() | (g_in->byte() << 8));
}
void read_fast_links(TtxHandle, int16_t links[4]) {
  std::memset(links, 0, 8);
}
void close_grabber(TtxHandle) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  static bool bound = false;
  if (!bound) {
    bound = bind_grabber({&open_grabber, &set_page, &page_ready, &read_header, &read_page, &read_subcode,
                          &read_tx_crc, &read_fast_links, &close_grabber});
    teletext_hooks = {};
  }
  fuzz::Input in(data, size);
  g_in = &in;
  const size_t seq_len = in.byte() | (in.byte() << 8);
  const size_t take = seq_len < in.left() ? seq_len : in.left();
  fuzz::put_file("SHARES.SEQ", in.rest(), take);
  for (size_t i = 0; i < take; ++i) in.byte();
  const uint8_t flags = in.byte();
  fuzz::small_store();
  fuzz::sample_formats();
  nAdapt = 2;  // the bus card: no configuration record is needed
  MinState = static_cast<int16_t>(flags % 4);
  bCheckCRC = (flags >> 2) & 1;
  bIgnore = (flags >> 3) & 1;
  bAuto = (flags >> 4) & 1;
  bNameOnly = (flags >> 5) & 1;
  LoadIndex = kLoadIndexUnset;
  download_ui = {};
  read_tdata();
  return 0;
}
