// The portfolio's QIF export: every holding's ledger in one file, in pounds.
#include <gtest/gtest.h>

#include "portfolio/ledger.h"
#include "portfolio/qif_export.h"
#include "portfolio_fixture.h"

namespace {

using QifExportTest = PortfolioTest;

// Stored prices are in pence and come out in pounds with four decimals: 250.25 becomes 2.5025, and
// 100 of them total 250.25. The header appears once, the share's name is added to each entry, and
// the stored ending ^^ becomes ^. Fields an entry lacks are written as zero or empty.
TEST_F(QifExportTest, EveryHoldingsLedgerInPoundsUnderItsShare) {
  shares(3, {"3/1/95", "3/1/2012"});
  hold(2, 0, 1, 100, 250, d->dates[0]);
  hold(2, 1, 7, 5, 1, d->dates[0]);  // no share in slot 7: left out
  hold(2, 2, 2, 10, 99, d->dates[0]);
  put(ledger_file_name(2, 0),
      "!Type:Invst\r\nD01/03/95\r\nNBuy\r\nI250.25\r\nQ100\r\nO12.50\r\nMfirst\r\n^^\r\n");
  // This file is complete, so it is the missing share that keeps its entry out of the export.
  put(ledger_file_name(2, 1), "!Type:Invst\r\nD01/03/95\r\nNBuy\r\nQ5\r\n^^\r\n");
  put(ledger_file_name(2, 2),
      "!Type:Invst\r\nD01/03'12\r\nNDiv\r\nO4.00\r\n^^\r\nD01/"
      "04'12\r\nNSell\r\nI99.00\r\nQ10\r\nO0.00\r\n^^\r\n");
  oth->ledger[0].date = 4321;  // the ledger being edited stays as it was
  int entries = 0;
  EXPECT_EQ(portfolio_qif_text(2, &entries),
            "!Type:Invst\r\n"
            "D01/03/95\r\nYSHARE1\r\nNBuy\r\nI2.5025\r\nQ100\r\nO12.50\r\nT250.25\r\nMfirst\r\n^\r\n"
            "D01/03'12\r\nYSHARE2\r\nNDiv\r\nI0.0000\r\nQ0\r\nO4.00\r\nT0.00\r\nM\r\n^\r\n"
            "D01/04'12\r\nYSHARE2\r\nNSell\r\nI0.9900\r\nQ10\r\nO0.00\r\nT9.90\r\nM\r\n^\r\n");
  EXPECT_EQ(entries, 3);
  EXPECT_EQ(oth->ledger[0].date, 4321);
  // Returns the number of entries written, or -1 when the file cannot be created.
  EXPECT_EQ(export_portfolio_qif(2, "PORT3.QIF"), 3);
  EXPECT_EQ(get("PORT3.QIF"), portfolio_qif_text(2));
  EXPECT_EQ(export_portfolio_qif(2, "no/such/folder/PORT3.QIF"), -1);
}

}  // namespace
