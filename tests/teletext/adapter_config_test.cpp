// Finding the adapter record and copying an older one into place.
#include "teletext/adapter_config.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/sys/file_util.h"
#include "teletext_fixture.h"

namespace {

// Each test lays out older records under a private root or in the working directory, calls
// CheckInf, then looks at its answer, the resulting ttxsetup.inf and the questions and alerts
// gathered on the way. The root lies inside the scratch folder, so the tests' relative "root/..."
// paths and adapter_config_root name the same place.
class AdapterConfigTest : public TeletextTest {
 protected:
  void SetUp() override {
    TeletextTest::SetUp();
    root_ = dir_ + "/root";
    ASSERT_EQ(mkdir(root_.c_str(), 0700), 0);
    adapter_config_root = root_;
    // Adapter kind 1 is the one that needs a record; a test that tries another kind sets nAdapt
    // itself.
    nAdapt = 1;
  }
  void TearDown() override {
    // The write fault and the root are global, so they are put back here even when a test stops at
    // a failed assertion.
    platform::set_write_fault_after(-1);
    adapter_config_root = "/";
    TeletextTest::TearDown();
  }
  // Puts a record of `size` bytes, byte i = 0xA0 + i % 16 ("marker" sets byte 0), under path.
  void put_record(const std::string& path, size_t size, char marker) {
    // Only the last folder of the path is made, so its parent must exist; the result is ignored
    // because an earlier record may have made it already.
    if (path.find('/') != std::string::npos) mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
    std::string bytes(size, '\0');
    // No byte of the pattern is zero, so a byte that the copy clears stands out.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0xA0 + i % 16);
    bytes[0] = marker;
    put(path, bytes);
  }
  std::string root_;
};

TEST_F(AdapterConfigTest, CopiesTheFirstOlderRecordWithTheBusLinkSelected) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, char>> records;  // path (under root_ or here), marker
    char copied;                                        // marker of the copy, 0 = none made
  };
  const Case cases[] = {
      {"teletext folder", {{"root/teletext/teletext.inf", 'T'}}, 'T'},
      {"setup folder first", {{"root/TTXSETUP/TTXSETUP.INF", 'S'}, {"root/teletext/teletext.inf", 'T'}}, 'S'},
      {"working directory last", {{"teletext.inf", 'W'}}, 'W'},
      {"teletext folder before the working directory",
       {{"teletext.inf", 'W'}, {"root/teletext/teletext.inf", 'T'}},
       'T'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's copy must go too, or CheckInf would find a record in place and copy
    // nothing.
    ASSERT_EQ(std::system("rm -rf root/* ttxsetup.inf teletext.inf"), 0);
    for (const auto& [path, marker] : c.records) put_record(path, 100, marker);
    ASSERT_EQ(CheckInf(), 1);
    std::string copy = get("ttxsetup.inf");
    ASSERT_EQ(copy.size(), 80u);
    EXPECT_EQ(copy[0], c.copied);
    for (int b = 1; b < 80; ++b) {
      // The 100-byte source is cut to 80 bytes and four of them are zeroed: byte 65 goes from 0xA1
      // to 0, while byte 66 stays 0xA2.
      const bool cleared = b == 65 || b == 68 || b == 73 || b == 79;
      EXPECT_EQ(static_cast<uint8_t>(copy[b]), cleared ? 0 : 0xA0 + b % 16) << "byte " << b;
    }
    EXPECT_TRUE(questions.empty());
  }
}

TEST_F(AdapterConfigTest, AnExistingRecordOrTheCardKindNeedsNoCopy) {
  struct Case {
    const char* name;
    int adapter;
    bool record_here;
  };
  const Case cases[] = {{"record in any case", 1, true}, {"card kind", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::system("rm -f TTXSETUP.INF ttxsetup.inf"), 0);
    nAdapt = static_cast<int16_t>(c.adapter);
    if (c.record_here) put("TTXSETUP.INF", std::string(80, 'x'));
    // An older record is on offer in both cases, so a needless copy would show.
    put_record("root/teletext/teletext.inf", 100, 'T');
    EXPECT_EQ(CheckInf(), 1);
    EXPECT_EQ(get("TTXSETUP.INF"), c.record_here ? std::string(80, 'x') : "");
    EXPECT_FALSE(platform::file_exists("ttxsetup.inf") && !c.record_here);
    EXPECT_TRUE(questions.empty());
  }
}

TEST_F(AdapterConfigTest, WithoutARecordItAsksAndAnswersNo) {
  struct Case {
    const char* name;
    // 79 is one byte short of the 80 that a copy holds.
    size_t older_size;  // 0 = none; a shorter one is no record
    bool yes;
    std::vector<std::string> alerts;
  };
  const Case cases[] = {
      {"none, no card", 0, false, {}},
      {"none, a card",
       0,
       true,
       {"Could not find TTXSETUP.INF file\nOne of these must exist!!\nUse Teletext Adapter Configuration "
        "program\n"}},
      {"a short older file", 79, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::system("rm -rf root/*"), 0);
    // Both lists grow with each call, so they are emptied to compare one case alone.
    alerts.clear();
    questions.clear();
    if (c.older_size) put_record("root/teletext/teletext.inf", c.older_size, 'T');
    answer_yes = c.yes;
    EXPECT_EQ(CheckInf(), 0);
    EXPECT_EQ(questions, std::vector<std::string>{"Do you have a Teletext card installed?"});
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_FALSE(platform::file_exists("ttxsetup.inf"));
  }
}

TEST_F(AdapterConfigTest, AFailedCopyAnswersZero) {
  put_record("root/teletext/teletext.inf", 100, 'T');
  platform::set_write_fault_after(10);
  EXPECT_EQ(CheckInf(), 0);
  // A partial file left here would pass for an existing record at the next CheckInf.
  EXPECT_FALSE(platform::file_exists("ttxsetup.inf"));
  EXPECT_EQ(alerts, std::vector<std::string>{"Could not write TTXSETUP.INF"});
}

}  // namespace
