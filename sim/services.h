// The demo broadcast: which service each channel carries and the tuning words that select them.
//
// The sample adapter configuration (data/TTXSETUP.INF) gives channel n (1-33) the tuning word
// of UHF channel 20 + n: (vision carrier + 38.9 MHz intermediate frequency) in 50 kHz steps,
// 10203 for channel 1 and 160 more per channel. A tuner set to a word that matches no
// service hears no signal.
//
//   channel 1  "INFOVIEW"  parallel mode: finance index 200, today's prices 221-222 (layout 1),
//                          most active shares 230 (a position file), company results 260
//   channel 2  "VIEWLINE"  serial mode: today's prices 321-323, one share a row (layout 2)
//   channel 3  free for a recorded .t42 file (layout 3 reads the 1994 recording)
//   channel 4  "FOURTEXT"  parallel mode: the previous trading day's closing prices 451-453
//                          (layout 10), the date in its header read by the program
#pragma once

#include <cstdint>

namespace sim {

constexpr int kChannelCount = 33;

enum class DemoService { none, city_prices, serial_prices, recording, closing_prices };

// Tuning word of channel 1-33 (0 for any other channel number).
uint16_t demo_tuning_word(int channel);
// The channel (1-33) whose tuning word is w, 0 when none.
int demo_channel_of(uint16_t tuning_word);
DemoService demo_service_of(int channel);
// The service name in the headers of a generated channel; "" for the others.
const char* demo_service_name(int channel);

}  // namespace sim
