// The start-up mode chosen by the keyword on the command line: interactive, single or daily auto-load.
#pragma once

#include <cstdint>
#include <string>

// Start-up flags, 0 or 1.
inline int16_t bOffLine = 0;   // an auto-load mode: no user; text-window lines also go to "autoread.log"
inline int16_t bDaily = 0;     // daily auto-load: the program stays open and loads once a day
inline int16_t bCheckCRC = 1;  // page check words are compared during downloads (menu toggles it)
// The "T2000" schedule: daily loads in the morning window, skipping Sundays and Mondays. Kept
// apart from the download's own flag for a Teletext 2000 section, which a sequence file sets
// and clears during every download.
inline int16_t bT2000Daily = 0;

enum class StartupMode {
  kInteractive,  // no keyword (or an unknown one)
  kSingleLoad,   // "load", "load_crc_off", "load_crc_on": download, save, exit
  kDaily,        // "daily", "daily_crc_on", "daily_crc_off", "T2000": stay open, load once a day
};

// Compares the whole command line, case-sensitively, with the seven keywords and sets the
// flags above; anything else (an empty line, "LOAD", "load ") is the interactive mode.
StartupMode select_startup_mode(const std::string& command_line);
// The command line as one text: the arguments after the program name joined by single blanks.
std::string command_line_of(int argc, const char* const* argv);
