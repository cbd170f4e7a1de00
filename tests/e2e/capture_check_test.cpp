// The fewest broadcast cycles a page sequence needs, as the run's report states it.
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

}  // namespace
