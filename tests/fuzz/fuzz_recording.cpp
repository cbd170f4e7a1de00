// A channel's recording "telech1.dem" from the input, played back as the teletext window does Off
// Air: review steps for the pages it names, the review bar moved over it, and every image read
// decoded and copied as the view and its Copy do.
#include "fuzz_support.h"
#include "teletext/page_copy.h"
#include "teletext/recording_file.h"
#include "teletext/review.h"
#include "teletext/tele_state.h"
#include "teletext/teletext_hooks.h"
#include "teletext/teletext_row.h"

namespace {

// What the view would do with a page: decode it, take its prompts, copy it in both forms.
void show(const uint8_t* page) {
  TeletextScreen screen;
  decode_teletext_page(page, screen);
  int16_t columns[4], links[4];
  fast_text_prompts(page + 960, columns, links);
  const std::string text = page_copy_text(screen);
  const std::vector<uint8_t> block = page_copy_block(screen);
  if (block.size() != static_cast<size_t>(kTeleTextBlockSize) || text.empty()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init_once();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    teletext_hooks = {};
    teletext_hooks.alert = [](const char*) {};
    teletext_hooks.write_status = [](const char*) {};
    tele_window_hooks = {};
    tele_window_hooks.draw_page = [] { show(TPage.text); };
    tele_window_hooks.draw_header = [](const uint8_t* row) {
      TeletextCell cells[kTeletextColumns];
      decode_teletext_row(row, cells, false);
    };
    tele_window_hooks.do_hold = [] { bHold = bHold ? 0 : 1; };
  }
  fuzz::put_file(recording_name(1).c_str(), data, size);
  TeleChans = 1;
  TelePag = 100;
  LastSearchPage = 0;
  bHold = 0;
  review_restart();
  // Each step reads one image; twice round a file of a few images, and a page it may not hold.
  for (int step = 0; step < 8; ++step) {
    if (step == 5) TelePag = 899;
    bHold = 0;
    DoTeleDem();
  }
  const int codes[] = {static_cast<int>(ReviewScroll::kBottom), static_cast<int>(ReviewScroll::kLineUp),
                       static_cast<int>(ReviewScroll::kThumbPosition), static_cast<int>(ReviewScroll::kTop)};
  for (int code : codes) ScrollReview(code, size > 0 ? data[0] : 0);
  return 0;
}
