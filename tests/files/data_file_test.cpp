// Share data file: round trips of both versions, cut and corrupt files, refused headers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

#include "file_test_support.h"
#include "files/data_file.h"
#include "files/data_transfer.h"

namespace files_test {
namespace {

constexpr char kReadWriteError[] = "Error reading/writing file";
// This alert comes once for each file found in a version other than the one expected, even when
// the load then succeeds.
constexpr char kWrongVersion[] = "Data is the wrong version-converting";

class DataFileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // Saves make no SLDATA.BAK unless a test turns the backup on, so the tests that place their
    // own backup file are not disturbed.
    bDoBackup = 0;
  }
};

TEST_F(DataFileTest, Version5RoundTripIsByteExactWithTheSizeFormula) {
  const struct {
    const char* name;
    // np is the index of the last time point and so one less than their number; np 0 still stores
    // one price per slot.
    int np, ns;
  } cases[] = {{"one time point, no shares", 0, 0},
               {"one time point", 0, 1},
               {"some", 17, 300},
               {"full store", 249, 2400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill_store(c.np, c.ns, 7 + c.np);
    const std::vector<unsigned char> before = v5_image();
    ASSERT_EQ(pout(files::kSaveV5), 0);
    // The file is an 8-byte header, 2500 slots of a 264-byte record and np + 1 prices, 133828
    // bytes of fixed blocks, and ns + 1 words of slookup. For np 0 and ns 0 that makes 8 + 670000
    // + 133828 + 2 = 803838 bytes.
    EXPECT_EQ(read_bytes("SLDATA.DAT").size(),
              8 + 2500ull * (264 + 4 * (c.np + 1)) + 133828 + 2 * (c.ns + 1));
    EXPECT_EQ((long long)read_bytes("SLDATA.DAT").size(), files::v5_file_size(c.np, c.ns));

    fill_store(5, 5, 99);  // a different store, overwritten by the load
    ASSERT_EQ(pbin(files::kLoadV5), 0);
    EXPECT_EQ(np, c.np);
    EXPECT_EQ(ns, c.ns);
    // After a load the full count and the count in view both equal the file's ns, as fill_store
    // had set up no narrower view.
    EXPECT_EQ(fullns, c.ns);
    EXPECT_EQ(nns, c.ns);
    EXPECT_TRUE(v5_image() == before) << "blocks or prices differ after the load";
    EXPECT_EQ(rec.progress_titles.back(), "Loading ....");
  }
  EXPECT_TRUE(rec.alerts.empty());
}

TEST_F(DataFileTest, SaveAsWritesTheSameFileAsSave) {
  fill_store(30, 120, 3);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  // The file dialog is answered from this queue with a path and an error number. With nothing
  // queued it counts as cancelled, which the cancel test relies on.
  rec.dialog_results.push_back({"chosen.dat", 0});
  data_changed = 1;
  ASSERT_EQ(SelectFileSave(files::kSaveV5), 1);
  // A successful Save As clears the mark for unsaved changes, as the chosen file now holds the
  // store.
  EXPECT_EQ(data_changed, 0);
  EXPECT_TRUE(read_bytes("chosen.dat") == read_bytes("SLDATA.DAT"));
  ASSERT_EQ(rec.dialogs.size(), 1u);
  const files::FileDialogRequest& r = rec.dialogs[0];
  EXPECT_EQ(r.title, "Save Share Data File");
  EXPECT_EQ(r.default_ext, "DAT");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "Data Files (*.DAT)");
  EXPECT_EQ(r.filters[0].pattern, "*.*");
  EXPECT_EQ(r.filters[1].description, "Backup Files (*.BAK)");
  EXPECT_TRUE(r.overwrite_prompt);
  EXPECT_TRUE(r.path_must_exist);
  EXPECT_TRUE(r.hide_read_only);
  EXPECT_EQ(r.max_path, 256u);
  EXPECT_EQ(rec.lines[rec.lines.size() - 2],
            "Save 120 shares each with 30 time points to file chosen.dat\r\n");
  EXPECT_EQ(rec.lines.back(), "Save 120 shares each with 30 time points\r\n");
}

TEST_F(DataFileTest, OpenLoadsTheChosenFileIntoAnEmptiedStore) {
  fill_store(12, 40, 5);
  const std::vector<unsigned char> saved = v5_image();
  rec.dialog_results.push_back({"other.dat", 0});
  ASSERT_EQ(SelectFileSave(files::kSaveV5), 1);

  // The sizes are those of the saved store and only the seed differs, so the comparison below
  // rests on the contents and not on the counters.
  fill_store(12, 40, 6);
  rec.dialog_results.push_back({"other.dat", 0});
  EXPECT_EQ(SelectFile(files::kLoadV5), 1);
  EXPECT_TRUE(v5_image() == saved);
  const files::FileDialogRequest& r = rec.dialogs.back();
  EXPECT_EQ(r.title, "Open Share Data File");
  EXPECT_EQ(r.initial_name, "*.DAT");
  EXPECT_TRUE(r.must_exist);
  EXPECT_FALSE(r.overwrite_prompt);
}

// Open, Read Backup and the start-up offer of the backup read the file asked for, in the version
// it carries; the program's own older file ("SBDATA.DAT", here another store) is not that file.
TEST_F(DataFileTest, AnOlderFileChosenIsTheFileLoaded) {
  enum class Way { kOpen, kReadBackup, kStartUpBackup };
  const struct {
    const char* name;
    Way way;
    const char* path;
  } cases[] = {{"Open", Way::kOpen, "old/CHOSEN.DAT"},
               {"Read Backup", Way::kReadBackup, "SLDATA.BAK"},
               {"backup offered at start-up", Way::kStartUpBackup, "SLDATA.BAK"}};
  mkdir("old", 0755);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill_store(3, 7, 12);
    ASSERT_EQ(pout(files::kSaveV4), 0);
    // This puts a version-4 file where version 5 is expected, and frees the name SBDATA.DAT for
    // the decoy store saved next.
    ASSERT_EQ(rename("SBDATA.DAT", c.path), 0);
    const D2Block chosen = *d2;
    fill_store(5, 9, 13);  // the program's own older file holds another store
    ASSERT_EQ(pout(files::kSaveV4), 0);

    // A third store in memory makes the three sources distinguishable by their counters: 3 and 7
    // for the chosen file, 5 and 9 for SBDATA.DAT, 2 and 4 if nothing was loaded.
    fill_store(2, 4, 14);
    rec.alerts.clear();
    // This is the Yes to the question that precedes loading a backup.
    rec.answers = {true};
    bool loaded = false;
    switch (c.way) {
      case Way::kOpen:
        rec.dialog_results.push_back({c.path, 0});
        loaded = SelectFile(files::kLoadV5) == 1;
        break;
      case Way::kReadBackup:
        loaded = pinbak(files::kLoadV5) == 0;
        break;
      case Way::kStartUpBackup:
        // The test makes no version-5 save, so there is no SLDATA.DAT to load and start-up gets as
        // far as offering the backup.
        loaded = load_at_startup(false) == StartupLoad::kLoaded;
        break;
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{kWrongVersion});
    EXPECT_EQ(np, 3);
    EXPECT_EQ(ns, 7);
    EXPECT_EQ(memcmp(d2->shareName, chosen.shareName, sizeof chosen.shareName), 0);
    remove(c.path);
  }
}

TEST_F(DataFileTest, OpenAndSaveAsCancelFailAndDialogErrors) {
  fill_store(3, 4, 1);
  const std::vector<unsigned char> before = v5_image();
  data_changed = 1;
  // Cancel: nothing happens.
  EXPECT_EQ(SelectFile(files::kLoadV5), 0);
  // Both commands return 0 here, the same value as for a dialog error or a file that cannot be
  // opened; 1 means the file was loaded or saved.
  EXPECT_EQ(SelectFileSave(files::kSaveV5), 0);
  EXPECT_TRUE(rec.alerts.empty());
  // A failing dialog reports its error number under "WARNING".
  rec.dialog_results.push_back({"", 12290});
  EXPECT_EQ(SelectFile(files::kLoadV5), 0);
  rec.dialog_results.push_back({"", 7});
  EXPECT_EQ(SelectFileSave(files::kSaveV5), 0);
  // Files that cannot be opened.
  rec.dialog_results.push_back({"missing.dat", 0});
  EXPECT_EQ(SelectFile(files::kLoadV5), 0);
  rec.dialog_results.push_back({"no/such/folder/x.dat", 0});
  EXPECT_EQ(SelectFileSave(files::kSaveV5), 0);
  // The four failures give one alert apiece in the order they happened, and the two cancelled
  // dialogs add none.
  EXPECT_EQ(rec.alerts,
            (std::vector<std::string>{"WARNING: GetOpenFileName returned Error #12290",
                                      "WARNING: GetOpenFileName returned Error #7",
                                      "Could not find input data file", "Could not open output data file"}));
  EXPECT_TRUE(v5_image() == before);
  EXPECT_EQ(data_changed, 1);
}

TEST_F(DataFileTest, Version4RoundTripsWhatItCarries) {
  fill_store(20, 50, 11);
  // The prices are multiples of 1/8 and so exact as floats: row 100 at time 3 is 1 + 3 + 0.375 =
  // 4.375. They can be compared with == after the load.
  for (int r = 0; r < kSlots; ++r)
    for (int t = 0; t <= np; ++t) set_pr(r, t, float(1 + r % 97) + float(t) / 8);
  for (int t = 0; t <= np; ++t) d->dates[t] = uint16_t(5000 + t);
  // The counts cover an empty portfolio, a single holding, a full portfolio of 42 slots and one
  // partly filled.
  const int16_t counts[4] = {0, 1, 42, 7};
  for (int p = 0; p < 4; ++p) nport[p] = counts[p];
  strcpy(d->portName[1], "Growth");
  d->commRate1 = 0.0175f;
  d->commRate2 = 0.01f;
  d->commRate3 = 0.005f;
  bAvg = 1;
  for (int k = 0; k < 5; ++k) dp[k] = int16_t(10 * k + 3);
  DBlock saved_d = *d;
  D2Block saved_d2 = *d2;
  std::vector<float> saved_prices;
  for (int r = 0; r < kSlots; ++r)
    for (int t = 0; t <= np; ++t) saved_prices.push_back(get_pr(r, t));
  ASSERT_EQ(pout(files::kSaveV4), 0);
  EXPECT_EQ(rec.progress_titles.back(), "Saving V4 Data....");

  // Everything the file should carry is cleared first, so a field that the load skips shows up as
  // zero in the comparisons.
  zero_data();
  memset(d, 0, sizeof *d);
  memset(nport, 0, sizeof nport);
  memset(dp, 0, sizeof dp);
  bAvg = 0;
  ASSERT_EQ(pbin(files::kLoadV4), 0);
  EXPECT_EQ(rec.progress_titles.back(), "Loading V4 Data....");
  EXPECT_EQ(np, 20);
  EXPECT_EQ(ns, 50);
  for (int i = 0; i < kSlots; ++i) {
    ASSERT_EQ(memcmp(d2->shareName[i], saved_d2.shareName[i], kNameSize), 0) << i;
    ASSERT_EQ(memcmp(&d->maxPrice[i], &saved_d.maxPrice[i], 4), 0) << i;
    ASSERT_EQ(memcmp(&d->minPrice[i], &saved_d.minPrice[i], 4), 0) << i;
    ASSERT_EQ(memcmp(&d->peRatio[i], &saved_d.peRatio[i], 4), 0) << i;
    ASSERT_EQ(memcmp(&d->yieldPct[i], &saved_d.yieldPct[i], 4), 0) << i;
    ASSERT_EQ(d->sector[i], saved_d.sector[i]) << i;
  }
  // k walks through the saved prices in the order they were collected, slot by slot and then by
  // time, so both loops must keep the same nesting.
  size_t k = 0;
  for (int r = 0; r < kSlots; ++r)
    for (int t = 0; t <= np; ++t) ASSERT_EQ(get_pr(r, t), saved_prices[k++]) << r << "," << t;
  // np is 20, which makes 21 dates of two bytes; what lies behind them in the array is not
  // compared.
  EXPECT_EQ(memcmp(d->dates, saved_d.dates, 2 * 21), 0);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(nport[p], counts[p]);
    // The name is compared only for portfolios with holdings, since the older form stores nothing
    // but a zero count for an empty one.
    if (counts[p] > 0) {
      EXPECT_STREQ(d->portName[p], saved_d.portName[p]);
    }
    for (int h = 0; h < counts[p]; ++h) {
      EXPECT_EQ(d->holdShare[p][h], saved_d.holdShare[p][h]);
      EXPECT_EQ(d->holdQty[p][h], saved_d.holdQty[p][h]);
      EXPECT_EQ(d->holdBuyDate[p][h], saved_d.holdBuyDate[p][h]);
      EXPECT_EQ(memcmp(&d->holdBuyPrice[p][h], &saved_d.holdBuyPrice[p][h], 4), 0);
      EXPECT_EQ(memcmp(&d->holdBuyComm[p][h], &saved_d.holdBuyComm[p][h], 4), 0);
      EXPECT_EQ(memcmp(&d->holdSellComm[p][h], &saved_d.holdSellComm[p][h], 4), 0);
      EXPECT_EQ(memcmp(&d->holdDividend[p][h], &saved_d.holdDividend[p][h], 4), 0);
      EXPECT_EQ(memcmp(&d->holdTaken[p][h], &saved_d.holdTaken[p][h], 4), 0);
      EXPECT_EQ(d->holdAutoComm[p][h], saved_d.holdAutoComm[p][h]);
    }
  }
  // Rates travel in percent.
  EXPECT_FLOAT_EQ(d->commRate1, 0.0175f);
  // The rates are multiplied by 100 and divided again on the way, which may round, so they are
  // compared with a tolerance; the amounts below must match bit for bit.
  EXPECT_FLOAT_EQ(d->commRate2, 0.01f);
  EXPECT_FLOAT_EQ(d->commRate3, 0.005f);
  EXPECT_EQ(memcmp(&d->commBand1, &saved_d.commBand1, 12), 0);
  EXPECT_EQ(memcmp(&d->commMinimum, &saved_d.commMinimum, 12), 0);
  EXPECT_EQ(bAvg, 1);
  // The last of the five values was set to 10 * 4 + 3, so 43 shows that reading was still in step
  // at the end of dp.
  EXPECT_EQ(dp[4], 43);
}

// Offset of portfolio 0's holding count in a version-4 file.
size_t v4_portfolio_offset(int np_value) {
  // Before the portfolios come the header, 2500 slots of 35 bytes plus their prices, and the
  // dates. For np 2 that is 8 + 2500 * 47 + 6 = 117514.
  return 8 + 2500 * (35 + 4 * size_t(np_value + 1)) + 2 * (np_value + 1);
}

TEST_F(DataFileTest, Version4PortfolioCountAbove42ReadsAsEmpty) {
  fill_store(2, 10, 4);
  memset(nport, 0, sizeof nport);
  nport[1] = 1;
  d->holdShare[1][0] = 6;
  d->commBand1 = 123.5f;
  ASSERT_EQ(pout(files::kSaveV4), 0);
  std::vector<unsigned char> bytes = read_bytes("SBDATA.DAT");
  const size_t at = v4_portfolio_offset(2);
  // The byte must be the zero count just saved; if the layout changes, the test stops here instead
  // of patching some other field.
  ASSERT_EQ(bytes[at], 0);
  bytes[at] = 43;  // portfolio 1 claims 43 holdings; nothing follows for it
  write_bytes("SBDATA.DAT", bytes);
  // The values that the file should restore are spoilt in memory, so the checks below cannot pass
  // on leftovers.
  d->holdShare[1][0] = -1;
  d->commBand1 = 0;
  nport[0] = 9;
  ASSERT_EQ(pbin(files::kLoadV4), 0);
  // A count above 42 is taken as 0, and neither a name nor holdings are read for that portfolio.
  // Reading 43 holdings instead would swallow the sections behind it.
  EXPECT_EQ(nport[0], 0);
  // The sections after it are read in step.
  EXPECT_EQ(nport[1], 1);
  EXPECT_EQ(d->holdShare[1][0], 6);
  EXPECT_EQ(d->commBand1, 123.5f);

  // A count above 42 in memory is written as 42 holdings, which read back.
  nport[2] = 50;
  ASSERT_EQ(pout(files::kSaveV4), 0);
  nport[2] = 0;
  ASSERT_EQ(pbin(files::kLoadV4), 0);
  // The written count is limited along with the holdings. Were 50 stored with 42 holdings, the
  // load would take the portfolio as empty and lose step.
  EXPECT_EQ(nport[2], 42);
  EXPECT_EQ(d->commBand1, 123.5f);
}

// The older form carries only the holdings in use. Holdings left in the block by the store it
// replaces must not stay behind: the next version-5 load derives the counts from the slots.
TEST_F(DataFileTest, Version4HoldingsReplaceEveryHoldingOfTheStore) {
  fill_store(2, 10, 8);
  memset(nport, 0, sizeof nport);
  nport[0] = 2;
  for (int h = 0; h < 2; ++h) {
    d->holdShare[0][h] = int16_t(3 + h);
    d->holdQty[0][h] = int16_t(100 + h);
  }
  ASSERT_EQ(pout(files::kSaveV4), 0);
  const std::vector<unsigned char> file = read_bytes("SBDATA.DAT");
  // For np 2 this is 117514 + 2 + 20 = 117536. A holding takes 28 bytes, so the cut case ends 5
  // bytes into the second one and leaves one whole holding.
  const size_t holding0 = v4_portfolio_offset(2) + 2 + 20;  // after the count and the name
  const struct {
    const char* name;
    size_t size;
    int expected;
  } cases[] = {{"whole file", file.size(), 2}, {"cut inside the second holding", holding0 + 28 + 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes("SBDATA.DAT", std::vector<unsigned char>(file.begin(), file.begin() + long(c.size)));
    // The store being replaced holds five holdings of other shares in portfolio 1, and a named
    // portfolio 2 that the file has no holdings for.
    for (int h = 0; h < 5; ++h) {
      // Shares 6 to 10 fill slots 0 to 4, while the file brings shares 3 and 4, so a slot that was
      // not replaced can be told by its share number.
      d->holdShare[0][h] = int16_t(6 + h);
      d->holdQty[0][h] = 7;
    }
    nport[0] = 5;
    strcpy(d->portName[1], "Replaced");
    ASSERT_EQ(pbin(files::kLoadV4), 0);
    // The cut file ends before portfolio 2, so its name is checked only after loading the whole
    // file.
    if (c.size == file.size()) {
      EXPECT_STREQ(d->portName[1], "");
    }
    EXPECT_EQ(nport[0], c.expected);
    for (int h = 0; h < c.expected; ++h) EXPECT_EQ(d->holdShare[0][h], 3 + h);
    for (int h = c.expected; h < kHoldings; ++h) {
      ASSERT_EQ(d->holdShare[0][h], -1) << h;
      ASSERT_EQ(d->holdQty[0][h], 0) << h;
    }
    // Version 5 derives the counts from the slots. Had slots 2 to 4 kept their old shares, this
    // round trip would turn 2 holdings into 5.
    ASSERT_EQ(pout(files::kSaveV5), 0);
    ASSERT_EQ(pbin(files::kLoadV5), 0);
    EXPECT_EQ(nport[0], c.expected);
  }
}

TEST_F(DataFileTest, WrongVersionRedirectsOnceAndFailsOnTheSecondMismatch) {
  // A small store saved in both versions, then the files swapped around per case.
  fill_store(4, 9, 21);
  const D2Block names = *d2;
  ASSERT_EQ(pout(files::kSaveV5), 0);
  ASSERT_EQ(pout(files::kSaveV4), 0);
  const std::vector<unsigned char> v5 = read_bytes("SLDATA.DAT");
  const std::vector<unsigned char> v4 = read_bytes("SBDATA.DAT");
  std::vector<unsigned char> v7 = v5;
  // The version is the first word of the header, so this one byte makes an otherwise complete file
  // one of an unknown version.
  v7[0] = 7;
  const struct {
    const char* name;
    // The mode decides which file is opened first: SLDATA.DAT for version 5, SBDATA.DAT for
    // version 4. If it carries the other known version, the load goes on with the other file,
    // once.
    int mode;
    const std::vector<unsigned char>* sl;  // contents of SLDATA.DAT
    const std::vector<unsigned char>* sb;  // contents of SBDATA.DAT
    int result;
    int wrong_version_alerts;
    // A version mismatch is reported by its own alert, so no case expects the read and write error
    // on top.
    int error_alerts;
  } cases[] = {
      {"version 5 mode finds version 4, loads SBDATA", files::kLoadV5, &v4, &v4, 0, 1, 0},
      {"version 4 mode finds version 5, loads SLDATA", files::kLoadV4, &v5, &v5, 0, 1, 0},
      {"redirected file has the other version again", files::kLoadV5, &v4, &v5, -1, 2, 0},
      {"redirected the other way, again wrong", files::kLoadV4, &v4, &v5, -1, 2, 0},
      {"unknown version", files::kLoadV5, &v7, &v4, -1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes("SLDATA.DAT", *c.sl);
    write_bytes("SBDATA.DAT", *c.sb);
    rec.alerts.clear();
    // The counters equal those of the saved store, so it is the share names that prove a load took
    // place.
    fill_store(4, 9, 22);
    EXPECT_EQ(pbin(c.mode), c.result);
    EXPECT_EQ(rec.count_alert(kWrongVersion), c.wrong_version_alerts);
    EXPECT_EQ(rec.count_alert(kReadWriteError), c.error_alerts);
    if (c.result == 0) {
      EXPECT_EQ(np, 4);
      EXPECT_EQ(ns, 9);
      EXPECT_EQ(memcmp(d2->shareName, names.shareName, sizeof names.shareName), 0);
    }
  }
}

TEST_F(DataFileTest, HeadersOutsideTheStoreAreRefusedAndTouchNothing) {
  const struct {
    const char* name;
    // The accepted ranges are np 0 to 249, ns 0 to 2400 and nns 0 to ns; the cases sit on both
    // sides of the limits.
    int16_t np, ns, nns;
    bool accepted;
  } cases[] = {
      {"np -1", -1, 10, 5, false},  {"np 250", 250, 10, 5, false},      {"np 249", 249, 10, 5, true},
      {"ns -1", 3, -1, 0, false},   {"ns 2401", 3, 2401, 5, false},     {"ns 2400", 3, 2400, 5, true},
      {"nns -1", 3, 10, -1, false}, {"nns above ns", 3, 10, 11, false}, {"nns = ns", 3, 10, 10, true},
      {"all zero", 0, 0, 0, true},
  };
  for (int version : {5, 4}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (version == 4 ? " v4" : " v5"));
      // A header followed by a complete body for those counters.
      fill_store(c.np < 0 || c.np > 249 ? 0 : c.np, 0, 1);
      ASSERT_EQ(pout(version == 4 ? files::kSaveV4 : files::kSaveV5), 0);
      const char* name = version == 4 ? "SBDATA.DAT" : "SLDATA.DAT";
      std::vector<unsigned char> bytes = read_bytes(name);
      // The header is four 16-bit words: the version, np, ns and nns at offsets 0, 2, 4 and 6.
      // Patching them leaves the body as it was saved.
      memcpy(&bytes[2], &c.np, 2);
      memcpy(&bytes[4], &c.ns, 2);
      memcpy(&bytes[6], &c.nns, 2);
      // The body was saved with ns 0 and has one word of slookup. ns 2400 needs 2401 of them, so
      // without the padding an accepted header would fail as a cut file.
      if (version == 5) bytes.resize(bytes.size() + 2 * 2402, 0);  // room for any slookup
      write_bytes(name, bytes);

      fill_store(6, 8, 2);
      const std::vector<unsigned char> before = v5_image();
      rec.alerts.clear();
      const int result = pbin(version == 4 ? files::kLoadV4 : files::kLoadV5);
      if (c.accepted) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(np, c.np);
        EXPECT_EQ(ns, c.ns);
        EXPECT_EQ(nns, c.nns);
      } else {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(rec.alerts, std::vector<std::string>{kReadWriteError});
        // The counters and the image are those of the store filled just before, so the header must
        // be checked completely before anything is taken over from it.
        EXPECT_EQ(np, 6);
        EXPECT_EQ(ns, 8);
        EXPECT_TRUE(v5_image() == before);
      }
    }
  }
}

// Part boundaries of a version-5 file for np, in file offsets.
std::vector<size_t> v5_part_ends(int np_value, int ns_value) {
  std::vector<size_t> ends;
  size_t at = 8;
  for (int i = 0; i < kSlots; ++i) {
    // Slot i has its record end at index 2 * i and its price row end at 2 * i + 1. For np 3 the
    // first two are 272 and 288.
    ends.push_back(at += 264);
    ends.push_back(at += 4 * (np_value + 1));
  }
  ends.push_back(at += 47500);
  ends.push_back(at += 50164);
  ends.push_back(at += 36164);
  ends.push_back(at += 2 * (ns_value + 1));
  return ends;
}

TEST_F(DataFileTest, CutVersion5FilesKeepTheWholePartsReadBeforeTheCut) {
  const int kNp = 3, kNs = 20;
  fill_store(kNp, kNs, 31);
  const std::vector<unsigned char> a = v5_image();
  ASSERT_EQ(pout(files::kSaveV5), 0);
  const std::vector<unsigned char> file = read_bytes("SLDATA.DAT");
  // Both stores have the same np and ns, so their images are equally long and can be spliced at a
  // part boundary.
  fill_store(kNp, kNs, 32);
  const std::vector<unsigned char> b = v5_image();

  const std::vector<size_t> ends = v5_part_ends(kNp, kNs);
  // This ties the helper's part sizes to the real file; a wrong boundary would spoil the expected
  // images below.
  ASSERT_EQ(ends.back(), file.size());
  std::vector<size_t> cuts = {0, 1, 2, 3, 5, 7, 8, 9};
  // The slots are the first two, two in the middle and the last two. They are cut at the start of
  // the record, inside it, at its end and around the end of the price row.
  for (int slot : {0, 1, 1249, 1250, 2498, 2499}) {
    const size_t record_end = ends[2 * slot], row_end = ends[2 * slot + 1];
    for (size_t c : {record_end - 264, record_end - 100, record_end, record_end + 1, row_end - 1, row_end})
      cuts.push_back(c);
  }
  // The last four parts are the three blocks and slookup. Each is cut one byte before its end and
  // one byte behind its start, so even the longest cut file still lacks a byte.
  for (size_t k = ends.size() - 4; k < ends.size(); ++k) {
    cuts.push_back(ends[k] - 1);
    cuts.push_back(ends[k - 1] + 1);
  }
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    write_bytes("SLDATA.DAT", std::vector<unsigned char>(file.begin(), file.begin() + long(cut)));
    fill_store(kNp, kNs, 32);
    rec.alerts.clear();
    EXPECT_EQ(pbin(files::kLoadV5), -1);
    EXPECT_EQ(rec.alerts, std::vector<std::string>{kReadWriteError});
    // The image is the concatenation of the parts in file order.
    size_t whole = 8;
    for (size_t e : ends)
      if (e <= cut) whole = e;
    // The image has no header, hence the 8 bytes less. A cut at 273 lies one byte into the first
    // price row: the last whole part ends at 272, so 264 bytes come from the file and the rest
    // from the old store.
    const size_t from_a = cut < 8 ? 0 : whole - 8;
    std::vector<unsigned char> expected(a.begin(), a.begin() + long(from_a));
    expected.insert(expected.end(), b.begin() + long(from_a), b.end());
    EXPECT_TRUE(v5_image() == expected)
        << "first differing byte "
        << std::mismatch(expected.begin(), expected.end(), v5_image().begin()).first - expected.begin();
  }
  // Bytes after the last part are ignored.
  std::vector<unsigned char> longer = file;
  longer.resize(file.size() + 100, 0xEE);
  write_bytes("SLDATA.DAT", longer);
  EXPECT_EQ(pbin(files::kLoadV5), 0);
  EXPECT_TRUE(v5_image() == a);
}

TEST_F(DataFileTest, CutVersion4FilesLoadWhatPrecedesTheCutSilently) {
  fill_store(2, 10, 41);
  memset(nport, 0, sizeof nport);
  ASSERT_EQ(pout(files::kSaveV4), 0);
  const std::vector<unsigned char> file = read_bytes("SBDATA.DAT");
  const D2Block names = *d2;
  // np is 2, so a slot has three prices and takes 35 + 12 = 47 bytes.
  const size_t slot_bytes = 35 + 4 * 3;
  for (size_t cut : {size_t(8), 8 + slot_bytes * 100 + 7, 8 + slot_bytes * 2500 - 1, file.size() - 3}) {
    SCOPED_TRACE(cut);
    write_bytes("SBDATA.DAT", std::vector<unsigned char>(file.begin(), file.begin() + long(cut)));
    memset(d2->shareName, 0, sizeof d2->shareName);
    rec.alerts.clear();
    // Unlike version 5, a cut version-4 file counts as loaded, with result 0 and no alert, even
    // when it ends right behind the header.
    EXPECT_EQ(pbin(files::kLoadV4), 0);
    EXPECT_TRUE(rec.alerts.empty());
    // The cut at 8 + 47 * 100 + 7 leaves 100 whole slots, and the one a byte short of the slots'
    // end leaves 2499. The limit is for the last cut, which lies in the sections behind the slots.
    const size_t whole_slots = (cut - 8) / slot_bytes < 2500 ? (cut - 8) / slot_bytes : 2500;
    for (size_t i = 0; i < 2500; ++i) {
      const bool loaded = memcmp(d2->shareName[i], names.shareName[i], kNameSize) == 0;
      // A cut slot keeps the fields read before the cut; only the whole ones are certain.
      if (i < whole_slots) {
        ASSERT_TRUE(loaded) << i;
      }
      if (i > whole_slots) {
        ASSERT_EQ(d2->shareName[i][0], 0) << i;
      }
    }
  }
}

TEST_F(DataFileTest, IndicesOutsideTheirArraysAreRepairedAfterALoad) {
  fill_store(5, 30, 51);
  // The values sit on both sides of the limits: share 2500 and -2 become -1, while 2499, the last
  // slot, is kept.
  d->holdShare[0][3] = 2500;
  d->holdShare[1][0] = -2;
  d->holdShare[2][5] = 2499;
  // Sectors outside 0 to 60 go to 60 and not to an empty value, so both 61 and -1 end there.
  d->sector[7] = 61;
  d->sector[8] = -1;
  d->sector[9] = 60;
  // Ledger actions run from 0 to 23, and one outside falls back to 0.
  oth->ledger[4].action = 24;
  oth->ledger[5].action = -1;
  oth->ledger[6].action = 23;
  oth->bestShare[2] = 9999;
  strcpy(d2->shareName[3], "ABCDEFGHIJKLMN");
  // This overwrites the terminator that strcpy put at index 14, the field's last byte. The load
  // must end the string there again, which costs the X.
  d2->shareName[3][14] = 'X';  // no terminator within the field
  slookup[4] = 2500;
  ASSERT_EQ(pout(files::kSaveV5), 0);
  ASSERT_EQ(pbin(files::kLoadV5), 0);
  EXPECT_EQ(d->holdShare[0][3], -1);
  EXPECT_EQ(d->holdShare[1][0], -1);
  EXPECT_EQ(d->holdShare[2][5], 2499);
  EXPECT_EQ(d->sector[7], 60);
  EXPECT_EQ(d->sector[8], 60);
  EXPECT_EQ(d->sector[9], 60);
  EXPECT_EQ(oth->ledger[4].action, 0);
  EXPECT_EQ(oth->ledger[5].action, 0);
  EXPECT_EQ(oth->ledger[6].action, 23);
  EXPECT_EQ(oth->bestShare[2], -1);
  EXPECT_STREQ(d2->shareName[3], "ABCDEFGHIJKLMN");
  EXPECT_EQ(slookup[4], -1);
}

TEST_F(DataFileTest, RandomFilesLeaveEveryIndexInsideItsArray) {
  std::mt19937 gen(2024);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    // A header that fits (or, every third round, any words), then random bytes of any length.
    std::vector<unsigned char> bytes(8 + gen() % 3'400'000);
    for (auto& b : bytes) b = static_cast<unsigned char>(gen());
    // The version is drawn without regard to the file's name. On a mismatch the load may turn to
    // the other file, which an earlier round may have written.
    const int16_t words[4] = {int16_t(4 + gen() % 2), int16_t(gen() % 250), int16_t(gen() % 2401), 0};
    if (round % 3 != 0) memcpy(bytes.data(), words, sizeof words);
    write_bytes(round % 2 ? "SLDATA.DAT" : "SBDATA.DAT", bytes);
    // The result does not matter: the ranges below must hold after a refused, a partial and a
    // complete load alike.
    pbin(round % 2 ? files::kLoadV5 : files::kLoadV4);
    for (int i = 0; i < kSlots; ++i) {
      ASSERT_GE(d->sector[i], 0);
      ASSERT_LE(d->sector[i], 60);
      ASSERT_GE(slookup[i], -1);
      ASSERT_LT(slookup[i], kSlots);
      ASSERT_LT(strlen(d2->shareName[i]), size_t(kNameSize));
    }
    for (int p = 0; p < 4; ++p) {
      ASSERT_GE(nport[p], 0);
      ASSERT_LE(nport[p], kHoldings);
      for (int h = 0; h < kHoldings; ++h) {
        ASSERT_GE(d->holdShare[p][h], -1);
        ASSERT_LT(d->holdShare[p][h], kSlots);
      }
    }
    for (const auto& r : oth->ledger) {
      ASSERT_GE(r.action, 0);
      ASSERT_LT(r.action, 24);
    }
    ASSERT_GE(np, 0);
    ASSERT_LE(np, 249);
    ASSERT_LE(nns, ns);
  }
}

TEST_F(DataFileTest, HoldingCountsAreDerivedFromTheHoldingsInUse) {
  fill_store(1, 100, 61);
  for (int p = 0; p < 4; ++p)
    for (int h = 0; h < kHoldings; ++h) d->holdShare[p][h] = int16_t(h);
  // Counting stops at the first slot without a share, so the shares still standing in slots 6 to
  // 41 do not count.
  d->holdShare[0][5] = -1;  // portfolio 1: five holdings
  d->holdShare[1][0] = -1;  // portfolio 2: none
  // portfolio 3: all 42 slots hold shares, and all 42 count
  d->holdShare[3][2] = 100;  // portfolio 4: slot 100 is not a share when fullns is 100
  memset(nport, 0, sizeof nport);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  ASSERT_EQ(pbin(files::kLoadV5), 0);
  EXPECT_EQ(nport[0], 5);
  EXPECT_EQ(nport[1], 0);
  EXPECT_EQ(nport[2], 42);
  EXPECT_EQ(nport[3], 2);

  // The counts follow the slots in use, not the filtered view.
  ns = 0;
  // Only ns is set to 0 here and fullns keeps its 100. If the counting went by ns, no slot would
  // hold a valid share and the counts would drop to 0.
  files::derive_holding_counts();
  EXPECT_EQ(nport[0], 5);
  EXPECT_EQ(nport[2], 42);
}

// A store whose portfolios were never opened has its holdings block as allocated: all zeros,
// which reads as share 0 in every slot. None of that may count as holdings (an export would
// write 42 holdings of share 0 per portfolio, and share 0 could not be deleted).
TEST_F(DataFileTest, AHoldingsBlockNeverWrittenHoldsNoHoldings) {
  const struct {
    const char* name;
    int qty0, qty1;  // numbers of shares in slots 0 and 1, both of share 0; -1 = slot 1 empty
    int expected;
  } cases[] = {
      {"never written", 0, 0, 0}, {"share 0 held once", 100, -1, 1}, {"share 0 held twice", 100, 50, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill_store(1, 10, 5);
    for (int p = 0; p < 4; ++p)
      for (int h = 0; h < kHoldings; ++h) {
        d->holdShare[p][h] = 0;
        d->holdQty[p][h] = 0;
        d->holdBuyDate[p][h] = 0;
        d->holdBuyPrice[p][h] = 0.0f;
      }
    // Portfolio 3 is the one varied; the other three stay all zeros and must come out empty in
    // each case.
    d->holdQty[2][0] = int16_t(c.qty0);
    if (c.qty1 < 0) {
      for (int h = 1; h < kHoldings; ++h) d->holdShare[2][h] = -1;
    } else {
      // With a number of 0 the remaining slots stay zero as well, which is the block as allocated.
      // Otherwise they are marked empty, so just the two slots count.
      d->holdQty[2][1] = int16_t(c.qty1);
      if (c.qty1 > 0)
        for (int h = 2; h < kHoldings; ++h) d->holdShare[2][h] = -1;
    }
    ASSERT_EQ(pout(files::kSaveV5), 0);
    // Wrong counts in memory show that the load replaces them even where the result is 0.
    nport[0] = nport[2] = 7;
    ASSERT_EQ(pbin(files::kLoadV5), 0);
    EXPECT_EQ(nport[0], 0);
    EXPECT_EQ(nport[1], 0);
    EXPECT_EQ(nport[2], c.expected);
    EXPECT_EQ(nport[3], 0);
  }
}

TEST_F(DataFileTest, MissingFileAsksToRetry) {
  fill_store(2, 3, 71);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  ASSERT_EQ(rename("SLDATA.DAT", "elsewhere.dat"), 0);
  // No: nothing loaded.
  EXPECT_EQ(pbin(files::kLoadV5), -1);
  EXPECT_EQ(rec.questions,
            std::vector<std::string>{"Cannot find input file \nSwap disks if necessary \nContinue"});
  // Yes after the disk was swapped: the retry finds the file, here by another letter case.
  rec.on_question = [] { rename("elsewhere.dat", "sldata.dat"); };
  rec.answers = {true};
  EXPECT_EQ(pbin(files::kLoadV5), 0);
  // One question belongs to the refused load and one to this one; the successful retry asks
  // nothing more.
  EXPECT_EQ(rec.questions.size(), 2u);
  EXPECT_EQ(rec.lines.back(), "Loaded 3 shares each with 2 time points\r\n");
}

TEST_F(DataFileTest, ReadBackupAsksFirstAndLoadsTheBackup) {
  fill_store(2, 6, 81);
  const std::vector<unsigned char> first = v5_image();
  bDoBackup = 1;
  ASSERT_EQ(pout(files::kSaveV5), 0);
  EXPECT_FALSE(exists("SLDATA.BAK"));  // nothing to keep yet
  fill_store(2, 6, 82);
  const std::vector<unsigned char> second = v5_image();
  // The second save moves the first one to SLDATA.BAK, so the backup is one save behind the store.
  ASSERT_EQ(pout(files::kSaveV5), 0);
  EXPECT_TRUE(exists("SLDATA.BAK"));

  // No leaves the store untouched.
  EXPECT_EQ(pinbak(files::kLoadV5), 1);
  EXPECT_EQ(rec.questions.back(), "Loading Backup destroys currrent data\n Continue?");
  EXPECT_TRUE(v5_image() == second);
  // Yes loads the previous save.
  rec.answers = {true};
  EXPECT_EQ(pinbak(files::kLoadV5), 0);
  EXPECT_TRUE(v5_image() == first);
}

// A file of the older form carries no results records: opening one keeps none of the store's.
TEST_F(DataFileTest, OpeningAnOlderFileKeepsNoResultsOfTheStoreItReplaces) {
  fill_store(4, 30, 61);
  ASSERT_EQ(pout(files::kSaveV4), 0);
  // The results are set after the save and have no place in the file, so zeros afterwards mean
  // that the load cleared them.
  rmb[3].numShares = 123456;
  rmb[3].years[0].turnover = 99.0f;
  rec.dialog_results.push_back({"SBDATA.DAT", 0});
  ASSERT_EQ(SelectFile(files::kLoadV5), 1);
  // EXPECT_EQ takes its arguments by reference, which does not work with packed fields, hence the
  // copies.
  const auto shares = rmb[3].numShares;  // packed fields: read by value
  const float turnover = rmb[3].years[0].turnover;
  EXPECT_EQ(shares, 0);
  EXPECT_EQ(turnover, 0.0f);
  EXPECT_EQ(fullns, 30);
}

// Read Backup and Open replace the store only with a file that loads: a missing or cut file
// leaves the store (unsaved changes and all) as it was, never emptied or half loaded.
TEST_F(DataFileTest, AReplacementThatDoesNotLoadKeepsTheStore) {
  fill_store(4, 30, 61);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  const std::vector<unsigned char> file = read_bytes("SLDATA.DAT");
  // Half of the file ends inside the record of slot 1485, so many slots have been read before the
  // failure shows. pbin alone would keep those parts; these commands must bring the old store
  // back.
  const std::vector<unsigned char> cut(file.begin(), file.begin() + long(file.size() / 2));
  struct Case {
    const char* what;
    const char* backup;  // the backup's bytes, or null for none
    bool open;           // Open the cut file instead of Read Backup
    const char* alert;
  } cases[] = {
      {"Read Backup without a backup", nullptr, false, "Backup file SLDATA.BAK is missing"},
      {"Read Backup of a cut backup", "cut", false, kReadWriteError},
      {"Open of a cut file", nullptr, true, kReadWriteError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("SLDATA.BAK");
    // The text in backup only tells whether there is a backup; the bytes written are those of the
    // cut file.
    if (c.backup) write_bytes("SLDATA.BAK", cut);
    write_bytes("CUT.DAT", cut);
    fill_store(6, 40, 62);
    const std::vector<unsigned char> before = v5_image();
    data_changed = 1;
    rec.alerts.clear();
    if (c.open) {
      rec.dialog_results.push_back({"CUT.DAT", 0});
      EXPECT_EQ(SelectFile(files::kLoadV5), 0);
    } else {
      rec.answers = {true};
      EXPECT_EQ(pinbak(files::kLoadV5), -1);
    }
    EXPECT_EQ(rec.alerts, std::vector<std::string>{c.alert});
    EXPECT_TRUE(v5_image() == before) << "the store is the one before the command";
    EXPECT_EQ(np, 6);
    EXPECT_EQ(fullns, 40);
    EXPECT_EQ(nns, 40);
    EXPECT_EQ(data_changed, 1) << "its changes are still to be saved";
  }
}

TEST_F(DataFileTest, LoadRunsInStepsOfFourSlotsWithRisingProgress) {
  fill_store(1, 2, 91);
  ASSERT_EQ(pout(files::kSaveV5), 0);
  std::vector<double> seen;
  files::FileUi ui = rec.ui();
  // This takes the place of the recorder's progress window and drives the steps itself: start
  // once, step until it returns false, then finish.
  ui.run_progress = [&seen](files::FileSteps& s) {
    ASSERT_TRUE(s.start());
    seen.push_back(s.progress());
    while (s.step()) seen.push_back(s.progress());
    s.finish();
  };
  files::set_file_ui(ui);
  ASSERT_EQ(pbin(files::kLoadV5), 0);
  // 2500 slots at 4 per step make 625 steps, and the value noted after start comes on top.
  ASSERT_EQ(seen.size(), 1u + 625u);
  EXPECT_EQ(seen.front(), 0.0);
  EXPECT_DOUBLE_EQ(seen[1], 4.0 / 2500);
  EXPECT_EQ(seen.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace files_test
