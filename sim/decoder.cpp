// The teletext decoder model: registers, page memory and acquisition from packets.
#include "sim/decoder.h"

#include <cstring>

#include "sim/teletext_coding.h"

namespace sim {
namespace {

// Keeps one State that two sides work on: the I2C host through select(), write(), read() and
// stop(), and the tuned service through receive_packet(). The host writes a page request into a
// circuit; on_header() compares each readable header with the requests and opens a chapter on a
// match, and on_row() fills it until another header closes it. The host then reads the memory
// through a chapter, row and column pointer that moves on by itself.
constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kLookingFor = 0x10;  // row 25 column 8 bit 4
constexpr uint8_t kCare = 0x10;        // request byte: compare this digit
constexpr uint8_t kRunning = 0x08;     // request byte 0: circuit running

}  // namespace

void Decoder::reset() {
  state_ = State{};
  std::memset(state_.memory, kSpace, sizeof state_.memory);
  // Zero would stand for register 0; -1 makes the first byte written the sub-address.
  state_.subaddress = -1;
}

// The result is the acknowledge. Chapter, row and column are left alone, so a read message starts
// where an earlier write message pointed.
bool Decoder::select(uint8_t address_byte) {
  state_.selected_write = address_byte == kWriteAddress;
  state_.selected_read = address_byte == kReadAddress;
  state_.general_call = address_byte == 0x00;
  state_.subaddress = -1;
  return state_.selected_write || state_.selected_read || state_.general_call;
}

bool Decoder::write(uint8_t byte) {
  if (state_.general_call) {
    if (byte == 0x06) {  // general-call reset: registers and circuits to power-on, memory kept
      State fresh{};
      std::memcpy(fresh.memory, state_.memory, sizeof fresh.memory);
      fresh.subaddress = -1;
      // The message is still open, so its further bytes must stay acknowledged.
      fresh.general_call = true;
      fresh.packets = state_.packets;
      fresh.lost = state_.lost;
      state_ = fresh;
    }
    return true;
  }
  if (!state_.selected_write) return false;
  if (state_.subaddress < 0) {
    state_.subaddress = byte;
    return true;
  }
  int reg = state_.subaddress;
  write_register(reg, byte);
  // Registers 3 and 11 take a run of bytes. From 12 upwards the sub-address also stays, so such a
  // message never wraps into real registers.
  if (reg != 3 && reg != 11 && reg < 12) state_.subaddress = reg + 1;
  return true;
}

uint8_t Decoder::read() {
  if (!state_.selected_read) return 0xFF;
  uint8_t* c = cell();
  uint8_t value = c ? *c : 0x00;
  advance_column();
  return value;
}

void Decoder::stop() {
  state_.selected_write = state_.selected_read = state_.general_call = false;
  state_.subaddress = -1;
}

// Null when row (up to 31) or column (up to 63) lies outside the memory; both callers check for
// it.
uint8_t* Decoder::cell() {
  if (state_.row >= kRows || state_.column >= kColumns) return nullptr;
  return &state_.memory[state_.chapter][state_.row][state_.column];
}

void Decoder::advance_column() {
  if (state_.column >= kColumns || state_.row >= kRows) return;  // outside memory: stays there
  // From row 25 column 39 the pointer goes to row 0 column 0 of the same chapter.
  if (++state_.column == kColumns) {
    state_.column = 0;
    state_.row = (state_.row + 1) % kRows;
  }
}

void Decoder::write_register(int reg, uint8_t value) {
  switch (reg) {
    case 1:
      state_.mode = value;
      break;
    case 2:
      state_.request_circuit = (value >> 4) & 3;
      state_.request_position = value & 0x0F;
      break;
    case 3: {
      Circuit& c = state_.circuits[state_.request_circuit];
      if (state_.request_position < 7) {
        c.request[state_.request_position] = value;
        // A new request starts a new search.
        c.found = false;
        c.receiving = false;
      }
      // Positions 7 to 15 store nothing; stopping at 15 keeps a long message from wrapping back to
      // position 0.
      if (state_.request_position < 15) ++state_.request_position;
      break;
    }
    case 8:
      state_.chapter = value & 7;
      if (value & 8) clear_chapter(state_.chapter);
      break;
    case 9:
      state_.row = value & 0x1F;
      break;
    case 10:
      state_.column = value & 0x3F;
      break;
    case 11:
      if (uint8_t* c = cell()) *c = value;
      advance_column();
      break;
    default:
      break;  // no such register
  }
}

void Decoder::clear_chapter(int chapter) {
  clear_rows(chapter, 0, kRows - 1);
}

void Decoder::clear_rows(int chapter, int first, int last) {
  for (int r = first; r <= last; ++r) std::memset(state_.memory[chapter][r], kSpace, kColumns);
}

bool Decoder::matches(const Circuit& c, int magazine, int tens, int units, const int sub[4]) const {
  const std::array<uint8_t, 7>& q = c.request;
  if (!(q[0] & kRunning)) return false;
  // A digit without kCare never differs: 0x13 asks for 3, while 0x03 accepts any value. In q[0],
  // 0x19 means running, compare, magazine 1, and the mask 7 removes the running bit.
  auto differs = [](uint8_t want, int have, int mask) { return (want & kCare) && (want & mask) != have; };
  if (differs(q[0], magazine, 7) || differs(q[1], tens, 15) || differs(q[2], units, 15)) return false;
  // q3..q6 are S4, S3, S2, S1 with 2, 4, 3 and 4 bits.
  static const int masks[4] = {3, 15, 7, 15};
  for (int i = 0; i < 4; ++i) {
    if (differs(q[3 + i], sub[i], masks[i])) return false;
  }
  return true;
}

void Decoder::receive_packet(const uint8_t packet[kPacketSize]) {
  ++state_.packets;
  int a = hamming84_decode(packet[0]);
  int b = hamming84_decode(packet[1]);
  if (a < 0 || b < 0) {
    ++state_.lost;
    return;
  }
  int magazine = a & 7;
  // The row's lowest bit is bit 3 of a: a = 9 and b = 2 give magazine 1, row 5.
  int row = (a >> 3) | (b << 1);
  const uint8_t* data = packet + 2;
  if (row == 0) {
    on_header(data, magazine);
  } else {
    on_row(data, magazine, row);
  }
}

void Decoder::on_header(const uint8_t* data, int magazine) {
  int n[8];
  bool ok = true;
  for (int i = 0; i < 8; ++i) {
    n[i] = hamming84_decode(data[i]);
    ok = ok && n[i] >= 0;
  }
  // Any header ends the page being received in its magazine; a serial-mode page ends at any header.
  for (Circuit& c : state_.circuits) {
    if (c.receiving && (c.serial || c.magazine == magazine)) c.receiving = false;
  }
  if (!ok) {
    ++state_.lost;
    return;
  }
  int units = n[0], tens = n[1];
  // Bit 3 of n[3] and bits 2-3 of n[5] are control bits, so they are masked out of the sub-code.
  int s1 = n[2], s2 = n[3] & 7, s3 = n[4], s4 = n[5] & 3;
  bool erase = (n[3] & 8) != 0;
  bool serial = (n[7] & 1) != 0;
  const int sub[4] = {s4, s3, s2, s1};

  uint8_t(&ch0_header)[kColumns] = state_.memory[0][0];
  if (!state_.circuits[0].found) std::memcpy(ch0_header + 8, data + 8, 24);
  std::memcpy(ch0_header + 32, data + 32, 8);

  int page = magazine << 8 | tens << 4 | units;
  int subcode = s4 << 12 | s3 << 8 | s2 << 4 | s1;
  // No break after a match: several circuits may ask for the same page, and each gets its own
  // copy.
  for (int k = 0; k < 4; ++k) {
    Circuit& c = state_.circuits[k];
    if (!matches(c, magazine, tens, units, sub)) continue;
    // A repeat of the held page without the erase bit keeps the old rows, so a row missing this
    // time stays as last received.
    if (erase || page != c.held_page || subcode != c.held_subcode) {
      clear_rows(k, 1, 24);
      clear_chapter(k + 4);
    }
    c.held_page = page;
    c.held_subcode = subcode;
    c.found = true;
    c.receiving = true;
    c.serial = serial;
    c.magazine = magazine;
    std::memcpy(state_.memory[k][0] + 8, data + 8, 32);
    uint8_t* status = state_.memory[k][25];
    const uint8_t values[8] = {static_cast<uint8_t>(units), static_cast<uint8_t>(tens),
                               static_cast<uint8_t>(s1),    static_cast<uint8_t>(n[3]),
                               static_cast<uint8_t>(s3),    static_cast<uint8_t>(n[5]),
                               static_cast<uint8_t>(n[6]),  static_cast<uint8_t>(n[7])};
    std::memcpy(status, values, 8);
    // Clears only the flag; the other bits of the byte stay as the host left them.
    status[8] &= static_cast<uint8_t>(~kLookingFor);
  }
}

void Decoder::on_row(const uint8_t* data, int magazine, int row) {
  for (int k = 0; k < 4; ++k) {
    Circuit& c = state_.circuits[k];
    if (!c.receiving || c.magazine != magazine) continue;
    uint8_t* target = nullptr;
    if (row <= 23) {
      target = state_.memory[k][row];
    } else if (row == 24) {
      target = state_.memory[k + 4][20];
    } else if (row == 25) {
      target = state_.memory[k + 4][21];
    } else if (row == 27 && hamming84_decode(data[0]) == 0) {
      target = state_.memory[k + 4][16];
    }
    if (target) std::memcpy(target, data, kColumns);
  }
}

}  // namespace sim
