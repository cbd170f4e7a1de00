// The grabber's scheduler, acquisition step, fast links and delivery over the shared circuits.
#include "ttxgrab/grabber.h"

#include <cstdio>
#include <cstring>

#include "platform/sys/clock.h"

namespace ttxgrab {

// Shares four page-search circuits among the open instances, all through the single state object
// g_ttx. A request is an instance with a page number; run_scheduler puts the best one on a free
// circuit, and acquisition_step polls the circuits, captures a page some time after its arrival
// and copies it to the matching instances. Such an instance counts as unread and is passed over
// until READPAGE clears that mark, after which the same page is fetched again. A circuit is free
// exactly when its page is 0. Nothing here locks, so callers must hold the lock taken in the
// exported functions.
TtxState g_ttx;

namespace {

// Stands in for the adapter while none is present: every operation fails quietly.
class NoAdapter final : public AdapterLink {
 public:
  int LinkProbe() override { return 1; }
  int LinkTune(uint16_t) override { return 0; }
  int LinkSettled() override { return 0; }
  int LinkArm(int) override { return 0; }
  int LinkHold(int) override { return 0; }
  int LinkRequest(int, const uint8_t*) override { return 0; }
  int LinkFound(int) override { return 0; }
  int LinkSubCode(int) override { return 0; }
  uint16_t LinkReadPage(int, uint8_t*) override { return 0; }
  int LinkReadRow(int, int, uint8_t*) override { return 0; }
  uint16_t LinkTxCrc(int) override { return 0; }
  int LinkReadNvr(int) override { return 0; }
};
NoAdapter g_no_adapter;

uint32_t now() {
  return platform::now_ms();
}
bool passed(uint32_t deadline) {
  // The signed difference keeps this right when the clock wraps: with a deadline of 0x10 and a
  // clock of 0xFFFFFFF0 it is -32, so not yet passed. Deadlines must lie less than 2^31 ms ahead.
  return static_cast<int32_t>(now() - deadline) >= 0;
}

bool page_assigned(int page) {
  for (const Circuit& c : g_ttx.circuits)
    if (c.page == page) return true;
  return false;
}

// Whether circuits c down to 0 hold the page.
bool assigned_up_to(int page, int c) {
  for (int k = c; k >= 0; --k)
    if (g_ttx.circuits[k].page == page) return true;
  return false;
}

int lowest_free_circuit() {
  for (int k = 0; k < kCircuits; ++k)
    if (g_ttx.circuits[k].page == 0) return k;
  return -1;
}

bool any_circuit_assigned() {
  for (const Circuit& c : g_ttx.circuits)
    if (c.page != 0) return true;
  return false;
}

// No busy circuit still waits for its first page since the last channel change.
bool busy_circuits_delivered() {
  // The delivered flag outlives the page that set it and is cleared only with a channel change or
  // restart. A circuit that has delivered once therefore no longer holds up a change, even while
  // it searches for another page.
  for (const Circuit& c : g_ttx.circuits)
    if (c.page != 0 && !c.delivered) return false;
  return true;
}

// The most deserving request: largest age, walked oldest to newest, later wins a tie.
Instance* pick_best(bool current_channel_only) {
  Instance* best = nullptr;
  uint32_t best_age = 0;
  for (int i = 0; i < g_ttx.count; ++i) {
    Instance& in = g_ttx.instances[g_ttx.order[i]];
    // Skipping assigned pages lets instances that want the same page share one circuit, since
    // deliver serves them all.
    if (in.page == 0 || in.unread || page_assigned(in.page)) continue;
    if (current_channel_only && in.channel != g_ttx.current_channel) continue;
    // SETPAGENO moves the stamp back 3000 ms per priority unit, so a request of priority 2 starts
    // with an age of 6000 and beats a priority 0 request made up to 6 seconds earlier.
    uint32_t age = now() - in.time_stamp;
    if (!best || age >= best_age) {
      best = &in;
      best_age = age;
    }
  }
  return best;
}

// Splits the page into digits, so 123 becomes 1, 2, 3. The four sub-code digits have bit 4 set and
// so match any value; a particular sub-code is only selected later, in deliver.
void request_on_circuit(int c, int page) {
  const uint8_t spec[kSpecBytes] = {static_cast<uint8_t>(page / 100),
                                    static_cast<uint8_t>(page / 10 % 10),
                                    static_cast<uint8_t>(page % 10),
                                    0x16,
                                    0x16,
                                    0x16,
                                    0x16};
  link().LinkRequest(c, spec);
  link().LinkArm(c);
  Circuit& circ = g_ttx.circuits[c];
  // A circuit released between arrival and capture still has this set; left on, the old deadline
  // would capture the new page too early.
  circ.capture_set = false;
  circ.request_time = now();
  circ.page = static_cast<int16_t>(page);
}

// Data bits of a Hamming 8/4 byte (ETS 300 706: D1-D4 in bits 1, 3, 5, 7); errors ignored.
int hamming_data(uint8_t b) {
  // For example 0x22 has bits 1 and 5 set, which gives 1 + 4 = 5.
  return ((b >> 1) & 1) | (((b >> 3) & 1) << 1) | (((b >> 5) & 1) << 2) | (((b >> 7) & 1) << 3);
}

// Fills capture_links and row 24 of the capture buffer from the extension chapter k + 4. It must
// run after LinkReadPage, which writes the same buffer and would overwrite the row.
void read_fast_links(int k) {
  TtxState& g = g_ttx;
  uint8_t row[kRowBytes];
  // A failed read becomes a blank row, so it takes the same path as a page without links.
  if (!link().LinkReadRow(k + 4, 16, row)) std::memset(row, ' ', sizeof row);
  uint8_t* row24 = g.capture + 24 * kRowBytes;
  const int page = g.deliver_page;

  bool empty = true;
  for (int i = 1; i <= 9; ++i) empty = empty && row[i] == ' ';
  if (empty) {
    // No links broadcast: the next four pages, with a row of coloured "Pg<n>" prompts.
    static const uint8_t kColours[4] = {0x01, 0x02, 0x03, 0x06};  // red, green, yellow, cyan
    std::memset(row24, ' ', kRowBytes);
    for (int gi = 0; gi < 4; ++gi) {
      int target = page + 1 + gi;
      g.capture_links[gi] = static_cast<int16_t>(target);
      uint8_t* at = row24 + 10 * gi;
      at[0] = kColours[gi];
      at[1] = 'P';
      at[2] = 'g';
      char digits[8];
      int n = std::snprintf(digits, sizeof digits, "%d", target);
      std::memcpy(at + 3, digits, static_cast<size_t>(n) + 1);  // with its zero byte
    }
    return;
  }
  const int magazine = (page / 100) & 7;  // magazine 8 counts as 0
  for (int gi = 0; gi < 4; ++gi) {
    // Each link takes six bytes starting at byte 1, so the last one begins at byte 19.
    const uint8_t* b = row + 1 + 6 * gi;
    int units = hamming_data(b[0]);
    int tens = hamming_data(b[1]);
    // The three bits say which magazine bits differ from this page's own. On page 250, data 8 in
    // b[3] and 4 in b[5] give relative 3, and 2 ^ 3 = 1; with tens 0 and units 5 the link is page
    // 105.
    int relative = ((hamming_data(b[3]) >> 3) & 1) | (((hamming_data(b[5]) >> 2) & 3) << 1);
    int m = magazine ^ relative;
    if (m == 0) m = 8;
    // A page with a hexadecimal digit (xFF: "no page") is no link; as a number it would read
    // as a real page of another magazine (1FF as 265).
    g.capture_links[gi] = tens > 9 || units > 9 ? 0 : static_cast<int16_t>(m * 100 + tens * 10 + units);
  }
  link().LinkReadRow(k + 4, 20, row24);
}

// Copies the capture buffer to every open instance whose page, channel and sub-code match. One
// that wants another sub-code is left untouched, so its request stays pending and keeps its age.
void deliver() {
  TtxState& g = g_ttx;
  if (g.deliver_page == 0) return;
  for (int i = g.count - 1; i >= 0; --i) {
    Instance& in = g.instances[g.order[i]];
    if (in.page != g.deliver_page || in.channel != g.deliver_channel) continue;
    if (in.wanted_subcode != -1 && in.wanted_subcode != g.capture_subcode) continue;
    in.subcode = g.capture_subcode;
    in.ready = 1;
    in.unread = 1;
    in.has_page = 1;
    // The fresh stamp puts the instance behind longer waiting requests for its next fetch; one
    // with the copy priority counts as 500 ms older.
    in.time_stamp = in.priority == kCopyPriority ? now() - kCaptureDelayMs : now();
    in.check_word = g.capture_check;
    in.tx_check_word = g.capture_tx_check;
    std::memcpy(in.links, g.capture_links, sizeof in.links);
    std::memcpy(in.text, g.capture, kPageBytes);
  }
}

void capture(int k) {
  TtxState& g = g_ttx;
  g.deliver_page = g.circuits[k].page;
  g.deliver_channel = g.current_channel;
  // release_circuit clears only the page, so a capture already scheduled still ends up here.
  if (g.deliver_page == 0) return;  // released since it arrived: nobody wants it
  g.capture_subcode = static_cast<int16_t>(link().LinkSubCode(k));
  g.capture_check = link().LinkReadPage(k, g.capture);
  g.capture_tx_check = link().LinkTxCrc(k);
  read_fast_links(k);
  deliver();
}

// Restarts the age of the waiting requests so that others get a turn. Priority 0 requests are also
// marked unread, which keeps pick_best from choosing them until READPAGE or a new SETPAGENO clears
// the mark. The caller frees the circuit afterwards, as its page is needed here.
void time_out(int k) {
  TtxState& g = g_ttx;
  Circuit& c = g.circuits[k];
  for (int i = 0; i < g.count; ++i) {
    Instance& in = g.instances[g.order[i]];
    if (in.page != c.page || in.channel != g.current_channel) continue;
    in.time_stamp = now();
    if (in.priority == 0) in.unread = 1;
  }
  c.request_time = now();
}

}  // namespace

// Never returns null, so callers can use the result without checking for an adapter.
AdapterLink& link() {
  TtxState& g = g_ttx;
  if (!g.link || !g.config_loaded || g.probe_result != 0) return g_no_adapter;
  return *g.link;
}

// Handle 0 marks a free slot and is never found. The pointer refers to a table slot that closing
// clears and a later open may reuse, so look it up again after anything that may call the host.
Instance* find_instance(TtxHandle handle) {
  if (handle == 0) return nullptr;
  for (int i = 0; i < g_ttx.count; ++i) {
    Instance& in = g_ttx.instances[g_ttx.order[i]];
    if (in.handle == handle) return &in;
  }
  return nullptr;
}

Instance* open_instance() {
  TtxState& g = g_ttx;
  int slot = -1;
  for (int i = 0; i < kMaxInstances && slot < 0; ++i)
    if (g.instances[i].handle == 0) slot = i;
  if (slot < 0) return nullptr;
  // Handles are never reused while open; a stale handle of a closed instance finds nothing
  // until the 16-bit counter comes round again.
  do {
    ++g.last_handle;
  } while (g.last_handle == 0 || find_instance(g.last_handle));
  Instance& in = g.instances[slot];
  in = Instance{};
  in.handle = g.last_handle;
  // Slots are reused in any order, so this list alone records the order of opening, on which
  // tie-breaking in pick_best relies.
  g.order[g.count++] = slot;
  return &in;
}

// Does not free a circuit: release_circuit must come first, while the instance still has its page
// and channel.
void close_instance(Instance* in) {
  TtxState& g = g_ttx;
  int slot = static_cast<int>(in - g.instances);
  for (int i = 0; i < g.count; ++i) {
    if (g.order[i] != slot) continue;
    // Shifting down, rather than moving the last entry into the gap, keeps the order of opening.
    for (int j = i; j + 1 < g.count; ++j) g.order[j] = g.order[j + 1];
    --g.count;
    break;
  }
  *in = Instance{};
}

bool any_circuit_free() {
  return lowest_free_circuit() >= 0;
}

void tune(int channel) {
  TtxState& g = g_ttx;
  g.current_channel = static_cast<int16_t>(channel);
  uint16_t word = 0;
  // Tuning words are stored high byte first from record byte 1, so channel 3 uses bytes 5 and 6.
  // Any channel outside the range, 0 included, tunes with word 0.
  if (channel >= 1 && channel <= kChannels)
    word = static_cast<uint16_t>((g.record[2 * channel - 1] << 8) | g.record[2 * channel]);
  link().LinkTune(word);
  // While this is set acquisition_step does not poll the circuits. The circuits' pages are not
  // cleared here; that is left to the caller.
  g.settle_set = true;
  g.settle_deadline = now() + kSettleMs;
  for (int k = 0; k < kCircuits; ++k) link().LinkArm(k);
}

// False means either that no settle is running or that it is not over yet, so callers check
// settle_set first where the difference matters.
bool end_settle_if_due() {
  TtxState& g = g_ttx;
  if (!g.settle_set || !passed(g.settle_deadline)) return false;
  link().LinkSettled();
  g.settle_set = false;
  for (int k = 0; k < kCircuits; ++k) link().LinkArm(k);
  return true;
}

// Places one request per call, or up to four after a channel change. When the best request is for
// another channel but a circuit still waits for its first page, nothing is placed, even on free
// circuits, so the busy ones drain. The request timeout also frees a circuit, so a page that never
// arrives cannot block the change for good.
void run_scheduler() {
  TtxState& g = g_ttx;
  if (!any_circuit_free()) return;
  Instance* best = pick_best(false);
  int c = lowest_free_circuit();
  if (!best) return;
  bool changed = false;
  if (busy_circuits_delivered() && best->channel != g.current_channel) {
    tune(best->channel);
    for (int k = 0; k < kCircuits; ++k) {
      link().LinkHold(k);
      link().LinkArm(k);
      // The pages must be cleared before the next pick, or the same numbers on the new channel
      // would count as already assigned.
      g.circuits[k].page = 0;
      g.circuits[k].capture_set = false;
      g.circuits[k].delivered = false;
    }
    c = 0;
    changed = true;
  }
  if (best->channel == g.current_channel && !assigned_up_to(best->page, c)) request_on_circuit(c, best->page);
  if (!changed) return;
  // Circuit 0 has just taken the best request, which leaves three to fill.
  for (int i = 0; i < 3; ++i) {
    Instance* next = pick_best(true);
    c = lowest_free_circuit();
    if (!next || c < 0) return;
    if (!assigned_up_to(next->page, c)) {
      request_on_circuit(c, next->page);
    } else {
      link().LinkHold(c);
      link().LinkArm(c);
    }
  }
}

void acquisition_step() {
  TtxState& g = g_ttx;
  if (!any_circuit_assigned()) run_scheduler();
  if (g.settle_set) {
    end_settle_if_due();
    // Leaves even when the settle has just ended, so polling starts with the next step.
    return;
  }
  bool changed = false;
  for (int k = 0; k < kCircuits; ++k) {
    Circuit& c = g.circuits[k];
    if (c.capture_set) {
      // Until the deadline this circuit is neither polled nor timed out.
      if (!passed(c.capture_deadline)) continue;
      capture(k);
      c.page = 0;
      c.capture_set = false;
      c.delivered = true;
      changed = true;
      continue;
    }
    if (link().LinkFound(k)) {
      if (c.page == 0) {
        // The page was released while the adapter went on searching, so the circuit is stopped and
        // no capture is planned.
        link().LinkHold(k);
      } else {
        c.capture_set = true;
        c.capture_deadline = now() + kCaptureDelayMs;
      }
      link().LinkArm(k);
      return;  // one arrival per step
    }
    // Unsigned subtraction gives the true waiting time across a wrap of the clock.
    if (c.page != 0 && now() - c.request_time >= kRequestTimeoutMs) {
      time_out(k);
      c.page = 0;
      changed = true;
    }
  }
  if (changed) run_scheduler();
}

// Must be called before the instance's page or channel is changed, as both are used to find the
// circuit. Only the bookkeeping changes; the adapter is not told. True means a circuit became free
// and the caller may schedule again.
bool release_circuit(const Instance* in) {
  TtxState& g = g_ttx;
  if (in->channel != g.current_channel || in->page == 0) return false;
  int k = 0;
  while (k < kCircuits && g.circuits[k].page != in->page) ++k;
  if (k == kCircuits) return false;
  for (int i = 0; i < g.count; ++i) {
    const Instance& other = g.instances[g.order[i]];
    if (&other != in && other.channel == g.current_channel && other.page == in->page) return false;
  }
  g.circuits[k].page = 0;
  return true;
}

// Takes the most recently opened match. The sub-code test compares what both instances asked for,
// not what was received. The copy is marked unread, so no circuit is spent on this request until
// it has been read; without a match it waits for the scheduler as usual.
void copy_on_request(Instance* in) {
  TtxState& g = g_ttx;
  for (int i = g.count - 1; i >= 0; --i) {
    const Instance& src = g.instances[g.order[i]];
    if (&src == in || !src.has_page || src.channel != in->channel || src.page != in->page) continue;
    if (in->wanted_subcode != -1 && src.wanted_subcode != in->wanted_subcode) continue;
    in->subcode = src.subcode;
    in->check_word = src.check_word;
    in->tx_check_word = src.tx_check_word;
    std::memcpy(in->links, src.links, sizeof in->links);
    std::memcpy(in->text, src.text, kPageBytes);
    in->has_page = 1;
    in->ready = 1;
    in->unread = 1;
    in->time_stamp = now();
    return;
  }
}

// Words 0 to 3 hold the circuits' pages, 0 for a free one, and word 4 the channel.
void sync_status_words() {
  TtxState& g = g_ttx;
  for (int k = 0; k < kCircuits; ++k) g.status_words[k] = g.circuits[k].page;
  g.status_words[4] = g.current_channel;
}

void reset_state() {
  TtxState& g = g_ttx;
  g.serial.close();
  AdapterLink* keep_test_link = g.test_link;
  TtxMessageHook hook = g.message_hook;
  void* context = g.message_context;
  TtxYieldHook yield = g.yield_hook;
  void* yield_context = g.yield_context;
  std::memset(g.record, 0, sizeof g.record);
  g.config_read = g.config_loaded = false;
  // 0 would mean that an adapter is present.
  g.probe_result = 1;
  g.serial.configure(LinkSettings{});
  g.bus.configure(LinkSettings{});
  g.link = nullptr;
  for (Circuit& c : g.circuits) c = Circuit{};
  g.current_channel = 0;
  g.settle_set = false;
  g.settle_deadline = 0;
  g.stopped = g.busy = false;
  for (bool& n : g.instance_numbers) n = false;
  for (Instance& in : g.instances) in = Instance{};
  g.count = 0;
  g.last_handle = 0;
  g.test_link = keep_test_link;
  g.message_hook = hook;
  g.message_context = context;
  g.yield_hook = yield;
  g.yield_context = yield_context;
  g.yielding = false;
  g.last_yield_ms = 0;
  sync_status_words();
}

// Takes effect at the next read_configuration and survives reset_state. Only the pointer is kept,
// so the object must outlive its use.
void set_test_link(AdapterLink* l) {
  g_ttx.test_link = l;
}

}  // namespace ttxgrab
