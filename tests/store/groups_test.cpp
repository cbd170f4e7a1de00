// Groups by name, their membership bits, adding, removing and renaming them, member lists, the
// "Teletext400" group, and sector names.
#include "store/groups.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "store/sector_names.h"
#include "store_fixture.h"

namespace {

using GroupsTest = StoreTest;

// The names go straight into the table, past the checks in AddGrp, so a test can set up
// duplicates. Membership bits are not touched; groups named again keep the members set before.
void name_groups(std::initializer_list<const char*> names) {
  GrpCnt = 0;
  for (const char* n : names) std::snprintf(Alarm->groupName[GrpCnt++], sizeof Alarm->groupName[0], "%s", n);
}

void name_shares(std::initializer_list<const char*> names) {
  int s = 0;
  for (const char* n : names) std::snprintf(d2->shareName[s++], kNameSize, "%s", n);
  // All three slot counts are set alike, which means the view shows every share. Tests of a
  // filtered view lower ns afterwards.
  fullns = ns = nns = static_cast<int16_t>(s);
}

// Every slot is scanned, not just those below fullns, so a bit left on an unused slot shows up in
// the result.
std::vector<int> members_of(int g) {
  std::vector<int> v;
  for (int s = 0; s < kSlots; ++s)
    if (IsInGroup(g, s)) v.push_back(s);
  return v;
}

std::vector<std::string> group_names() {
  std::vector<std::string> v;
  for (int g = 0; g < GrpCnt; ++g) v.emplace_back(Alarm->groupName[g]);
  return v;
}

// Names must match in full and in case. Of two groups with the same name the lower index wins,
// here 1 rather than 3.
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
  // Four groups are defined, so index 4 is past the end; a name left there must not be found.
  std::snprintf(Alarm->groupName[4], sizeof Alarm->groupName[0], "Later");
  EXPECT_EQ(FindGroup("Later"), -1) << "only defined groups";
}

TEST_F(GroupsTest, BitsOfOneGroupOnly) {
  use_slots(5);
  // A group's bits are spread over 16-bit words, one word per slot: group / 16 picks the word and
  // group % 16 the bit. Groups 16 and 17 therefore share word 1, which makes them a good test that
  // one does not disturb the other.
  SetGrpData(17, 3);  // word 1, bit 1
  SetGrpData(16, 3);
  SetGrpData(17, 4);
  SetGrpData(17, 7);  // beyond fullns
  // Bit 0 for group 16 and bit 1 for group 17 together make 3.
  EXPECT_EQ(Alarm->groupBits[1][3], 0x3);
  EXPECT_EQ(Alarm->groupBits[0][3], 0);
  EXPECT_TRUE(IsInGroup(17, 4));
  EXPECT_FALSE(IsInGroup(18, 4));
  ZeroGroup(17);
  EXPECT_EQ(Alarm->groupBits[1][3], 0x1) << "group 16 keeps its bit";
  EXPECT_EQ(Alarm->groupBits[1][4], 0);
  // ZeroGroup works on the slots below fullns, which is 5 here, so slot 7 keeps its bit.
  EXPECT_EQ(Alarm->groupBits[1][7], 0x2) << "slots from fullns on are left alone";
  // Valid groups are 0 to 63. Numbers on either side are ignored when writing and answer false
  // when reading.
  SetGrpData(-1, 0);
  SetGrpData(64, 0);
  ZeroGroup(-1);
  EXPECT_EQ(Alarm->groupBits[0][0], 0);
  EXPECT_FALSE(IsInGroup(64, 3));
  EXPECT_FALSE(IsInGroup(16, kSlots));
}

// A new name must not equal an entry the chooser already has, be it "All", a sector or a group,
// and must not begin like the separator. AddGrp answers 1 when it appends and 0 when it refuses,
// and a refusal leaves the list as it was.
TEST_F(GroupsTest, AddGrpAppendsUpTo62GroupsOfNamesTheChooserCanSelect) {
  std::snprintf(sectors[3], kSectorNameSize, "Drinks");
  struct Case {
    const char* what;
    int groups_before;
    const char* name;
    int expected;
  };
  const Case cases[] = {
      {"the 62nd group", 61, "Growth", 1},
      {"a 63rd group", 62, "Growth", 0},
      {"a file brought 64", 64, "Growth", 0},
      {"an empty name", 3, "", 0},
      {"the chooser's All", 3, "All", 0},
      {"the separator", 3, "=== mine", 0},
      {"a sector's name", 3, "Drinks", 0},
      {"a group's name", 3, "G1", 0},
      {"a group's name in other letters", 3, "g1", 1},
      {"a sector's name lengthened", 3, "Drinks2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GrpCnt = 0;
    for (int g = 0; g < c.groups_before; ++g) {
      std::snprintf(Alarm->groupName[g], sizeof Alarm->groupName[g], "G%d", g);
      ++GrpCnt;
    }
    const std::vector<std::string> before = group_names();
    EXPECT_EQ(AddGrp(c.name), c.expected);
    if (c.expected == 1) {
      EXPECT_EQ(GrpCnt, c.groups_before + 1);
      EXPECT_STREQ(Alarm->groupName[c.groups_before], c.name);
    } else {
      EXPECT_EQ(GrpCnt, c.groups_before);
      EXPECT_EQ(group_names(), before);
    }
  }
}

TEST_F(GroupsTest, AddGrpCutsTheNameAndStartsWithoutMembers) {
  name_shares({"A", "B", "C"});
  name_groups({"One"});
  // AddGrp has to clear the bits at the new index, or share C would be a member of the new group
  // from the start.
  SetGrpData(1, 2);  // left by a group that was once group 1
  ASSERT_EQ(AddGrp("Twenty-nine letters in a name"), 1);
  // The text has 29 characters and 28 are kept. The shortened name is the one to search for
  // afterwards.
  EXPECT_EQ(std::string(Alarm->groupName[1]), "Twenty-nine letters in a nam");
  EXPECT_EQ(FindGroup("Twenty-nine letters in a nam"), 1);
  EXPECT_TRUE(members_of(1).empty());
}

// Deleting a group closes the gap in both the names and the bits, so each later group keeps its
// own members under an index one lower. The stored selection must follow: group g is selection 62
// + g, so C moves from 64 to 63, and a view of the deleted group falls back to 0.
TEST_F(GroupsTest, DelGrpMovesTheLaterGroupsDownWithTheirMembers) {
  name_shares({"S0", "S1", "S2", "S3"});
  name_groups({"A", "B", "C"});
  SetGrpData(0, 0);
  SetGrpData(1, 1);
  SetGrpData(2, 2);
  SetGrpData(2, 3);
  struct Case {
    const char* what;
    int selection_before, selection_after;
  };
  const Case cases[] = {{"a view of A stays", 62, 62},
                        {"a view of B becomes All", 63, 0},
                        {"a view of C follows it down", 64, 63},
                        {"a sector's view stays", 5, 5}};
  // Four words of 16 bits per slot cover 64 groups. DelGrp changes the bits, so each case begins
  // from this copy.
  uint16_t saved[4][kSlots];
  std::memcpy(saved, Alarm->groupBits, sizeof saved);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    name_groups({"A", "B", "C"});
    std::memcpy(Alarm->groupBits, saved, sizeof saved);
    Alarm->findSelection = static_cast<int16_t>(c.selection_before);
    EXPECT_EQ(DelGrp("B"), 1);
    EXPECT_EQ(group_names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Alarm->groupName[2][0], '\0');
    EXPECT_EQ(members_of(0), (std::vector<int>{0}));
    EXPECT_EQ(members_of(1), (std::vector<int>{2, 3})) << "C's members are the second group's";
    EXPECT_TRUE(members_of(2).empty()) << "the old last index holds nobody";
    EXPECT_EQ(Alarm->findSelection, c.selection_after);
  }
  // An unknown name answers -1 and leaves the count alone; a successful call answers the index the
  // group had.
  EXPECT_EQ(DelGrp("Bank"), -1);
  EXPECT_EQ(GrpCnt, 2);
}

TEST_F(GroupsTest, DelGrpAcrossTheWordsOfSixtyFourGroups) {
  name_shares({"S0", "S1"});
  GrpCnt = 64;
  for (int g = 0; g < 64; ++g) std::snprintf(Alarm->groupName[g], sizeof Alarm->groupName[g], "G%d", g);
  // The groups sit at the edges of the words. After group 15 is removed, 14 stays, and 16, 31, 32
  // and 63 become 15, 30, 31 and 62. Two of these moves cross into the word below: 16 goes from
  // bit 0 of word 1 to bit 15 of word 0, and 32 from word 2 to word 1.
  for (int g : {14, 15, 16, 31, 32, 63}) SetGrpData(g, 1);
  ASSERT_EQ(DelGrp("G15"), 15);
  EXPECT_EQ(members_of(14), (std::vector<int>{1}));
  EXPECT_EQ(members_of(15), (std::vector<int>{1})) << "G16 moved across the word boundary";
  // The old group 17 had no members, so index 16 must be empty now.
  EXPECT_FALSE(IsInGroup(16, 1));
  EXPECT_TRUE(IsInGroup(30, 1));
  EXPECT_TRUE(IsInGroup(31, 1));
  EXPECT_TRUE(IsInGroup(62, 1));
  // Nothing follows the last group, so its old bit must be cleared, not just copied down.
  EXPECT_FALSE(IsInGroup(63, 1));
  EXPECT_EQ(GrpCnt, 63);
  EXPECT_STREQ(Alarm->groupName[62], "G63");
}

TEST_F(GroupsTest, RenameGrpRefusesWhatAddGrpRefusesButItsOwnName) {
  std::snprintf(sectors[0], kSectorNameSize, "Banks");
  name_groups({"A", "B"});
  struct Case {
    const char* name;
    int expected;
    const char* now;
  };
  // The rows build on each other: a refused name leaves the one before it in place, and "Growth"
  // is what the last row replaces. Renaming B to "B" is allowed, since the clash with its own
  // entry does not count.
  const Case cases[] = {
      {"B", 1, "B"},           {"A", 0, "B"},
      {"Banks", 0, "B"},       {"", 0, "B"},
      {"Growth", 1, "Growth"}, {"A name of twenty-nine letters", 1, "A name of twenty-nine letter"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RenameGrp(1, c.name), c.expected);
    EXPECT_STREQ(Alarm->groupName[1], c.now);
  }
  EXPECT_EQ(RenameGrp(2, "C"), 0) << "not a group";
}

// The longest name here has 14 characters. The same text with an X added must not match, so the
// search may not compare just a shortened part of it.
TEST_F(GroupsTest, FindWhichShareMatchesWholeNamesExactly) {
  name_shares({"BPB", "BP", "?HELL", "BP", "FOURTEEN CHARS"});
  struct Case {
    const char* name;
    int expected;
  };
  const Case cases[] = {{"BP", 1},
                        {"BPB", 0},
                        {"bp", -1},
                        {"B", -1},
                        {"?HELL", 2},
                        {"FOURTEEN CHARS", 4},
                        {"FOURTEEN CHARSX", -1},
                        {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindWhichShare(c.name), c.expected);
  }
  std::snprintf(d2->shareName[5], kNameSize, "LATER");
  EXPECT_EQ(FindWhichShare("LATER"), -1) << "only slots below fullns";
}

// The list replaces the membership: listed shares are added and BRAVO, which is not listed, is
// dropped. Unknown names are skipped. The result is true only if some bit changed, so an unknown
// group or an equal list answers false.
TEST_F(GroupsTest, SaveGroupMakesTheListedSharesTheMembers) {
  name_shares({"ALPHA", "BRAVO", "ALPHA", "ECHO"});
  name_groups({"A", "Growth"});
  SetGrpData(1, 1);
  SetGrpData(0, 1);
  SetGrpData(1, 7);  // beyond fullns: left alone
  EXPECT_TRUE(SaveGroup("Growth", {"ECHO", "ALPHA", "NOBODY", "echo"}));
  EXPECT_EQ(members_of(1), (std::vector<int>{0, 3, 7})) << "the first ALPHA only, nobody for NOBODY";
  EXPECT_EQ(members_of(0), (std::vector<int>{1})) << "other groups keep theirs";
  EXPECT_EQ(GetGroup(1), (std::vector<std::string>{"ALPHA", "ECHO"}));
  EXPECT_FALSE(SaveGroup("Growth", {"ALPHA", "ECHO"})) << "the same members change nothing";
  EXPECT_FALSE(SaveGroup("Value", {"BRAVO"})) << "no such group";
  EXPECT_EQ(members_of(0), (std::vector<int>{1}));
  // An empty list removes the members below fullns; slot 7 lies beyond and stays.
  EXPECT_TRUE(save_group_members(1, {}));
  EXPECT_EQ(members_of(1), (std::vector<int>{7}));
}

// Membership is worked out from the price at time point np, which is 1 here. A and D have a price
// there; B and E do not, and ?C has one but its leading question mark excludes it.
TEST_F(GroupsTest, TheTeletext400GroupHoldsTheSharesPricedAtTheLastTimePoint) {
  set_dates({"1/5/95", "2/5/95"});
  name_shares({"A", "B", "?C", "D", "E"});
  set_row(0, {100, 110});
  set_row(1, {100, 0});
  set_row(2, {100, 120});  // deleted
  set_row(3, {0, 90});
  set_row(4, {100, 0});
  uint16_t before[4][kSlots];

  name_groups({"Growth"});
  SetGrpData(0, 1);
  std::memcpy(before, Alarm->groupBits, sizeof before);
  EXPECT_EQ(CreateT400Grp(), -1);
  EXPECT_EQ(std::memcmp(before, Alarm->groupBits, sizeof before), 0) << "without the group nothing changes";

  struct Case {
    const char* what;
    int view;  // ns of a filtered view
  };
  for (const Case& c : {Case{"all shares shown", 5}, Case{"a sector of two shown", 2}}) {
    SCOPED_TRACE(c.what);
    name_groups({"Growth", "Teletext400"});
    // B has no price at the last time point, so it must be taken out again; adding the priced
    // shares alone would leave it in.
    SetGrpData(1, 1);  // priced only the day before
    // With ns at 2 the view ends before slot 3, yet D must still join, so the scan has to go by
    // all shares and not by the view.
    ns = static_cast<int16_t>(c.view);
    EXPECT_EQ(CreateT400Grp(), 1);
    EXPECT_EQ(members_of(1), (std::vector<int>{0, 3}));
    EXPECT_EQ(members_of(0), (std::vector<int>{1}));
  }
}

TEST_F(GroupsTest, RenamingASectorKeepsItsShares) {
  // Slots 0, 3, 5 and 6 end up in sector 5. Shares refer to their sector by number, so changing
  // the name must leave these values alone.
  for (int s = 0; s < 8; ++s) d->sector[s] = static_cast<int16_t>(s % 3 == 0 ? 5 : s);
  const std::vector<int16_t> sectors_before(d->sector, d->sector + kSlots);
  std::vector<std::string> names;
  for (int s = 0; s < kSectors; ++s) names.push_back(sector_name(s));
  const std::string was = names[5];

  names[5] = "Tools";
  EXPECT_TRUE(set_sector_names(names));
  EXPECT_EQ(sector_name(5), "Tools");
  EXPECT_EQ(sector_name(4), names[4]);
  names[5] = was;
  EXPECT_TRUE(set_sector_names(names));
  EXPECT_FALSE(set_sector_names(names)) << "the same names change nothing";
  EXPECT_EQ(sector_name(5), was);
  EXPECT_EQ(std::vector<int16_t>(d->sector, d->sector + kSlots), sectors_before);

  names[0] = "A sector name of 26 chars.";
  set_sector_names(names);
  EXPECT_EQ(sector_name(0), "A sector name of 26 chars") << "at most 25 characters";
  // Sectors run from 0 to 59; a number past the end gives an empty name, not a read beyond the
  // table.
  EXPECT_EQ(sector_name(60), "");
}

}  // namespace
