// Setting up a simulated adapter from options, and the record of what went on air.
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sys/clock.h"
#include "sim/serial_controller.h"
#include "sim/services.h"

namespace {

std::string recording() {
  const char* dir = std::getenv("QUOTIX_TESTDATA");
  return std::string(dir ? dir : SIMTEST_TESTDATA) + "/t42/BBC1-19940218-sq.t42";
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Simulator, RefusesOptionsItCannotHonour) {
  struct Case {
    const char* name;
    sim::SimulatorOptions options;
    const char* error;
  };
  sim::SimulatorOptions missing, channel, never, noise, cycle, speed;
  missing.recordings[3] = "/nonexistent/file.t42";
  channel.recordings[34] = recording();
  never.never = 99;
  noise.noise = 1.5;
  cycle.cycle_ms = 500;
  speed.speed = 0;  // what a mistyped --speed reads as
  const Case cases[] = {
      {"unreadable recording", missing, "cannot read /nonexistent/file.t42"},
      {"channel beyond the table", channel, "no channel 34"},
      {"page below 100", never, "the page never broadcast must be 100-899"},
      {"noise above 1", noise, "the noise must be a probability 0-1"},
      {"cycle under a second", cycle, "the cycle must be 1-120 s"},
      {"no speed", speed, "the speed must be above 0 and at most 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Simulator s;
    std::string error;
    EXPECT_FALSE(s.start(c.options, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(Simulator, RecordsWhatWentOnAirWithoutTheNeverBroadcastPage) {
  platform::ScopedFakeClock clock;
  sim::SimulatorOptions o;
  o.recordings[3] = recording();
  o.never = 222;
  sim::Simulator s;
  std::string error;
  ASSERT_TRUE(s.start(o, &error)) << error;
  s.adapter().pump();
  clock->advance(30000);  // over two passes of the recording
  s.adapter().pump();
  std::string path = testing::TempDir() + "simulator_broadcast.txt";
  ASSERT_TRUE(s.write_broadcast(path));
  std::string record = read_file(path);
  std::remove(path.c_str());
  char service[64];
  std::snprintf(service, sizeof service, "\n# on air,3,%u,24000,", sim::demo_tuning_word(3));
  EXPECT_NE(record.find(service), std::string::npos);
  EXPECT_NE(record.find("\n# aired,3,221,0001,"), std::string::npos);
  EXPECT_NE(record.find("\n# aired,3,223,0003,"), std::string::npos);
  EXPECT_EQ(record.find("\n# aired,3,222,"), std::string::npos);
  // The generated channels' manifest: the page never broadcast is listed as such.
  EXPECT_NE(record.find("\nservice,1,INFOVIEW,parallel,"), std::string::npos);
  EXPECT_NE(record.find("\nservice,2,VIEWLINE,serial,"), std::string::npos);
  size_t never = record.find("\npage,1,222,");
  ASSERT_NE(never, std::string::npos);
  EXPECT_EQ(record.substr(record.find('\n', never + 1) - 2, 2), ",0");
  EXPECT_EQ(record.find("\n# aired,1,222,"), std::string::npos);
  EXPECT_NE(record.find("\n# aired,1,221,"), std::string::npos);
}

TEST(Simulator, TheSpeedDividesTheGeneratedCycle) {
  // 32 s of platform time: two rounds of 16 s as on air, eight at four times the packet rate.
  struct Case {
    double speed;
    int rounds;
  };
  const Case cases[] = {{1, 2}, {4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    platform::ScopedFakeClock clock;
    sim::SimulatorOptions o;
    o.speed = c.speed;
    sim::Simulator s;
    ASSERT_TRUE(s.start(o, nullptr));
    s.adapter().pump();
    for (int i = 0; i < 32; ++i) {
      clock->advance(1000);
      s.adapter().pump();
    }
    std::string path = testing::TempDir() + "simulator_speed.txt";
    ASSERT_TRUE(s.write_broadcast(path));
    std::istringstream record(read_file(path));
    std::remove(path.c_str());
    int aired = 0;
    std::string line;
    while (std::getline(record, line)) {
      if (line.rfind("# aired,1,221,", 0) == 0) aired += std::stoi(line.substr(line.rfind(',') + 1));
    }
    // The first round starts at once; a round a little over 16 s may leave the last one out.
    EXPECT_GE(aired, c.rounds);
    EXPECT_LE(aired, c.rounds + 1);
  }
}

TEST(Simulator, ServesTheRecordingOnItsChannelToTheSerialController) {
  platform::ScopedFakeClock clock;
  sim::SimulatorOptions o;
  o.recordings[3] = recording();
  o.tuner = sim::TunerKind::kBand;
  sim::Simulator s;
  ASSERT_TRUE(s.start(o, nullptr));
  sim::SerialController controller(s.adapter());
  EXPECT_EQ(controller.tuner_kind(), sim::TunerKind::kBand);
  std::vector<uint8_t> reply;
  uint16_t w = sim::demo_tuning_word(3);
  for (uint8_t b : {0x82, static_cast<int>(w >> 8), static_cast<int>(w & 0xFF)}) controller.receive(b, reply);
  clock->advance(1000);
  reply.clear();
  for (uint8_t b : {0x85, 0x00, 0x00}) controller.receive(b, reply);
  ASSERT_EQ(reply.size(), 40u);
  EXPECT_NE(reply[37], ' ');  // a clock is received
}

}  // namespace
