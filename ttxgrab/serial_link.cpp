// The serial link's transfers and its command bytes.
#include "ttxgrab/serial_link.h"

#include <cstdlib>
#include <cstring>

#include "platform/sys/clock.h"
#include "ttxgrab/messages.h"

namespace ttxgrab {
namespace {

// The input queue must hold the longest reply whole, because receive() reads nothing until all its
// bytes are waiting: a page takes 24 * 40 + 2 = 962 of these 1024 bytes.
constexpr size_t kInQueue = 1024;
constexpr size_t kOutQueue = 128;
constexpr size_t kPageReply = 24 * kRowBytes + 2;  // rows 0-23, then the check word
constexpr const char* kCommsError = "Teletext serial comms error.";

enum class Command : uint8_t {
  kTune = 0x82,
  kRequest = 0x83,
  kFound = 0x84,
  kReadRow = 0x85,
  kReadPage = 0x86,
  kArm = 0x87,
  kHold = 0x88,
  kSubCode = 0x8A,
  kReadNvr = 0x93,
};

uint8_t cmd(Command c) {
  return static_cast<uint8_t>(c);
}
// Keeps the low eight bits, so out-of-range arguments wrap instead of failing: 256 is sent as 0
// and -1 as 0xFF.
uint8_t low8(int v) {
  return static_cast<uint8_t>(v & 0xFF);
}

}  // namespace

// A variable that is set but empty counts as unset. Port type 3 without TTXGRAB_COM3 gives
// /dev/ttyS2.
std::string com_device_path(int port_type) {
  if (port_type < 1 || port_type > 4) return "";
  std::string var = "TTXGRAB_COM" + std::to_string(port_type);
  if (const char* v = std::getenv(var.c_str()); v && *v) return v;
  return "/dev/ttyS" + std::to_string(port_type - 1);
}

bool SerialLink::open_port() {
  port_.close();
  std::string path = com_device_path(settings_.port_type);
  if (path.empty()) {
    show_error("Can't open Com port");
    return false;
  }
  // A device that cannot be opened or set up gives no message.
  if (!port_.open(path, kInQueue, kOutQueue)) return false;
  port_.flush();
  return true;
}

// Returns 0 for success, unlike the other commands. Any reply byte will do, whatever its value;
// until one arrives, lost_ keeps its earlier state.
int SerialLink::LinkProbe() {
  if (!open_port()) return 1;
  const uint8_t probe[] = {0x00, 0x81};
  uint8_t reply = 0;
  if (!command(probe, sizeof probe, &reply, 1)) return 1;
  lost_ = false;
  return 0;
}

void SerialLink::line_error(unsigned errors) {
  // Closing the port is what limits this to one message: a later call finds it closed, and
  // command() then refuses to send.
  if (errors & (platform::kSerialIoError | platform::kSerialClosed)) {
    // The device is gone: one message, then nothing more is sent to it.
    if (port_.is_open()) show_error(kCommsError);
    lost_ = true;
    port_.close();
    return;
  }
  show_error(kCommsError);
}

void SerialLink::close() {
  if (!port_.is_open()) return;
  port_.flush();
  port_.close();
}

bool SerialLink::send(const uint8_t* bytes, size_t n) {
  // Drops leftovers of an earlier reply, which receive() would otherwise count as part of the next
  // one.
  port_.flush();
  size_t accepted = port_.write(bytes, n);
  unsigned errors = port_.error_state();
  if (accepted < n) {
    errors |= port_.error_state();
    if (errors != platform::kSerialOk) line_error(errors);
    return false;
  }
  return true;
}

bool SerialLink::receive(uint8_t* buffer, size_t n) {
  const uint32_t start = platform::now_ms();
  unsigned errors = platform::kSerialOk;
  // Wait for the whole reply; the wait goes through the platform clock so that a fake clock
  // runs the 5000 ms out at once. A hang-up or device error ends the wait early. The host runs
  // meanwhile (a page's reply takes about a second).
  for (;;) {
    size_t waiting = port_.bytes_waiting();
    // Errors add up over the passes, so one seen early fails the reply even if all n bytes arrive
    // later.
    errors |= port_.error_state();
    if (waiting >= n) break;
    if (errors & (platform::kSerialIoError | platform::kSerialClosed)) break;
    // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms.
    if (static_cast<uint32_t>(platform::now_ms() - start) >= kReplyTimeoutMs) break;
    let_others_run();
    platform::sleep_ms(1);
  }
  size_t got = port_.read(buffer, n);
  errors |= port_.error_state();
  bool ok = true;
  if (errors != platform::kSerialOk) {
    // Taken before line_error(), which may close the port; a line that was already closed gives no
    // beep.
    const bool was_open = port_.is_open();
    line_error(errors);
    if (n > 0) buffer[0] = 0;
    if (was_open) beep();
    ok = false;
  } else if (got < n) {
    // The bytes that did arrive stay in the buffer, so callers must go by the result, not the
    // contents.
    beep();
    ok = false;
  }
  port_.flush();
  return ok;
}

bool SerialLink::command(const uint8_t* bytes, size_t n, uint8_t* reply, size_t reply_n) {
  if (!port_.is_open()) return false;
  if (!send(bytes, n)) return false;
  return receive(reply, reply_n);
}

int SerialLink::LinkTune(uint16_t word) {
  // High byte first: the word 0x1234 is sent as 0x82 0x12 0x34.
  const uint8_t c[] = {cmd(Command::kTune), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
  uint8_t r = 0;
  return command(c, sizeof c, &r, 1) ? 1 : 0;
}

int SerialLink::LinkArm(int k) {
  const uint8_t c[] = {cmd(Command::kArm), low8(k)};
  uint8_t r = 0;
  return command(c, sizeof c, &r, 1) ? 1 : 0;
}

int SerialLink::LinkHold(int k) {
  const uint8_t c[] = {cmd(Command::kHold), low8(k)};
  uint8_t r = 0;
  return command(c, sizeof c, &r, 1) ? 1 : 0;
}

int SerialLink::LinkRequest(int k, const uint8_t spec[kSpecBytes]) {
  uint8_t c[2 + kSpecBytes] = {cmd(Command::kRequest), low8(k)};
  std::memcpy(c + 2, spec, kSpecBytes);
  uint8_t r = 0;
  return command(c, sizeof c, &r, 1) ? 1 : 0;
}

int SerialLink::LinkFound(int k) {
  const uint8_t c[] = {cmd(Command::kFound), low8(k)};
  uint8_t r = 0;
  // A zero reply byte and a failed command both give 0.
  return command(c, sizeof c, &r, 1) && r != 0 ? 1 : 0;
}

int SerialLink::LinkSubCode(int k) {
  const uint8_t c[] = {cmd(Command::kSubCode), low8(k)};
  uint8_t r[2] = {};
  if (!command(c, sizeof c, r, 2)) return 0;
  // High byte first: replies 0x01 and 0x02 give 258. A failed command returns 0, the same as
  // sub-code 0.
  return r[0] * 256 + r[1];
}

uint16_t SerialLink::LinkReadPage(int k, uint8_t* buffer) {
  const uint8_t c[] = {cmd(Command::kReadPage), low8(k)};
  // One receive for rows and check word: the flush after a receive would lose a second part.
  uint8_t r[kPageReply] = {};
  // The reply goes to a local array first, so a failed read leaves the caller's buffer untouched.
  if (!command(c, sizeof c, r, kPageReply)) return 0;
  std::memcpy(buffer, r, kPageReply - 2);
  return static_cast<uint16_t>(r[kPageReply - 2] * 256 + r[kPageReply - 1]);
}

int SerialLink::LinkReadRow(int chapter, int row, uint8_t* buffer) {
  const uint8_t c[] = {cmd(Command::kReadRow), low8(chapter), low8(row)};
  // Receives straight into the caller's buffer, which may be partly overwritten when this returns
  // 0.
  return command(c, sizeof c, buffer, kRowBytes) ? 1 : 0;
}

uint16_t SerialLink::LinkTxCrc(int k) {
  // Uses the row command with chapter k + 4 and row 16; the check word is the last two bytes of
  // that row.
  const uint8_t c[] = {cmd(Command::kReadRow), low8(k + 4), 0x10};
  uint8_t r[kRowBytes] = {};
  if (!command(c, sizeof c, r, kRowBytes)) return 0;
  return static_cast<uint16_t>(r[38] * 256 + r[39]);
}

int SerialLink::LinkReadNvr(int address) {
  const uint8_t c[] = {cmd(Command::kReadNvr), low8(address)};
  uint8_t r = 0;
  // A stored zero cannot be told from a failed read.
  return command(c, sizeof c, &r, 1) ? r : 0;
}

}  // namespace ttxgrab
