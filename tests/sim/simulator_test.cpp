// Setting up a simulated adapter from options, and the record of what went on air.
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sys/clock.h"
#include "sim/broadcast_manifest.h"
#include "sim/serial_controller.h"
#include "sim/services.h"
#include "support/test_data.h"

namespace {

std::string recording() {
  return quotix_test::recording_path(quotix_test::kSharePagesRecording);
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
  sim::SimulatorOptions missing, channel, never, noise, cycle, speed, phase;
  missing.recordings[3] = "/nonexistent/file.t42";
  channel.recordings[34] = recording();
  never.never = 99;
  noise.noise = 1.5;
  cycle.cycle_ms = 500;
  speed.speed = 0;  // what a mistyped --speed reads as
  phase.phase_ms = 3600001;
  const Case cases[] = {
      {"unreadable recording", missing, "cannot read /nonexistent/file.t42"},
      {"channel beyond the table", channel, "no channel 34"},
      {"page below 100", never, "the page never broadcast must be 100-899"},
      {"noise above 1", noise, "the noise must be a probability 0-1"},
      {"cycle under a second", cycle, "the cycle must be 1-120 s"},
      {"no speed", speed, "the speed must be above 0 and at most 1000"},
      {"phase over an hour", phase, "the phase must be 0-3600 s"},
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

// The record of when each sub-page went on air: page 221 (three sub-pages and the advert)
// comes once a cycle, the cycle divided by the speed; a phase of one cycle starts the rotation
// one sub-page on, at the same place in the cycle.
TEST(Simulator, TheRecordTellsWhenEachSubPageWentOnAir) {
  struct Case {
    double speed;
    uint32_t phase_ms;
    int first_subcode;
  };
  double first_at = -1;  // of the first case: the place of page 221 in the cycle
  for (const Case& c : {Case{1, 0, 1}, Case{4, 0, 1}, Case{4, 16000, 2}}) {
    SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.phase_ms));
    platform::ScopedFakeClock clock;
    sim::SimulatorOptions o;
    o.speed = c.speed;
    o.phase_ms = c.phase_ms;
    sim::Simulator s;
    ASSERT_TRUE(s.start(o, nullptr));
    const double round = 16000 / c.speed;
    for (int i = 0; i <= 5 * round / 20; ++i) {
      s.adapter().pump();
      clock->advance(20);
    }
    std::string path = testing::TempDir() + "simulator_airings.txt";
    ASSERT_TRUE(s.write_broadcast(path));
    sim::BroadcastManifest m;
    ASSERT_TRUE(sim::read_manifest(path, &m));
    std::remove(path.c_str());
    std::vector<sim::ManifestAiring> got;
    for (const sim::ManifestAiring& a : m.airings)
      if (a.channel == 1 && a.page == 0x221) got.push_back(a);
    ASSERT_GE(got.size(), 5u);
    if (first_at < 0) first_at = got[0].ms;
    EXPECT_NEAR(got[0].ms, first_at / c.speed, round * 0.002);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].subcode, (c.first_subcode + static_cast<int>(i)) % 4) << i;
      if (i > 0) {
        // The cycle is whole packets, and longer sub-pages before a page move it a little.
        EXPECT_NEAR(got[i].ms - got[i - 1].ms, round, round * 0.002) << i;
      }
    }
  }
}

// The host's commands as the serial controller sees them: tunes and requests, and the last one.
TEST(Simulator, TheRecordNotesTheHostsCommands) {
  platform::ScopedFakeClock clock;
  sim::Simulator s;
  ASSERT_TRUE(s.start(sim::SimulatorOptions(), nullptr));
  sim::SerialController controller(s.adapter());
  controller.set_command_observer([&s](const std::vector<uint8_t>& c) { s.note_host_command(c); });
  std::vector<uint8_t> reply;
  const uint16_t w = sim::demo_tuning_word(4);
  auto send = [&](std::vector<uint8_t> bytes) {
    for (uint8_t b : bytes) controller.receive(b, reply);
    clock->advance(100);
  };
  send({0x82, static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF)});
  send({0x83, 0x02, 4, 5, 3, 0x16, 0x16, 0x16, 0x16});
  send({0x84, 0x02});
  std::string path = testing::TempDir() + "simulator_host.txt";
  ASSERT_TRUE(s.write_broadcast(path));
  sim::BroadcastManifest m;
  ASSERT_TRUE(sim::read_manifest(path, &m));
  std::remove(path.c_str());
  ASSERT_EQ(m.host.size(), 3u);
  EXPECT_EQ(m.host[0].what, "tune");
  EXPECT_EQ(m.host[0].value, 4);
  EXPECT_EQ(m.host[1].what, "request");
  EXPECT_EQ(m.host[1].value, 453);
  EXPECT_DOUBLE_EQ(m.host[1].ms - m.host[0].ms, 100);
  EXPECT_EQ(m.host[2].what, "last");
  EXPECT_DOUBLE_EQ(m.host[2].ms - m.host[0].ms, 200);
  EXPECT_TRUE(m.has_clock);
  EXPECT_DOUBLE_EQ(m.clock_ms - m.host[0].ms, 300);
}

TEST(Simulator, ServesTheRecordingOnItsChannelToTheSerialController) {
  platform::ScopedFakeClock clock;
  sim::SimulatorOptions o;
  o.recordings[3] = recording();
  o.tuner = sim::TunerKind::kBand;
  sim::Simulator s;
  std::string error;
  ASSERT_TRUE(s.start(o, &error)) << error;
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
