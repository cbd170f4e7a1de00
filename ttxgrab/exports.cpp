// The exported C functions: argument checks, serialised entry and the grabber's operations.
#include <cstring>
#include <mutex>

#include "platform/sys/clock.h"

#include "ttxgrab/grabber.h"
#include "ttxgrab/messages.h"
#include "ttxgrab/ttxgrab.h"

using namespace ttxgrab;

namespace {

// Every entry holds the one lock, so callers on several threads take turns as the clients of
// a cooperative system did. Recursive: a host's message hook may call back in.
std::recursive_mutex g_lock;

struct Entry {
  std::lock_guard<std::recursive_mutex> hold{g_lock};
  ~Entry() { sync_status_words(); }
};

bool valid_channel(int channel) {
  return channel >= 0 && channel <= kChannels;
}
bool valid_page(int page) {
  return page >= 100 && page <= 899;
}

// Schedules free circuits unless stopped or inside an acquisition step.
void schedule_if_free() {
  if (!g_ttx.stopped && !g_ttx.busy && any_circuit_free()) run_scheduler();
}

}  // namespace

extern "C" {

TtxHandle OPENTTXGRABBER(void) {
  Entry e;
  if (g_ttx.stopped) return 0;
  if (g_ttx.yielding && !g_ttx.config_read) return 0;  // a probe would break the reply in progress
  // A line that failed is probed afresh: the adapter may be back.
  if (!g_ttx.config_read || (g_ttx.link == &g_ttx.serial && g_ttx.serial.lost())) read_configuration();
  if (!g_ttx.config_loaded || g_ttx.probe_result != 0) return 0;
  Instance* in = open_instance();
  return in ? in->handle : 0;
}

void SETPAGENO(TtxHandle instance, int channel, int page, int wanted_subcode, int priority) {
  Entry e;
  Instance* in = find_instance(instance);
  if (!in || !valid_channel(channel) || !valid_page(page)) return;
  if (wanted_subcode < -1 || wanted_subcode > INT16_MAX || priority < INT16_MIN || priority > INT16_MAX)
    return;
  if (in->page == page && in->channel == channel && in->wanted_subcode == wanted_subcode) return;
  release_circuit(in);
  in->page = static_cast<int16_t>(page);
  in->channel = static_cast<int16_t>(channel);
  in->wanted_subcode = static_cast<int16_t>(wanted_subcode);
  in->priority = static_cast<int16_t>(priority);
  in->time_stamp = platform::now_ms() - static_cast<uint32_t>(priority * static_cast<int>(kPriorityAgeMs));
  in->ready = in->has_page = in->unread = 0;
  if (priority == kCopyPriority) copy_on_request(in);
  schedule_if_free();
}

int PAGEREADY(TtxHandle instance) {
  Entry e;
  if (!find_instance(instance) || g_ttx.stopped || g_ttx.busy) return 0;
  g_ttx.busy = true;
  acquisition_step();
  g_ttx.busy = false;
  // Looked up again: a hook called during the step may have closed it.
  Instance* in = find_instance(instance);
  if (!in) return 0;
  int ready = in->ready;
  in->ready = 0;
  return ready;
}

int READHEADER(TtxHandle instance, uint8_t* buffer) {
  Entry e;
  Instance* in = find_instance(instance);
  if (!in || !buffer || g_ttx.stopped || g_ttx.busy) return 0;
  // A client that only reads headers still sees the settle end on time.
  if (g_ttx.settle_set && !end_settle_if_due()) return 0;
  if (in->channel != g_ttx.current_channel) return 0;
  uint8_t* h = g_ttx.header;
  if (!link().LinkReadRow(0, 0, h)) return 0;
  // Looked up again: the host's yield hook may have closed it during the read.
  in = find_instance(instance);
  if (!in) return 0;
  if (h[37] == ' ' && h[38] == ' ') return 0;  // no clock: no signal
  if (in->has_page) {
    std::memcpy(buffer + 30, h + 32, 8);
    return 1;
  }
  h[2] = 'P';
  h[3] = static_cast<uint8_t>('0' + in->page / 100 % 10);
  h[4] = static_cast<uint8_t>('0' + in->page / 10 % 10);
  h[5] = static_cast<uint8_t>('0' + in->page % 10);
  h[7] = 0x02;  // alphanumeric green
  std::memcpy(buffer, h + 2, 38);
  return 1;
}

uint16_t READPAGE(TtxHandle instance, uint8_t* buffer) {
  Entry e;
  Instance* in = find_instance(instance);
  if (!in || !buffer) return 0;
  std::memcpy(buffer, in->text, kPageBytes);
  in->unread = 0;
  uint16_t check = in->check_word;
  schedule_if_free();
  return check;
}

int READSUBCODE(TtxHandle instance) {
  Entry e;
  Instance* in = find_instance(instance);
  return in ? in->subcode : 0;
}

uint16_t READTXCRC(TtxHandle instance) {
  Entry e;
  Instance* in = find_instance(instance);
  return in ? in->tx_check_word : 0;
}

void READFASTLINKS(TtxHandle instance, int16_t links[4]) {
  Entry e;
  Instance* in = find_instance(instance);
  if (!in || !links) return;
  std::memcpy(links, in->links, sizeof in->links);
}

void CLOSETTXGRABBER(TtxHandle instance) {
  Entry e;
  Instance* in = find_instance(instance);
  if (!in) return;
  bool released = release_circuit(in);
  close_instance(in);
  if (released) schedule_if_free();
}

int GETINSTANCENO(void) {
  Entry e;
  for (int i = 0; i < kInstanceNumbers; ++i) {
    if (g_ttx.instance_numbers[i]) continue;
    g_ttx.instance_numbers[i] = true;
    return i + 1;
  }
  return 0;
}

void CLEARINSTANCE(int instance_number) {
  Entry e;
  if (instance_number >= 1 && instance_number <= kInstanceNumbers)
    g_ttx.instance_numbers[instance_number - 1] = false;
}

void STOPDLL(void) {
  Entry e;
  if (g_ttx.yielding) return;  // the adapter is in the middle of a reply
  if (g_ttx.link) g_ttx.link->close();
  g_ttx.stopped = true;
}

int RESTARTDLL(void) {
  Entry e;
  if (g_ttx.yielding) return 0;
  const bool was_stopped = g_ttx.stopped;
  g_ttx.stopped = false;
  int read = read_configuration();
  // Without the file the record read earlier stays in force: STOPDLL closed its port, so
  // probe the adapter it names again, or the library would stay deaf until the next probe.
  if (!read && was_stopped && g_ttx.config_loaded && g_ttx.link) g_ttx.probe_result = g_ttx.link->LinkProbe();
  for (Circuit& c : g_ttx.circuits) c = Circuit{};
  tune(1);
  if (!g_ttx.busy) run_scheduler();
  return read;
}

int READNVR(int address) {
  Entry e;
  if (g_ttx.stopped || g_ttx.yielding) return 0;
  return link().LinkReadNvr(address & 0xFF);
}

const int16_t* GETDLLDATA(void) {
  Entry e;
  sync_status_words();
  return g_ttx.status_words;
}

int WEP(int exit_code) {
  return exit_code == 0 || exit_code == 1 ? 1 : 0;
}

void ttxgrab_set_message_hook(TtxMessageHook hook, void* context) {
  Entry e;
  set_message_hook(hook, context);
}

int ttxgrab_link_lost(void) {
  Entry e;
  return g_ttx.link == &g_ttx.serial && g_ttx.serial.lost() ? 1 : 0;
}

void ttxgrab_set_yield_hook(TtxYieldHook hook, void* context) {
  Entry e;
  set_yield_hook(hook, context);
}

void ttxgrab_set_port_reader(TtxPortReadHook read, void* context) {
  Entry e;
  g_ttx.card.read = read;
  g_ttx.card.context = context;
  platform::set_port_reader(read ? &g_ttx.card : nullptr);
}

}  // extern "C"
