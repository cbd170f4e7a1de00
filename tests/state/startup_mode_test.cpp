// The command-line keyword selects the start-up mode and its flags.
#include "state/startup_mode.h"

#include <gtest/gtest.h>

namespace {

// Each row runs one whole command line through select_startup_mode and checks the returned mode
// together with the four global flags it may change. Matching is exact, so a capital, a trailing
// blank or an extra word falls through to interactive mode with the flags left at their defaults.
TEST(StartupMode, KeywordsSetTheFlagsAndAnythingElseIsInteractive) {
  struct Case {
    const char* line;
    StartupMode mode;
    int off_line, check_crc, daily, t2000;  // flags after, starting from the defaults
  };
  const Case cases[] = {
      {"load", StartupMode::kSingleLoad, 1, 1, 0, 0},
      {"load_crc_off", StartupMode::kSingleLoad, 1, 0, 0, 0},
      {"load_crc_on", StartupMode::kSingleLoad, 1, 1, 0, 0},
      {"daily", StartupMode::kDaily, 1, 0, 1, 0},
      {"daily_crc_on", StartupMode::kDaily, 1, 1, 1, 0},
      {"daily_crc_off", StartupMode::kDaily, 1, 0, 1, 0},
      {"T2000", StartupMode::kDaily, 1, 1, 1, 1},
      {"", StartupMode::kInteractive, 0, 1, 0, 0},
      {"LOAD", StartupMode::kInteractive, 0, 1, 0, 0},
      {"load ", StartupMode::kInteractive, 0, 1, 0, 0},
      {"t2000", StartupMode::kInteractive, 0, 1, 0, 0},
      {"daily extra", StartupMode::kInteractive, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.line + "\"");
    // The flags are globals that carry over between rows. Without this reset, the bDaily = 1 left
    // by a daily row would show up in the interactive rows after it.
    bOffLine = 0, bCheckCRC = 1, bDaily = 0, bT2000Daily = 0;
    EXPECT_EQ(select_startup_mode(c.line), c.mode);
    EXPECT_EQ(bOffLine, c.off_line);
    EXPECT_EQ(bCheckCRC, c.check_crc);
    EXPECT_EQ(bDaily, c.daily);
    EXPECT_EQ(bT2000Daily, c.t2000);
  }
}

TEST(StartupMode, PlainLoadKeepsTheCheckingAsItWas) {
  // Starting from 0 tells "leaves the flag alone" apart from "sets it to 1"; the table above
  // starts from 1 and cannot show the difference.
  bCheckCRC = 0;
  EXPECT_EQ(select_startup_mode("load"), StartupMode::kSingleLoad);
  EXPECT_EQ(bCheckCRC, 0);
  // The flag outlives this test, so its default is put back.
  bCheckCRC = 1;
}

TEST(StartupMode, CommandLineIsTheArgumentsJoinedByBlanks) {
  const char* none[] = {"shrmgr"};
  const char* one[] = {"shrmgr", "T2000"};
  // The blank inside an argument must survive, because select_startup_mode treats "load "
  // differently from "load".
  const char* trailing[] = {"shrmgr", "load "};
  const char* two[] = {"shrmgr", "daily", "x"};
  EXPECT_EQ(command_line_of(1, none), "");
  EXPECT_EQ(command_line_of(2, one), "T2000");
  EXPECT_EQ(command_line_of(2, trailing), "load ");
  EXPECT_EQ(command_line_of(3, two), "daily x");
}

}  // namespace
