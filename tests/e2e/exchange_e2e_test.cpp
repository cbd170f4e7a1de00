// The whole store through its CSV and ASCII forms in the real program: exported, imported over
// itself and saved again, the saved files come out byte for byte as they were. The CSV file of
// the run is kept for the real reader's check (csv_reader_check.py).
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "analysis/buy_sell.h"
#include "files/exchange_fixture.h"
#include "shrmgr_run.h"
#include "store/averages.h"

namespace {

class ExchangeRun : public ShrmgrRun {
 protected:
  // The exchange fixture (300 shares, 40 days) as the program leaves it after an import: the
  // averages and buy/sell indications computed, the unused columns cleared; with no results
  // records for the ASCII form, which does not carry them.
  void write_fixture(bool results = true) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_TRUE(alloc_store());
    exchange_fixture::fill(300, 40);
    if (!results)
      for (int i = 0; i < kSlots; ++i) {
        rmb[i] = ResultsRecord{};
        clear_results_record(rmb[i]);
      }
    ZeroEndPrices();
    bAvg = 0;
    pavg();
    buy_sell_straight(false);
    EXPECT_EQ(pout(files::kSaveV5), 0);
    EXPECT_EQ(AlarmOut(), 0);
    free_store();
    ASSERT_EQ(chdir(cwd), 0);
  }
};

TEST_F(ExchangeRun, ExportingAndImportingTheCsvFormChangesNoSavedByte) {
  write_fixture();
  ASSERT_EQ(run({}, "menu 101\n"), 0) << err_;
  const std::string data = get("SLDATA.DAT"), alarms = get("alarm.dat");
  ASSERT_GT(data.size(), 1000000u);
  const std::string script =
      "menu 109\n"
      "expect-boxes 0\n"
      "menu 108\n"
      "expect-boxes 0\n"
      "expect-text \\nLoaded CSV file 300 shares each with 39 time points\\r\\n\n"
      "menu 101\n";
  ASSERT_EQ(run({}, script), 0) << err_;
  EXPECT_TRUE(get("SLDATA.DAT") == data) << "SLDATA.DAT changed";
  EXPECT_TRUE(get("alarm.dat") == alarms) << "alarm.dat changed";
  // For the real reader's check.
  const std::string out = CSV_OUT_DIR;
  ASSERT_EQ(system(("mkdir -p '" + out + "' && cp '" + dir_ + "/SDATA.CSV' '" + out + "/'").c_str()), 0);
}

TEST_F(ExchangeRun, TheAsciiFormComesBackInTheProgram) {
  write_fixture(false);
  ASSERT_EQ(run({}, "menu 101\n"), 0) << err_;
  const std::string data = get("SLDATA.DAT");
  const std::string script =
      "menu 103\n"
      "menu 102\n"
      "expect-boxes 0\n"
      "expect-text \\nLoaded ASCII file 300 shares each with 39 time points\\r\\n\n"
      "menu 101\n";
  ASSERT_EQ(run({}, script), 0) << err_;
  EXPECT_TRUE(get("SLDATA.DAT") == data) << "SLDATA.DAT changed";
  // A missing file is reported and leaves the store as it was.
  ASSERT_EQ(system(("rm -f '" + dir_ + "/SDATA.DAT' '" + dir_ + "/SDATA.CSV'").c_str()), 0);
  const std::string missing =
      "menu 102\n"
      "expect-box Could not find input data file\n"
      "menu 108\n"
      "expect-box Could not find input data file\n"
      "menu 103\n";
  EXPECT_EQ(run({}, missing), 0) << err_;
  EXPECT_EQ(get("SDATA.DAT").substr(0, 8), "39\t300\r\n");
}

// An import replaces the store as Open does: with changes not yet saved (the sort) it asks
// first, and No keeps them.
TEST_F(ExchangeRun, AnImportAsksBeforeItDiscardsUnsavedChanges) {
  write_fixture();
  struct Case {
    const char* form;
    const char* write;
    const char* read;
    const char* loaded;
  };
  const Case cases[] = {{"ASCII", "103", "102", "Loaded ASCII file 300 shares"},
                        {"CSV", "109", "108", "Loaded CSV file 300 shares"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const std::string read = std::string("menu ") + c.read + "\n";
    const std::string script =
        std::string("menu ") + c.write + "\nanswer ok\nmenu 621\n" + "answer no\n" + read +
        "expect-shown Importing a file discards the changes not yet saved.\\nContinue?\n"
        "expect-no-text " +
        c.loaded + "\nanswer yes\n" + read + "expect-text " + c.loaded + "\n";
    EXPECT_EQ(run({}, script), 0) << err_;
  }
}

}  // namespace
