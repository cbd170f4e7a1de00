// A whole download through the adapter library's serial link from the simulator on a
// pseudo-terminal, playing a real 1994 recording as channel 1: the prices land in the store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "shell/shell_state.h"
#include "state/download_state.h"
#include "state/read_ini.h"
#include "state/startup_mode.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"
#include "support/test_data.h"
#include "teletext/download_loop.h"
#include "teletext/front_end.h"
#include "teletext/tname_table.h"
#include "ttxsim_process.h"

namespace {

struct Expected {
  const char* name;
  float price;
};
// Read off the recorded pages by hand: every page and sub-page, the fraction glyphs among them.
const Expected kPrices[] = {
    {"AAH", 514},        {"Argyll", 256.5f},  {"Asda", 56.25f}, {"BTR", 372.5f},     {"Boots", 539},
    {"BrSteel", 144.5f}, {"Burton", 53.25f},  {"CRH", 381},     {"Cray El", 195.5f}, {"Dixons", 211},
    {"Grand M", 458},    {"Greenal", 457},    {"KleinwB", 614}, {"MFI", 174.5f},     {"RTZ", 845},
    {"Scapa", 254.5f},   {"ScotNew", 527.5f}, {"UniChem", 303}, {"Zeneca", 785},     {"Bankers", 204.5f},
    {"SmithKB", 406.5f}, {"Tesco", 229},      {"Abbey N", 513}, {"NIE p/p", 295.5f}, {"YorkWtr", 571},
};

std::string source_dir() {
  return QUOTIX_SOURCE_DIR;
}

class SerialDownload : public quotix_test::ScratchDirTest {
 protected:
  void SetUp() override {
    quotix_test::ScratchDirTest::SetUp();
    ASSERT_TRUE(alloc_store());
    InitData();
    ASSERT_TRUE(alloc_Tbuf());
  }
  void TearDown() override {
    ttxsim_.stop();
    unbind_grabber();
    free_Tbuf();
    free_store();
    quotix_test::ScratchDirTest::TearDown();
  }

  // Starts the simulator playing the recording as channel 1; answers the pseudo-terminal it
  // serves ("" on failure).
  std::string start_simulator() {
    const std::string service = "1=" + quotix_test::recording_path(quotix_test::kSharePagesRecording);
    return ttxsim_.start(TTXSIM_PATH, {"--service", service, "--no-demo", "--fast", "--speed", "1", "--out",
                                       dir_ + "/broadcast.txt", "--duration", "900"});
  }

  quotix_test::TtxsimProcess ttxsim_;
};

TEST_F(SerialDownload, TheRecordedSharePagesLandInTheStore) {
  ASSERT_TRUE(quotix_test::readable(quotix_test::recording_path(quotix_test::kSharePagesRecording)));
  const std::string port = start_simulator();
  ASSERT_FALSE(port.empty());
  setenv("TTXGRAB_COM1", port.c_str(), 1);
  // The sample adapter record: COM1, channel 1 on the simulator's first tuning word.
  std::ifstream rec(source_dir() + "/data/TTXSETUP.INF", std::ios::binary);
  put("TTXSETUP.INF", std::string(std::istreambuf_iterator<char>(rec), {}));
  nAdapt = 0;
  // The recording's share pages: rows 5..21, names at columns 2 and 22 cut to 7 characters,
  // prices at columns 11 and 31.
  std::memset(tf, 0, sizeof tf);
  tf[1] = {1, 7, 22, 2, 22, 11, 31, 6};
  put("SHARES.SEQ", "! the share pages of the recording\n1,221,4\n1,222,4\n1,223,3\n1,224,1\n");

  d->dates[0] = datetoi("1/1/94");
  np = 0;
  int slot = 0;
  for (const Expected& e : kPrices) std::snprintf(d2->shareName[slot++], kNameSize, "%s", e.name);
  fullns = ns = nns = static_cast<int16_t>(slot);

  ASSERT_TRUE(bind_grabber(ttxgrab_exports()));
  MinState = static_cast<int16_t>(LoadKind::k400);
  bCheckCRC = 1;
  bIgnore = 0;
  download_ui = {};
  read_tdata();

  EXPECT_EQ(State, 0);
  ASSERT_EQ(np, 1);
  for (int s = 0; s < slot; ++s) {
    SCOPED_TRACE(kPrices[s].name);
    EXPECT_EQ(get_pr(s, 1), kPrices[s].price);
    EXPECT_EQ(d2->foundToday[s], 1);
  }
  EXPECT_GE(DLCnt, 300) << "every name of the twelve sub-pages is recorded";
}

}  // namespace
