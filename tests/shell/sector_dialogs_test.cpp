// The sector names and share group dialogs driven through their controls from the main window's
// commands, offscreen.
#include <string>
#include <vector>

#include "sector_fixture.h"
#include "shell/dialog_helpers.h"
#include "shell/display_filter.h"
#include "shell/download_follow_up.h"
#include "shell/resources/sector_dialogs.h"
#include "state/download_state.h"

namespace au = ui::automation;

namespace {

// What the group dialog may change: the groups' names and their members' slots.
struct Groups {
  // Both vectors run by group number: names[k] and members[k] belong to one group, so a deletion
  // that moved one without the other shows up as a difference.
  std::vector<std::string> names;
  std::vector<std::vector<int>> members;
  bool operator==(const Groups& o) const { return names == o.names && members == o.members; }
};
// Slots are tried in rising order, so a group's members come out sorted whatever order they were
// added in. Expected lists have to be sorted too.
Groups groups_now() {
  Groups g;
  for (int k = 0; k < GrpCnt; ++k) {
    g.names.emplace_back(Alarm->groupName[k]);
    g.members.emplace_back();
    for (int s = 0; s < kSlots; ++s)
      if (IsInGroup(k, s)) g.members.back().push_back(s);
  }
  return g;
}
std::vector<std::string> list_entries(ui::Window dlg, int id) {
  std::vector<std::string> v;
  const ui::Window l = ui::item(dlg, id);
  for (int i = 0; i < ui::list_count(l); ++i) v.push_back(ui::list_text(l, i));
  return v;
}
// Starts at kFirstGroupCode to pass over the entries ahead of the groups, so the result compares
// directly with Groups::names.
std::vector<std::string> chooser_groups() {
  std::vector<std::string> v;
  for (int i = kFirstGroupCode; i < ui::list_count(hwndChooser); ++i)
    v.push_back(ui::list_text(hwndChooser, i));
  return v;
}

// OK without an edit must leave the groups alone and also keep data_changed at the 0 that fill()
// gave it.
TEST_F(SectorDialogTest, GroupDialogOpenedAndClosedAtOnceChangesNothing) {
  three_groups();
  const Groups before = groups_now();
  groups([](ui::Window dlg) {
    EXPECT_EQ(list_entries(dlg, secgroup::kGroups), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ui::list_selection(ui::item(dlg, secgroup::kGroups)), 0);
    EXPECT_EQ(au::text(dlg, secgroup::kName), "A");
    EXPECT_EQ(list_entries(dlg, secgroup::kMembers), (std::vector<std::string>{"S0", "S1"}));
    // S0 to S9 plus BPB and BP make 12: the chosen group's own members S0 and S1 are still listed
    // here.
    EXPECT_EQ(list_entries(dlg, secgroup::kAllShares).size(), 12u);
    au::click(dlg, secgroup::kOk);
  });
  EXPECT_TRUE(groups_now() == before);
  EXPECT_EQ(data_changed, 0);
}

TEST_F(SectorDialogTest, AddedGroupKeepsItsMembersWhenAnotherIsChosen) {
  three_groups();
  groups([](ui::Window dlg) {
    au::select(dlg, secgroup::kGroups, 1);
    // Refused names include one that another group has ("C") and the empty one. B stays chosen
    // throughout, so its single member S2 shows that a refused Add did not switch to a new, empty
    // group.
    for (const char* refused : {"All", "Banks & Credit", "C", "=== x", ""}) {
      au::type(dlg, secgroup::kName, refused);
      au::click(dlg, secgroup::kAdd);
      EXPECT_EQ(list_entries(dlg, secgroup::kGroups).size(), 3u) << refused;
      EXPECT_EQ(list_entries(dlg, secgroup::kMembers), (std::vector<std::string>{"S2"})) << refused;
    }
    au::type(dlg, secgroup::kName, "Growth");
    au::click(dlg, secgroup::kAdd);
    EXPECT_EQ(list_entries(dlg, secgroup::kGroups), (std::vector<std::string>{"A", "B", "C", "Growth"}));
    // The new group becomes the chosen one at index 3, so the shares added next go to Growth and
    // not to B.
    EXPECT_EQ(ui::list_selection(ui::item(dlg, secgroup::kGroups)), 3);
    EXPECT_TRUE(list_entries(dlg, secgroup::kMembers).empty());
    for (const char* s : {"S7", "S8"}) {
      au::select_text(dlg, secgroup::kAllShares, s);
      au::click(dlg, secgroup::kAddTo);
    }
    // Choosing B is what saves Growth's two shares. When OK comes B is on show, so a dialog that
    // stored just the group in view would lose them.
    au::select(dlg, secgroup::kGroups, 1);
    EXPECT_EQ(list_entries(dlg, secgroup::kMembers), (std::vector<std::string>{"S2"}));
    au::click(dlg, secgroup::kOk);
  });
  const Groups g = groups_now();
  EXPECT_EQ(g.names, (std::vector<std::string>{"A", "B", "C", "Growth"}));
  EXPECT_EQ(g.members, (std::vector<std::vector<int>>{{0, 1}, {2}, {3, 4, 5}, {7, 8}}));
  EXPECT_EQ(chooser_groups(), g.names);
  EXPECT_EQ(data_changed, 1);
}

// A group's view code is its number plus a fixed start: C is group 2 with code 64, so the groups
// start at 62. Deleting B makes C group 1, and a view of C must move to 62 + 1 = 63 and still show
// 3 shares. A view of B has lost its group and falls back to code 0 with 12 shares.
TEST_F(SectorDialogTest, DeletingAGroupMovesTheLaterOnesAndTheChooserDown) {
  struct Case {
    const char* what;
    int view_before;  // findSelection
    int view_after;
    int shares_shown;
  };
  const Case cases[] = {{"the view shows C", 64, 63, 3}, {"the view shows B", 63, 0, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case, because the case before has deleted B from the store.
    three_groups();
    select_chooser_text(c.view_before == 64 ? "C" : "B");
    ASSERT_EQ(Alarm->findSelection, c.view_before);
    groups([](ui::Window dlg) {
      au::select(dlg, secgroup::kGroups, 1);
      au::click(dlg, secgroup::kDelete);
      EXPECT_EQ(list_entries(dlg, secgroup::kGroups), (std::vector<std::string>{"A", "C"}));
      // After a deletion the first group is chosen, not the one that moved into the gap. Name and
      // members must be reloaded to match it.
      EXPECT_EQ(ui::list_selection(ui::item(dlg, secgroup::kGroups)), 0);
      EXPECT_EQ(au::text(dlg, secgroup::kName), "A");
      EXPECT_EQ(list_entries(dlg, secgroup::kMembers), (std::vector<std::string>{"S0", "S1"}));
      au::click(dlg, secgroup::kOk);
    });
    const Groups g = groups_now();
    EXPECT_EQ(g.names, (std::vector<std::string>{"A", "C"}));
    // C's slots 3, 4 and 5 now sit under group number 1: the memberships have to move down along
    // with the name.
    EXPECT_EQ(g.members, (std::vector<std::vector<int>>{{0, 1}, {3, 4, 5}}));
    EXPECT_EQ(ui::list_count(hwndChooser), kFirstGroupCode + 2);
    EXPECT_EQ(chooser_groups(), g.names);
    EXPECT_EQ(Alarm->findSelection, c.view_after);
    // The chooser is refilled when the groups change, so its selection has to be set again to
    // agree with findSelection.
    EXPECT_EQ(ui::list_selection(hwndChooser), c.view_after);
    EXPECT_EQ(ns, c.shares_shown);
  }
}

// C starts as S3, S4, S5. Removing S3 and then changing the name must not reload the stored
// members, or S3 would come back. The typed name has 29 characters and 28 are kept.
TEST_F(SectorDialogTest, RenamingKeepsTheMemberEdits) {
  three_groups();
  groups([](ui::Window dlg) {
    au::select(dlg, secgroup::kGroups, 2);
    au::select(dlg, secgroup::kMembers, 0);
    au::click(dlg, secgroup::kRemove);
    EXPECT_EQ(ui::list_selection(ui::item(dlg, secgroup::kMembers)), 0) << "the next entry is selected";
    au::type(dlg, secgroup::kName, "Cheap shares with a long name");
    au::click(dlg, secgroup::kChange);
    EXPECT_EQ(list_entries(dlg, secgroup::kGroups),
              (std::vector<std::string>{"A", "B", "Cheap shares with a long nam"}));
    au::click(dlg, secgroup::kOk);
  });
  const Groups g = groups_now();
  EXPECT_EQ(g.names, (std::vector<std::string>{"A", "B", "Cheap shares with a long nam"}));
  EXPECT_EQ(g.members[2], (std::vector<int>{4, 5}));
  EXPECT_EQ(chooser_groups(), g.names);
}

// Edits wait in the dialog until another group is chosen. A's loss of S0 is stored at that moment,
// so Cancel cannot take it back and data_changed is 1, while the edit to B is still waiting and is
// dropped.
TEST_F(SectorDialogTest, CancelKeepsWhatChoosingAwaySaved) {
  three_groups();
  groups([](ui::Window dlg) {
    au::select(dlg, secgroup::kMembers, 0);
    au::click(dlg, secgroup::kRemove);  // A loses S0
    au::select(dlg, secgroup::kGroups, 1);
    au::select_text(dlg, secgroup::kAllShares, "S9");
    au::click(dlg, secgroup::kAddTo);  // B's S9 is never saved
    au::click(dlg, secgroup::kCancel);
  });
  const Groups g = groups_now();
  EXPECT_EQ(g.members, (std::vector<std::vector<int>>{{1}, {2}, {3, 4, 5}}));
  EXPECT_EQ(data_changed, 1);
}

// BP is the beginning of BPB, so a comparison over the shorter length would take BP for a
// duplicate. It has to go in once, and the second try must be skipped.
TEST_F(SectorDialogTest, AddToSkipsOnlyTheSameName) {
  three_groups();
  groups([](ui::Window dlg) {
    for (int entry : {10, 11, 11}) {  // BPB, then BP twice
      au::select(dlg, secgroup::kAllShares, entry);
      au::click(dlg, secgroup::kAddTo);
    }
    EXPECT_EQ(list_entries(dlg, secgroup::kMembers), (std::vector<std::string>{"S0", "S1", "BPB", "BP"}));
    au::click(dlg, secgroup::kOk);
  });
  EXPECT_EQ(groups_now().members[0], (std::vector<int>{0, 1, 10, 11}));
}

TEST_F(SectorDialogTest, DeleteIsHiddenWhileThereAreNoGroups) {
  fill({"ALPHA", "BRAVO"});
  // The chooser is filled after the count is set to 0, since it lists the groups that exist at
  // that time.
  GrpCnt = 0;
  fill_chooser();
  groups([](ui::Window dlg) {
    EXPECT_FALSE(ui::is_visible(ui::item(dlg, secgroup::kDelete)));
    au::type(dlg, secgroup::kName, "Mine");
    au::click(dlg, secgroup::kAdd);
    EXPECT_TRUE(ui::is_visible(ui::item(dlg, secgroup::kDelete)));
    au::click(dlg, secgroup::kDelete);
    EXPECT_FALSE(ui::is_visible(ui::item(dlg, secgroup::kDelete)));
    EXPECT_EQ(au::text(dlg, secgroup::kName), "");
    au::click(dlg, secgroup::kOk);
  });
  EXPECT_EQ(GrpCnt, 0);
  EXPECT_EQ(ui::list_count(hwndChooser), kFirstGroupCode);
}

// Shares refer to a sector by number, so a rename changes the text of sector 4 and leaves BRAVO's
// number alone. In the chooser that sector is entry 5, one further down. The long name has 26
// characters and 25 are kept.
TEST_F(SectorDialogTest, SectorNamesAreRenamedInPlaceAndTheChooserFollows) {
  struct Case {
    const char* what;
    int button;
    const char* typed;
    const char* listed;
    const char* stored;
  };
  const Case cases[] = {{"OK", secedit::kOk, "Tools", "Tools", "Tools"},
                        {"a long name", secedit::kOk, "Tools, hardware and garden",
                         "Tools, hardware and garde", "Tools, hardware and garde"},
                        {"Cancel", secedit::kCancel, "Tools", "Tools", "Electricals"}};
  // Change alters the dialog's own list, and the store is written at OK. That is why the Cancel
  // case lists "Tools" but still stores "Electricals".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The names outlive a pass of this loop, so the one renamed by the case before is put back
    // first.
    std::snprintf(sectors[4], kSectorNameSize, "Electricals");
    fill({"ALPHA", "BRAVO", "CHARLIE"}, [](int i) { return i == 1 ? 4 : 0; });
    fill_chooser();
    select_chooser_text("Electricals");
    ASSERT_EQ(ns, 1);
    au::on_dialog("SECTOREDIT", [&c](ui::Window dlg) {
      EXPECT_EQ(list_entries(dlg, secedit::kList).size(), 60u);
      au::select(dlg, secedit::kList, 4);
      EXPECT_EQ(au::text(dlg, secedit::kName), "Electricals");
      au::type(dlg, secedit::kName, c.typed);
      au::click(dlg, secedit::kChange);
      EXPECT_EQ(ui::list_text(ui::item(dlg, secedit::kList), 4), c.listed);
      au::click(dlg, c.button);
    });
    ASSERT_TRUE(au::menu_command(main_, 402));
    EXPECT_STREQ(sectors[4], c.stored);
    EXPECT_EQ(d->sector[1], 4);
    EXPECT_EQ(ui::list_text(hwndChooser, 5), c.stored);
    EXPECT_EQ(ui::list_selection(hwndChooser), 5) << "the chooser keeps its selection";
    EXPECT_EQ(ns, 1);
    EXPECT_EQ(data_changed, c.button == secedit::kOk ? 1 : 0);
  }
}

// ALPHA is the sole member until its price goes to 0. The refresh then drops it and takes in BRAVO
// and CHARLIE, which have prices, so the view grows from 1 share to 2 and starts with slot 1.
TEST_F(SectorDialogTest, TheTeletext400GroupIsRefreshedWithTheViewThatShowsIt) {
  fill({"ALPHA", "BRAVO", "CHARLIE"});
  GrpCnt = 0;
  AddGrp("Teletext400");
  SetGrpData(0, 0);
  fill_chooser();
  select_chooser_text("Teletext400");
  ASSERT_EQ(ns, 1);
  set_prices(0, 0, 0.0f);
  refresh_teletext400_group();
  EXPECT_EQ(groups_now().members[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(ns, 2) << "the view follows the group";
  EXPECT_EQ(Alarm->shareAt[0], 1);
}

TEST_F(SectorDialogTest, LoadsOfTheTeletext400PagesRefreshTheirGroup) {
  struct Case {
    LoadKind kind;
    bool refreshed;
  };
  // The group starts with the wrong member, slot 1, which has no price. A refresh turns it into
  // slot 0, so an unchanged {1} proves that no refresh took place.
  const Case cases[] = {{LoadKind::k400, true}, {LoadKind::k2000, false}, {LoadKind::k2000And400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    fill({"ALPHA", "BRAVO"});
    GrpCnt = 0;
    AddGrp("Teletext400");
    SetGrpData(0, 1);
    set_prices(1, 0, 0.0f);
    MinState = static_cast<int16_t>(c.kind);
    follow_up_teletext400_group(main_);
    EXPECT_EQ(groups_now().members[0], c.refreshed ? std::vector<int>{0} : std::vector<int>{1});
  }
  // SetUp() does not reset MinState, so it is cleared here for the tests that follow.
  MinState = 0;
}

}  // namespace
