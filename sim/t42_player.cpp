// Loops a recorded .t42 file as a carousel.
#include "sim/t42_player.h"

#include <cstdio>
#include <cstring>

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

bool T42Player::next_packet(uint8_t packet[kPacketSize]) {
  if (packet_count() == 0) return false;
  if (next_ == packet_count()) {
    if (!loop_) return false;
    next_ = 0;
  }
  std::memcpy(packet, bytes_.data() + next_ * kPacketSize, kPacketSize);
  if (++next_ == packet_count()) ++passes_;
  return true;
}

}  // namespace sim
