// Seeded bit flips: the gaps between flipped bits are drawn from a geometric distribution.
#include "sim/noise_filter.h"

#include <cmath>
#include <limits>

namespace sim {

// Passes packets through and flips bits in place, drawing the distance to the next flip instead of
// deciding bit by bit. gap_ is drawn here and carried from packet to packet, so packet borders do
// not disturb the spacing.
NoiseFilter::NoiseFilter(std::unique_ptr<PacketSource> inner, double bit_error_rate, uint64_t seed)
    : inner_(std::move(inner)), rate_(bit_error_rate), state_(seed) {
  gap_ = next_gap();
}

uint64_t NoiseFilter::random() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t NoiseFilter::next_gap() {
  // Written as a negation so that NaN also means no flips.
  if (!(rate_ > 0)) return std::numeric_limits<uint64_t>::max();
  if (rate_ >= 1) return 0;
  double u = (random() >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
  // With rate 0.5 and u 0.8 this is floor(2.32), so two bits pass before the flip.
  double g = std::floor(std::log1p(-u) / std::log1p(-rate_));
  return g >= 1e18 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(g);
}

bool NoiseFilter::next_packet(uint8_t packet[kPacketSize]) {
  if (!inner_->next_packet(packet)) return false;
  uint64_t bit = 0;
  constexpr uint64_t kBits = kPacketSize * 8;
  while (gap_ < kBits - bit) {
    bit += gap_;
    packet[bit / 8] = static_cast<uint8_t>(packet[bit / 8] ^ (1u << (bit % 8)));
    ++flipped_;
    ++bit;
    gap_ = next_gap();
  }
  // A gap of 400 leaves 64 after a 336-bit packet; the maximum means never and must not shrink.
  if (gap_ != std::numeric_limits<uint64_t>::max()) gap_ -= kBits - bit;
  return true;
}

}  // namespace sim
