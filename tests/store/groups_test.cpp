// Finding groups by name and setting and clearing their membership bits.
#include "store/groups.h"

#include <cstdio>

#include "store_fixture.h"

namespace {

using GroupsTest = StoreTest;

void name_groups(std::initializer_list<const char*> names) {
  GrpCnt = 0;
  for (const char* n : names) std::snprintf(Alarm->groupName[GrpCnt++], sizeof Alarm->groupName[0], "%s", n);
}

TEST_F(GroupsTest, FindGroupComparesExactlyAndTakesTheFirst) {
  name_groups({"Oils", "Uppers", "Upper", "Uppers"});
  struct Case {
    const char* name;
    int expected;
  };
  const Case cases[] = {{"Uppers", 1}, {"Upper", 2}, {"uppers", -1}, {"Upp", -1}, {"Oils", 0}, {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindGroup(c.name), c.expected);
  }
  std::snprintf(Alarm->groupName[4], sizeof Alarm->groupName[0], "Later");
  EXPECT_EQ(FindGroup("Later"), -1) << "only defined groups";
}

TEST_F(GroupsTest, BitsOfOneGroupOnly) {
  use_slots(5);
  SetGrpData(17, 3);  // word 1, bit 1
  SetGrpData(16, 3);
  SetGrpData(17, 4);
  SetGrpData(17, 7);  // beyond fullns
  EXPECT_EQ(Alarm->groupBits[1][3], 0x3);
  EXPECT_EQ(Alarm->groupBits[0][3], 0);
  ZeroGroup(17);
  EXPECT_EQ(Alarm->groupBits[1][3], 0x1) << "group 16 keeps its bit";
  EXPECT_EQ(Alarm->groupBits[1][4], 0);
  EXPECT_EQ(Alarm->groupBits[1][7], 0x2) << "slots from fullns on are left alone";
  SetGrpData(-1, 0);
  SetGrpData(64, 0);
  ZeroGroup(-1);
  EXPECT_EQ(Alarm->groupBits[0][0], 0);
}

}  // namespace
