// The adapter link operations shared by the serial and the bus link, and the link settings.
//
// k is an acquisition circuit 0-3; chapters are the decoder's page memories 0-7 (chapter k
// is circuit k's page, chapter k + 4 its extension rows). Status results are 1 on success and
// 0 on failure, except LinkProbe (0 = adapter present).
#pragma once

#include <cstdint>

namespace ttxgrab {

constexpr int kRowBytes = 40;        // one teletext row
constexpr int kPageRows = 26;        // rows 0-25 of a chapter
constexpr int kSpecBytes = 7;        // magazine, tens, units, four sub-code digits
constexpr uint8_t kAnyDigit = 0x10;  // bit 4 set: any value for that digit

// What the configuration record tells the link, copied in each time the record is read.
struct LinkSettings {
  int port_type = 0;         // 0 = bus card, 1-4 = COM1-COM4, others refused
  uint16_t port_base = 0;    // bus card's first of four ports
  uint8_t delay_count = 0;   // bus: count-down before every port read (0 counts 256)
  uint8_t tuning_flags = 0;  // bit 0: subtract 12 from every tuning word (bus)
};

class AdapterLink {
 public:
  virtual ~AdapterLink() = default;
  virtual void configure(const LinkSettings& s) { settings_ = s; }
  const LinkSettings& settings() const { return settings_; }

  // 0 when the adapter answered, non-zero otherwise.
  virtual int LinkProbe() = 0;
  virtual int LinkTune(uint16_t word) = 0;
  // Called 800 ms after tuning: calms the tuner and arms the four circuits (bus only).
  virtual int LinkSettled() = 0;
  // Sets circuit k's page-being-looked-for flag.
  virtual int LinkArm(int k) = 0;
  // Stops circuit k.
  virtual int LinkHold(int k) = 0;
  virtual int LinkRequest(int k, const uint8_t spec[kSpecBytes]) = 0;
  // 1 when the page requested on circuit k has arrived.
  virtual int LinkFound(int k) = 0;
  // Sub-code of circuit k's page (0 on failure).
  virtual int LinkSubCode(int k) = 0;
  // Reads circuit k's page into buffer (rows 0-25, 1040 bytes; the serial link fills rows
  // 0-23) and returns its check word (0 on failure).
  virtual uint16_t LinkReadPage(int k, uint8_t* buffer) = 0;
  // Reads one row (40 bytes) of a chapter.
  virtual int LinkReadRow(int chapter, int row, uint8_t* buffer) = 0;
  // The check word the broadcaster sent with circuit k's page (0 on failure).
  virtual uint16_t LinkTxCrc(int k) = 0;
  // One EEPROM byte 0-255; on failure 0 (serial) or -1 (bus).
  virtual int LinkReadNvr(int address) = 0;
  // Releases what the probe opened.
  virtual void close() {}

 protected:
  LinkSettings settings_;
};

}  // namespace ttxgrab
