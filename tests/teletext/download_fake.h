// A scripted broadcast behind the adapter library's nine calls, for whole downloads without a tuner.
//
// Each page (channel, page) has a queue of transmissions. An instance that asked for a page gets
// its next transmission on every third PAGEREADY poll (the library needs steps to settle after a
// request); READPAGE hands over the rows and the check word the "library" computed, READTXCRC the
// one "sent" (different for a damaged transmission).
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "teletext/front_end.h"

namespace tttest {

struct Transmission {
  int subcode;
  std::vector<std::string> rows;  // rows 1.. of the page (row 0 is the header)
  bool damaged = false;           // the sent check word differs from the computed one
};

struct ScriptedBroadcast {
  struct Instance {
    int channel = 0, page = 0, wanted = -1;
    int polls = 0;  // PAGEREADY calls since the request or the last delivery
    bool has_page = false;
    Transmission current;
  };
  std::map<std::pair<int, int>, std::deque<Transmission>> air;
  std::map<TtxHandle, Instance> instances;
  std::vector<std::pair<int, int>> requests;  // (channel, page) of every SETPAGENO
  TtxHandle next = 1;
  bool no_adapter = false;
  bool no_header = false;
  int header_count = 0;

  static ScriptedBroadcast& get() {
    static ScriptedBroadcast b;
    return b;
  }
  static void reset() { get() = ScriptedBroadcast(); }

  void send(int channel, int page, int subcode, std::vector<std::string> rows = {}, bool damaged = false) {
    air[{channel, page}].push_back({subcode, std::move(rows), damaged});
  }

  static TtxHandle open() {
    ScriptedBroadcast& b = get();
    if (b.no_adapter) return 0;
    const TtxHandle h = b.next++;
    b.instances[h] = Instance{};
    return h;
  }
  static void set_page(TtxHandle h, int c, int p, int s, int) {
    ScriptedBroadcast& b = get();
    auto it = b.instances.find(h);
    if (it == b.instances.end()) return;
    it->second = Instance{};
    it->second.channel = c;
    it->second.page = p;
    it->second.wanted = s;
    b.requests.push_back({c, p});
  }
  static int page_ready(TtxHandle h) {
    ScriptedBroadcast& b = get();
    auto it = b.instances.find(h);
    if (it == b.instances.end() || it->second.page == 0) return 0;
    Instance& in = it->second;
    if (++in.polls < 3) return 0;
    auto q = b.air.find({in.channel, in.page});
    if (q == b.air.end() || q->second.empty()) return 0;
    in.current = q->second.front();
    q->second.pop_front();
    in.has_page = true;
    in.polls = 0;
    return 1;
  }
  static int read_header(TtxHandle, uint8_t* buf) {
    ScriptedBroadcast& b = get();
    if (b.no_header) return 0;
    std::string t = "QTX 221 Fri 18 Feb 12:00/" + std::to_string(++b.header_count % 100000);
    t.resize(38, ' ');
    std::memcpy(buf, t.data(), 38);
    return 1;
  }
  static uint16_t read_page(TtxHandle h, uint8_t* buf) {
    ScriptedBroadcast& b = get();
    std::memset(buf, ' ', 1000);
    const Instance& in = b.instances[h];
    for (size_t r = 0; r < in.current.rows.size() && r < 24; ++r) {
      std::string row = in.current.rows[r];
      row.resize(40, ' ');
      std::memcpy(buf + 40 * (r + 1), row.data(), 40);
    }
    return 0x1234;
  }
  static int read_subcode(TtxHandle h) { return get().instances[h].current.subcode; }
  static uint16_t read_tx_crc(TtxHandle h) { return get().instances[h].current.damaged ? 0x4321 : 0x1234; }
  static void read_fast_links(TtxHandle, int16_t links[4]) { std::memset(links, 0, 8); }
  static void close(TtxHandle h) { get().instances.erase(h); }

  static GrabberApi api() {
    return {&open,         &set_page,    &page_ready,      &read_header, &read_page,
            &read_subcode, &read_tx_crc, &read_fast_links, &close};
  }
};

}  // namespace tttest
