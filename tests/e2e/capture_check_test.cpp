// The run's report of the capture's time: the groups of a page sequence, the estimate in cycles
// and the broadcast's minimum from the simulator's record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "capture_check.h"

namespace {

TEST(SequenceCycles, AGroupNeedsAsManyCyclesAsItsLongestPage) {
  struct Case {
    const char* name;
    const char* sequence;
    int cycles;
  };
  const Case cases[] = {
      {"one group of three pages", "*2\r\n4,451,3\r\n4,452,3\r\n4,453,2\r\n", 3},
      {"a fifth page starts a group", "*4\n1,221,1\n1,222,2\n1,223,1\n1,224,1\n1,225,4\n", 2 + 4},
      {"a channel change starts a group", "*4\n1,221,3\n2,321,2\n", 3 + 2},
      {"a break starts a group; no count is one sub-page", "1,221,2\n#\n@popular,1,230,0\n", 2 + 1},
      {"the results section is not counted", "1,221,2\n[Results]1,260\n%1,260\n", 2},
  };
  char path[] = "/tmp/quotix-seq-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary) << c.sequence;
    EXPECT_EQ(sequence_cycles(path), c.cycles);
  }
  std::remove(path);
  EXPECT_EQ(sequence_cycles(SOURCE_DIR "/data/SHARES.SEQ"), 9) << "the sample sequence: 3 groups of 3";
}

TEST(SequenceGroups, TheSampleSequenceHasThreeGroupsAsTheDownloadFormsThem) {
  const std::vector<SequenceGroup> g = sequence_groups(SOURCE_DIR "/data/SHARES.SEQ");
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].channel, 4);
  EXPECT_EQ(g[0].pages, (std::vector<std::pair<int, int>>{{0x451, 3}, {0x452, 3}, {0x453, 2}}));
  EXPECT_EQ(g[1].channel, 1);
  EXPECT_EQ(g[1].pages, (std::vector<std::pair<int, int>>{{0x221, 3}, {0x222, 2}, {0x230, 0}}));
  EXPECT_EQ(g[2].channel, 2);
}

// Each group counts from the program's request for it: a tune waits out the settle, and every
// requested sub-page must come after that; the capture wait follows the last one.
TEST(BroadcastMinimum, EachGroupFromItsRequestUntilItsLastSubPageWasSent) {
  sim::BroadcastManifest m;
  m.airings = {
      {4, 0x451, 1, 500},  {4, 0x451, 2, 2000}, {4, 0x453, 1, 2500}, {4, 0x451, 3, 4000},
      {4, 0x453, 2, 4500}, {4, 0x451, 0, 6000}, {4, 0x451, 1, 8000}, {1, 0x221, 1, 9500},
      {1, 0x222, 1, 9700}, {1, 0x221, 2, 11500}, {1, 0x222, 2, 12100}, {1, 0x222, 1, 13000},
  };
  struct Case {
    const char* name;
    std::vector<SequenceGroup> groups;
    std::vector<sim::ManifestHostEvent> host;
    std::vector<double> complete;  // of each group
    double groups_ms;
  };
  const Case cases[] = {
      {"sub-page 1 of 451 came during the settle: it is waited for a rotation",
       {{4, {{0x451, 3}, {0x453, 2}}}, {1, {{0x221, 1}}}},
       {{0, "tune", 4}, {1, "request", 451}, {2, "request", 453}, {9000, "tune", 1}, {9001, "request", 221},
        {12400, "last", 0}},
       {8500, 12000},
       8500 + 3000},
      {"the same channel again: no settle, and from the first request of a new page",
       {{1, {{0x221, 1}}}, {1, {{0x222, 2}}}},
       {{9000, "tune", 1}, {9001, "request", 221}, {11000, "request", 221}, {11200, "request", 222},
        {13600, "last", 0}},
       {12000, 13500},
       3000 + 2300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.host = c.host;
    const BroadcastMinimum b = broadcast_minimum(c.groups, m);
    ASSERT_TRUE(b.ok) << b.why;
    ASSERT_EQ(b.groups.size(), c.complete.size());
    for (size_t i = 0; i < c.complete.size(); ++i) EXPECT_DOUBLE_EQ(b.groups[i].complete_ms, c.complete[i]) << i;
    EXPECT_DOUBLE_EQ(b.groups_ms, c.groups_ms);
    EXPECT_DOUBLE_EQ(b.first_request_ms, c.host.front().ms);
    EXPECT_DOUBLE_EQ(b.last_command_ms, c.host.back().ms);
  }
  // A download on the same adapter before the program started (a first run's) is not counted.
  m.host = {{0, "tune", 1},    {1, "request", 221},    {5000, "last", 0},
            {9000, "tune", 1}, {9001, "request", 221}, {12400, "last", 0}};
  const BroadcastMinimum later = broadcast_minimum({{1, {{0x221, 1}}}}, m, 8000);
  ASSERT_TRUE(later.ok) << later.why;
  EXPECT_DOUBLE_EQ(later.first_request_ms, 9000);
  EXPECT_DOUBLE_EQ(later.groups_ms, 3000);
  EXPECT_DOUBLE_EQ(later.last_command_ms, 12400);
  // A record that ends before a group could complete gives no minimum.
  m.host = {{9000, "tune", 1}};
  const BroadcastMinimum b = broadcast_minimum({{1, {{0x221, 5}}}}, m);
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.why, "the simulator's record ends before page 221 of group 1 came");
}

}  // namespace
