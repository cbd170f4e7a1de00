// The download dialog while the adapter library waits inside a call: the window keeps running,
// and Cancel waits for the call to return.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "platform/sys/clock.h"
#include "shell/dialog_helpers.h"
#include "shell/download_dialog.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_list.h"
#include "state/download_state.h"
#include "state/read_ini.h"
#include "teletext/download_loop.h"
#include "teletext/front_end.h"

namespace {

// An adapter library whose first delivered page takes a second to read, as at 9600 baud: the
// read lets the window run through the program's yield hook, and a close request for the
// download dialog is waiting when it starts.
struct SlowAdapter {
  static inline int polls = 0;
  static inline int ticks_in_read = -1;  // timer ticks the window saw during the read
  static inline bool running_after_read = false;
  static inline int state_after_read = 0;

  static TtxHandle open() { return 1; }
  static void set_page(TtxHandle, int, int, int, int) {}
  static int page_ready(TtxHandle) {
    if (++polls < 3 || ticks_in_read >= 0) return 0;
    ui::post_message(hDlg_Top, ui::Msg::Close);
    const int before = TimCnt;
    for (int ms = 0; ms < 1000; ms += 10) {
      platform::clock().sleep_ms(10);
      adapter_yield(nullptr);
    }
    ticks_in_read = TimCnt - before;
    running_after_read = download_running();
    state_after_read = state_code();
    return 1;
  }
  static int read_header(TtxHandle, uint8_t* buf) {
    std::memset(buf, ' ', 38);
    std::memcpy(buf + 30, "12:00/00", 8);
    buf[37] = static_cast<uint8_t>('0' + polls % 10);
    return 1;
  }
  static uint16_t read_page(TtxHandle, uint8_t* buf) {
    std::memset(buf, ' ', 1000);
    return 0;
  }
  static int read_subcode(TtxHandle) { return 1; }
  static uint16_t read_tx_crc(TtxHandle) { return 0; }
  static void read_fast_links(TtxHandle, int16_t links[4]) { std::memset(links, 0, 8); }
  static void close(TtxHandle) {}
  static GrabberApi api() {
    return {&open,         &set_page,    &page_ready,      &read_header, &read_page,
            &read_subcode, &read_tx_crc, &read_fast_links, &close};
  }
};

class DownloadDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    char tmpl[] = "/tmp/quotix-dldialog-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    std::ofstream("SHARES.SEQ") << "1,221,3\n";
    hwndMain = main_;
    nAdapt = 2;  // no adapter record is looked for
    install_download();
    ASSERT_TRUE(bind_grabber(SlowAdapter::api()));
  }
  void TearDown() override {
    unbind_grabber();
    download_ui = {};
    ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
    EXPECT_EQ(system(("rm -rf '" + dir_ + "'").c_str()), 0);
    nAdapt = 0;
    MainWindowTest::TearDown();
  }
  std::string dir_, old_cwd_;
};

TEST_F(DownloadDialogTest, TheWindowRunsDuringAReadAndCancelWaitsForIt) {
  platform::ScopedFakeClock clock;
  MinState = static_cast<int16_t>(LoadKind::k400);
  read_tdata();
  EXPECT_GE(SlowAdapter::ticks_in_read, 50) << "timer 1 at 15 ms kept ticking through the read";
  EXPECT_TRUE(SlowAdapter::running_after_read) << "the close request waited for the read";
  EXPECT_EQ(SlowAdapter::state_after_read, static_cast<int>(PumpState::kDownloadPage));
  EXPECT_EQ(state_code(), static_cast<int>(PumpState::kAborted));
  EXPECT_FALSE(download_running());
  EXPECT_EQ(bSubCodes[0][1], 0) << "the page of the cancelled read is not taken";
}

// The download's share list view keeps only what works there: the captured names and prices,
// and Cancel, which closes the view.
TEST_F(DownloadDialogTest, TheListViewShowsNoControlThatDoesNothing) {
  install_share_list();
  std::vector<int> shown;
  ui::automation::on_dialog("SLIST", [&](ui::Window view) {
    download_ui.hide_list_controls(view);
    for (int id : {slist::kName0, slist::kPrice0, slist::kCancel, slist::kOk, slist::kPrint,
                   slist::kYesterday, slist::kGroups, slist::kPageBar})
      if (ui::is_visible(ui::item(view, id))) shown.push_back(id);
    ui::automation::click(view, slist::kCancel);
  });
  init_list(main_, 202);
  EXPECT_EQ(shown, (std::vector<int>{slist::kName0, slist::kPrice0, slist::kCancel}));
}

}  // namespace
