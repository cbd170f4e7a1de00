// A portfolio kept through the real program: a holding bought through its ledger, valued,
// partly sold, the tariff changed, saved, and found again after a restart.
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "shrmgr_run.h"

namespace {

// Two scripted runs share one folder: the first builds up a holding and a commission tariff, the
// second has to find the same figures in what the first left there. The fixture prepares the store
// in this process before any run, because the expected amounts follow from its two prices and
// dates. Between the runs the QIF files are compared byte for byte. The outputs are copied out
// last, once both runs have returned 0.
class PortfolioRun : public ShrmgrRun {
 protected:
  // The sample store with its two time points a year apart, ALPHA at 250p and then 300p.
  void write_year_store() {
    write_sample_store();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The load and save below work on the current folder, so the test steps into dir_ and goes
    // back to the old folder afterwards.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(alloc_store());
    InitData();
    ASSERT_EQ(pbin(files::kLoadV5), 0);
    // Day first: 3 January, which the QIF files write month first as 01/03'11.
    d->dates[0] = datetoi("3/1/2011");
    d->dates[1] = datetoi("3/1/2012");
    // Prices are in pence, so 100 shares cost 250.00 pounds here and are worth 300.00 at the
    // second time point.
    set_prices(0, 0, 250.0f);
    set_prices(0, 1, 300.0f);
    EXPECT_EQ(pout(files::kSaveV5), 0);
    free_store();
    ASSERT_EQ(chdir(cwd), 0);
    // Today becomes the second time point's date; the transactions dialog offers it as 3/1/112,
    // the year counted from 1900.
    setenv("QUOTIX_DATE", "2012-01-03", 1);
  }
  // Keeps what the run wrote for the QIF reader's check and, when asked, the screenshots.
  void keep_outputs() {
    const std::string qif = QIF_OUT_DIR;
    // The folder is emptied first so that no QIF file of an earlier run remains. The *.QIF stands
    // outside the quotes for the shell to expand it.
    ASSERT_EQ(
        system(("rm -rf '" + qif + "' && mkdir -p '" + qif + "' && cp '" + dir_ + "'/*.QIF '" + qif + "/'")
                   .c_str()),
        0);
    if (const char* shots = std::getenv("QUOTIX_SCREENSHOT_DIR")) {
      for (const char* png : {"portfolio_list.png", "portfolio_edit.png", "commission.png", "sell_shares.png",
                              "transactions.png"})
        EXPECT_EQ(system(("cp '" + dir_ + "/" + png + "' '" + shots + "/'").c_str()), 0) << png;
    }
  }
};

TEST_F(PortfolioRun, BuyValueSellChangeTheTariffSaveAndRestart) {
  write_year_store();
  // A dialog block stands before the command that opens its dialog, so inner blocks precede the
  // outer click. Gain before the two typed amounts: 300.00 - 250.00 - 12.50 = 37.50, which is 15%
  // of 250.00. After selling 30, the 70 left are worth 210.00 and carry 70% of the expenses, 8.75.
  // Their gain of 19.75 is 11.29% of their 175.00 cost, and with the 2.75 from the sale makes
  // 22.50.
  const std::string first =
      "dialog SPORT\n"
      "  expect 1109 No data\n"
      "  dialog SLIST\n"
      "    expect 111 Portfolio Add Share\n"
      "    click 113\n"
      "  end\n"
      "  dialog TRANSACTIONS\n"
      "    expect 102 ALPHA\n"
      "    expect 211 3/1/112\n"
      "    type 211 3/1/2011\n"
      "    type 131 100\n"
      "    type 151 12.50\n"
      "    type 435 first lot, on the results\n"
      "    click 105\n"
      "    expect 141 250.00\n"
      "    expect 161 237.50\n"
      "    capture transactions.png\n"
      "    click 1\n"
      "  end\n"
      "  dialog SEPORT\n"
      "    expect 105 ALPHA\n"
      "    expect 169 100\n"
      "    expect 160 250.00\n"
      "    expect 167 3/1/111\n"
      "    expect 170 12.50\n"
      "    expect 173 300.00\n"
      "    expect 177 300.00\n"
      "    expect 178 37.50\n"
      "    expect 179 15.00\n"
      "    type 175 10\n"
      "    type 176 5\n"
      "    click 583\n"
      "    expect 178 32.50\n"
      "    capture portfolio_edit.png\n"
      "    click 101\n"
      "  end\n"
      "  answer ok\n"
      "  click 1109\n"
      "  expect-box Choose the share you want to add to the portfolio\n"
      "  expect 1109 ALPHA\n"
      "  expect 120 300.00\n"
      "  expect 138 32.50\n"
      "  expect 153 13.00\n"
      "  expect 195 250.00\n"
      "  expect 188 13.00\n"
      "  expect 1110 No data\n"
      // Sell 30 of the 100 through the holding's dialog.
      "  dialog SEPORT\n"
      "    dialog SSELL\n"
      "      expect 101 100\n"
      "      type 101 30\n"
      "      capture sell_shares.png\n"
      "      click 1\n"
      "    end\n"
      "    click 163\n"
      "    expect 169 70\n"
      "    expect 174 70\n"
      "    expect 170 8.75\n"
      "    expect 178 2.75\n"
      "    expect 180 2.75\n"
      "    click 101\n"
      "  end\n"
      "  popup 1020\n"
      "  click 1109\n"
      "  expect 120 210.00\n"
      "  expect 138 19.75\n"
      "  expect 153 11.29\n"
      "  expect 187 2.75\n"
      "  expect 184 22.50\n"
      "  expect 196 210.00\n"
      "  file PORT1.QIF\n"
      "  click 197\n"
      "  capture portfolio_list.png\n"
      "  click 101\n"
      "end\n"
      "menu 1010\n"
      "dialog SCOMM\n"
      "  type 119 1\n"
      "  type 121 1000\n"
      "  type 122 0.5\n"
      "  type 123 1000\n"
      "  type 124 0.25\n"
      "  type 125 1000\n"
      "  type 194 0.1\n"
      "  type 126 10\n"
      "  click 108\n"
      "  type 128 17.5\n"
      "  capture commission.png\n"
      "  click 120\n"
      "end\n"
      "menu 609\n"
      "dialog SCOMM\n"
      "  expect 119 1.00\n"
      "  expect 194 0.10\n"
      "  expect 195 3000.00\n"
      "  expect 126 10.00\n"
      "  expect-checked 108 1\n"
      "  expect 128 17.50\n"
      "  click 107\n"
      "end\n"
      "menu 609\n"
      "menu 101\n";
  ASSERT_EQ(run({}, first), 0) << err_;
  ASSERT_TRUE(exists("T00.QIF"));
  const std::string ledger = get("T00.QIF");
  // The ledger counts in pence, 100 x 250.00 = 25000.00, and closes with a double ^. It still
  // holds just the purchase of 100 after the sale.
  EXPECT_EQ(ledger,
            "!Type:Invst\r\nD01/03'11\r\nYALPHA\r\nNBuy\r\nI250.00\r\nQ100\r\nO12.50\r\nT25000.00\r\n"
            "Mfirst lot, on the results\r\n^^\r\n");
  // The export has the same purchase in pounds, 2.5000 a share and 250.00 in all, with a single ^;
  // the expenses read 12.50 in both.
  EXPECT_EQ(get("PORT1.QIF"),
            "!Type:Invst\r\nD01/03'11\r\nYALPHA\r\nNBuy\r\nI2.5000\r\nQ100\r\nO12.50\r\nT250.00\r\n"
            "Mfirst lot, on the results\r\n^\r\n");

  // The ledger still shows 100 bought while the holding stays at 70, so reopening the transactions
  // must not undo the sale.
  const std::string second =
      "dialog SPORT\n"
      "  expect 1109 ALPHA\n"
      "  expect 120 210.00\n"
      "  expect 138 19.75\n"
      "  expect 153 11.29\n"
      "  expect 184 22.50\n"
      "  dialog SEPORT\n"
      "    dialog TRANSACTIONS\n"
      "      expect 211 3/1/111\n"
      "      expect 131 100\n"
      "      expect 151 12.50\n"
      "      expect 435 first lot, on the results\n"
      "      click 2\n"
      "    end\n"
      "    click 121\n"
      "    expect 169 70\n"
      "    click 101\n"
      "  end\n"
      "  popup 1020\n"
      "  click 1109\n"
      "  click 101\n"
      "end\n"
      "menu 1010\n"
      "dialog SCOMM\n"
      "  expect 194 0.10\n"
      "  expect 128 17.50\n"
      "  click 107\n"
      "end\n"
      "menu 609\n";
  ASSERT_EQ(run({}, second), 0) << err_;
  keep_outputs();
}

}  // namespace
