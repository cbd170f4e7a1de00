// Applying ledger rows to a holding, and starting a ledger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/file_util.h"
#include "portfolio/holdings.h"
#include "portfolio/ledger.h"
#include "portfolio_fixture.h"

namespace {

// Each test edits rows of one holding through apply(), which builds the row, answers every
// question with a fixed reply and records what was asked and told. Rows change both the ledger
// entry and the holding, and both build on what earlier rows left, so the order of calls within a
// test matters.
class LedgerTest : public PortfolioTest {
 protected:
  void SetUp() override {
    // Must come first: it allocates the store that the lines below write to.
    PortfolioTest::SetUp();
    // Share 0 at 200p, 250p and 300p on three days, a holding of it in portfolio 0.
    shares(1, {"3/1/2011", "3/6/2011", "3/1/2012"});
    set_prices(0, 0, 200);
    set_prices(0, 1, 250);
    set_prices(0, 2, 300);
    hold(0, 0, 0, 0, 0, d->dates[0]);
    oth->holdTransCount[0][0] = 1;
  }
  // Returns what the routine returns: true when the row was applied, false when its date could not
  // be used. The recorded texts pile up over several calls, so a test that checks them row by row
  // clears them itself.
  bool apply(int n, const std::string& date, const char* action, int number, float price, float charges,
             bool answer = false) {
    LedgerPrompts prompts;
    prompts.ask = [this, answer](const std::string& q) {
      questions.push_back(q);
      return answer;
    };
    prompts.tell = [this](const std::string& m) { messages.push_back(m); };
    LedgerRow row;
    row.date = date;
    row.action = action;
    row.number = number;
    row.price = price;
    row.charges = charges;
    return apply_ledger_row(0, 0, 0, n, row, prompts);
  }
  std::vector<std::string> questions, messages;
};

// The typed 999 is ignored, since 3/6/2011 is a time point priced at 250p. The balance is the
// value less the charges: 100 x 250 / 100 - 12.50 = 237.50.
TEST_F(LedgerTest, BuyFillsTheHolding) {
  ASSERT_TRUE(apply(0, "3/6/2011", "Buy", 100, 999, 12.50f));
  EXPECT_EQ(d->holdQty[0][0], 100);
  EXPECT_EQ(d->holdBuyPrice[0][0], 250.0f) << "the time point's price";
  EXPECT_EQ(d->holdBuyDate[0][0], d->dates[1]);
  EXPECT_EQ(d->holdBuyComm[0][0], 12.50f);
  EXPECT_EQ(oth->ledger[0].balance, 237.50f);
  EXPECT_EQ(oth->ledger[0].action, kBuy);
  EXPECT_EQ(data_changed, 1);
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(messages.empty());
}

// A holding keeps at most 32767 shares: larger numbers stop there instead of wrapping round to a
// negative holding, and a negative number counts as none.
TEST_F(LedgerTest, NumbersOfSharesStayWithinWhatAHoldingKeeps) {
  const struct {
    const char* name;
    int first, second;  // two Buy rows
    int entry, held;    // the second entry's number, the holding's
  } cases[] = {
      {"a number beyond 32767", 100, 40000, 32767, 32767},
      {"two purchases beyond 32767", 20000, 20000, 20000, 32767},
      {"a negative number", 100, -5, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Buy rows add to the holding, so it is emptied before each pair.
    d->holdQty[0][0] = 0;
    ASSERT_TRUE(apply(0, "3/6/2011", "Buy", c.first, 0, 0));
    ASSERT_TRUE(apply(1, "3/6/2011", "Buy", c.second, 0, 0));
    // The entry and the holding are limited separately: 20000 fits an entry, but 20000 + 20000
    // stops at 32767 in the holding. Unlimited, 40000 would be stored in 16 bits as -25536.
    EXPECT_EQ(oth->ledger[1].shares, c.entry);
    EXPECT_EQ(d->holdQty[0][0], c.held);
  }
}

// A date on a time point takes that day's price, one between two takes the typed 222 without
// asking. Outside the range, Yes moves the date to the nearest end and takes its price; No keeps
// both the date and the price as typed.
TEST_F(LedgerTest, TheDateDecidesThePriceAndIsAlwaysKept) {
  const struct {
    const char* name;
    const char* date;
    bool answer;
    const char* question;  // nullptr: none asked
    const char* stored;    // the entry's date
    float price;
  } cases[] = {
      {"on a time point", "3/1/2012", false, nullptr, "3/1/2012", 300},
      {"between two time points", "1/3/2011", false, nullptr, "1/3/2011", 222},
      {"after the newest, Yes", "1/2/2012", true, "Date is after latest data. Use latest?", "3/1/2012", 300},
      {"after the newest, No", "1/2/2012", false, "Date is after latest data. Use latest?", "1/2/2012", 222},
      {"before the oldest, Yes", "1/12/2010", true, "Date is before oldest data. Use oldest?", "3/1/2011",
       200},
      {"before the oldest, No", "1/12/2010", false, "Date is before oldest data. Use oldest?", "1/12/2010",
       222},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier rows' questions would otherwise still be in the list and break the exact comparison.
    questions.clear();
    ASSERT_TRUE(apply(1, c.date, "Buy", 10, 222, 0, c.answer));
    EXPECT_EQ(oth->ledger[1].date, datetoi(c.stored));
    EXPECT_EQ(oth->ledger[1].price, c.price);
    // The price and date bought are those of the row just applied. They replace the earlier ones
    // and are not averaged, although each row adds 10 more shares.
    EXPECT_EQ(d->holdBuyPrice[0][0], c.price);
    EXPECT_EQ(d->holdBuyDate[0][0], datetoi(c.stored));
    if (c.question) {
      EXPECT_EQ(questions, std::vector<std::string>{c.question});
    } else {
      EXPECT_TRUE(questions.empty());
    }
  }
}

// Applying a row is not idempotent for income: the same row entered twice gives 12.50 + 12.50 =
// 25.00. IntInc goes into the same total.
TEST_F(LedgerTest, ADividendAddsEachTimeItIsApplied) {
  ASSERT_TRUE(apply(0, "3/6/2011", "Buy", 100, 0, 12.50f));
  ASSERT_TRUE(apply(1, "3/1/2012", "Div", 0, 0, 12.50f));
  EXPECT_EQ(d->holdDividend[0][0], 12.50f);
  EXPECT_EQ(oth->ledger[1].balance, 237.50f) << "the balance runs on";
  ASSERT_TRUE(apply(1, "3/1/2012", "Div", 0, 0, 12.50f));
  EXPECT_EQ(d->holdDividend[0][0], 25.00f);
  ASSERT_TRUE(apply(2, "3/1/2012", "IntInc", 0, 0, 1.0f));
  EXPECT_EQ(d->holdDividend[0][0], 26.00f);
}

// The typed price is 0, so the 300p of 3/1/2012 is used. The sale takes 30 % of the commission and
// dividends, and taken becomes 15 - 10 - 6 + 1.50 = 0.50.
TEST_F(LedgerTest, ASellRowRunsTheSaleRoutineWithItsOwnPriceAndCharges) {
  ASSERT_TRUE(apply(0, "3/6/2011", "Buy", 100, 0, 20));
  d->holdDividend[0][0] = 5;
  d->holdSellComm[0][0] = 7;
  ASSERT_TRUE(apply(1, "3/1/2012", "Sell", 30, 0, 10));
  EXPECT_EQ(d->holdQty[0][0], 70);
  EXPECT_NEAR(d->holdBuyComm[0][0], 14.0f, 1e-4f);
  EXPECT_NEAR(d->holdDividend[0][0], 3.5f, 1e-4f);
  EXPECT_NEAR(d->holdTaken[0][0], 30 * 50 / 100.0f - 10 - 6 + 1.5f, 1e-4f);
  EXPECT_EQ(d->holdSellComm[0][0], 7.0f) << "a row's charges are not the sale commission";
  // The balance follows on from the row before, 250 - 20 = 230, and drops by the proceeds of 90
  // and the charges of 10 to 130.
  EXPECT_NEAR(oth->ledger[1].balance, 230.0f - 90 - 10, 1e-4f);

  // One more than the 70 left. The row still counts as applied, but its number is set to 0 and the
  // holding stays as it was.
  ASSERT_TRUE(apply(2, "3/1/2012", "ShrsOut", 71, 0, 0));
  EXPECT_EQ(messages, std::vector<std::string>{"Cannot sell more than have got"});
  EXPECT_EQ(oth->ledger[2].shares, 0);
  EXPECT_EQ(d->holdQty[0][0], 70);
}

TEST_F(LedgerTest, OtherActionsAreKeptForExportOnly) {
  ASSERT_TRUE(apply(0, "3/6/2011", "Buy", 100, 0, 0));
  // A copy of the whole block, so the byte comparison catches a change to any holding or setting
  // and not just to the fields this test knows of.
  const DBlock before = *d;
  ASSERT_TRUE(apply(1, "3/1/2012", "ReinvDiv", 5, 0, 3));
  EXPECT_EQ(messages,
            std::vector<std::string>{"ReinvDiv is ignored by Quotix\nBut it will export to Quicken"});
  EXPECT_EQ(std::memcmp(&before, d, sizeof before), 0);
  EXPECT_EQ(oth->ledger[1].action, 16);
  // Emptied so that the next row can show that None, unlike ReinvDiv, gives no message.
  messages.clear();
  ASSERT_TRUE(apply(1, "3/1/2012", "None", 5, 0, 3));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(std::memcmp(&before, d, sizeof before), 0);
}

// The action is stored before the date is looked at, so it survives although the call returns
// false. Neither the holding nor the changed flag may be touched.
TEST_F(LedgerTest, ARowWithoutAValidDateOnlyTakesItsAction) {
  for (const char* date : {"", "No Date", "31/2/2011", "junk"}) {
    SCOPED_TRACE(date);
    data_changed = 0;
    EXPECT_FALSE(apply(0, date, "Sell", 10, 100, 1));
    EXPECT_EQ(oth->ledger[0].action, kSell);
    EXPECT_EQ(d->holdQty[0][0], 0);
    EXPECT_EQ(data_changed, 0);
  }
  EXPECT_FALSE(apply(0, "", "Bogus", 10, 100, 1));
  EXPECT_EQ(oth->ledger[0].action, kSell) << "an unknown name keeps the action";
}

// The leftovers set first (number, taken, a late entry, a file) must all go. The name stays only
// because portfolio 0 already has a holding.
TEST_F(LedgerTest, StartingALedgerClearsTheHoldingAndItsFile) {
  d->holdQty[0][0] = 40;
  d->holdTaken[0][0] = 3;
  std::strcpy(d->portName[0], "Growth");
  oth->ledger[5].date = 1234;
  put(ledger_file_name(0, 0), "old");
  init_transact(kBuy, 0, 0);
  EXPECT_FALSE(platform::file_exists(ledger_file_name(0, 0)));
  EXPECT_EQ(d->holdQty[0][0], 0);
  EXPECT_EQ(d->holdTaken[0][0], 0.0f);
  EXPECT_EQ(d->holdShare[0][0], 0);
  EXPECT_STREQ(d->portName[0], "Growth") << "the portfolio has a holding";
  // The fixture's fake clock stands still, so both readings of today's date agree.
  EXPECT_EQ(oth->ledger[0].date, Gettime());
  EXPECT_EQ(oth->ledger[0].action, kBuy);
  EXPECT_EQ(oth->ledger[5].date, 0);
  EXPECT_EQ(oth->holdTransCount[0][0], 2);
  EXPECT_EQ(oth->holdTransFirst[0][0], 0) << "slot 0 of the first portfolio has none";

  // The next slot's first transaction follows its neighbour's, once.
  oth->holdTransFirst[0][0] = 10;
  init_transact(kBuy, 0, 1);
  // The first transaction is the neighbour's first plus its count plus 1: 10 + 2 + 1 = 13. It is
  // worked out from the neighbour each time, so a second start gives 13 again instead of moving
  // on.
  EXPECT_EQ(oth->holdTransFirst[0][1], 10 + 2 + 1);
  init_transact(kBuy, 0, 1);
  EXPECT_EQ(oth->holdTransFirst[0][1], 13);
  EXPECT_EQ(oth->holdTransCount[0][1], 2);

  // A portfolio without holdings is started afresh, name and all.
  std::strcpy(d->portName[2], "Income");
  init_transact(kBuy, 2, 0);
  EXPECT_STREQ(d->portName[2], "");
}

// The marker 99 shows where clearing begins: ZeroTrans(3) leaves entry 2 alone and only empties
// from 3 on. Starting at 0 also puts a fresh Buy into the first entry.
TEST_F(LedgerTest, ZeroTransLeavesOneBuyDatedToday) {
  for (LedgerRecord& r : oth->ledger) r.date = 99;
  ZeroTrans(3);
  EXPECT_EQ(oth->ledger[2].date, 99);
  EXPECT_EQ(oth->ledger[3].date, 0);
  ZeroTrans(0);
  EXPECT_EQ(oth->ledger[0].date, Gettime());
  EXPECT_EQ(oth->ledger[0].action, kBuy);
  EXPECT_EQ(oth->ledger[1].date, 0);
}

}  // namespace
