// A scripted stand-in for the adapter library's nine calls, recording what the program asks.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "teletext/front_end.h"

namespace tttest {

// Equality covers all five fields, so comparing whole request lists also checks which instance was
// asked and with what priority.
struct Request {
  TtxHandle handle;
  int channel, page, subcode, priority;
  bool operator==(const Request& o) const {
    return handle == o.handle && channel == o.channel && page == o.page && subcode == o.subcode &&
           priority == o.priority;
  }
};

// One static object holds both the script (what the calls answer) and the record (what was asked),
// because the table from api() consists of plain function pointers that carry no context. A test
// fills the script through get() before it runs the code and reads the record afterwards.
struct FakeGrabber {
  TtxHandle next_handle = 1;
  int opens_left = 1000;  // OPENTTXGRABBER answers 0 once this reaches 0
  bool first_open_fails = false;
  std::vector<TtxHandle> open_handles;
  std::vector<TtxHandle> closed;
  std::vector<Request> requests;
  int page_ready_calls = 0;
  std::deque<std::string> headers;  // texts READHEADER writes (38 bytes each); empty = answers 0
  uint8_t page[1000] = {};
  uint16_t check_word = 0;
  std::deque<int> ready;  // answers of PAGEREADY in turn; 0 once they run out
  int subcode = 1;
  int16_t links[4] = {};
  int link_reads = 0;

  static FakeGrabber& get() {
    static FakeGrabber g;
    return g;
  }
  // Assigns over the same static object, so references taken from get() stay valid but see the
  // defaults again, and handles restart at 1.
  static void reset() { get() = FakeGrabber(); }

  static TtxHandle open() {
    FakeGrabber& g = get();
    if (g.first_open_fails) {
      g.first_open_fails = false;
      return 0;
    }
    // With opens_left at 2, two opens succeed and the third answers 0. A failure through
    // first_open_fails returns earlier and uses up neither an open nor a handle number.
    if (g.opens_left-- <= 0) return 0;
    TtxHandle h = g.next_handle++;
    g.open_handles.push_back(h);
    return h;
  }
  static void set_page(TtxHandle h, int c, int p, int s, int prio) {
    get().requests.push_back({h, c, p, s, prio});
  }
  static int page_ready(TtxHandle) {
    FakeGrabber& g = get();
    ++g.page_ready_calls;
    if (g.ready.empty()) return 0;
    const int r = g.ready.front();
    g.ready.pop_front();
    return r;
  }
  static int read_header(TtxHandle, uint8_t* buf) {
    FakeGrabber& g = get();
    if (g.headers.empty()) return 0;
    std::string t = g.headers.front();
    g.headers.pop_front();
    // Pads or cuts the text to 38 bytes; without this, a shorter text would make the copy below
    // read past its end.
    t.resize(38, ' ');
    std::memcpy(buf, t.data(), 38);
    return 1;
  }
  static uint16_t read_page(TtxHandle, uint8_t* buf) {
    std::memcpy(buf, get().page, 1000);
    return get().check_word;
  }
  static int read_subcode(TtxHandle) { return get().subcode; }
  static uint16_t read_tx_crc(TtxHandle) { return get().check_word; }
  static void read_fast_links(TtxHandle, int16_t links[4]) {
    ++get().link_reads;
    // Eight bytes are the four int16_t links; the array parameter is really a pointer, so its
    // sizeof would not give that size.
    std::memcpy(links, get().links, 8);
  }
  static void close(TtxHandle h) { get().closed.push_back(h); }

  static GrabberApi api() {
    // The functions are matched to the table by position. page_ready and read_subcode have the
    // same signature, so swapping them would still compile.
    return {&open,         &set_page,    &page_ready,      &read_header, &read_page,
            &read_subcode, &read_tx_crc, &read_fast_links, &close};
  }
};

}  // namespace tttest
