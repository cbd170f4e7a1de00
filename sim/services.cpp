// The demo channel table.
#include "sim/services.h"

namespace sim {

// Maps channel numbers to tuning words, service kinds and header names. The reverse lookup
// searches the forward formula, so the two cannot disagree: channel 3 gives 10203 + 160 * 2 =
// 10523, and 10523 gives 3.
uint16_t demo_tuning_word(int channel) {
  if (channel < 1 || channel > kChannelCount) return 0;
  return static_cast<uint16_t>(10203 + 160 * (channel - 1));
}

int demo_channel_of(uint16_t tuning_word) {
  for (int c = 1; c <= kChannelCount; ++c) {
    if (demo_tuning_word(c) == tuning_word) return c;
  }
  return 0;
}

DemoService demo_service_of(int channel) {
  switch (channel) {
    case 1:
      return DemoService::city_prices;
    case 2:
      return DemoService::serial_prices;
    case 3:
      return DemoService::recording;
    case 4:
      return DemoService::closing_prices;
    default:
      return DemoService::none;
  }
}

// Channel 3 has a service kind but an empty name.
const char* demo_service_name(int channel) {
  switch (channel) {
    case 1:
      return "INFOVIEW";
    case 2:
      return "VIEWLINE";
    case 4:
      return "FOURTEXT";
    default:
      return "";
  }
}

}  // namespace sim
