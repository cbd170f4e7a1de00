// The Share Lists dialog driven through its controls, offscreen: taking in, renaming, deleting and
// matching shares, Cancel's restore, OK's order, and the refused 251st time point.
#include "shell/share_lists_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "shell/display_filter.h"
#include "shell/progress.h"
#include "shell/resources/share_lists_dialogs.h"
#include "shell/shell_state.h"
#include "state/download_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_maintenance.h"
#include "store/share_store.h"
#include "store/time_points.h"
#include "support/scratch_dir.h"
#include "teletext/tname_table.h"

namespace {

namespace automation = ui::automation;
using ui::BoxAnswer;

// Drives the Share Lists dialog as a user would and then reads the global store arrays to see what
// stayed. Each test fills the store, writes a file of retrieved names and queues the answers to
// message boxes before the click that raises them. run() then registers an action and opens the
// dialog, and the action clicks the controls and closes the dialog with button 1 (OK) or 2
// (Cancel). Store, calendar and display order are globals, so SetUp builds them anew for each test
// and the tests that loop over cases refill them on every pass.
class ShareListsTest : public quotix_test::ScratchDirTest {
 protected:
  // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
  // TearDown, so the two free calls can follow an allocation that did not succeed.
  void SetUp() override {
    quotix_test::ScratchDirTest::SetUp();
    automation::reset();
    ASSERT_TRUE(alloc_store());
    InitData();
    ASSERT_TRUE(alloc_Tbuf());
    register_share_lists_dialogs();
    // Set by hand because these are globals. Several tests assert on data_changed and need it to
    // start at 0.
    DLCnt = 0;
    TwoDate = 0;
    data_changed = 0;
  }
  // Undoes SetUp in reverse order, with the base class and its scratch directory last.
  void TearDown() override {
    free_Tbuf();
    free_store();
    automation::reset();
    quotix_test::ScratchDirTest::TearDown();
  }

  // Stored shares in slots 0.., shown in slot order, priced 10, 20, ... on 1/1/95 and 2/1/95.
  static void store_shares(const std::vector<std::string>& names) {
    d->dates[0] = datetoi("1/1/95");
    d->dates[1] = datetoi("2/1/95");
    // np is the index of the last time point, not a count: two dates give np = 1, and loops over
    // the days run to t <= np.
    np = 1;
    for (size_t i = 0; i < names.size(); ++i) {
      // strncpy pads a shorter name with zeros, so refilling a slot in a later pass leaves no tail
      // of a longer earlier name.
      std::strncpy(d2->shareName[i], names[i].c_str(), kNameSize - 1);
      // The price depends on the slot alone and is the same on both days: slot 0 gets 10, slot 2
      // gets 30.
      for (int t = 0; t <= np; ++t) set_pr(static_cast<int>(i), t, 10.0f * (i + 1));
    }
    // All three counts are equal because nothing is deleted and no filter hides a share.
    fullns = ns = nns = static_cast<int16_t>(names.size());
    // Shares and positions map one to one, in the shown and the saved order alike. All kSlots
    // entries are written, -1 after the last share, so nothing from an earlier, longer list
    // remains.
    for (int i = 0; i < kSlots; ++i) {
      const int16_t v = static_cast<int16_t>(i < fullns ? i : -1);
      Alarm->shareAt[i] = Alarm->positionOf[i] = Alarm->savedShareAt[i] = Alarm->savedPositionOf[i] = v;
    }
  }
  // Retrieved names with prices for the trading day 3/1/95: the last download's "SNAMES.NNN"
  // (written on 4/1/95) with the Teletext 2000 pages' format digit ':', or with csv a
  // "DAYDATA.CSV" of that day.
  static void retrieve(const std::vector<std::pair<std::string, float>>& names, bool csv = false) {
    // The names file opens with the number of names and the day it was written, one day after the
    // prices it holds. The day file opens with its own day alone.
    std::string text = csv ? "3/1/95\n" : std::to_string(names.size()) + " 4/1/95\n";
    for (const auto& [name, price] : names) {
      char line[64];
      if (csv) {
        std::snprintf(line, sizeof line, "%s,%.2f\n", name.c_str(), static_cast<double>(price));
      } else {
        // The name is padded to ten columns, then come a blank, the format digit and the price:
        // "Abbey      :11.500000".
        std::snprintf(line, sizeof line, "%-10s :%f\n", name.c_str(), static_cast<double>(price));
      }
      text += line;
    }
    put(csv ? "DAYDATA.CSV" : "SNAMES.NNN", text);
  }
  // Runs the dialog with the action, which must end it; the dialog's result.
  static ui::LParam run(const std::function<void(ui::Window)>& action, bool csv = false) {
    // The action has to be registered before the dialog opens, because the call below returns only
    // when the dialog has ended.
    automation::on_dialog(csv ? "CSVShareLists" : "ShareLists", action);
    if (csv) return read_csv_day(0);
    return init_opendlg(0);
  }
  // Rows are returned as displayed, so the expected texts include the column blanks, the price and
  // the "*" mark.
  static std::vector<std::string> items(ui::Window dlg, int id) {
    std::vector<std::string> v;
    const ui::Window list = ui::item(dlg, id);
    for (int i = 0; i < ui::list_count(list); ++i) v.push_back(ui::list_text(list, i));
    return v;
  }
  // Slots not in use are passed over, so a deleted share is not found even if its name is still in
  // the slot. Gives -1 when there is no match.
  static int slot_of(const char* name) {
    for (int s = 0; s < fullns; ++s)
      if (share_in_use(s) && std::strcmp(d2->shareName[s], name) == 0) return s;
    return -1;
  }
  // Compares the whole text with every box recorded, so a box raised early in a test can be
  // checked at its end.
  static bool shown(const std::string& text) {
    for (const auto& b : automation::boxes())
      if (b.text == text) return true;
    return false;
  }
  // Looks no further than np. A date left in the array beyond the last time point counts as absent
  // and gives -1.
  static int tp(const char* date) {
    for (int t = 0; t <= np; ++t)
      if (d->dates[t] == datetoi(date)) return t;
    return -1;
  }
};

TEST_F(ShareListsTest, MoveAllFillsAnEmptyStoreWithPricesAtTheNamesDate) {
  std::vector<std::pair<std::string, float>> names;
  for (int i = 0; i < 300; ++i) names.emplace_back("CO" + std::to_string(1000 + i), 1.0f + i);
  retrieve(names);
  // Starts at 1 so that the check for 0 fails if the action stops before reading the list.
  size_t left_after = 1;
  automation::queue_box_answer(BoxAnswer::No);  // "Sort Now"
  run([&](ui::Window dlg) {
    // An ASSERT inside the action returns from the lambda alone. The test body goes on after
    // run(), which is why the results are checked again there.
    ASSERT_TRUE(automation::click(dlg, kIdMoveAll));
    left_after = items(dlg, kIdRetrievedList).size();
    EXPECT_EQ(items(dlg, kIdStoredList).size(), 300u);
    automation::click(dlg, 1);
  });
  EXPECT_EQ(left_after, 0u);
  ASSERT_EQ(fullns, 300);
  EXPECT_EQ(nns, 300);
  // The store had no dates, so the names' day becomes time point 0 and np is 0, not 1.
  ASSERT_EQ(np, 0);
  EXPECT_EQ(d->dates[0], datetoi("3/1/95"));
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const int s = slot_of(names[i].first.c_str());
    ASSERT_GE(s, 0);
    EXPECT_FLOAT_EQ(get_pr(s, 0), names[i].second);
    // With sorting declined, the new shares stand in the order in which the names were retrieved.
    EXPECT_EQ(Alarm->positionOf[s], i);
  }
  EXPECT_EQ(ListChanged, 1);
}

TEST_F(ShareListsTest, AddRenameAndARefusedDeleteOfAHeldShare) {
  store_shares({"Abbey", "BP", "Cable"});
  nport[1] = 1;
  // The value 1 is BP's slot, which is also its row in the right-hand list selected below.
  d->holdShare[1][0] = 1;  // BP is held
  retrieve({{"Newco", 55.0f}, {"TENLETTERS", 7.0f}}, true);
  // Deletion is confirmed with Yes, so BP's survival comes from the holding and not from the
  // answer.
  automation::queue_box_answer(BoxAnswer::Yes);  // "Delete BP ..."
  automation::queue_box_answer(BoxAnswer::No);   // "Sort Now"
  std::vector<std::string> right;
  run(
      [&](ui::Window dlg) {
        ASSERT_TRUE(automation::select(dlg, kIdRetrievedList, 0));
        ASSERT_TRUE(automation::click(dlg, kIdAddTo));
        // Row 1 is still TENLETTERS here: adding Newco did not take its row out of the left list,
        // unlike Move All, which empties the list in the test above.
        ASSERT_TRUE(automation::select(dlg, kIdRetrievedList, 1));
        ASSERT_TRUE(automation::select(dlg, kIdStoredList, 0));
        ASSERT_TRUE(automation::click(dlg, kIdRename));
        ASSERT_TRUE(automation::select(dlg, kIdStoredList, 1));
        ASSERT_TRUE(automation::click(dlg, kIdDeleteStored));
        right = items(dlg, kIdStoredList);
        automation::click(dlg, 1);
      },
      true);
  // Renaming takes over the name and marks the row, but the row still shows the stored 10.00 and
  // not the retrieved 7.00. Newco, appended by the Add button, shows its retrieved price.
  EXPECT_EQ(right, (std::vector<std::string>{"TENLETTERS     10.00 *", "BP             20.00",
                                             "Cable          30.00", "Newco          55.00"}));
  EXPECT_STREQ(d2->shareName[0], "TENLETTERS");
  const int newco = slot_of("Newco");
  // Slots 0 to 2 are taken, so the new share goes into slot 3.
  ASSERT_EQ(newco, 3);
  EXPECT_FLOAT_EQ(get_pr(newco, tp("3/1/95")), 55.0f);
  EXPECT_TRUE(share_in_use(1)) << "a held share is not deleted";
  EXPECT_TRUE(shown("Delete BP             20.00"));
  EXPECT_TRUE(shown(
      "Sorry!\nYou cannot delete this share\nIts in one of your portfolios\nDelete the portfolio first"));
}

TEST_F(ShareListsTest, ButtonsWithoutTheirSelectionSaySo) {
  store_shares({"Abbey"});
  retrieve({{"Newco", 1.0f}});
  struct Case {
    int button;
    const char* text;
  } cases[] = {
      {kIdAddTo, "You must select a share in the left box"},
      {kIdRename, "You must select a share in the left & right boxes"},
      {kIdDeleteStored, "You must select a share in the right-hand box"},
  };
  run([&](ui::Window dlg) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      // Selecting -1 clears a selection. It is done for both lists in every case so that no button
      // finds a row left selected.
      ui::list_select(ui::item(dlg, kIdRetrievedList), -1);
      ui::list_select(ui::item(dlg, kIdStoredList), -1);
      // Dropping the earlier boxes lets the size check below count just the box of this click.
      automation::clear_boxes();
      automation::click(dlg, c.button);
      ASSERT_EQ(automation::boxes().size(), 1u);
      EXPECT_EQ(automation::boxes()[0].text, c.text);
    }
    automation::click(dlg, 2);
  });
  EXPECT_EQ(fullns, 1);
  EXPECT_EQ(ListChanged, 0);
}

TEST_F(ShareListsTest, DeleteMarksTheEntryAndOkWithSortNowOrdersWithoutGaps) {
  store_shares({"Delta", "Alpha", "Charlie", "Bravo"});
  // Reverses the shown order but not the slots: Bravo, Charlie, Alpha, Delta. Row 1 of the
  // right-hand list is nevertheless Alpha from slot 1, so that list does not follow shareAt.
  for (int i = 0; i < 4; ++i) Alarm->shareAt[i] = static_cast<int16_t>(3 - i);
  // Answers are used in the order queued. The warning about missing names comes as the dialog
  // opens, before the delete question and the sort question.
  automation::queue_box_answer(BoxAnswer::Ok);   // no retrieved names
  automation::queue_box_answer(BoxAnswer::Yes);  // "Delete Alpha ..."
  automation::queue_box_answer(BoxAnswer::Yes);  // "Sort Now"
  std::vector<std::string> right;
  run([&](ui::Window dlg) {
    ASSERT_TRUE(automation::select(dlg, kIdStoredList, 1));
    ASSERT_TRUE(automation::click(dlg, kIdDeleteStored));
    right = items(dlg, kIdStoredList);
    automation::click(dlg, 1);
  });
  EXPECT_TRUE(
      shown("Warning the left hand box will be empty\nbecause you have not load the teletext shares names"));
  // The row stays in place with a new text, so the rows below keep their index. The Remove button,
  // tested further down, takes the row out instead.
  EXPECT_EQ(right[1], "Deleted");
  EXPECT_TRUE(share_deleted(1));
  // Sort Now puts the shares in slot order, not name order. The order 3, 2, 1, 0 without the
  // deleted slot 1 becomes 0, 2, 3 (Delta, Charlie, Bravo), and the freed last place gets -1.
  const int16_t want[] = {0, 2, 3, -1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Alarm->shareAt[i], want[i]) << i;
  EXPECT_EQ(nns, 3);
  // The whole array is compared, so the unused tail of the saved order has to agree too.
  EXPECT_EQ(std::memcmp(Alarm->savedShareAt, Alarm->shareAt, sizeof Alarm->shareAt), 0);
}

// Cancel after adding and deleting shares puts back the store as the dialog found it, with the
// work not yet saved (a typed price, a changed sector), whichever way the dialog was opened.
TEST_F(ShareListsTest, CancelAfterChangesPutsBackTheUnsavedStore) {
  for (bool csv : {false, true}) {
    SCOPED_TRACE(csv ? "115, the day file" : "the retrieved names");
    // Clears the handler, boxes and answers of the first pass, so that the second way of opening
    // starts fresh.
    automation::reset();
    store_shares({"Abbey", "BP"});
    ASSERT_EQ(pout(files::kSaveV5), 0);  // the file on disk is older than what follows
    // These changes are made after the save, so they exist in memory alone. A Cancel that reloaded
    // the file would bring back 10.00 and lose the 99.00.
    set_pr(0, 1, 99.0f);
    d->sector[1] = 5;
    data_changed = 1;
    // Set because accepting matched prices clears it, as the Show Only Excluded test checks.
    // Cancel has to leave it at 1.
    bAvg = 1;
    retrieve({{"Newco", 5.0f}, {"Other", 6.0f}}, csv);
    run(
        [&](ui::Window dlg) {
          automation::click(dlg, kIdMoveAll);
          ASSERT_TRUE(automation::select(dlg, kIdStoredList, 0));
          automation::queue_box_answer(BoxAnswer::Yes);
          automation::click(dlg, kIdDeleteStored);
          automation::click(dlg, 2);
        },
        csv);
    EXPECT_EQ(fullns, 2);
    EXPECT_TRUE(share_in_use(0));
    EXPECT_STREQ(d2->shareName[1], "BP");
    EXPECT_EQ(slot_of("Newco"), -1);
    EXPECT_EQ(np, 1) << "the names' day is gone again";
    EXPECT_FLOAT_EQ(get_pr(0, 1), 99.0f) << "the typed price is kept";
    EXPECT_EQ(d->sector[1], 5);
    EXPECT_EQ(Alarm->shareAt[0], 0);
    // Place 2 is the first after the two original shares, where an added share would have gone.
    EXPECT_EQ(Alarm->shareAt[2], -1) << "the display order is the one before the dialog";
    EXPECT_EQ(data_changed, 1) << "the unsaved work is still to be saved";
    EXPECT_EQ(bAvg, 1);
    EXPECT_EQ(ListChanged, 0);
  }
}

TEST_F(ShareListsTest, ShowOnlyExcludedListsTheUnmatchedNamesAndPricesTheOthers) {
  store_shares({"Abbey", "BP", "Cable"});
  // Matched and unmatched names alternate, so taking a row out of the list while going through it
  // must not skip the next one.
  retrieve({{"Abbey", 11.5f}, {"Shell", 2.0f}, {"BP", 22.5f}, {"Tesco", 3.0f}});
  bAvg = 1;
  std::vector<std::string> before, declined, after, right;
  run([&](ui::Window dlg) {
    before = items(dlg, kIdRetrievedList);
    // Declining the question has to leave the list as it was and Move All still hidden. The same
    // button is then pressed again and accepted.
    automation::queue_box_answer(BoxAnswer::No);
    automation::click(dlg, kIdExcluded);
    declined = items(dlg, kIdRetrievedList);
    EXPECT_FALSE(ui::is_visible(ui::item(dlg, kIdMoveAll)));
    automation::queue_box_answer(BoxAnswer::Yes);
    automation::click(dlg, kIdExcluded);
    after = items(dlg, kIdRetrievedList);
    right = items(dlg, kIdStoredList);
    EXPECT_TRUE(ui::is_visible(ui::item(dlg, kIdMoveAll)));
    automation::queue_box_answer(BoxAnswer::No);  // "Sort Now"
    automation::click(dlg, 1);
  });
  EXPECT_EQ(before.size(), 4u);
  EXPECT_EQ(declined, before);
  EXPECT_EQ(after, (std::vector<std::string>{"Shell      C4 2.00", "Tesco      C4 3.00"}));
  // The star marks a match. The rows keep the old 10.00 and 20.00 although 11.50 and 22.50 are now
  // stored under the names' day.
  EXPECT_EQ(right, (std::vector<std::string>{"Abbey          10.00 *", "BP             20.00 *",
                                             "Cable          30.00"}));
  const int t = tp("3/1/95");
  ASSERT_GE(t, 0);
  EXPECT_FLOAT_EQ(get_pr(0, t), 11.5f);
  EXPECT_FLOAT_EQ(get_pr(1, t), 22.5f);
  // Cable had no retrieved name, so its price on the new day is 0.
  EXPECT_FLOAT_EQ(get_pr(2, t), 0.0f);
  EXPECT_EQ(data_changed, 1) << "the matched prices are unsaved changes";
  EXPECT_EQ(bAvg, 0) << "the averages no longer cover the prices";
}

// A Teletext 2000 + 400 download leaves both kinds of names: the Teletext 2000 pages' (digit ':')
// with the closing prices of the day before, the Teletext 400 pages' with the file's own day's.
// Matching and adding give each price to its own day.
TEST_F(ShareListsTest, TheNamesOfBothDownloadsKeepTheirOwnDays) {
  store_shares({"Abbey", "BP"});
  d->dates[1] = datetoi("3/1/95");  // 1/1/95 and 3/1/95 in the store; 4/1/95 not yet
  // Written out by hand because retrieve() gives every name the digit ':'. The digit stands
  // directly before the price, so "112.000000" is digit 1 with price 12, and "17.000000" is digit
  // 1 with price 7.
  put("SNAMES.NNN",
      "4 4/1/95\nAbbey      :11.000000\nNewco      :5.000000\nAbbey      112.000000\nLate       17.000000\n");
  std::vector<std::string> left;
  // The one answer is for OK. Import All does its matching here without an answer queued for it,
  // unlike the Show Only Excluded button.
  automation::queue_box_answer(BoxAnswer::No);  // "Sort Now"
  run([&](ui::Window dlg) {
    automation::click(dlg, kIdImportAll);
    left = items(dlg, kIdRetrievedList);
    automation::click(dlg, kIdMoveAll);
    automation::click(dlg, 1);
  });
  // Both Abbey rows are matched and gone. The column after the name shows C4 for the digit ':' and
  // C1 for the digit 1.
  EXPECT_EQ(left, (std::vector<std::string>{"Newco      C4 5.00", "Late       C1 7.00"}));
  const int yesterday = tp("3/1/95"), today = tp("4/1/95");
  ASSERT_EQ(yesterday, 1);
  ASSERT_EQ(today, 2);
  // Time point 1 held 10 for Abbey, so the matching has replaced a stored price here, while 4/1/95
  // was added as time point 2.
  EXPECT_FLOAT_EQ(get_pr(0, yesterday), 11.0f) << "not today's price over yesterday's";
  EXPECT_FLOAT_EQ(get_pr(0, today), 12.0f);
  EXPECT_FLOAT_EQ(get_pr(slot_of("Newco"), yesterday), 5.0f);
  EXPECT_FLOAT_EQ(get_pr(slot_of("Newco"), today), 0.0f);
  EXPECT_FLOAT_EQ(get_pr(slot_of("Late"), yesterday), 0.0f);
  EXPECT_FLOAT_EQ(get_pr(slot_of("Late"), today), 7.0f);
}

TEST_F(ShareListsTest, CancelAfterImportAllTakesThePricesBack) {
  store_shares({"Abbey", "BP"});
  const float before = get_pr(1, 1);
  retrieve({{"Abbey", 11.5f}, {"BP", 22.5f}, {"Shell", 2.0f}});
  run([&](ui::Window dlg) {
    automation::click(dlg, kIdImportAll);
    // The import writes to the store at once, not at OK, so Cancel has to undo the day and its
    // prices.
    EXPECT_EQ(tp("3/1/95"), 2) << "the names' day is in the store while the dialog is open";
    automation::click(dlg, 2);
  });
  EXPECT_EQ(np, 1) << "the names' day is gone again";
  EXPECT_EQ(tp("3/1/95"), -1);
  // Time point 2 lies beyond np again. Its cell must still be back at 0, or the next day added
  // there would start with Abbey's 11.50.
  EXPECT_FLOAT_EQ(get_pr(0, 2), 0);
  EXPECT_FLOAT_EQ(get_pr(1, 1), before);
  EXPECT_EQ(data_changed, 0) << "nothing is left to save";
}

TEST_F(ShareListsTest, EveryButtonTextFitsWithAMargin) {
  retrieve({{"Abbey", 1.0f}});
  run([&](ui::Window dlg) {
    for (int id : {kIdAddTo, kIdRename, kIdDeleteStored, kIdExcluded, kIdImportAll, kIdRemove, kIdMoveAll,
                   kIdDeleteRetrieved, 1, 2}) {
      auto* b = qobject_cast<QPushButton*>(ui::widget_of(ui::item(dlg, id)));
      ASSERT_NE(b, nullptr) << id;
      SCOPED_TRACE(b->text().toStdString());
      // The '&' marks the shortcut letter and is not drawn, so it is taken out before measuring.
      // text() returns a copy, so the button keeps its own. The 12 pixels are the margin for both
      // sides together: a text 60 wide needs a button of at least 72.
      EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 12, b->width());
    }
    automation::click(dlg, 2);
  });
}

TEST_F(ShareListsTest, AFullCalendarRefusesTheNamesDate) {
  store_shares({"Abbey"});
  DayNumber x = datetoi("3/1/95");
  // Each step starts from the day just stored, so every time point gets its own date. With np at
  // kMaxNp no place is left for another.
  for (int t = 0; t < kTimePoints; ++t) d->dates[t] = x = PreviousDay(x, 1);
  np = kMaxNp;
  set_pr(0, kMaxNp, 10.0f);
  // Remembered to show that a refused date has not pushed the last day out of the calendar.
  const uint16_t last = d->dates[kMaxNp];
  retrieve({{"Abbey", 9.0f}});  // 3/1/95 would come before all 250 days
  run([&](ui::Window dlg) {
    automation::click(dlg, kIdImportAll);
    automation::click(dlg, 2);
  });
  EXPECT_TRUE(shown("Delete some of the \nDates using the Edit \nmenu function"));
  EXPECT_EQ(np, kMaxNp);
  EXPECT_EQ(d->dates[kMaxNp], last);
  EXPECT_FLOAT_EQ(get_pr(0, kMaxNp), 10.0f) << "no price is written without its time point";
}

TEST_F(ShareListsTest, RightSelectionFollowsIntoTheRetrievedNames) {
  store_shares({"BARCLAYS", "BP"});
  // BPB stands before BP on purpose: a search for names merely beginning with "BP" would stop at
  // row 2 instead of row 3.
  retrieve({{"ABBEY", 1.0f}, {"BARCLAY", 2.0f}, {"BPB", 3.0f}, {"BP", 4.0f}});
  std::vector<int> followed;
  run([&](ui::Window dlg) {
    for (int j : {0, 1}) {
      automation::select(dlg, kIdStoredList, j);
      followed.push_back(ui::list_selection(ui::item(dlg, kIdRetrievedList)));
    }
    automation::click(dlg, 2);
  });
  // "BARCLAYS" matches on its first 7 characters, "BP" and its blanks on "BP " before "BP".
  EXPECT_EQ(followed, (std::vector<int>{1, 3}));
}

TEST_F(ShareListsTest, RemoveAndDeleteOnTheLeftInTheExcludedMode) {
  store_shares({"Abbey", "BP"});
  // Neither name is in the store, so both are still on the left after Import All and row 1 is
  // Tesco.
  retrieve({{"Shell", 2.0f}, {"Tesco", 3.0f}});
  std::vector<std::string> left, right;
  run([&](ui::Window dlg) {
    automation::click(dlg, kIdImportAll);
    ASSERT_TRUE(automation::select(dlg, kIdRetrievedList, 1));
    automation::click(dlg, kIdDeleteRetrieved);
    ASSERT_TRUE(automation::select(dlg, kIdStoredList, 1));
    automation::click(dlg, kIdRemove);
    left = items(dlg, kIdRetrievedList);
    right = items(dlg, kIdStoredList);
    automation::queue_box_answer(BoxAnswer::No);
    automation::click(dlg, 1);
  });
  // Deleting on the left drops Tesco altogether. Remove moves BP across, and its row keeps the
  // form of the right-hand list, without the C4 column. After OK its slot counts as deleted.
  EXPECT_EQ(left, (std::vector<std::string>{"Shell      C4 2.00", "BP             20.00"}));
  EXPECT_EQ(right, (std::vector<std::string>{"Abbey          10.00"}));
  EXPECT_TRUE(share_deleted(1));
}

// Adds nothing to the fixture. It gives the tests of commands and full lists a suite name of their
// own, so they can be run separately.
class ShareListsCommandTest : public ShareListsTest {};

TEST_F(ShareListsCommandTest, ChangeStoredSharesSavesFirstOrStops) {
  struct Case {
    const char* what;
    BoxAnswer answer;
    bool opened;
    bool saved;
  } cases[] = {
      {"declined", BoxAnswer::No, false, false},
      {"saved, then the dialog", BoxAnswer::Yes, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed in each case, so that a file found afterwards was written by this case's command.
    std::remove("SLDATA.DAT");
    store_shares({"Abbey"});
    data_changed = 1;
    automation::reset();
    automation::queue_box_answer(c.answer);
    bool opened = false;
    automation::on_dialog("ShareLists", [&](ui::Window dlg) {
      opened = true;
      automation::click(dlg, 2);
    });
    change_stored_shares(0);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(!get("SLDATA.DAT").empty(), c.saved);
    // The dialog is cancelled, so a data_changed of 0 comes from the save made before it opened.
    EXPECT_EQ(data_changed, c.saved ? 0 : 1);
    ASSERT_FALSE(automation::boxes().empty());
    EXPECT_EQ(automation::boxes()[0].text, "Before running this option data will be saved. Continue");
  }
}

TEST_F(ShareListsCommandTest, FullListsMatchInTheDialog) {
  std::vector<std::string> names;
  for (int s = 0; s < kMaxShares; ++s) names.push_back("SH" + std::to_string(10000 + s));
  store_shares(names);
  std::vector<std::pair<std::string, float>> got;
  // The first 2000 names repeat stored shares and the last 500 are new, so 2500 - 2000 = 500 must
  // stay on the left.
  for (int i = 0; i < 2500; ++i) got.emplace_back(i < 2000 ? names[i] : "NEW" + std::to_string(i), 1.0f + i);
  retrieve(got);
  size_t left = 0;
  run([&](ui::Window dlg) {
    automation::click(dlg, kIdImportAll);
    left = items(dlg, kIdRetrievedList).size();
    automation::click(dlg, 2);
  });
  EXPECT_EQ(left, 500u);
}

TEST_F(ShareListsCommandTest, OnlyAnEscapeWhileTheMatchingRunsStopsIt) {
  std::vector<std::string> names;
  std::vector<std::pair<std::string, float>> got;
  for (int s = 0; s < 200; ++s) {
    names.push_back("SH" + std::to_string(10000 + s));
    got.emplace_back(names.back(), 1.0f);
  }
  // A window that presses Escape when its message arrives: posted before the click, it comes
  // at the matching's first look at the interface.
  const ui::Window presser = ui::create_window(
      [](ui::Window w, ui::Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
        if (m == ui::user_message(1)) automation::escape();
        return ui::default_window_proc(w, m, wp, lp);
      },
      "Escape", {0, 0, 10, 10});
  struct Case {
    const char* when;
    bool during;
    bool stopped;
  };
  const Case cases[] = {{"Escape that closed a menu before", false, false},
                        {"Escape while it runs", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    store_shares(names);
    retrieve(got);
    int marked = 0;
    const ui::LParam result = run([&](ui::Window dlg) {
      if (c.during)
        ui::post_message(presser, ui::user_message(1));
      else
        automation::escape();
      automation::click(dlg, kIdImportAll);
      // Counts the starred rows of this case. When the import was stopped, the count shows how far
      // it got.
      for (const std::string& e : items(dlg, kIdStoredList)) marked += e.back() == '*';
      // A stopped import has already ended the dialog with the Cancel result 2, so OK is clicked
      // just for the complete one, which then returns 1.
      if (marked == 200) {  // not stopped: the dialog is still open
        automation::queue_box_answer(BoxAnswer::No);
        automation::click(dlg, 1);
      }
    });
    EXPECT_EQ(result, c.stopped ? 2 : 1);
    // Something must have been matched, which shows that the Escape came during the run and not
    // before it.
    EXPECT_GT(marked, 0);
    if (c.stopped) {
      EXPECT_LT(marked, 200) << "the matching stops at the first look at the interface after Escape";
    } else {
      EXPECT_EQ(marked, 200);
    }
  }
  ui::destroy_window(presser);
}

TEST_F(ShareListsCommandTest, MoveAllStopsAtAFullStoreLeavingNoStrayEntry) {
  std::vector<std::pair<std::string, float>> got;
  for (int i = 0; i < 2500; ++i) got.emplace_back("NEW" + std::to_string(i), 1.0f + i);
  retrieve(got);
  std::vector<std::string> left;
  size_t right = 0;
  automation::queue_box_answer(BoxAnswer::No);  // "Sort Now"
  run([&](ui::Window dlg) {
    automation::click(dlg, kIdMoveAll);
    left = items(dlg, kIdRetrievedList);
    right = items(dlg, kIdStoredList).size();
    automation::click(dlg, 1);
  });
  EXPECT_EQ(fullns, kMaxShares);
  EXPECT_EQ(right, static_cast<size_t>(kMaxShares));
  // The store takes 2400 of the 2500 names, so 100 stay on the left. Counting from 0, NEW2400 is
  // the first one refused.
  ASSERT_EQ(left.size(), 100u);
  EXPECT_EQ(left[0].substr(0, 7), "NEW2400") << "the refused name is still offered";
  EXPECT_EQ(nns, kMaxShares);
  // The order arrays have room beyond the last share. The refused name must not have left an entry
  // there.
  EXPECT_EQ(Alarm->shareAt[kMaxShares], -1);
  EXPECT_EQ(Alarm->positionOf[kMaxShares], -1);
}
// The list commands work on the whole committed order even while the chooser shows a sector:
// six shares, the "Oils" filter leaving two of them.
TEST_F(ShareListsCommandTest, ListCommandsUnderAFilterKeepEveryShareInTheOrder) {
  struct Case {
    const char* what;
    std::function<void()> command;
    // Compared with the saved order for as many places as are listed. A trailing -1 therefore also
    // checks that the gap was closed.
    std::vector<int16_t> order;  // the committed order afterwards
  };
  const Case cases[] = {
      {"621 sort by name", [] { IndependentOrder(); }, {5, 4, 3, 2, 1, 0}},
      {"617 delete zero priced",
       [] {
         // A zero at the last time point is enough: the share still has its price of 20 on the
         // first day and is deleted all the same.
         set_pr(1, np, 0.0f);  // in the filter
         set_pr(2, np, 0.0f);  // outside it
         delete_zero_priced(0);
       },
       {0, 3, 4, 5, -1, -1}},
      {"115 day file, OK and Sort Now",
       [] {
         retrieve({{"Echo", 5.0f}}, true);
         automation::on_dialog("CSVShareLists", [](ui::Window dlg) { automation::click(dlg, 1); });
         automation::queue_box_answer(BoxAnswer::Yes);  // "Sort Now"
         read_csv_day(0);
       },
       {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    automation::reset();
    store_shares({"Foxtrot", "Echo", "Delta", "Charlie", "Bravo", "Alpha"});
    std::snprintf(sectors[3], kSectorNameSize, "Oils");
    // Slots 1 and 4, Echo and Bravo, get sector 3, whose name was set to "Oils" above.
    for (int s = 0; s < 6; ++s) d->sector[s] = static_cast<int16_t>(s == 1 || s == 4 ? 3 : 0);
    SetSort("Oils");
    // Makes sure the filter is really active, since otherwise the command would run on the full
    // list and prove nothing.
    ASSERT_EQ(ns, 2);
    c.command();
    for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(Alarm->savedShareAt[i], c.order[i]) << i;
    EXPECT_EQ(ns, 6) << "the whole list is shown afterwards";
    EXPECT_EQ(std::memcmp(Alarm->shareAt, Alarm->savedShareAt, sizeof Alarm->shareAt), 0);
  }
}

// The sort in its cancellable progress window, under a stand-in main window whose idle pump sends
// the slice command.
TEST_F(ShareListsCommandTest, SortByNameRunsInItsWindowAndCancelKeepsTheOrder) {
  hwndMain = ui::create_window(
      [](ui::Window w, ui::Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
        // The idle message carries the waiting dialog's window in lp. Each one is answered with
        // the slice command, which moves the sort on by one step. Without it the sort would not
        // advance in this test.
        if (m == ui::Msg::EnterIdle && lp != 0)
          ui::send_message(static_cast<ui::Window>(lp), ui::Msg::Command, ui::make_wparam(kSliceCommand, 0));
        return ui::default_window_proc(w, m, wp, lp);
      },
      "main", {0, 0, 200, 100});
  ASSERT_NE(hwndMain, 0u);
  register_dialogs();
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "completed");
    store_shares({"Delta", "Alpha", "Charlie"});
    // Also drops the Cancel handler of the first pass, so that the second sort can run to its end.
    automation::reset();
    if (cancel) automation::on_dialog("WAITESC", [](ui::Window dlg) { automation::click(dlg, 2); });
    EXPECT_EQ(IndependentOrder(), !cancel);
    // Alpha (1), Charlie (2), Delta (0) is the order by name. A cancelled sort must leave 0, 1, 2
    // and not a half-sorted list.
    const std::vector<int16_t> want = cancel ? std::vector<int16_t>{0, 1, 2} : std::vector<int16_t>{1, 2, 0};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Alarm->shareAt[i], want[i]) << i;
    EXPECT_EQ(nns, 3);
    EXPECT_EQ(shown("Sort Complete"), !cancel);
  }
  ui::destroy_window(hwndMain);
  // The global outlives the test, so it is cleared to keep later tests from using the destroyed
  // window.
  hwndMain = 0;
}

}  // namespace
