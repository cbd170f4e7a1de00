// Loops a recorded .t42 file as a carousel.
#include "sim/t42_player.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/sys/clock.h"
#include "sim/teletext_coding.h"

namespace sim {

T42Player::T42Player(std::vector<uint8_t> bytes, bool loop) : bytes_(std::move(bytes)), loop_(loop) {
  bytes_.resize(bytes_.size() / kPacketSize * kPacketSize);
}

std::unique_ptr<T42Player> T42Player::open(const std::string& path, bool loop) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  std::vector<uint8_t> bytes;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || bytes.size() < static_cast<size_t>(kPacketSize)) return nullptr;
  return std::make_unique<T42Player>(std::move(bytes), loop);
}

namespace {

// Replaces the digits of a header clock "hh?mm?ss" (any separators) by the time now; a clock
// of another shape is left as it is.
void set_clock_digits(uint8_t packet[kPacketSize]) {
  int a = hamming84_decode(packet[0]), b = hamming84_decode(packet[1]);
  if (a < 0 || b < 0 || ((a >> 3) | (b << 1)) != 0) return;
  uint8_t* clock = packet + 2 + 32;  // header columns 32-39
  static const int kDigitAt[6] = {0, 1, 3, 4, 6, 7};
  for (int i : kDigitAt) {
    uint8_t c = clock[i] & 0x7F;
    if (c < '0' || c > '9') return;
  }
  platform::LocalTime t = platform::local_time();
  const int digits[6] = {t.hour / 10,   t.hour % 10,   t.minute / 10,
                         t.minute % 10, t.second / 10, t.second % 10};
  for (int k = 0; k < 6; ++k) clock[kDigitAt[k]] = with_odd_parity(static_cast<uint8_t>('0' + digits[k]));
}

}  // namespace

void T42Player::set_rotate_subpages(bool on) {
  rotate_ = on;
  runs_.clear();
  if (!on) return;
  std::map<int, std::vector<size_t>> of_page;  // page key -> its runs
  for (size_t i = 0; i < packet_count(); ++i) {
    const uint8_t* p = bytes_.data() + i * kPacketSize;
    const int a = hamming84_decode(p[0]), b = hamming84_decode(p[1]);
    const bool header = a >= 0 && b >= 0 && ((a >> 3) | (b << 1)) == 0;
    if (!header && !runs_.empty()) {
      runs_.back().end = i + 1;
      continue;
    }
    const int units = hamming84_decode(p[2]), tens = hamming84_decode(p[3]);
    // Packets before the first header, and headers that cannot be read, are runs of their own.
    const int key =
        header && units >= 0 && tens >= 0 ? ((a & 7) << 8) | (tens << 4) | units : -1 - static_cast<int>(i);
    of_page[key].push_back(runs_.size());
    runs_.push_back({i, i + 1, 0, 1});
  }
  for (const auto& [key, runs] : of_page)
    for (size_t k = 0; k < runs.size(); ++k) {
      runs_[runs[k]].ordinal = k;
      runs_[runs[k]].count = runs.size();
    }
  run_ = 0;
  next_ = runs_.empty() ? 0 : runs_[0].first;
  skip_runs();
}

// Moves on to the next run due this round.
void T42Player::skip_runs() {
  while (run_ < runs_.size() && runs_[run_].ordinal != passes_ % runs_[run_].count) ++run_;
  if (run_ < runs_.size()) next_ = runs_[run_].first;
}

bool T42Player::next_rotated(uint8_t packet[kPacketSize]) {
  if (run_ == runs_.size()) return false;  // the one round of a player that does not loop
  std::memcpy(packet, bytes_.data() + next_ * kPacketSize, kPacketSize);
  if (live_clock_) set_clock_digits(packet);
  if (++next_ == runs_[run_].end) {
    ++run_;
    skip_runs();
    if (run_ == runs_.size()) {
      ++passes_;
      if (loop_) {
        run_ = 0;
        skip_runs();
      }
    }
  }
  return true;
}

bool T42Player::next_packet(uint8_t packet[kPacketSize]) {
  if (packet_count() == 0) return false;
  if (rotate_ && !runs_.empty()) return next_rotated(packet);
  if (next_ == packet_count()) {
    if (!loop_) return false;
    next_ = 0;
  }
  std::memcpy(packet, bytes_.data() + next_ * kPacketSize, kPacketSize);
  if (live_clock_) set_clock_digits(packet);
  if (++next_ == packet_count()) ++passes_;
  return true;
}

}  // namespace sim
