// Whole downloads through the real adapter library, over an adapter whose pages arrive on a
// timetable: what the download asks of the circuits while other circuits are capturing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "download_test_world.h"
#include "store/prices.h"
#include "ttxgrab/grabber.h"
#include "ttxgrab/link.h"

namespace {

// One transmission of a page: when it comes (ms after the tune) and its sub-code.
struct Airing {
  int page;
  uint32_t at_ms;
  int subcode;
};

// An adapter whose decoder finds each requested page at the times of the timetable, as the
// library sees it through the link operations. Every page read is logged with its page.
class TimetableLink final : public ttxgrab::AdapterLink {
 public:
  std::vector<Airing> timetable;
  std::map<int, std::vector<std::string>> rows;  // page text rows 1.. for each page
  std::vector<std::pair<int, int>> reads;        // (page, sub-code) of every page read

  int LinkProbe() override { return 0; }
  int LinkTune(uint16_t) override {
    tuned_ms_ = platform::now_ms();
    return 1;
  }
  int LinkSettled() override { return 1; }
  int LinkArm(int) override { return 1; }
  int LinkHold(int k) override {
    circuit_[k] = Circuit{};
    return 1;
  }
  int LinkRequest(int k, const uint8_t s[ttxgrab::kSpecBytes]) override {
    circuit_[k] = Circuit{};
    circuit_[k].page = s[0] * 100 + s[1] * 10 + s[2];
    circuit_[k].from_ms = platform::now_ms() - tuned_ms_;
    return 1;
  }
  // The first airing of the circuit's page since its request or its last arrival.
  int LinkFound(int k) override {
    Circuit& c = circuit_[k];
    const uint32_t now = platform::now_ms() - tuned_ms_;
    for (const Airing& a : timetable) {
      if (a.page != c.page || a.at_ms < c.from_ms || a.at_ms > now) continue;
      c.held = a.subcode;
      c.from_ms = a.at_ms + 1;
      return 1;
    }
    return 0;
  }
  int LinkSubCode(int k) override { return circuit_[k].held; }
  uint16_t LinkReadPage(int k, uint8_t* buffer) override {
    std::memset(buffer, ' ', ttxgrab::kPageRows * ttxgrab::kRowBytes);
    const std::vector<std::string>& text = rows[circuit_[k].page];
    for (size_t r = 0; r < text.size() && r < 23; ++r) {
      std::string row = text[r];
      row.resize(40, ' ');
      std::memcpy(buffer + 40 * (r + 1), row.data(), 40);
    }
    reads.push_back({circuit_[k].page, circuit_[k].held});
    return 0x1234;
  }
  int LinkReadRow(int chapter, int row, uint8_t* buffer) override {
    std::memset(buffer, ' ', 40);
    if (chapter == 0 && row == 0) {
      // A header with a running clock: the signal is there.
      char clock[16];
      std::snprintf(clock, sizeof clock, "%08u", platform::now_ms() / 1000);
      std::memcpy(buffer + 32, clock, 8);
    }
    return 1;
  }
  uint16_t LinkTxCrc(int) override { return 0x1234; }
  int LinkReadNvr(int) override { return 0; }

  int reads_of(int page) const {
    int n = 0;
    for (const auto& r : reads) n += r.first == page;
    return n;
  }

 private:
  struct Circuit {
    int page = 0;
    uint32_t from_ms = 0;  // airings from this time on count (ms after the tune)
    int held = 0;          // sub-code of the page that arrived
  };
  Circuit circuit_[4];
  uint32_t tuned_ms_ = 0;
};

class DownloadThroughLibrary : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    unsigned char record[80] = {1};
    for (int n = 1; n <= 33; ++n) record[2 * n] = static_cast<unsigned char>(n);
    record[67] = 1;
    put("TTXSETUP.INF", std::string(reinterpret_cast<char*>(record), sizeof record));
    ttxgrab::reset_state();
    ttxgrab::set_test_link(&link_);
    ASSERT_TRUE(bind_grabber(ttxgrab_exports()));
    bIgnore = 1;
    download_ui.run_missing = [this] {
      missing_dialogs++;
      return kMissingAbort;
    };
  }
  void TearDown() override {
    unbind_grabber();
    ttxgrab::set_test_link(nullptr);
    ttxgrab::reset_state();
    DownloadTest::TearDown();
  }

  TimetableLink link_;
  int missing_dialogs = 0;
};

// Page 221's advert (sub-page 0) is captured while page 222 has arrived on another circuit and
// waits out its 500 ms: ignoring the advert must not drop 222's capture, which comes only once.
TEST_F(DownloadThroughLibrary, AnIgnoredAdvertKeepsThePageAnotherCircuitFound) {
  link_.rows[221] = page_with(share_row("BP", "  361"));
  link_.rows[222] = page_with(share_row("Shell", "  729"));
  link_.timetable = {
      {221, 1000, 0}, {222, 1200, 1}, {221, 3000, 1}, {221, 5000, 2}, {222, 5200, 2},
  };
  run(LoadKind::k400, "1,221,2\n1,222,2\n");
  EXPECT_EQ(State, 0);
  EXPECT_EQ(missing_dialogs, 0);
  EXPECT_EQ(times_shown(kIdStatus, "P.221/0 Ignored"), 1);
  EXPECT_EQ(link_.reads,
            (std::vector<std::pair<int, int>>{{221, 0}, {222, 1}, {221, 1}, {221, 2}, {222, 2}}));
  EXPECT_FLOAT_EQ(get_pr(0, np), 361);
  EXPECT_FLOAT_EQ(get_pr(1, np), 729);
}

// Page 221 needs one sub-page and comes every 2 s; page 222 needs three. Once 221 is complete
// the adapter stops capturing it, though it keeps coming while 222 completes.
TEST_F(DownloadThroughLibrary, ACompletedSlotsPageIsNotReadAgain) {
  link_.rows[221] = page_with(share_row("BP", "  361"));
  link_.rows[222] = page_with(share_row("Shell", "  729"));
  for (uint32_t t = 1000; t < 9000; t += 2000) link_.timetable.push_back({221, t, 1});
  for (int sub = 1; sub <= 3; ++sub) link_.timetable.push_back({222, 1200 + 2000u * sub, sub});
  run(LoadKind::k400, "1,221,1\n1,222,3\n");
  EXPECT_EQ(State, 0);
  EXPECT_EQ(missing_dialogs, 0);
  EXPECT_EQ(link_.reads_of(221), 1);
  EXPECT_EQ(link_.reads_of(222), 3);
  // Slot 0 is complete after 1.5 s; the top line then follows slot 1, its clock running on
  // to the end (about 8 s).
  const std::vector<std::string> tops = texts_of(kIdTopLine);
  EXPECT_GE(std::set<std::string>(tops.begin(), tops.end()).size(), 7u);
  EXPECT_FLOAT_EQ(get_pr(0, np), 361);
  EXPECT_FLOAT_EQ(get_pr(1, np), 729);
}

// A group of four pages on one channel and a fifth after it: as the sequence is read, the
// fifth is asked for when all four are complete; with "NextPageEarly=Yes" the first slot to
// finish takes it at once. A break ends the section: the page after it waits for its group.
TEST_F(DownloadThroughLibrary, AFreedSlotTakesTheNextPageOfItsSectionWhenAskedTo) {
  struct Case {
    const char* name;
    bool early;
    const char* sequence;
    bool fifth_before_222;  // page 225 is read before page 222 is complete
  };
  const Case cases[] = {
      {"groups as the sequence has them", false, "1,221,1\n1,222,3\n1,223,1\n1,224,1\n1,225,1\n", false},
      {"a freed slot takes the next page", true, "1,221,1\n1,222,3\n1,223,1\n1,224,1\n1,225,1\n", true},
      {"not across a break", true, "1,221,1\n1,222,3\n1,223,1\n1,224,1\n#\n1,225,1\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    link_ = TimetableLink();
    link_.rows[221] = page_with(share_row("BP", "  361"));
    link_.rows[222] = page_with(share_row("Shell", "  729"));
    link_.rows[225] = page_with(share_row("Tesco", "  229"));
    for (uint32_t t = 1000; t < 20000; t += 2000)
      for (int page : {221, 223, 224, 225}) link_.timetable.push_back({page, t + 10 * (page - 221), 1});
    for (int sub = 1; sub <= 3; ++sub) link_.timetable.push_back({222, 1200 + 2000u * sub, sub});
    bNextEarly = c.early ? 1 : 0;
    run(LoadKind::k400, c.sequence);
    bNextEarly = 0;
    EXPECT_EQ(State, 0);
    EXPECT_EQ(missing_dialogs, 0);
    for (int page : {221, 222, 223, 224, 225}) EXPECT_GE(link_.reads_of(page), 1) << page;
    size_t fifth = 0, last_222 = 0;
    for (size_t i = 0; i < link_.reads.size(); ++i) {
      if (link_.reads[i].first == 225 && fifth == 0) fifth = i;
      if (link_.reads[i].first == 222) last_222 = i;
    }
    EXPECT_EQ(fifth < last_222, c.fifth_before_222);
    EXPECT_FLOAT_EQ(get_pr(0, np), 361);
    EXPECT_FLOAT_EQ(get_pr(1, np), 729);
    EXPECT_FLOAT_EQ(get_pr(2, np), 229);
  }
}

}  // namespace
