// A download test's world: the teletext fixture with a scripted broadcast bound, two page
// layouts, a store with two days and a few shares, and a history of every control text.
#pragma once

#include <string>
#include <vector>

#include "download_fake.h"
#include "state/startup_mode.h"
#include "teletext/download_loop.h"
#include "teletext_fixture.h"

class DownloadTest : public TeletextTest {
 protected:
  void SetUp() override {
    TeletextTest::SetUp();
    tttest::ScriptedBroadcast::reset();
    ASSERT_TRUE(bind_grabber(tttest::ScriptedBroadcast::api()));
    nAdapt = 2;                              // the bus card needs no configuration record
    clock_->set_local_time(1995, 5, 2, 12);  // a Tuesday noon
    for (int row : {1, 2, 10}) set_format(row, {static_cast<int16_t>(row), 7, 22, 2, 22, 11, 31, 6});
    set_dates({"28/4/95", "1/5/95"});
    add_shares({"BP", "Shell", "Tesco", "Boots"});
    download_ui = {};
    bCheckCRC = 1;
    bAuto = 0;
    LoadIndex = kLoadIndexUnset;
    teletext_hooks.set_text = [this](DialogHandle dlg, int id, const char* t) {
      texts[{dlg, id}] = t;
      history.push_back({id, t});
    };
  }
  void TearDown() override {
    download_ui = {};
    bIgnore = bNameOnly = bTdem = 0;
    TeletextTest::TearDown();
  }
  // A new world for the next case of a table.
  void fresh() {
    TearDown();
    history.clear();
    alerts.clear();
    questions.clear();
    window.clear();
    status.clear();
    texts.clear();
    answer_yes = false;
    SetUp();
  }

  // Page rows 1.. with one share row at row 5.
  static std::vector<std::string> page_with(const std::string& row) {
    std::vector<std::string> rows(4, "");
    rows.push_back(row);
    return rows;
  }
  static tttest::ScriptedBroadcast& air() { return tttest::ScriptedBroadcast::get(); }

  void run(LoadKind kind, const std::string& sequence) {
    put("SHARES.SEQ", sequence);
    MinState = static_cast<int16_t>(kind);
    read_tdata();
  }
  // Every text set to control id, in order.
  std::vector<std::string> texts_of(int id) const {
    std::vector<std::string> out;
    for (const auto& h : history)
      if (h.first == id) out.push_back(h.second);
    return out;
  }
  int times_shown(int id, const std::string& text) const {
    int n = 0;
    for (const auto& h : history) n += h.first == id && h.second == text;
    return n;
  }
  std::string last_non_empty(int id) const {
    std::string last;
    for (const auto& h : history)
      if (h.first == id && !h.second.empty()) last = h.second;
    return last;
  }
  int requests_of(int page) const {
    int n = 0;
    for (const auto& r : air().requests) n += r.second == page;
    return n;
  }

  std::vector<std::pair<int, std::string>> history;
};
