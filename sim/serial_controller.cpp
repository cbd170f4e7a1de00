// The serial adapter's controller and its paced UART.
#include "sim/serial_controller.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/sys/clock.h"
#include "sim/teletext_coding.h"

namespace sim {
namespace {

// Gathers command bytes from the host, runs each complete command as bus messages and appends the
// answer to a reply. receive() collects into command_, parameter_count() tells when it is
// complete, and execute() does the work. pll_, found at power-on and again by a probe, picks the
// tuner messages. SerialLine ties this to a file descriptor: pump() gives each reply byte a due
// time and writes those that are due, and wait() sleeps until the next one or new input.
constexpr uint8_t kDecoder = Decoder::kWriteAddress;

}  // namespace

constexpr char SerialController::kCheckText[];

SerialController::SerialController(Adapter& adapter) : adapter_(adapter) {
  power_on();
}

void SerialController::power_on() {
  I2cBus& bus = adapter_.bus();
  bus.start();
  // Only the address is sent, so the acknowledgement tells whether a PLL tuner is present without
  // changing its settings.
  pll_ = bus.write(PllTuner::kWriteAddress);
  bus.stop();
  command_.clear();
}

int SerialController::parameter_count(uint8_t command) {
  switch (static_cast<SerialCommand>(command)) {
    case SerialCommand::kProbe:
      return 0;
    case SerialCommand::kTune:
      return 2;
    case SerialCommand::kRequest:
      return 8;
    case SerialCommand::kFound:
    case SerialCommand::kReadPage:
    case SerialCommand::kArm:
    case SerialCommand::kHold:
    case SerialCommand::kSubCode:
    case SerialCommand::kReadNvr:
      return 1;
    case SerialCommand::kReadRow:
      return 2;
  }
  // There is no default case, so a byte outside the enum ends here; receive() takes -1 as "not a
  // command".
  return -1;
}

int SerialController::reply_length(uint8_t command) {
  switch (static_cast<SerialCommand>(command)) {
    case SerialCommand::kReadRow:
      return 40;
    case SerialCommand::kReadPage:
      // 24 rows of 40 characters and the two bytes of the check word.
      return 962;
    case SerialCommand::kSubCode:
      return 2;
    default:
      return parameter_count(command) < 0 ? -1 : 1;
  }
}

uint32_t SerialController::receive(uint8_t byte, std::vector<uint8_t>& reply) {
  uint32_t now = platform::now_ms();
  // This must come before the byte is looked at: after a pause the unfinished command is dropped
  // and the byte counts as the start of a new one, so the host can get back in step.
  if (!command_.empty() && now - last_byte_ms_ >= kCommandTimeoutMs) command_.clear();
  last_byte_ms_ = now;
  if (command_.empty()) {
    if (parameter_count(byte) < 0) return 0;  // not a command: ignored
    command_.push_back(byte);
  } else {
    command_.push_back(byte);
  }
  // A command without parameters runs on its first byte, kRequest on its ninth.
  if (static_cast<int>(command_.size()) < 1 + parameter_count(command_[0])) return 0;
  if (on_command_) on_command_(command_);
  uint32_t took = execute(reply);
  // Cleared only now, because execute() reads its parameters from command_. The result is the time
  // in ms that passes before the reply may start.
  command_.clear();
  return took;
}

bool SerialController::arm(int k) {
  // Writes 0x10 to row 25, column 8, the byte in which kFound tests that bit.
  return adapter_.bus().send({kDecoder, 0x08, static_cast<uint8_t>(k), 0x19, 0x08, 0x10});
}

bool SerialController::read_byte_at(int chapter, int row, int column, uint8_t* value) {
  I2cBus& bus = adapter_.bus();
  // The first message only sets the position; the read follows as a message of its own. Without an
  // acknowledgement the value becomes 0xFF.
  bus.send({kDecoder, 0x08, static_cast<uint8_t>(chapter), static_cast<uint8_t>(row),
            static_cast<uint8_t>(column)});
  return bus.receive(Decoder::kReadAddress, value, 1);
}

void SerialController::read_row(int chapter, int row, uint8_t out[40], uint16_t* check) {
  I2cBus& bus = adapter_.bus();
  int h = chapter, r = row;
  // Rows 24 and 25 of chapters 0-3 are read from rows 20 and 21 four chapters up: chapter 2, row
  // 24 becomes chapter 6, row 20. The next line then no longer applies, since h is 4 or more.
  if (h < 4 && r == 24) h += 4, r = 20;
  if (h < 4 && r == 25) h += 4, r = 21;
  if (h < 4 && r == 0) {
    bus.send({kDecoder, 0x08, static_cast<uint8_t>(h), 0x00, 0x00});
    bus.receive(Decoder::kReadAddress, out, 32);
    // Row 0 starts the check word afresh and other rows add to it, so a caller that wants the word
    // must read row 0 first. Columns 0-7 and 32-39 stay out of it.
    if (check) *check = check_word_add(0, out + 8, 24);
    // The last eight columns come from chapter 0, whichever chapter was asked for.
    bus.send({kDecoder, 0x08, 0x00, 0x00, 0x20});
    bus.receive(Decoder::kReadAddress, out + 32, 8);
    return;
  }
  uint8_t bytes[41];
  bus.send({kDecoder, 0x08, static_cast<uint8_t>(h), static_cast<uint8_t>(r), 0x00});
  bus.receive(Decoder::kReadAddress, bytes, 41);  // the 41st byte is read and dropped
  // Taken over the bytes as read, before bit 7 is removed below.
  if (check) *check = check_word_add(*check, bytes, 40);
  for (int i = 0; i < 40; ++i) out[i] = h < 4 ? (bytes[i] & 0x7F) : bytes[i];
}

uint32_t SerialController::execute(std::vector<uint8_t>& reply) {
  I2cBus& bus = adapter_.bus();
  const uint8_t* p = command_.data() + 1;
  int k = command_.size() > 1 ? p[0] & 3 : 0;  // circuit, for the commands that have one
  auto status = [&reply](bool ok) { reply.push_back(ok ? 1 : 0); };
  switch (static_cast<SerialCommand>(command_[0])) {
    case SerialCommand::kProbe: {
      bus.stop();
      bus.send({0x00, 0x06});
      bus.send({kDecoder, 0x01, 0x02, 0x00, 0x00});
      bus.send({kDecoder, 0x01, 0x14});
      // Counts down, so chapter 0 is the last one addressed.
      for (int chapter = 7; chapter >= 0; --chapter)
        bus.send({kDecoder, 0x08, static_cast<uint8_t>(chapter + 8)});
      std::vector<uint8_t> m = {kDecoder, 0x08, 0x00, 0x00, 0x0C};
      for (const char* c = "NO AERIAL SIGNAL"; *c; ++c) m.push_back(static_cast<uint8_t>(*c));
      bus.send(m.data(), m.size());
      m = {kDecoder, 0x08, 0x00, 0x19, 0x0A};
      for (const char* c = kCheckText; *c; ++c) m.push_back(static_cast<uint8_t>(*c));
      bus.send(m.data(), m.size());
      bus.start();
      // Asked again here, so the choice of tuner follows what answers now.
      pll_ = bus.write(PllTuner::kWriteAddress);
      bus.stop();
      bus.send({BandTuner::kWriteAddress, 0x2A, 0x01});
      bus.send({BandTuner::kWriteAddress, 0x29, 0xAA});
      uint8_t back = 0xFF;
      read_byte_at(0, 25, 10, &back);
      // 0 when the first character of the check text reads back as written. A decoder that does
      // not answer leaves back at 0xFF, which gives another value.
      reply.push_back(static_cast<uint8_t>(back - static_cast<uint8_t>(kCheckText[0])));
      return kProbeMs;
    }
    case SerialCommand::kTune: {
      uint16_t w = static_cast<uint16_t>(p[0] << 8 | p[1]);
      bool ok;
      if (pll_) {
        if (w == 0) {
          // Word 0 sends only the control and band pair. Band 0xFF switches reception off and the
          // divider stays as it was.
          ok = bus.send({PllTuner::kWriteAddress, 0x8E, 0xFF});
        } else {
          uint16_t d = PllTuner::divider_for(w);
          // Word 5000 gives divider 4000, so the message is {C2 0F A0 CE D7}.
          ok = bus.send({PllTuner::kWriteAddress, static_cast<uint8_t>(d >> 8),
                         static_cast<uint8_t>(d & 0xFF), 0xCE, PllTuner::band_for(d)});
        }
      } else {
        ok = bus.send({BandTuner::kWriteAddress, 0x28, BandTuner::band_for(w)});
        // The send stands before "&& ok" here and below, so all three messages go out even when
        // one is refused.
        ok = bus.send({BandTuner::kWriteAddress, static_cast<uint8_t>((w >> 8) | 0x80),
                       static_cast<uint8_t>(w & 0xFF)}) &&
             ok;
        ok = bus.send({BandTuner::kWriteAddress, 0x2A, 0x04}) && ok;
      }
      status(ok);
      return 0;
    }
    case SerialCommand::kRequest: {
      const uint8_t* s = p + 1;
      uint8_t q[7];
      // Flipping bit 4 turns the host's "any" value 0x10 into a byte with that bit clear, and a
      // real digit into one with it set: magazine 3 becomes 0x1B, "any" becomes 0x08.
      q[0] = static_cast<uint8_t>((s[0] | 8) ^ 0x10);
      // The mask matters for a blank: 0x20 becomes 0x30 and is cut to 0x10, the same as digit 0.
      q[1] = static_cast<uint8_t>((s[1] ^ 0x10) & 0x1F);
      q[2] = static_cast<uint8_t>((s[2] ^ 0x10) & 0x1F);
      for (int i = 3; i < 7; ++i) q[i] = static_cast<uint8_t>(s[i] ^ 0x10);
      uint8_t m[10] = {kDecoder, 0x02, static_cast<uint8_t>((k * 16) & 0x30)};
      std::memcpy(m + 3, q, 7);
      bool ok = bus.send(m, sizeof m);
      auto digit = [](uint8_t v) -> uint8_t {
        if (v == 0x20) return ' ';
        if (v == 0x10) return 'x';
        if (v < 10) return static_cast<uint8_t>('0' + v);
        if (v < 16) return static_cast<uint8_t>('A' + v - 10);
        return '?';
      };
      uint8_t mag = s[0] == 0x10 ? 'x' : static_cast<uint8_t>('0' + ((s[0] & 7) ? (s[0] & 7) : 8));
      // Shows the request in columns 0-6 of row 0 of the circuit's chapter: magazine 3 with digits
      // 10 and 5 reads "P3A5".
      ok = bus.send({kDecoder, 0x08, static_cast<uint8_t>(k), 0x00, 0x00, 0x20,
                     static_cast<uint8_t>(s[6] == 0x10 ? 0x20 : 0x08), 0x50, mag, digit(s[1]), digit(s[2]),
                     0x09}) &&
           ok;
      status(ok);
      return 0;
    }
    case SerialCommand::kFound: {
      uint8_t flag = 0xFF;
      bool ok = read_byte_at(k, 25, 8, &flag);
      bool found = ok && !(flag & 0x10);
      // Arming sets the bit again, so one arrival is reported once; the next kFound answers 0
      // until the bit is cleared anew.
      if (found) arm(k);
      status(found);
      return 0;
    }
    case SerialCommand::kReadRow: {
      uint8_t row[40];
      read_row(p[0] & 7, p[1], row, nullptr);
      reply.insert(reply.end(), row, row + 40);
      return 0;
    }
    case SerialCommand::kReadPage: {
      uint16_t check = 0;
      uint8_t row[40];
      for (int r = 0; r <= 25; ++r) {
        read_row(k, r, row, &check);
        // Rows 24 and 25 are read for the check word only and are not sent to the host.
        if (r <= 23) reply.insert(reply.end(), row, row + 40);
      }
      reply.push_back(static_cast<uint8_t>(check >> 8));
      reply.push_back(static_cast<uint8_t>(check & 0xFF));
      return 0;
    }
    case SerialCommand::kArm:
      status(arm(k));
      return 0;
    case SerialCommand::kHold:
      // The byte after the circuit has bit 3 clear, where kRequest always sets it.
      status(bus.send({kDecoder, 0x02, static_cast<uint8_t>(k * 16), 0x00}));
      return 0;
    case SerialCommand::kSubCode: {
      uint8_t b[3] = {0, 0, 0};
      bus.send({kDecoder, 0x08, static_cast<uint8_t>(k), 0x19, 0x02});
      // Three one-byte reads with no new position between them, which counts on the decoder moving
      // on by a column each time.
      for (uint8_t& v : b) bus.receive(Decoder::kReadAddress, &v, 1);
      // Digits 5, 2 and 1 give 125. The sum can pass 255, hence two reply bytes.
      int sub = (b[0] & 15) + (b[1] & 7) * 10 + (b[2] & 15) * 100;
      reply.push_back(static_cast<uint8_t>(sub >> 8));
      reply.push_back(static_cast<uint8_t>(sub & 0xFF));
      return 0;
    }
    case SerialCommand::kReadNvr: {
      bool ready = false;
      // The EEPROM refuses its address during its write time, so the address is repeated until it
      // is taken. The limit ends the loop when no chip answers. On success the message stays open
      // for the memory address.
      for (int attempt = 0; attempt < 8192 && !ready; ++attempt) {
        bus.stop();
        bus.start();
        ready = bus.write(Eeprom::kWriteAddress);
      }
      uint8_t value = 0;
      if (ready) {
        bus.write(p[0]);
        // No data was written, so this stop starts no write time and the read below is not refused
        // for it.
        bus.stop();
        if (!bus.receive(Eeprom::kWriteAddress | 1, &value, 1)) value = 0;
      } else {
        bus.stop();
      }
      // A failed read also answers 0, so the host cannot tell it from a stored 0.
      reply.push_back(value);
      return 0;
    }
  }
  return 0;
}

SerialLine::SerialLine(SerialController& controller, int fd, double ms_per_byte)
    : controller_(controller), fd_(fd), ms_per_byte_(ms_per_byte > 0 ? ms_per_byte : 0) {
  int flags = ::fcntl(fd_, F_GETFL);
  // pump() reads until nothing is left and would hang there on a blocking descriptor. The flag
  // belongs to the open file, so duplicates of the descriptor get it too.
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

double SerialLine::line_now() {
  uint32_t now = platform::now_ms();
  if (!started_) {
    started_ = true;
    last_ms_ = now;
  }
  // The 32-bit difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 adds 32.
  now_ += static_cast<uint32_t>(now - last_ms_);
  last_ms_ = now;
  return now_;
}

void SerialLine::pump() {
  double now = line_now();
  uint8_t in[256];
  for (;;) {
    ssize_t n = ::read(fd_, in, sizeof in);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      std::vector<uint8_t> reply;
      uint32_t took = controller_.receive(in[i], reply);
      // A reply starts after the command's own time or after the bytes still queued, whichever is
      // later. At 100 ms with took 20 and 2 ms a byte, an idle line sends at 122 and 124.
      if (line_free_ < now + took) line_free_ = now + took;
      for (uint8_t b : reply) {
        line_free_ += ms_per_byte_;
        out_.push_back({b, line_free_});
      }
    }
  }
  if (out_.empty() && line_free_ < now) line_free_ = now;
  uint8_t batch[512];
  size_t n = 0;
  // Due times never decrease along the queue, so the first byte not yet due ends the batch. The
  // small margin absorbs rounding in the added-up times.
  while (n < out_.size() && n < sizeof batch && out_[n].due_ms <= now + 1e-6) {
    batch[n] = out_[n].byte;
    ++n;
  }
  if (n == 0) return;
  ssize_t written = ::write(fd_, batch, n);
  if (written > 0) {
    // Only what was accepted leaves the queue; after a short or failed write the rest goes out in
    // a later pump().
    out_.erase(out_.begin(), out_.begin() + written);
    written_ += static_cast<uint64_t>(written);
  }
}

void SerialLine::wait(int max_ms) {
  int timeout = max_ms;
  if (!out_.empty()) {
    double until = out_.front().due_ms - line_now();
    // Rounded up, since a wait of 0.3 ms cut to 0 would make the caller spin until the byte is
    // due.
    int ms = until <= 0 ? 0 : static_cast<int>(std::ceil(until));
    if (ms < timeout) timeout = ms;
  }
  pollfd p{fd_, POLLIN, 0};
  ::poll(&p, 1, timeout);
}

}  // namespace sim
