// "alarm.dat": round trip, its five parts cut anywhere, number parts, repaired indices.
#include <gtest/gtest.h>

#include "file_test_support.h"
#include "files/alarm_file.h"

namespace files_test {
namespace {

constexpr char kCorrupt[] = "Alarm.Dat is corrupt re-install";

// A test fills the store with fill_alarm, takes an image of it, runs AlarmOut or AlarmIn and
// compares a second image. An image copies whole arrays, with the bytes behind a string's
// terminator, so two equal images mean the stores agree byte for byte.
class AlarmFileTest : public FilesTest {
 protected:
  // Valid contents for the file's parts, varied by seed.
  void fill_alarm(uint32_t seed, int groups) {
    std::mt19937 gen(seed);
    auto* b = reinterpret_cast<unsigned char*>(Alarm);
    // The whole block gets random bytes first. The lines below then bring back into range the
    // fields a load would correct, because a corrected field would make the round trip's byte
    // comparison fail.
    for (size_t i = 0; i < sizeof(AlarmBlock); ++i) b[i] = static_cast<unsigned char>(gen());
    for (int i = 0; i < kSlots; ++i) {
      // gen() % 2501 yields 0 to 2500, so after the subtraction an index lies between -1 and 2499,
      // the last slot.
      Alarm->positionOf[i] = int16_t(gen() % 2501) - 1;
      Alarm->shareAt[i] = int16_t(gen() % 2501) - 1;
      Alarm->savedPositionOf[i] = int16_t(gen() % 2501) - 1;
      Alarm->savedShareAt[i] = int16_t(gen() % 2501) - 1;
    }
    for (auto& n : Alarm->groupName) n[28] = '\0';
    GrpCnt = int16_t(groups);
    // This picks the highest chooser entry that exists: 0 groups give 61 and 3 groups give 64, one
    // below the limit of 62 + GrpCnt.
    Alarm->findSelection = int16_t(62 + groups - 1 > 0 ? 62 + groups - 1 : 0);
    for (int s = 0; s < kSectors; ++s) snprintf(sectors[s], sizeof sectors[s], "Sector %u-%d", seed, s);
    for (int k = 0; k < 5; ++k) dp[k] = int16_t(seed + k);
  }
  // The three block parts as bytes, and GrpCnt.
  struct Image {
    std::vector<unsigned char> sectors, dp, alarm;
    int16_t groups;
    bool operator==(const Image& o) const {
      return sectors == o.sectors && dp == o.dp && alarm == o.alarm && groups == o.groups;
    }
  };
  Image image() const {
    auto bytes = [](const void* p, size_t n) {
      auto* c = static_cast<const unsigned char*>(p);
      return std::vector<unsigned char>(c, c + n);
    };
    return {bytes(sectors, sizeof sectors), bytes(dp, sizeof dp), bytes(Alarm, sizeof(AlarmBlock)), GrpCnt};
  }
};

TEST_F(AlarmFileTest, RoundTripWithItsLayout) {
  for (int groups : {0, 5, 64}) {
    SCOPED_TRACE(groups);
    fill_alarm(3 + groups, groups);
    const Image saved = image();
    ASSERT_EQ(AlarmOut(), 0);
    const std::vector<unsigned char> bytes = read_bytes("alarm.dat");
    const std::string count = std::to_string(groups);
    // The two numbers are text with a NUL behind them, the rest is fixed: 64 groups give 2 + 2 + 1
    // + 1620 + 10 + 56898 = 58533 bytes, 5 groups one byte less.
    ASSERT_EQ(bytes.size(), 2 + count.size() + 1 + 1620 + 10 + 56898u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2 + long(count.size()) + 1),
              std::string("1\0", 2) + count + std::string(1, '\0'));
    // Different contents and another group count go in first, so the images can match only if the
    // load put the saved values back.
    fill_alarm(99, 7);
    ASSERT_EQ(AlarmIn(), 0);
    EXPECT_TRUE(image() == saved);
  }
  EXPECT_TRUE(rec.alerts.empty());
}

TEST_F(AlarmFileTest, ACutFileKeepsTheWholePartsBeforeTheCut) {
  fill_alarm(1, 9);
  const Image a = image();
  ASSERT_EQ(AlarmOut(), 0);
  const std::vector<unsigned char> file = read_bytes("alarm.dat");
  fill_alarm(2, 3);
  const Image b = image();
  // Parts end at 2 ("1"), 4 ("9"), 1624 (sectors), 1634 (dp), the end (alarm block).
  const struct {
    size_t cut;
    // A number counts as whole only with its terminator: a cut at 3 keeps the "9" but loses its
    // NUL, so GrpCnt stays as it was.
    int parts_whole;  // 0..4
  } cases[] = {{0, 0},    {1, 0},    {2, 1},    {3, 1},    {4, 2},    {5, 2},
               {1623, 2}, {1624, 3}, {1633, 3}, {1634, 4}, {1635, 4}, {file.size() - 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut);
    write_bytes("alarm.dat", std::vector<unsigned char>(file.begin(), file.begin() + long(c.cut)));
    // The same seed as for b restores the replaced store, so a part the load did not reach
    // compares equal to b.
    fill_alarm(2, 3);
    rec.alerts.clear();
    EXPECT_EQ(AlarmIn(), -1);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{kCorrupt});
    const Image now = image();
    EXPECT_EQ(now.groups, c.parts_whole >= 2 ? a.groups : b.groups);
    EXPECT_TRUE(now.sectors == (c.parts_whole >= 3 ? a.sectors : b.sectors));
    EXPECT_TRUE(now.dp == (c.parts_whole >= 4 ? a.dp : b.dp));
    // Even the last cut lacks one byte of the alarm block, so the block must stay wholly the old
    // one and not be partly overwritten.
    EXPECT_TRUE(now.alarm == b.alarm);
  }
}

TEST_F(AlarmFileTest, NumberParts) {
  const std::string rest(1620 + 10 + 56898, '\0');
  const struct {
    const char* name;
    // The literals are split behind \0 because "\03" would be read as a single octal escape, and
    // the explicit lengths keep the embedded NULs.
    std::string head;  // the two number parts
    int result;
    int groups;  // GrpCnt afterwards; 7 = unchanged
  } cases[] = {
      {"format 1",
       std::string("1\0"
                   "3\0",
                   4),
       0, 3},
      {"ended by CR and LF", "1\r12\n", 0, 12},
      {"format 2",
       std::string("2\0"
                   "3\0",
                   4),
       -1, 7},
      {"empty format",
       std::string("\0"
                   "3\0",
                   3),
       -1, 7},
      {"format too long",
       std::string("000000001\0"
                   "3\0",
                   12),
       -1, 7},
      {"format of 8 characters",
       std::string("00000001\0"
                   "3\0",
                   11),
       0, 3},
      {"groups above 64",
       std::string("1\0"
                   "65\0",
                   5),
       0, 64},
      {"groups far above",
       std::string("1\0"
                   "99999999\0",
                   11),
       0, 64},
      {"groups negative",
       std::string("1\0"
                   "-5\0",
                   5),
       0, 0},
      {"groups text too long",
       std::string("1\0"
                   "123456789\0",
                   12),
       -1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = c.head + rest;
    write_bytes("alarm.dat", std::vector<unsigned char>(body.begin(), body.end()));
    // No accepted case gives 7 groups, so finding 7 afterwards shows that a refused file left
    // GrpCnt alone. Numbers of up to 8 characters are read and the count is clamped to 0..64, so
    // "99999999" gives 64, while 9 characters are refused.
    fill_alarm(4, 7);
    rec.alerts.clear();
    EXPECT_EQ(AlarmIn(), c.result);
    EXPECT_EQ(GrpCnt, c.groups);
    EXPECT_EQ(rec.alerts.size(), c.result == 0 ? 0u : 1u);
    if (c.result != 0) {
      EXPECT_EQ(rec.alerts[0], kCorrupt);
    }
  }
}

TEST_F(AlarmFileTest, MissingFileLeavesTheStoreAlone) {
  fill_alarm(5, 2);
  const Image before = image();
  // A missing file ends like a corrupt one, with the same result and the same alert.
  EXPECT_EQ(AlarmIn(), -1);
  EXPECT_EQ(rec.alerts, std::vector<std::string>{kCorrupt});
  EXPECT_TRUE(image() == before);
}

TEST_F(AlarmFileTest, OrderEntriesAndSelectionOutsideTheirRangesAreRepaired) {
  fill_alarm(6, 3);  // chooser: All, 60 sectors, separator, 3 groups: entries 0..64
  Alarm->shareAt[0] = 2500;
  Alarm->shareAt[1] = -2;
  Alarm->positionOf[2] = 30000;
  Alarm->savedShareAt[3] = -1;
  Alarm->savedPositionOf[4] = 2499;
  // With 3 groups 64 is the last valid entry, so 65 and -1 fall back to 0. Entry 61, the
  // separator, is within range and is kept.
  const struct { int16_t selection, expected; } selections[] = {{64, 64}, {65, 0}, {-1, 0}, {61, 61}, {0, 0}};
  for (const auto& s : selections) {
    SCOPED_TRACE(s.selection);
    Alarm->findSelection = s.selection;
    ASSERT_EQ(AlarmOut(), 0);
    ASSERT_EQ(AlarmIn(), 0);
    EXPECT_EQ(Alarm->findSelection, s.expected);
  }
  EXPECT_EQ(Alarm->shareAt[0], -1);
  EXPECT_EQ(Alarm->shareAt[1], -1);
  EXPECT_EQ(Alarm->positionOf[2], -1);
  EXPECT_EQ(Alarm->savedShareAt[3], -1);
  EXPECT_EQ(Alarm->savedPositionOf[4], 2499);
}

TEST_F(AlarmFileTest, RandomFilesLeaveEveryIndexInsideItsArray) {
  std::mt19937 gen(77);
  for (int round = 0; round < 20; ++round) {
    // Every fifth round takes a length up to 57999, which cuts the file short; the others lie
    // around the 58532 to 58535 bytes of a complete file with these heads.
    SCOPED_TRACE(round);
    std::vector<unsigned char> bytes(round % 5 == 0 ? gen() % 58000
                                                    : 58500 + gen() % 100);  // around the full size
    for (auto& b : bytes) b = static_cast<unsigned char>(gen());
    // The count runs from -100 to 99, so negative counts, valid ones and ones above 64 all can
    // occur.
    const std::string head =
        "1" + std::string(1, '\0') + std::to_string(int(gen() % 200) - 100) + std::string(1, '\0');
    if (round % 4 != 0 && bytes.size() > head.size()) memcpy(bytes.data(), head.data(), head.size());
    write_bytes("alarm.dat", bytes);
    // The result is not checked, since the ranges below have to hold whether the load succeeds or
    // fails.
    AlarmIn();
    ASSERT_GE(GrpCnt, 0);
    ASSERT_LE(GrpCnt, 64);
    ASSERT_GE(Alarm->findSelection, 0);
    // The bound uses the current GrpCnt. A file cut inside the alarm block can bring a smaller
    // count while the old selection stays in memory, and the two must still fit together.
    ASSERT_LT(Alarm->findSelection, 62 + GrpCnt);
    for (int i = 0; i < kSlots; ++i) {
      for (int16_t v :
           {Alarm->shareAt[i], Alarm->positionOf[i], Alarm->savedShareAt[i], Alarm->savedPositionOf[i]}) {
        ASSERT_GE(v, -1);
        ASSERT_LT(v, kSlots);
      }
    }
    for (const auto& n : Alarm->groupName) ASSERT_LT(strlen(n), 29u);
    for (const auto& n : sectors) ASSERT_LT(strlen(n), 27u);
  }
}

TEST_F(AlarmFileTest, AFailedWriteLeavesThePreviousFile) {
  fill_alarm(7, 4);
  ASSERT_EQ(AlarmOut(), 0);
  const std::vector<unsigned char> old = read_bytes("alarm.dat");
  fill_alarm(8, 5);
  // The limits stay below the file's 58532 bytes, so each save fails: at the start, in the head,
  // among the sectors and in the alarm block.
  for (long long after : {0LL, 3LL, 1000LL, 58000LL}) {
    SCOPED_TRACE(after);
    rec.alerts.clear();
    platform::set_write_fault_after(after);
    EXPECT_EQ(AlarmOut(), -1);
    platform::set_write_fault_after(-1);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{"Error reading/writing file"});
    EXPECT_TRUE(read_bytes("alarm.dat") == old);
  }
  // A failed save must not leave a partly written file of another name behind either.
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"alarm.dat"});
}

}  // namespace
}  // namespace files_test
