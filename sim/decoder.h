// The teletext decoder of the adapter: page memory, four acquisition circuits, registers on I2C.
//
// I2C address 0x22 (write) / 0x23 (read); also acknowledges the general call (0x00), where
// byte 0x06 resets the registers and stops the circuits (the memory is kept).
//
// Memory: 8 chapters (0-7) of rows 0-25 x 40 columns, power-on and cleared content spaces.
// Chapters 0-3 belong to acquisition circuits 0-3; chapter k + 4 holds circuit k's extension
// rows: row 16 = packet 27 designation 0 (editorial links, check word in columns 38-39),
// row 20 = packet 24, row 21 = packet 25. Bytes are stored as received, parity bit included.
//
// Registers (a write message is: sub-address, then data bytes):
//   1  mode. Stored; its bits change nothing here.
//   2  page request address: bits 4-5 circuit, bits 0-3 position 0-6 of the request.
//   3  page request data: stores the byte at the position, then moves the position on.
//      Position 0: bits 0-2 magazine (0 = 8), bit 3 set = circuit running (0 stops it),
//      bit 4 set = compare the magazine. Position 1 page tens, 2 page units (bits 0-3),
//      3-6 sub-code digits S4 (2 bits), S3 (4), S2 (3), S1 (4); each with bit 4 set =
//      compare that digit, clear = any value (don't care).
//   8  active chapter (bits 0-2); bit 3 set also clears that chapter to spaces.
//   9  active row (0-25; other values address nothing: reads 0x00, writes lost).
//   10 active column (0-39 likewise).
//   11 data: reads and writes at chapter/row/column; every byte moves the column on,
//      from column 39 to column 0 of the next row, from row 25 to row 0.
//   The sub-address moves on after each byte (1, 2, 3 and 8, 9, 10, 11) and stays at 3
//   and at 11, so one message sets 8, 9, 10 and then writes data. Other registers do not exist:
//   bytes for them are acknowledged and dropped.
//   A read message always reads register 11.
//
// Acquisition (from the packets of the tuned service, receive_packet()):
//   - A header (packet 0) whose magazine, page and sub-code match a running circuit's request
//     is an arrival: the circuit's chapter gets header bytes 8-39 in row 0 columns 8-39
//     (columns 0-7 belong to the host), row 25 columns 0-7 the status (below), and row 25
//     column 8 bit 4 (the page-being-looked-for flag, set by the host) is cleared. The rows of
//     that magazine that follow go into the chapter until the next header of the magazine
//     (or any header, for a page sent in serial mode, control bit C11): packets 1-23 into rows
//     1-23, packets 24, 25 and 27/0 into chapter k + 4. When the arrival carries the erase bit
//     (C4) or is another page or sub-page than the chapter holds, rows 1-24 of the chapter and
//     all of chapter k + 4 are cleared to spaces first.
//   - Row 25 status: column 0 page units, 1 page tens, 2 S1 (sub-code units), 3 S2 | C4 << 3,
//     4 S3, 5 S4 | C5 << 2 | C6 << 3, 6 C7-C10, 7 C11-C14 (values 0-15).
//   - Rolling header: every header goes to chapter 0 row 0: columns 8-31 while circuit 0 has
//     not found its page since its last request, columns 32-39 (the clock) always.
//   - Packets whose address bytes fail Hamming 8/4 are lost; packets 26 and 28-31 and packet
//     27 with designations 1-15 are ignored.
//
// Not modelled: display, character sets, timing of the memory clear (instant here),
// packet 8/30, the mode register's meaning.
#pragma once

#include <array>
#include <cstdint>

#include "sim/i2c_bus.h"
#include "sim/packet_source.h"

namespace sim {

class Decoder final : public I2cDevice {
 public:
  static constexpr uint8_t kWriteAddress = 0x22;
  static constexpr uint8_t kReadAddress = 0x23;
  static constexpr int kChapters = 8;
  static constexpr int kRows = 26;
  static constexpr int kColumns = 40;

  Decoder() { reset(); }

  // I2C slave.
  bool select(uint8_t address_byte) override;
  bool write(uint8_t byte) override;
  uint8_t read() override;
  void stop() override;
  void reset() override;  // power-on: memory spaces, registers 0, circuits stopped

  // One packet from the tuned service (42 bytes: two address bytes, 40 data bytes).
  void receive_packet(const uint8_t packet[kPacketSize]);

  // Packets received and packets lost to address errors since reset (for tests and statistics).
  uint64_t packets_received() const { return state_.packets; }
  uint64_t packets_lost() const { return state_.lost; }

 private:
  struct Circuit {
    std::array<uint8_t, 7> request{};  // decoder form, see register 3
    bool found = false;                // arrived since the last request write
    bool receiving = false;            // rows of `magazine` go into the chapter
    bool serial = false;               // the page being received was sent in serial mode
    int magazine = 0;                  // 0-7 (0 = 8) of the page being received
    int held_page = -1;                // magazine << 8 | tens << 4 | units of the page held, -1 none
    int held_subcode = -1;             // S4 S3 S2 S1 of the page held
  };
  struct State {
    uint8_t memory[kChapters][kRows][kColumns];
    uint8_t mode;
    int request_circuit;   // 0-3
    int request_position;  // 0-15
    int chapter;           // 0-7
    int row;               // 0-31
    int column;            // 0-63
    int subaddress;        // register the next data byte goes to, -1 = next byte is the sub-address
    bool selected_write;
    bool selected_read;
    bool general_call;
    Circuit circuits[4];
    uint64_t packets;
    uint64_t lost;
  };

  void write_register(int reg, uint8_t value);
  void clear_chapter(int chapter);
  void clear_rows(int chapter, int first, int last);
  void advance_column();
  uint8_t* cell();
  bool matches(const Circuit& c, int magazine, int tens, int units, const int sub[4]) const;
  void on_header(const uint8_t* data, int magazine);
  void on_row(const uint8_t* data, int magazine, int row);

  State state_;
};

}  // namespace sim
