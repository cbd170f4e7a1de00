// The library's one state: configuration, links, circuits, instances, capture scratch, hooks.
//
// Every caller in the process shares this one copy (the exports serialise access). Nothing
// here is ever reached through a client's value: handles are looked up in `instances`.
#pragma once

#include <cstdint>

#include "platform/sys/port_io.h"
#include "ttxgrab/bus_link.h"
#include "ttxgrab/link.h"
#include "ttxgrab/serial_link.h"
#include "ttxgrab/ttxgrab.h"

namespace ttxgrab {

constexpr int kRecordBytes = 80;
constexpr int kChannels = 33;  // channel table entries 1-33; 0 = no channel
constexpr int kCircuits = 4;
constexpr int kPageBytes = 1000;                      // rows 0-24 as delivered
constexpr int kCaptureBytes = kPageRows * kRowBytes;  // rows 0-25 as read
constexpr int kInstanceNumbers = 30;
constexpr int kMaxInstances = 128;  // open instances at once

// One client's request and its last captured page.
struct Instance {
  TtxHandle handle = 0;  // 0 = slot unused
  int16_t page = 0;      // 100-899; 0 = none
  int16_t channel = 0;
  int16_t wanted_subcode = 0;  // -1 = any
  int16_t priority = 0;
  int16_t subcode = 0;      // of the captured page
  int16_t ready = 0;        // a page arrived since the last PAGEREADY
  int16_t has_page = 0;     // a page was captured for the current request
  int16_t unread = 0;       // captured page not yet read: the scheduler passes over it
  uint32_t time_stamp = 0;  // ms; the request's place in the queue (older = first)
  uint16_t check_word = 0;
  uint16_t tx_check_word = 0;
  int16_t links[4] = {};  // red, green, yellow, cyan
  uint8_t text[kPageBytes] = {};
};

struct Circuit {
  int16_t page = 0;           // assigned page, 0 = free
  uint32_t request_time = 0;  // ms
  bool capture_set = false;   // the page arrived; capture at capture_deadline
  uint32_t capture_deadline = 0;
  bool delivered = false;  // delivered a page since the last channel change
};

// A simulated card installed through the C hook.
struct HookCard final : platform::PortReader {
  TtxPortReadHook read = nullptr;
  void* context = nullptr;
  uint8_t read_port(uint16_t port) override { return read ? read(context, port) : 0xFF; }
};

struct TtxState {
  // Configuration record "TTXSETUP.INF".
  uint8_t record[kRecordBytes] = {};
  bool config_read = false;    // byte 0 of the record: zero makes the next open read it again
  bool config_loaded = false;  // a record has been read at least once
  int probe_result = 1;        // 0 = adapter present

  // Links; `link` is the one the record chose, `test_link` replaces both in tests.
  SerialLink serial;
  BusLink bus;
  AdapterLink* link = nullptr;
  AdapterLink* test_link = nullptr;

  Circuit circuits[kCircuits];
  int16_t current_channel = 0;
  bool settle_set = false;  // the tuner is settling until settle_deadline
  uint32_t settle_deadline = 0;
  int16_t status_words[5] = {};  // assigned pages of circuits 0-3, then the current channel
  bool stopped = false;
  bool busy = false;  // an acquisition step or the yield hook is running (guards re-entry)

  bool instance_numbers[kInstanceNumbers] = {};
  Instance instances[kMaxInstances];
  int order[kMaxInstances] = {};  // slots of open instances, oldest first
  int count = 0;
  uint16_t last_handle = 0;

  // Capture scratch.
  uint8_t capture[kCaptureBytes] = {};
  int16_t capture_subcode = 0;
  uint16_t capture_check = 0;
  uint16_t capture_tx_check = 0;
  int16_t capture_links[4] = {};
  int16_t deliver_page = 0;
  int16_t deliver_channel = 0;
  uint8_t header[kRowBytes] = {};

  // Host hooks.
  TtxMessageHook message_hook = nullptr;
  void* message_context = nullptr;
  TtxYieldHook yield_hook = nullptr;
  void* yield_context = nullptr;
  bool yielding = false;       // the yield hook is running
  uint32_t last_yield_ms = 0;  // when it last returned
  HookCard card;
};

extern TtxState g_ttx;

}  // namespace ttxgrab
