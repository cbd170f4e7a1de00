// The bus link: I2C messages as sequences of port reads, and each operation's messages.
#include "ttxgrab/bus_link.h"

#include <cstring>

#include "platform/sys/clock.h"
#include "platform/sys/port_io.h"
#include "ttxgrab/check_word.h"
#include "ttxgrab/messages.h"

namespace ttxgrab {
namespace {

constexpr uint8_t kDecoderWrite = 0x22;
constexpr uint8_t kDecoderRead = 0x23;
constexpr uint8_t kPllTuner = 0xC2;
constexpr uint8_t kC0Tuner = 0xC0;
constexpr uint8_t kEepromWrite = 0xA0;
constexpr uint8_t kEepromRead = 0xA1;
constexpr int kEepromAttempts = 8192;  // the EEPROM ignores its address while it writes

// Decoder registers.
constexpr uint8_t kRegMode = 0x01;
constexpr uint8_t kRegRequest = 0x02;  // page request address; data follows in register 3
constexpr uint8_t kRegChapter = 0x08;  // chapter, row, column, then data (register 11)
constexpr uint8_t kClearChapter = 0x08;
constexpr uint8_t kStatusRow = 25;
constexpr uint8_t kSearchFlag = 0x10;  // row 25 column 8 bit 4: page being looked for

// Written to row 25 of chapter 0 by the probe and read back to prove the decoder's memory;
// kept scrambled (XOR 0x5A) so that it does not stand in the binary as text.
constexpr uint8_t kProbeTextScrambled[9] = {0x0E, 0x0E, 0x02, 0x7A, 0x08, 0x1F, 0x1B, 0x1E, 0x03};
constexpr uint8_t kScramble = 0x5A;
constexpr char kNoSignal[] = "NO AERIAL SIGNAL";

uint8_t u8(int v) {
  return static_cast<uint8_t>(v & 0xFF);
}

// The page-request status text's digit for a page digit: space, 'x' (any), 0-9, A-F.
uint8_t digit_char(uint8_t v) {
  if (v == 0x20) return ' ';
  if (v & kAnyDigit) return 'x';
  if (v < 10) return u8('0' + v);
  if (v < 16) return u8('A' + v - 10);
  return 'x';
}

}  // namespace

uint8_t BusLink::port(int offset) {
  // The delay count is the bus's only speed setting; a count of 0 counts 256.
  volatile uint8_t n = settings_.delay_count;
  do {
    n = static_cast<uint8_t>(n - 1);
  } while (n != 0);
  last_ = offset;
  return platform::read_port(static_cast<uint16_t>(settings_.port_base + offset));
}

void BusLink::start() {
  port(3);
  port(2);
}

void BusLink::stop() {
  port(1);
  port(0);
  port(2);
  port(3);
}

bool BusLink::write_byte(uint8_t b) {
  for (int i = 7; i >= 0; --i) {
    int bit = (b >> i) & 1;
    port(last_ & 1);  // clock low, data as before
    port(bit);        // data, clock low
    port(2 | bit);    // clock high
  }
  port(last_ & 1);
  port(1);
  port(3);
  return (port(3) & 0x80) == 0;
}

uint8_t BusLink::read_byte(bool ack) {
  uint8_t v = 0;
  port(0);
  for (int i = 0; i < 8; ++i) {
    port(1);
    v = static_cast<uint8_t>((v << 1) | ((port(3) >> 7) & 1));
  }
  if (ack) {
    port(1);
    port(0);
    port(2);
  } else {
    port(1);
    port(3);
  }
  return v;
}

void BusLink::message(const uint8_t* bytes, size_t n) {
  start();
  for (size_t i = 0; i < n; ++i) write_byte(bytes[i]);
  stop();
}

void BusLink::message(std::initializer_list<uint8_t> bytes) {
  message(bytes.begin(), bytes.size());
}

uint8_t BusLink::read_one() {
  start();
  write_byte(kDecoderRead);
  uint8_t v = read_byte(false);
  stop();
  return v;
}

void BusLink::pause_two_ticks() {
  // 55-110 ms on the 18.2 Hz tick; the decoder needs it after a mode change and a clear.
  const uint32_t t0 = platform::ticks();
  while (static_cast<uint32_t>(platform::ticks() - t0) < 2) platform::sleep_ms(1);
}

int BusLink::LinkProbe() {
  if (settings_.delay_count == 0) settings_.delay_count = 1;
  // Only the four ports base .. base + 3, and only when the process may have them.
  if ((settings_.port_base & 3) != 0 || !platform::open_ports(settings_.port_base)) {
    ports_open_ = false;
    return 1;
  }
  ports_open_ = true;
  stop();
  message({0x00, 0x06});
  message({kDecoderWrite, kRegMode, 0x02, 0x00, 0x00});
  pause_two_ticks();
  message({kDecoderWrite, kRegMode, 0x14});
  for (int chapter = 7; chapter >= 0; --chapter) {
    message({kDecoderWrite, kRegChapter, u8(chapter + kClearChapter)});
    pause_two_ticks();
  }
  uint8_t text[5 + 16] = {kDecoderWrite, kRegChapter, 0x00, 0x00, 0x0C};
  std::memcpy(text + 5, kNoSignal, 16);
  message(text, sizeof text);

  uint8_t probe[5 + 9] = {kDecoderWrite, kRegChapter, 0x00, kStatusRow, 0x0A};
  for (int i = 0; i < 9; ++i) probe[5 + i] = kProbeTextScrambled[i] ^ kScramble;
  message(probe, sizeof probe);

  start();
  tuner_ = write_byte(kPllTuner) ? TunerKind::kPll : TunerKind::kC0;
  stop();
  message({kC0Tuner, 0x2A, 0x01});
  message({kC0Tuner, 0x29, 0xAA});

  message({kDecoderWrite, kRegChapter, 0x00, kStatusRow, 0x0A});
  uint8_t back = read_one();
  return back - (kProbeTextScrambled[0] ^ kScramble);
}

int BusLink::LinkTune(uint16_t w) {
  const bool minus12 = settings_.tuning_flags & 1;
  if (tuner_ == TunerKind::kPll) {
    if (w == 0) {
      message({kPllTuner, 0x8E, 0xFF});
      return 1;
    }
    if (minus12) w = static_cast<uint16_t>(w - 12);
    unsigned d = (w / 5u) * 4u;
    uint8_t band = d >= 7992 ? 0x37 : d >= 2748 ? 0xD7 : 0xE7;
    message({kPllTuner, u8(d >> 8), u8(d), 0xCE, band});
    return 1;
  }
  uint8_t band = w >= 9984 ? 0xF9 : w <= 2988 ? 0xFC : 0xFA;
  message({kC0Tuner, 0x28, band});
  if (minus12) w = static_cast<uint16_t>(w - 12);
  message({kC0Tuner, u8((w >> 8) | 0x80), u8(w)});
  message({kC0Tuner, 0x2A, 0x04});
  return 1;
}

int BusLink::LinkSettled() {
  if (tuner_ == TunerKind::kPll) {
    message({kPllTuner, 0x8E});
  } else {
    message({kC0Tuner, 0x2A, 0x01});
  }
  for (int k = 0; k < 4; ++k) LinkArm(k);
  return 1;
}

int BusLink::LinkArm(int k) {
  message({kDecoderWrite, kRegChapter, u8(k), kStatusRow, 0x08, kSearchFlag});
  return 1;
}

int BusLink::LinkHold(int k) {
  message({kDecoderWrite, kRegRequest, u8(k * 16), 0x00});
  return 1;
}

int BusLink::LinkRequest(int k, const uint8_t p[kSpecBytes]) {
  // The decoder's care form: a digit XOR 0x10; an any-value byte becomes don't-care. Bit 3 of
  // the magazine byte keeps the circuit running.
  uint8_t req[3 + kSpecBytes] = {kDecoderWrite, kRegRequest, u8((k * 16) & 0x30)};
  req[3] = u8((p[0] | 8) ^ 0x10);
  req[4] = u8((p[1] ^ 0x10) & 0x1F);
  req[5] = u8((p[2] ^ 0x10) & 0x1F);
  for (int i = 3; i < kSpecBytes; ++i) req[3 + i] = u8(p[i] ^ 0x10);
  message(req, sizeof req);

  // Row 0 columns 0-6: " <flash>P<m><t><u><steady>" until the header arrives.
  uint8_t mag = (p[0] & kAnyDigit) ? 'x' : u8('0' + ((p[0] & 7) == 0 ? 8 : (p[0] & 7)));
  uint8_t status[5 + 7] = {kDecoderWrite,
                           kRegChapter,
                           u8(k),
                           0x00,
                           0x00,
                           0x20,
                           u8(p[6] == kAnyDigit ? 0x20 : 0x08),
                           0x50,
                           mag,
                           digit_char(p[1]),
                           digit_char(p[2]),
                           0x09};
  message(status, sizeof status);
  return 1;
}

int BusLink::LinkFound(int k) {
  message({kDecoderWrite, kRegChapter, u8(k), kStatusRow, 0x08});
  if (read_one() & kSearchFlag) return 0;
  LinkArm(k);
  return 1;
}

int BusLink::LinkSubCode(int k) {
  message({kDecoderWrite, kRegChapter, u8(k), kStatusRow, 0x02});
  int units = read_one() & 15;
  int tens = read_one() & 7;
  int hundreds = read_one() & 15;
  return units + tens * 10 + hundreds * 100;
}

void BusLink::read_row_bytes(int h, int r, uint8_t* buffer) {
  if (h < 4 && r == 0) {
    message({kDecoderWrite, kRegChapter, u8(h), 0x00, 0x00});
    start();
    write_byte(kDecoderRead);
    for (int c = 0; c < 8; ++c) buffer[c] = read_byte(true);
    check_ = 0;
    for (int c = 8; c < 32; ++c) {
      buffer[c] = read_byte(c != 31);
      check_ = check_word_add(check_, buffer[c]);
    }
    stop();
    // The clock always comes from chapter 0, which receives every header.
    message({kDecoderWrite, kRegChapter, 0x00, 0x00, 0x20});
    start();
    write_byte(kDecoderRead);
    for (int c = 32; c < 40; ++c) buffer[c] = read_byte(c != 39);
    stop();
    return;
  }
  message({kDecoderWrite, kRegChapter, u8(h), u8(r), 0x00});
  start();
  write_byte(kDecoderRead);
  // Extension rows (links packet, prompt row, packet 25) hold 8-bit data: Hamming codes and
  // the check word need bit 7. Display rows drop their parity bit.
  const bool all_bits = h >= 4 && r >= 16;
  for (int c = 0; c < kRowBytes; ++c) {
    uint8_t b = read_byte(true);
    check_ = check_word_add(check_, b);
    buffer[c] = all_bits ? b : u8(b & 0x7F);
  }
  read_byte(false);
  stop();
}

int BusLink::LinkReadRow(int chapter, int row, uint8_t* buffer) {
  if (chapter < 4 && row == 24) {
    chapter += 4;
    row = 20;
  } else if (chapter < 4 && row == 25) {
    chapter += 4;
    row = 21;
  }
  read_row_bytes(chapter, row, buffer);
  return 1;
}

uint16_t BusLink::LinkReadPage(int k, uint8_t* buffer) {
  for (int r = 0; r < kPageRows; ++r) {
    LinkReadRow(k, r, buffer + r * kRowBytes);
    let_others_run();
  }
  return check_;
}

uint16_t BusLink::LinkTxCrc(int k) {
  message({kDecoderWrite, kRegChapter, u8(k + 4), 0x10, 0x26});
  int high = read_one();
  int low = read_one();
  return static_cast<uint16_t>(high * 256 + low);
}

int BusLink::LinkReadNvr(int address) {
  bool ack = false;
  for (int i = 0; i < kEepromAttempts && !ack; ++i) {
    stop();
    start();
    ack = write_byte(kEepromWrite);
  }
  if (!ack) {
    stop();
    return -1;
  }
  write_byte(u8(address));
  stop();
  start();
  write_byte(kEepromRead);
  uint8_t v = read_byte(false);
  stop();
  return v;
}

}  // namespace ttxgrab
