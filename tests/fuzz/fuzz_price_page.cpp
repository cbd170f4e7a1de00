// The price-page parser on any page: the first bytes choose the layout row, the parse mode and
// the Teletext 2000 flag, the next 1000 are rows 0 to 24, the rest a search text or a position
// file ("FUZZ.PAG").
#include "fuzz_support.h"
#include "state/download_state.h"
#include "teletext/front_end.h"
#include "teletext/price_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  fuzz::Input in(data, size);
  fuzz::small_store();
  fuzz::sample_formats();
  cha = static_cast<int16_t>(in.byte() % 12);  // 10 and 11 lie outside the table
  const uint8_t mode = in.byte();
  bT2000 = mode & 1;
  miss_len = static_cast<int16_t>(static_cast<int8_t>(in.byte()));
  in.bytes(TPage.text, sizeof TPage.text);
  const std::string rest(reinterpret_cast<const char*>(in.rest()), in.left());
  int16_t ref = kRefColumns;
  if (mode & 2) {
    // A search-text page for share slot 0..5.
    ref = static_cast<int16_t>((mode >> 2) % 6);
    std::snprintf(seastr, sizeof seastr, "%s", rest.substr(0, sizeof seastr - 1).c_str());
  } else if (mode & 4) {
    ref = kRefPositionFile;
    fuzz::put_file("FUZZ.PAG", in.rest(), in.left());
    std::snprintf(seastr, sizeof seastr, "FUZZ.PAG");
  }
  process_telepage(0, mode >> 4, ref);
  return 0;
}
