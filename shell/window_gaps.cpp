// The longest pause of the main window's timer during a download.
#include "shell/window_gaps.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/sys/clock.h"

namespace {

// Keeps the longest interval between timer ticks while a download is watched. window_gaps_begin
// switches the watch on only if the environment variable names a file, window_gaps_tick raises the
// maximum, and window_gaps_end appends it to that file.
bool watching = false;
uint32_t last_tick = 0;
uint32_t longest = 0;

}  // namespace

void window_gaps_begin() {
  const char* file = std::getenv("QUOTIX_WINDOW_GAPS");
  watching = file != nullptr && *file;
  last_tick = platform::now_ms();
  longest = 0;
}

void window_gaps_tick() {
  if (!watching) return;
  const uint32_t now = platform::now_ms();
  // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967291 to 5 is
  // 10.
  longest = std::max(longest, now - last_tick);
  last_tick = now;
}

void window_gaps_end() {
  if (!watching) return;
  watching = false;
  window_gaps_tick();
  const char* file = std::getenv("QUOTIX_WINDOW_GAPS");
  if (FILE* f = std::fopen(file, "a")) {
    std::fprintf(f, "%u\n", longest);
    std::fclose(f);
  }
}
