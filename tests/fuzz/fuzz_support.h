// What every libFuzzer harness shares: a private working folder, an allocated store, a fake
// clock (no harness ever waits), and files written from the input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sys/clock.h"
#include "state/read_ini.h"
#include "store/share_store.h"

namespace fuzz {

// Once per process: a scratch folder as the working directory, the store, the fake clock.
inline void init_once() {
  static bool done = false;
  if (done) return;
  done = true;
  // Corpus and crash paths given relative stay valid: the harness works in a folder of its own.
  static char tmpl[] = "/tmp/quotix-fuzz-XXXXXX";
  if (mkdtemp(tmpl) == nullptr || chdir(tmpl) != 0) abort();
  std::atexit([] {
    const std::string cmd = std::string("rm -rf '") + tmpl + "'";
    if (std::system(cmd.c_str()) != 0) std::fputs("fuzz: could not remove the scratch folder\n", stderr);
  });
  static platform::FakeClock clock;
  platform::set_clock(&clock);
  if (!alloc_store()) abort();
  // Nothing may reach a real device: the adapter's ports name no such file.
  for (const char* v : {"TTXGRAB_COM1", "TTXGRAB_COM2", "TTXGRAB_COM3", "TTXGRAB_COM4"})
    setenv(v, "/nonexistent/quotix-fuzz-port", 1);
}

inline void put_file(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (f == nullptr) abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) abort();
  std::fclose(f);
}

// A store with a few named shares in slot order, as a user's store would hold.
inline void small_store() {
  InitData();
  static const char* const names[] = {"BP", "Shell", "Tesco", "Boots", "Glaxo", "Unilever"};
  for (int i = 0; i < 6; ++i) std::snprintf(d2->shareName[i], kNameSize, "%s", names[i]);
  ns = fullns = nns = 6;
  np = 1;
  d->dates[0] = 0x1E9C;  // some day in 1995
  d->dates[1] = 0x1E9D;
  for (int i = 0; i < kSlots; ++i) {
    const int16_t v = static_cast<int16_t>(i < 6 ? i : -1);
    Alarm->shareAt[i] = Alarm->savedShareAt[i] = v;
    Alarm->positionOf[i] = Alarm->savedPositionOf[i] = v;
  }
}

// The page layouts of the sample configuration: rows 1, 2 and 10.
inline void sample_formats() {
  for (int row : {1, 2, 10}) {
    const int16_t v[8] = {static_cast<int16_t>(row), 7, 22, 2, 22, 11, 31, 6};
    std::memcpy(&tf[row], v, sizeof v);
  }
}

// Reads the input from the front: bytes as they come, zero once it runs out.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  void bytes(uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = byte();
  }
  size_t left() const { return static_cast<size_t>(end_ - p_); }
  const uint8_t* rest() const { return p_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

}  // namespace fuzz
