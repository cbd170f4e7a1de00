// The serial adapter's controller: byte commands at 9600 baud in, I2C work on the board, replies out.
//
// Commands (bytes hexadecimal; k = acquisition circuit 0-3, h = chapter 0-7, r = row 0-25):
//   81            probe: initialises the decoder as the bus link's probe does (general-call
//                 reset, mode, all chapters cleared, "NO AERIAL SIGNAL" in chapter 0 row 0,
//                 a check text in row 25) and reads the check text back.
//                 Reply 1 byte: read-back difference, 0 = decoder present and working.
//   82 wh wl      tune to tuning word wh * 256 + wl with the tuner found at power-on (PLL at
//                 0xC2, else the tuner at 0xC0; the word is sent as it is).  Reply 1 byte.
//   83 k p0..p6   page request for circuit k (library form: bit 4 set = any value), then
//                 the status text in row 0 columns 0-6 of chapter k.  Reply 1 byte.
//   84 k          found? Reads row 25 column 8 of chapter k; when bit 4 is clear the page
//                 arrived and the flag is set again at once.  Reply 1 byte: 1 found, 0 not.
//   85 h r        row read.  Reply 40 bytes.
//   86 k          page read of chapter k.  Reply 960 bytes (rows 0-23) and the page check
//                 word (header columns 8-31 and rows 1-25), high byte first.
//   87 k          arm: row 25 column 8 of chapter k := 0x10.  Reply 1 byte.
//   88 k          hold: first request byte of circuit k := 0 (stops it).  Reply 1 byte.
//   8A k          sub-code from row 25 columns 2-4 of chapter k.  Reply 2 bytes, high first.
//   93 a          EEPROM byte at address a.  Reply 1 byte (0 when the EEPROM never answers).
// The one-byte replies of 82, 83, 87 and 88 are 1 when every I2C byte was acknowledged, else 0.
// Rows are read as the bus link reads them: for chapters 0-3 the header's clock (columns
// 32-39) comes from chapter 0, row 24 from row 20 and row 25 from row 21 of chapter h + 4;
// rows 1-25 of chapters 0-3 are sent with bit 7 cleared, headers and the rows of chapters
// 4-7 (coded links, check word, extension packets) with all 8 bits.
//
// Parameter bytes are taken whatever their value. Between commands other bytes (the 00 sent
// before a probe, unknown commands) are ignored, and a command whose parameters stop coming
// for kCommandTimeoutMs is dropped, so a host that lost a byte is back in step at once.
// Replies go out at the line rate (9600 baud: 10 bits a byte, about 1 ms) after the command's
// execution time (the probe's pauses take kProbeMs).
//
// Not modelled: the controller's own buffers filling up, break conditions, other baud rates.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "sim/adapter.h"

namespace sim {

enum class SerialCommand : uint8_t {
  kProbe = 0x81,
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

class SerialController {
 public:
  static constexpr uint32_t kCommandTimeoutMs = 100;
  static constexpr uint32_t kProbeMs = 500;
  static constexpr char kCheckText[] = "ADAPTER 1";  // 9 characters, row 25 columns 10-18

  explicit SerialController(Adapter& adapter);
  // Controller reset: finds the tuner kind (does 0xC2 answer?) and drops any partial command.
  void power_on();

  // One byte from the host at the current time (platform clock). When it completes a command,
  // the command runs and its reply is appended to `reply`; the result is the time the
  // command took before the reply can start (ms), 0 otherwise.
  uint32_t receive(uint8_t byte, std::vector<uint8_t>& reply);

  // Parameter bytes and reply bytes of a command, -1 for a byte that is not a command.
  static int parameter_count(uint8_t command);
  static int reply_length(uint8_t command);

  TunerKind tuner_kind() const { return pll_ ? TunerKind::kPll : TunerKind::kBand; }

  // Called with every complete command (its byte and parameters) before it runs.
  void set_command_observer(std::function<void(const std::vector<uint8_t>& command)> observer) {
    on_command_ = std::move(observer);
  }

 private:
  uint32_t execute(std::vector<uint8_t>& reply);
  bool arm(int k);
  void read_row(int chapter, int row, uint8_t out[40], uint16_t* check);
  bool read_byte_at(int chapter, int row, int column, uint8_t* value);

  Adapter& adapter_;
  bool pll_ = true;
  std::vector<uint8_t> command_;  // command byte and the parameters so far
  uint32_t last_byte_ms_ = 0;
  std::function<void(const std::vector<uint8_t>&)> on_command_;
};

// The controller's UART on the master side of a pseudo-terminal (or any file descriptor):
// reads the host's bytes, hands them to the controller, and writes reply bytes no faster
// than the line rate. Never blocks; a program calls wait() and pump() in a loop, a test with
// a fake clock advances the clock and calls pump().
class SerialLine {
 public:
  static constexpr double kByteMs9600 = 10000.0 / 9600.0;  // 10 bits a byte

  // ms_per_byte 0 sends replies as fast as the descriptor takes them.
  SerialLine(SerialController& controller, int fd, double ms_per_byte = kByteMs9600);
  // Takes the host's bytes, runs commands, writes what is due by now.
  void pump();
  // Waits until host bytes arrive, the next reply byte is due, or max_ms pass (real time).
  void wait(int max_ms);
  // Reply bytes not yet written, and bytes written so far.
  size_t pending() const { return out_.size(); }
  uint64_t written() const { return written_; }

 private:
  struct Pending {
    uint8_t byte;
    double due_ms;  // on the line's timeline
  };
  double line_now();

  SerialController& controller_;
  int fd_;
  double ms_per_byte_;
  std::deque<Pending> out_;
  bool started_ = false;
  uint32_t last_ms_ = 0;
  double now_ = 0;        // ms since the line started (platform clock, wrap-free)
  double line_free_ = 0;  // when the transmitter is free for the next byte
  uint64_t written_ = 0;
};

}  // namespace sim
