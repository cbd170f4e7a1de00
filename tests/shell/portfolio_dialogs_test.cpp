// The portfolio dialogs driven through their controls, offscreen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sys/clock.h"
#include "platform/sys/file_util.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "portfolio/holdings.h"
#include "portfolio/ledger.h"
#include "portfolio/qif_file.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/portfolio_dialogs.h"
#include "shell/resources/menus.h"
#include "shell/resources/portfolio_dialogs.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_list.h"
#include "shell/shell_state.h"
#include "state/startup_mode.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"

namespace au = ui::automation;

namespace {

// Fixture for driving the portfolio dialogs without a visible screen. A test fills the store,
// registers a handler under a dialog's name and then calls the init function that opens the
// dialog. The handler works the controls, checks their texts and closes the dialog, and the test
// then checks what reached d, the message boxes and the files. A handler has to be registered
// before the step that opens its dialog. The store is allocated once for the suite, so SetUp puts
// the globals it shares between tests back to known values.
class PortfolioDialogTest : public quotix_test::ScratchDirTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(alloc_store());
    register_menus();
    install_share_list();
    install_portfolio();
  }
  static void TearDownTestSuite() { free_store(); }
  void SetUp() override {
    quotix_test::ScratchDirTest::SetUp();
    au::reset();
    zero_data();
    std::memset(d, 0, sizeof *d);
    for (int p = 0; p < kPortfolios; ++p) {
      nport[p] = 0;
      // After the memset each line would name share 0, which is a real share, so an empty line has
      // to be marked with -1.
      for (int h = 0; h < kHoldings; ++h) d->holdShare[p][h] = -1;
    }
    hwndMain = 0;
    hDlg_List = 0;
    page = 1;
    pn = 0;
    data_changed = 0;
    bOffLine = 0;
    clock_->set_local_time(2012, 1, 3);
    // Three shares on two days a year apart; SHARE0 goes from 250p to 300p.
    for (int i = 0; i < 3; ++i) std::snprintf(d2->shareName[i], kNameSize, "SHARE%d", i);
    fullns = ns = nns = 3;
    // Slots 0 to 2 map to themselves in both directions; the others get -1 and hold no share.
    for (int i = 0; i < kSlots; ++i)
      Alarm->shareAt[i] = Alarm->positionOf[i] = static_cast<int16_t>(i < 3 ? i : -1);
    // np is the index of the newest day, not a count: two days are stored, so it is 1.
    np = 1;
    d->dates[0] = datetoi("3/1/2011");
    d->dates[1] = datetoi("3/1/2012");
    for (int s = 0; s < 3; ++s) {
      // Prices are in pence while the dialogs show pounds: 100 shares at 300 appear as 300.00.
      set_prices(s, 0, 250.0f);
      set_prices(s, 1, 300.0f);
    }
  }
  void TearDown() override {
    au::reset();
    quotix_test::ScratchDirTest::TearDown();
  }
  // Writes a holding straight into the store, bought at 250p on the first day, without going
  // through the dialogs or a ledger file. nport is only ever raised, to h + 1, so filling a lower
  // line later does not shorten the portfolio.
  static void hold(int p, int h, int share, int qty) {
    d->holdShare[p][h] = static_cast<int16_t>(share);
    d->holdQty[p][h] = static_cast<int16_t>(qty);
    d->holdBuyPrice[p][h] = 250;
    d->holdBuyDate[p][h] = d->dates[0];
    if (nport[p] <= h) nport[p] = static_cast<int16_t>(h + 1);
  }
  static std::string text(ui::Window dlg, int id) { return au::text(dlg, id); }
  // Comparing the whole list checks both the wording of the boxes and that no further box
  // appeared.
  static std::vector<std::string> box_texts() {
    std::vector<std::string> t;
    for (const auto& b : au::boxes()) t.push_back(b.text);
    return t;
  }
  platform::ScopedFakeClock clock_;
};

TEST_F(PortfolioDialogTest, ListShowsHoldingsTotalsAndGreysWhatIsNotBuilt) {
  hold(0, 0, 1, 100);
  hold(0, 1, 7, 100);  // slot 7 holds no share: never valued
  // The checks inside a handler are skipped silently if its dialog never opens, so the flag is
  // tested after the call.
  bool ran = false;
  au::on_dialog("SPORT", [&](ui::Window dlg) {
    ran = true;
    EXPECT_EQ(text(dlg, sport::kName0), "SHARE1");
    // 100 shares x 300p = 300.00, and the profit is 100 x (300 - 250)p = 50.00. The line for slot
    // 7 adds nothing to the total.
    EXPECT_EQ(text(dlg, sport::kValue0), "300.00");
    EXPECT_EQ(text(dlg, sport::kProfit0), "50.00");
    EXPECT_EQ(text(dlg, sport::kName0 + 1), "No data");
    EXPECT_EQ(text(dlg, sport::kValue0 + 1), "");
    EXPECT_EQ(text(dlg, sport::kTotal), "50.00");
    EXPECT_EQ(text(dlg, sport::kNumber), "1");
    // The year is shown as years since 1900, so 2012 appears as 112.
    EXPECT_EQ(text(dlg, sport::kDate), "3/1/112");
    EXPECT_FALSE(ui::is_enabled(ui::item(dlg, sport::kPrint)));
    // The second portfolio is empty.
    EXPECT_TRUE(au::scroll(dlg, sport::kPortfolioBar, ui::ScrollCode::LineDown));
    EXPECT_EQ(text(dlg, sport::kNumber), "2");
    EXPECT_EQ(text(dlg, sport::kName0), "No data");
    EXPECT_EQ(text(dlg, sport::kTotal), "0.00");
    au::click(dlg, sport::kOk);
  });
  init_port(0);
  EXPECT_TRUE(ran);
  // pn counts from 0 while the dialog counts from 1, and it keeps the portfolio last shown after
  // the dialog closes.
  EXPECT_EQ(pn, 1);

  // The line menu's chart kinds are greyed while no chart window is built.
  au::on_dialog("SPORT", [&](ui::Window dlg) {
    // The answer is queued before the click because the menu opens inside the click. Scrolling to
    // the top first returns from the empty portfolio 2 to the one whose first line is SHARE1.
    au::queue_popup_choice(0);
    au::scroll(dlg, sport::kPortfolioBar, ui::ScrollCode::Top);
    au::click(dlg, sport::kName0);
    au::click(dlg, sport::kOk);
  });
  init_port(0);
  const ui::MenuTemplate* menu = ui::find_menu("schoice");
  ASSERT_NE(menu, nullptr);
  // The chart kinds sit in a submenu, hence the three nested loops. The flags are read from the
  // registered template, after the dialog has closed.
  int greyed = 0;
  for (const auto& top : menu->items)
    for (const auto& it : top.items)
      for (const auto& kind : it.items) greyed += (kind.flags & ui::kGrayed) ? 1 : 0;
  EXPECT_EQ(greyed, 5);
}

TEST_F(PortfolioDialogTest, AddingAShareBuysItThroughItsLedger) {
  au::on_dialog("SPORT", [&](ui::Window dlg) {
    // The handlers for the inner dialogs are set up before the click on the empty line below,
    // since that one click runs the share list, the ledger and the holding dialog in turn.
    au::on_dialog("SLIST", [&](ui::Window list) {
      // The list has to stay open after this click, or the choice of SHARE2 on the next line would
      // have no dialog to act on.
      au::click(list, slist::kName0 + 5);  // "No data": nothing
      au::click(list, slist::kName0 + 2);
    });
    au::on_dialog("TRANSACTIONS", [&](ui::Window t) {
      EXPECT_EQ(text(t, trans::kName), "SHARE2");
      au::type(t, trans::kDate0, "3/1/2011");
      au::type(t, trans::kNumber0, "40");
      au::click(t, trans::kBuy);
      au::click(t, trans::kOk);
    });
    au::on_dialog("SEPORT", [&](ui::Window e) {
      // The 40 shares bought in the ledger arrive as the holding's number, without being typed
      // again.
      EXPECT_EQ(text(e, seport::kNumber), "40");
      au::click(e, seport::kOk);
    });
    au::click(dlg, sport::kName0);
    EXPECT_EQ(text(dlg, sport::kName0), "SHARE2");
    // 40 shares at the newest price: 40 x 300p = 120.00.
    EXPECT_EQ(text(dlg, sport::kValue0), "120.00");
    au::click(dlg, sport::kOk);
  });
  init_port(0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Choose the share you want to add to the portfolio"});
  EXPECT_EQ(au::beeps(), 1);
  EXPECT_EQ(nport[0], 1);
  EXPECT_EQ(d->holdQty[0][0], 40);
  EXPECT_EQ(data_changed, 1);
  // A ledger file is named after the portfolio and the line, both counted from 0.
  EXPECT_TRUE(platform::file_exists("T00.QIF"));
}

TEST_F(PortfolioDialogTest, AFullPortfolioRefusesAndDeleteRemovesALine) {
  for (int h = 0; h < kMaxAddHoldings; ++h) hold(2, h, h % 3, 10);
  put("T21.QIF", "second");
  pn = 2;
  au::on_dialog("SPORT", [&](ui::Window dlg) {
    au::scroll(dlg, sport::kPageBar, ui::ScrollCode::Bottom);
    EXPECT_EQ(text(dlg, sport::kPageNo), "3");
    au::click(dlg, sport::kName0 + 13);  // holding 41: an empty line
    au::scroll(dlg, sport::kPageBar, ui::ScrollCode::Top);
    au::queue_popup_choice(1023);
    au::click(dlg, sport::kName0);
    EXPECT_EQ(text(dlg, sport::kName0), "SHARE1");
    au::click(dlg, sport::kOk);
  });
  init_port(0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Portfolio 3 is full!"});
  EXPECT_EQ(nport[2], 40);
  EXPECT_EQ(get("T20.QIF"), "second");
}

TEST_F(PortfolioDialogTest, HoldingReadsItsFieldsAndMatchesEverySector) {
  // The sector is matched by its text and stored as its index. An entry this far into the table
  // fails to match if the search stops early.
  std::snprintf(sectors[45], kSectorNameSize, "Oil Services");
  hold(0, 0, 0, 100);
  au::on_dialog("SEPORT", [&](ui::Window dlg) {
    EXPECT_FALSE(ui::is_enabled(ui::item(dlg, seport::kGraph)));
    EXPECT_TRUE(ui::is_enabled(ui::item(dlg, seport::kPrint)));
    au::type(dlg, seport::kSector, "Oil Services");
    au::type(dlg, seport::kDividend, "5");
    au::click(dlg, seport::kAutoOn);
    au::click(dlg, seport::kReCalc);
    // 100 x 300p + 5.00 dividend = 305.00. Automatic commission adds nothing because SetUp left
    // the rates at zero.
    EXPECT_EQ(text(dlg, seport::kReceived), "305.00");
    au::click(dlg, seport::kOk);
  });
  init_portedit(0, 0, 0);
  EXPECT_EQ(d->sector[0], 45);
  EXPECT_EQ(d->holdDividend[0][0], 5.0f);
  EXPECT_EQ(d->holdAutoComm[0][0], 1);
  EXPECT_EQ(data_changed, 1);

  // Untouched fields keep their stored values unrounded.
  d->peRatio[0] = 12.3456f;
  data_changed = 0;
  au::on_dialog("SEPORT", [&](ui::Window dlg) { au::click(dlg, seport::kOk); });
  init_portedit(0, 0, 0);
  EXPECT_EQ(d->peRatio[0], 12.3456f);
  EXPECT_EQ(data_changed, 0);
}

TEST_F(PortfolioDialogTest, PrintReportsTheHoldingWithTheTotalsOfTheTypedFields) {
  const ui::Window owner = ui::create_window(ui::default_window_proc, "Quotix", {0, 0, 400, 300});
  // The fixture leaves the main window at 0, so the test makes its own text window for the report
  // to land in.
  hwndTextWin = ui::create_control(owner, ui::ControlKind::MultiEdit, kIdTextWin, "", {0, 0, 400, 300});
  hold(0, 0, 0, 100);
  au::on_dialog("SEPORT", [&](ui::Window dlg) {
    au::type(dlg, seport::kDividend, "5");  // not re-calculated before Print
    au::click(dlg, seport::kPrint);
    au::click(dlg, seport::kOk);
  });
  init_portedit(0, 0, 0);
  const std::string report = ui::get_text(hwndTextWin);
  // Position 0 means the report starts the window's text, with nothing written before it.
  EXPECT_EQ(report.find("\r\n\r\nShare        SHARE0         \r\n"), 0u) << report;
  EXPECT_NE(report.find("\r\nDividend     5.00           \r\n"), std::string::npos) << report;
  // Total received: 100 at 300p and the dividend.
  EXPECT_NE(report.find("300.00         100            0.00           305.00         \r\n"),
            std::string::npos)
      << report;
  ui::destroy_window(owner);
  // The global would otherwise keep the handle of a destroyed window for the tests that follow.
  hwndTextWin = 0;
}

TEST_F(PortfolioDialogTest, ScrollBarsStepTheDateBoughtAndTheLedgerRows) {
  hold(0, 0, 0, 100);
  au::on_dialog("SEPORT", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, seport::kPriceBought), "250.00");
    // Moves from the first stored day to the second, and the price bought follows from 250 to that
    // day's 300.
    au::scroll(dlg, seport::kDateBar, ui::ScrollCode::LineDown);
    EXPECT_EQ(text(dlg, seport::kDateBought), "3/1/112");
    EXPECT_EQ(text(dlg, seport::kPriceBought), "300.00");
    au::scroll(dlg, seport::kDateBar, ui::ScrollCode::LineDown);  // no later time point
    EXPECT_EQ(text(dlg, seport::kDateBought), "3/1/112");
    au::click(dlg, seport::kOk);
  });
  init_portedit(0, 0, 0);
  EXPECT_EQ(d->holdBuyDate[0][0], d->dates[1]);

  // The file is written before the ledger opens, which reads it. Each entry's quantity is its own
  // index, so the number in a row tells which entry the row shows.
  put(
      "T00.QIF", "!Type:Invst\r\n" + [] {
        std::string t;
        for (int i = 0; i < 12; ++i) t += "D01/03/95\r\nNBuy\r\nQ" + std::to_string(i) + "\r\n^^\r\n";
        return t;
      }());
  au::on_dialog("TRANSACTIONS", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, trans::kNumber0 + 5), "5");
    au::scroll(dlg, trans::kBar, ui::ScrollCode::LineDown);
    // A line step moves five entries: entry 5 goes from row 5 to row 0, and row 5 then shows entry
    // 10.
    EXPECT_EQ(text(dlg, trans::kNumber0), "5");
    EXPECT_EQ(text(dlg, trans::kNumber0 + 5), "10");
    au::scroll(dlg, trans::kBar, ui::ScrollCode::Bottom);
    EXPECT_EQ(text(dlg, trans::kNumber0), "0") << "entry 25 is empty";
    EXPECT_EQ(text(dlg, trans::kDate0), "No Date");
    au::click(dlg, trans::kCancel);
  });
  init_transactions(0, 0, 0, 0);
}

// Without a price on the newest day the holding shows and sells at its last price.
TEST_F(PortfolioDialogTest, AHoldingWithoutANewestPriceUsesItsLastPrice) {
  // A price of 0 stands for no price that day, so the sale price falls back to the first day's
  // 250.
  set_prices(0, 1, 0.0f);
  hold(0, 0, 0, 100);
  d->holdBuyPrice[0][0] = 200;
  au::on_dialog("SEPORT", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, seport::kSalePrice), "250.00");
    EXPECT_EQ(text(dlg, seport::kReceived), "250.00");
    // This handler is set before the Sell click, which opens the dialog it serves.
    au::on_dialog("SSELL", [&](ui::Window s) {
      au::type(s, ssell::kNumber, "40");
      au::click(s, ssell::kOk);
    });
    au::click(dlg, seport::kSell);
    au::click(dlg, seport::kOk);
  });
  init_portedit(0, 0, 0);
  EXPECT_EQ(d->holdQty[0][0], 60);
  EXPECT_FLOAT_EQ(d->holdTaken[0][0], 20.0f) << "40 x (250 - 200) / 100";
}

TEST_F(PortfolioDialogTest, ANumberBeyondWhatAHoldingKeepsStopsAtItsLimit) {
  hold(0, 0, 0, 100);
  au::on_dialog("SEPORT", [&](ui::Window dlg) {
    // The quantity is kept in 16 signed bits. Cast without a limit, 40000 would turn into 40000 -
    // 65536 = -25536.
    au::type(dlg, seport::kNumber, "40000");
    au::click(dlg, seport::kReCalc);
    EXPECT_EQ(text(dlg, seport::kNumber), "32767");
    au::click(dlg, seport::kOk);
  });
  init_portedit(0, 0, 0);
  EXPECT_EQ(d->holdQty[0][0], 32767);
}

TEST_F(PortfolioDialogTest, SellingMoreThanHeldIsRefused) {
  hold(0, 0, 0, 100);
  au::on_dialog("SEPORT", [&](ui::Window dlg) {
    au::on_dialog("SSELL", [&](ui::Window s) {
      au::type(s, ssell::kNumber, "101");
      au::click(s, ssell::kOk);
    });
    au::click(dlg, seport::kSell);
    EXPECT_EQ(text(dlg, seport::kNumber), "100");
    // A new handler for the second sale. Cancelling must add neither a box nor a change, so the
    // list checked below still has one entry.
    au::on_dialog("SSELL", [&](ui::Window s) { au::click(s, ssell::kCancel); });
    au::click(dlg, seport::kSell);
    au::click(dlg, seport::kOk);
  });
  init_portedit(0, 0, 0);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"You cannot sell more shares than you have got!"});
  EXPECT_EQ(d->holdQty[0][0], 100);
  EXPECT_EQ(d->holdTaken[0][0], 0.0f);
}

TEST_F(PortfolioDialogTest, TariffKeepsRateFourAndCancelKeepsTheRates) {
  d->commRate4 = 0.001f;
  // The total shown is the sum of the three bands, 3 x 1000 = 3000.00. Rates are stored as
  // fractions and shown as percentages, so 0.001 appears as 0.10.
  d->commBand1 = d->commBand2 = d->commBand3 = 1000;
  d->commMinMode = 1;
  au::on_dialog("SCOMM", [&](ui::Window dlg) {
    EXPECT_EQ(text(dlg, scomm::kRate4), "0.10");
    EXPECT_EQ(text(dlg, scomm::kBandTotal), "3000.00");
    au::type(dlg, scomm::kRate1, "2");
    au::click(dlg, scomm::kFixed);  // the mode switches at once
    au::click(dlg, scomm::kCancel);
  });
  init_commission(0);
  EXPECT_EQ(d->commRate4, 0.001f);
  EXPECT_EQ(d->commRate1, 0.0f);
  // Cancel drops the typed rate, but the change of mode was stored when the button was clicked and
  // stays.
  EXPECT_EQ(d->commMinMode, 0);
  au::on_dialog("SCOMM", [&](ui::Window dlg) {
    au::type(dlg, scomm::kRate1, "1.75");
    au::type(dlg, scomm::kBand2, "500");
    au::click(dlg, scomm::kOk);
  });
  init_commission(0);
  EXPECT_FLOAT_EQ(d->commRate1, 0.0175f);
  // The fourth band is the sum of the other three: 1000 + 500 + 1000.
  EXPECT_EQ(d->commBand4, 2500.0f);
  EXPECT_EQ(d->commRate4, 0.001f);
}

TEST_F(PortfolioDialogTest, LedgerKeepsLongCommentsAndStaysOpenWhenItCannotSave) {
  hold(0, 0, 0, 0);
  // 8 + 120 = 128 characters, longer than the 99 the ledger keeps. The commas check that the text
  // is not cut at a separator.
  const std::string comment = "a, b, c " + std::string(120, 'z');
  int opened = 0;
  au::on_dialog("TRANSACTIONS", [&](ui::Window dlg) {
    ++opened;
    au::type(dlg, trans::kComment, comment);
    au::type(dlg, trans::kNumber0 + 1, "5");  // selects row 1, storing row 0's comment
    EXPECT_EQ(text(dlg, trans::kComment), "");
    // The first write from here on fails. The fault is switched off straight after the click so
    // that later writes work again.
    platform::set_write_fault_after(0);
    au::click(dlg, trans::kOk);
    platform::set_write_fault_after(-1);
    EXPECT_TRUE(ui::is_dialog(dlg));
    au::click(dlg, trans::kCancel);
  });
  EXPECT_EQ(init_transactions(0, 0, 0, 0), 2);
  // One opening shows that the failed save kept the same dialog open instead of closing it and
  // opening another.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Error reading/writing file"});
  EXPECT_EQ(std::string(oth->ledger[0].comment), comment.substr(0, 99));
  EXPECT_FALSE(platform::file_exists("T00.QIF"));
}

}  // namespace
