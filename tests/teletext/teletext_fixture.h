// A test's world: a scratch working directory, an empty store, the fake clock, recorded
// messages and control texts, the fake grabber bound, and the acquisition globals reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fake_grabber.h"
#include "platform/sys/clock.h"
#include "state/download_state.h"
#include "state/read_ini.h"
#include "state/run_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"
#include "teletext/front_end.h"
#include "teletext/teletext_hooks.h"
#include "teletext/tname_table.h"

// A row laid out as the broadcast's share pages: control code, 7-character name, control code,
// price from column 9; the second share from column 21 the same way.
inline std::string share_row(const std::string& n1, const std::string& p1, const std::string& n2 = "",
                             const std::string& p2 = "") {
  std::string s(40, ' ');
  s[0] = '\x07';
  s.replace(1, n1.size(), n1);
  s[8] = '\x07';
  s.replace(9, p1.size(), p1);
  s[20] = '\x07';
  s.replace(21, n2.size(), n2);
  s[28] = '\x07';
  s.replace(29, p2.size(), p2);
  return s.substr(0, 40);
}

class TeletextTest : public quotix_test::ScratchDirTest {
 protected:
  static constexpr DialogHandle kView = 7;  // the share list view's handle in tests

  void SetUp() override {
    quotix_test::ScratchDirTest::SetUp();
    ASSERT_TRUE(alloc_store());
    InitData();
    ASSERT_TRUE(alloc_Tbuf());
    std::memset(tf, 0, sizeof tf);
    Ignore[0] = 0;
    nAdapt = 0;
    reset_globals();
    tttest::FakeGrabber::reset();
    ASSERT_TRUE(bind_grabber(tttest::FakeGrabber::api()));

    teletext_hooks = {};
    teletext_hooks.alert = [this](const char* t) { alerts.push_back(t); };
    teletext_hooks.q_alert = [this](const char* t) {
      questions.push_back(t);
      return answer_yes ? 1 : 0;
    };
    teletext_hooks.write_win = [this](const char* t) { window.push_back(t); };
    teletext_hooks.write_status = [this](const char* t) { status.push_back(t); };
    teletext_hooks.set_text = [this](DialogHandle dlg, int id, const char* t) { texts[{dlg, id}] = t; };
  }

  void TearDown() override {
    teletext_hooks = {};
    unbind_grabber();
    free_Tbuf();
    free_store();
    quotix_test::ScratchDirTest::TearDown();
  }

  static void reset_globals() {
    for (int s = 0; s < kGrabSlots; ++s) {
      pag[s] = chans[s] = loop[s] = bAutoSub[s] = lastsub[s] = slot_done[s] = slot_result[s] = 0;
      Ref[s] = -1;
    }
    MinState = 0;
    cha = 1;
    lastchan = 0;
    subpag = -1;
    seastr[0] = '\0';
    miss_len = 0;
    bT2000 = bDone4 = bCh = bResults = bIgnore = bBreak = TimCnt = bNameOnly = ShareCnt = DLCnt = State = 0;
    data_changed = 0;
    LoadIndex = 0;
    TwoDate = 0;
    for (TtxHandle& h : hGrab) h = 0;
    hGrabTop = 0;
    CurrentGrab[0] = CurrentGrab[1] = 0;
    NoAerialCnt = 0;
    hDlg_Top = 0;
    std::memset(TopLine, 0, sizeof TopLine);
    std::memset(OldTl, 0, sizeof OldTl);
    std::memset(TPage.text, ' ', sizeof TPage.text);
  }

  // Puts share names into slots 0, 1, ...; all slots in use.
  static void add_shares(std::initializer_list<const char*> names) {
    int s = fullns;
    for (const char* n : names) std::snprintf(d2->shareName[s++], kNameSize, "%s", n);
    fullns = ns = nns = static_cast<int16_t>(s);
  }
  // Sets the store's dates ("1/2/95", ...); np becomes their count - 1.
  static void set_dates(std::initializer_list<const char*> texts) {
    int t = 0;
    for (const char* text : texts) d->dates[t++] = datetoi(text);
    np = static_cast<int16_t>(t - 1);
  }
  // Writes a row of TPage from text (cut or padded with spaces to 40 bytes).
  static void put_row(int r, const std::string& text) {
    std::string t = text;
    t.resize(40, ' ');
    std::memcpy(TPage.text + 40 * r, t.data(), 40);
  }
  static void set_format(int row, std::initializer_list<int16_t> v) {
    int16_t f[8] = {};
    int i = 0;
    for (int16_t x : v) f[i++] = x;
    tf[row] = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
  }

  std::string text_of(DialogHandle dlg, int id) const {
    auto it = texts.find({dlg, id});
    return it == texts.end() ? std::string("<unset>") : it->second;
  }

  platform::ScopedFakeClock clock_;
  std::vector<std::string> alerts, questions, window, status;
  std::map<std::pair<DialogHandle, int>, std::string> texts;
  bool answer_yes = false;
};
