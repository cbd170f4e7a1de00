// Maps the command-line keyword to the start-up flags.
#include "state/startup_mode.h"

namespace {

// Looks the joined arguments up in a fixed table by exact match; a hit writes the start-up flags
// in one go and returns the row's mode.
struct Keyword {
  const char* text;
  StartupMode mode;
  int16_t check_crc;  // -1 = unchanged
  int16_t t2000;
};

constexpr Keyword kKeywords[] = {
    {"load", StartupMode::kSingleLoad, -1, 0},
    {"load_crc_off", StartupMode::kSingleLoad, 0, 0},
    {"load_crc_on", StartupMode::kSingleLoad, 1, 0},
    {"daily", StartupMode::kDaily, 0, 0},
    {"daily_crc_on", StartupMode::kDaily, 1, 0},
    {"daily_crc_off", StartupMode::kDaily, 0, 0},
    {"T2000", StartupMode::kDaily, 1, 1},
};

}  // namespace

StartupMode select_startup_mode(const std::string& command_line) {
  for (const Keyword& k : kKeywords) {
    if (command_line != k.text) continue;
    bOffLine = 1;
    bDaily = k.mode == StartupMode::kDaily ? 1 : 0;
    // Plain "load" carries -1, so the value already in bCheckCRC stays in force.
    if (k.check_crc >= 0) bCheckCRC = k.check_crc;
    bT2000Daily = k.t2000;
    return k.mode;
  }
  // Without a match the flags keep their earlier values; nothing is reset here.
  return StartupMode::kInteractive;
}

std::string command_line_of(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}
