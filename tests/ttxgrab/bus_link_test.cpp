// The bus link against the simulated card: I2C messages, port-read costs, tuners, row reads.
#include "ttxgrab/bus_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/port_io.h"
#include "sim/adapter.h"
#include "sim/bus_card.h"
#include "sim/teletext_coding.h"
#include "ttxgrab/check_word.h"

namespace ttxgrab_test {
namespace {

// Drives BusLink against a simulated bus card and adapter and checks what it puts on the bus. The
// fixture joins the parts: link_ works the ports, the card ties them to the adapter's bus, and the
// bus keeps a log of messages that the tests read back. SetUp installs the card as port reader,
// probes, then clears the log, so a fixture test starts without the probe's traffic. Decoder
// memory is filled with poke, straight on the bus, before a read is tested.
constexpr uint16_t kBase = 0x300;

// A port range with no card behind it: every line reads high.
struct NoCard final : platform::PortReader {
  uint64_t reads = 0;
  uint8_t read_port(uint16_t) override {
    ++reads;
    // All lines high means no device pulls the data line low, which is how an I2C acknowledge
    // would look.
    return 0xFF;
  }
};

class BusLinkTest : public ::testing::Test {
 protected:
  explicit BusLinkTest(sim::TunerKind kind = sim::TunerKind::kPll) : adapter_(kind) {}
  void SetUp() override {
    platform::set_port_reader(&card_);
    link_.configure(settings(0));
    ASSERT_EQ(link_.LinkProbe(), 0);
    adapter_.bus().clear_log();
  }
  // The installed card is a member and dies with the fixture, so it is withdrawn first.
  void TearDown() override { platform::set_port_reader(nullptr); }
  static ttxgrab::LinkSettings settings(uint8_t delay, uint8_t flags = 0) {
    ttxgrab::LinkSettings s;
    s.port_type = 0;
    s.port_base = kBase;
    s.delay_count = delay;
    s.tuning_flags = flags;
    return s;
  }
  // The logged messages, e.g. "{22 08 00 19 08 10}", without the no-acknowledge marks.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const sim::I2cMessage& m : adapter_.bus().log()) {
      std::string t = m.text();
      std::string clean;
      for (char ch : t)
        if (ch != '-') clean += ch;
      out.push_back(clean);
    }
    return out;
  }
  // Writes decoder memory from column `col` on, as any master could.
  void poke(int chapter, int row, int col, const std::vector<uint8_t>& bytes) {
    // Address 0x22 and register 0x08, then chapter, row and column; the data bytes follow and fill
    // the columns from there.
    std::vector<uint8_t> m = {0x22, 0x08, static_cast<uint8_t>(chapter), static_cast<uint8_t>(row),
                              static_cast<uint8_t>(col)};
    m.insert(m.end(), bytes.begin(), bytes.end());
    adapter_.bus().send(m.data(), m.size());
  }
  uint64_t reads_of(const std::function<void()>& op) {
    uint64_t before = card_.port_reads();
    op();
    return card_.port_reads() - before;
  }

  platform::ScopedFakeClock clock_{0};
  sim::Adapter adapter_;
  sim::BusCard card_{adapter_.bus(), kBase};
  ttxgrab::BusLink link_;
};

class BandTunerBusLinkTest : public BusLinkTest {
 protected:
  BandTunerBusLinkTest() : BusLinkTest(sim::TunerKind::kBand) {}
};

std::string text_bytes(const char* s) {
  std::string out;
  char b[4];
  for (const char* p = s; *p; ++p) {
    std::snprintf(b, sizeof b, " %02X", static_cast<unsigned char>(*p));
    out += b;
  }
  return out;
}

TEST_F(BusLinkTest, ProbeSequence) {
  clock_->advance(12345);  // any phase of the tick
  link_.configure(settings(0));
  const uint32_t t0 = platform::now_ms();
  ASSERT_EQ(link_.LinkProbe(), 0);
  EXPECT_EQ(link_.delay_count(), 1) << "a delay count of 0 becomes 1";
  EXPECT_EQ(link_.tuner(), ttxgrab::TunerKind::kPll);
  // Nine two-tick pauses of 55-110 ms each.
  const uint32_t waited = platform::now_ms() - t0;
  // A pause of two ticks lasts between one and two tick lengths of 55 ms, depending on where in a
  // tick it starts, so nine take 495 to 990 ms; the upper limit adds 1 ms for each.
  EXPECT_GE(waited, 9u * 55u);
  EXPECT_LE(waited, 9u * 110u + 9u);

  std::vector<std::string> m = messages();
  std::vector<std::string> want = {"{00 06}", "{22 01 02 00 00}", "{22 01 14}"};
  for (int chapter = 7; chapter >= 0; --chapter) {
    char b[16];
    std::snprintf(b, sizeof b, "{22 08 %02X}", chapter + 8);
    want.push_back(b);
  }
  want.push_back("{22 08 00 00 0C" + text_bytes("NO AERIAL SIGNAL") + "}");
  ASSERT_GE(m.size(), want.size() + 6);
  EXPECT_EQ(std::vector<std::string>(m.begin(), m.begin() + want.size()), want);
  // Then the 9-character text at row 25 column 10, the tuner probe and its set-up, read-back.
  EXPECT_EQ(m[want.size()].substr(0, 15), "{22 08 00 19 0A");
  // 15 characters of start, three for each of nine bytes and the closing brace make 43; the text
  // itself is not compared.
  EXPECT_EQ(m[want.size()].size(), 15u + 9u * 3u + 1u);
  const std::vector<std::string> tail = {"{C2}", "{C0 2A 01}", "{C0 29 AA}", "{22 08 00 19 0A}"};
  EXPECT_EQ(std::vector<std::string>(m.begin() + want.size() + 1, m.begin() + want.size() + 5), tail);
  EXPECT_EQ(m[want.size() + 5].substr(0, 3), "{23");
}

TEST_F(BusLinkTest, NonZeroDelayCountIsKept) {
  link_.configure(settings(7));
  ASSERT_EQ(link_.LinkProbe(), 0);
  EXPECT_EQ(link_.delay_count(), 7);
}

TEST(BusLinkNoCard, ProbeFailsCleanly) {
  NoCard none;
  platform::set_port_reader(&none);
  platform::ScopedFakeClock clock;
  struct Case {
    const char* name;
    uint16_t base;
    bool touches_ports;
  };
  for (const Case& c :
       {Case{"nothing answers", kBase, true}, Case{"base not on a 4-port boundary", 0x301, false}}) {
    SCOPED_TRACE(c.name);
    none.reads = 0;
    ttxgrab::BusLink link;
    ttxgrab::LinkSettings s;
    s.port_base = c.base;
    link.configure(s);
    EXPECT_NE(link.LinkProbe(), 0);
    // A base that is not a multiple of 4 must be refused before the first port read.
    EXPECT_EQ(none.reads != 0, c.touches_ports);
  }
  ttxgrab::BusLink link;
  ttxgrab::LinkSettings s;
  s.port_base = kBase;
  link.configure(s);
  EXPECT_EQ(link.LinkReadNvr(0), -1) << "the EEPROM never answers";
  platform::set_port_reader(nullptr);
}

TEST_F(BusLinkTest, PortReadsPerByte) {
  uint8_t row[40];
  // A message of n bytes: start (2) + 28 per byte + stop (4).
  EXPECT_EQ(reads_of([&] { link_.LinkArm(1); }), 2u + 6u * 28u + 4u);
  EXPECT_EQ(reads_of([&] { link_.LinkHold(1); }), 2u + 4u * 28u + 4u);
  // A row: the address message, start, 0x23, 40 bytes read with acknowledge (17 + 3), one
  // dropped with not-acknowledge (17 + 2), stop.
  EXPECT_EQ(reads_of([&] { link_.LinkReadRow(5, 3, row); }),
            (2u + 5u * 28u + 4u) + 2u + 28u + 40u * (17u + 3u) + (17u + 2u) + 4u);
}

TEST_F(BusLinkTest, CircuitMessages) {
  const uint8_t any_sub[7] = {1, 0, 0, 0x16, 0x16, 0x16, 0x16};
  // Magazine 8 goes out as 0, giving 18, while the label written to row 0 keeps the digit 8: 38 39
  // 37 is 897.
  const uint8_t mag8[7] = {8, 9, 7, 0x16, 0x16, 0x16, 0x16};
  link_.LinkArm(3);
  link_.LinkHold(2);
  link_.LinkRequest(1, any_sub);
  link_.LinkRequest(3, mag8);
  // The circuit is in the upper four bits of the value after register 02: 30 for circuit 3. Digits
  // get bit 4 set, 0 becoming 10, and entries of 0x16 go out as 06, with bit 4 clear. The label
  // bytes 08 and 09 switch flash on and off around P100.
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "{22 08 03 19 08 10}",
                            "{22 02 20 00}",
                            "{22 02 10 19 10 10 06 06 06 06}",
                            "{22 08 01 00 00 20 08 50 31 30 30 09}",
                            "{22 02 30 18 19 17 06 06 06 06}",
                            "{22 08 03 00 00 20 08 50 38 39 37 09}",
                        }));
}

TEST_F(BusLinkTest, FoundReArmsTheFlag) {
  link_.LinkArm(2);
  EXPECT_EQ(link_.LinkFound(2), 0) << "still searching";
  // Row 25, column 8 is the place where LinkArm wrote 0x10; a zero there counts as found.
  poke(2, 25, 8, {0x00});  // the decoder clears the flag when the page arrives
  EXPECT_EQ(link_.LinkFound(2), 1);
  EXPECT_EQ(link_.LinkFound(2), 0) << "re-armed at once";
}

TEST_F(BusLinkTest, SubCodeAndTransmittedCheckWord) {
  poke(1, 25, 2, {0x35, 0x0A, 0x31});  // units 5, tens 2 (low 3 bits), hundreds 1
  // 0x0A in three bits is 2, so the result is 100 + 20 + 5; with four bits the tens would be 10
  // and the answer 205.
  EXPECT_EQ(link_.LinkSubCode(1), 125);
  // The check word of circuit 2 is taken from chapter 6, row 16, columns 38 and 39, high byte
  // first.
  poke(6, 16, 38, {0xBE, 0xEF});
  EXPECT_EQ(link_.LinkTxCrc(2), 0xBEEF);
  std::vector<std::string> m = messages();
  EXPECT_NE(std::find(m.begin(), m.end(), "{22 08 06 10 26}"), m.end());
}

TEST_F(BusLinkTest, HeaderOfChapterTwoHasChapterZerosClock) {
  std::vector<uint8_t> two(40), zero(40);
  for (int c = 0; c < 40; ++c) {
    two[c] = static_cast<uint8_t>(0x80 | ('a' + c % 26));  // header bytes keep bit 7
    zero[c] = static_cast<uint8_t>('0' + c % 10);
  }
  poke(2, 0, 0, two);
  poke(0, 0, 0, zero);
  uint8_t row[40];
  ASSERT_EQ(link_.LinkReadRow(2, 0, row), 1);
  EXPECT_EQ(std::vector<uint8_t>(row, row + 32), std::vector<uint8_t>(two.begin(), two.begin() + 32));
  EXPECT_EQ(std::vector<uint8_t>(row + 32, row + 40), std::vector<uint8_t>(zero.begin() + 32, zero.end()));
}

TEST_F(BusLinkTest, PageReadGivesThePageCheckWord) {
  // Rows 0-23 of chapter 1, rows 24 and 25 from chapter 5's rows 20 and 21.
  uint8_t rows[26][40];
  // Each row starts seven codes further on, so no two rows are alike and one read from the wrong
  // place shows up in the comparison.
  for (int r = 0; r < 26; ++r)
    for (int c = 0; c < 40; ++c)
      rows[r][c] = sim::with_odd_parity(static_cast<uint8_t>(0x20 + (r * 7 + c) % 90));
  for (int r = 0; r < 24; ++r) poke(1, r, 0, std::vector<uint8_t>(rows[r], rows[r] + 40));
  poke(5, 20, 0, std::vector<uint8_t>(rows[24], rows[24] + 40));
  poke(5, 21, 0, std::vector<uint8_t>(rows[25], rows[25] + 40));
  const uint8_t* ptrs[26];
  for (int r = 0; r < 26; ++r) ptrs[r] = rows[r];

  uint8_t page[1040];
  // The reference is worked out from the bytes with parity, although the page returned has it
  // removed in rows 0 to 23.
  EXPECT_EQ(link_.LinkReadPage(1, page), sim::page_check_word(ptrs));
  EXPECT_EQ(page[40 + 3], rows[1][3] & 0x7F) << "display rows drop the parity bit";
  EXPECT_EQ(page[24 * 40 + 3], rows[24][3]) << "extension rows keep all 8 bits";
}

TEST_F(BusLinkTest, LinksRowKeepsBitSeven) {
  std::vector<uint8_t> links(40, sim::hamming84_encode(9));  // 9 has bit 7 set in its codeword
  poke(4, 16, 0, links);
  uint8_t row[40];
  ASSERT_EQ(link_.LinkReadRow(4, 16, row), 1);
  EXPECT_EQ(sim::hamming84_decode(row[1]), 9);
}

TEST(CheckWord, ParityIsRestoredAndMatchesAReference) {
  // 0x41 has an even number of bits set, so its odd-parity form is 0xC1; bit 7 is worked out anew
  // and both must count alike.
  EXPECT_EQ(ttxgrab::check_word_add(0, 0x41), ttxgrab::check_word_add(0, 0xC1));
  EXPECT_NE(ttxgrab::check_word_add(0, 0x41), ttxgrab::check_word_add(0, 0x43));
  uint16_t mine = 0, ref = 0;
  for (int i = 0; i < 2000; ++i) {
    uint8_t b = static_cast<uint8_t>(i * 37 + (i >> 3));
    mine = ttxgrab::check_word_add(mine, b);
    ref = sim::check_word_add(ref, b);
  }
  EXPECT_EQ(mine, ref);
}

TEST_F(BusLinkTest, EepromByte) {
  const int a = 0x41;
  const uint8_t expected = adapter_.eeprom().peek(a);
  EXPECT_EQ(link_.LinkReadNvr(a), expected);
  std::vector<std::string> m = messages();
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m[m.size() - 2], "{A0 41}");
}

struct TuneCase {
  const char* name;
  bool pll;
  uint8_t flags;
  // For the C0 tuner the word itself is sent with 0x8000 added, less 12 when the flag is 1: 5000
  // is 0x1388 and goes out as 93 88, 9984 becomes 9972, 0x26F4, sent as A6 F4.
  uint16_t word;
  std::vector<std::string> messages;
};

class TuneTest : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TuneTest, SendsTheTunerMessages) {
  const TuneCase& c = GetParam();
  platform::ScopedFakeClock clock;
  sim::Adapter adapter(c.pll ? sim::TunerKind::kPll : sim::TunerKind::kBand);
  sim::BusCard card(adapter.bus(), kBase);
  platform::set_port_reader(&card);
  ttxgrab::BusLink link;
  ttxgrab::LinkSettings s;
  s.port_base = kBase;
  s.tuning_flags = c.flags;
  link.configure(s);
  ASSERT_EQ(link.LinkProbe(), 0);
  EXPECT_EQ(link.tuner(), c.pll ? ttxgrab::TunerKind::kPll : ttxgrab::TunerKind::kC0);
  adapter.bus().clear_log();
  link.LinkTune(c.word);
  std::vector<std::string> got;
  // The text is kept as logged here, so a byte without acknowledge shows as an extra mark and
  // fails.
  for (const sim::I2cMessage& m : adapter.bus().log()) got.push_back(m.text());
  EXPECT_EQ(got, c.messages);
  platform::set_port_reader(nullptr);
}

// For the PLL tuner the sent number is four fifths of the word, rounded down, then less 12 when
// the flag is 1: 4096 gives 3276, 0x0CCC, and 10000 gives 8000 - 12 = 7988, 0x1F34. A word of 0
// sends the short message 8E FF instead.
INSTANTIATE_TEST_SUITE_P(
    BothTuners, TuneTest,
    ::testing::Values(
        TuneCase{"pll_word_0", true, 0, 0, {"{C2 8E FF}"}},
        TuneCase{"pll_word_0_minus12_flag", true, 1, 0, {"{C2 8E FF}"}},
        TuneCase{"pll_low_band", true, 0, 3000, {"{C2 09 60 CE E7}"}},
        TuneCase{"pll_mid_band", true, 0, 4096, {"{C2 0C CC CE D7}"}},
        TuneCase{"pll_minus12_below_high", true, 1, 10000, {"{C2 1F 34 CE D7}"}},
        TuneCase{"pll_minus12_high", true, 1, 10005, {"{C2 1F 38 CE 37}"}},
        TuneCase{"c0_word_0", false, 0, 0, {"{C0 28 FC}", "{C0 80 00}", "{C0 2A 04}"}},
        TuneCase{"c0_low_edge", false, 0, 2988, {"{C0 28 FC}", "{C0 8B AC}", "{C0 2A 04}"}},
        TuneCase{"c0_mid", false, 0, 5000, {"{C0 28 FA}", "{C0 93 88}", "{C0 2A 04}"}},
        TuneCase{
            "c0_high_band_by_unadjusted_word", false, 1, 9984, {"{C0 28 F9}", "{C0 A6 F4}", "{C0 2A 04}"}}),
    [](const ::testing::TestParamInfo<TuneCase>& i) { return std::string(i.param.name); });

TEST_F(BusLinkTest, SettledCalmsTheTunerAndArmsAllCircuits) {
  link_.LinkSettled();
  // One message to the tuner, then the arming message of LinkArm for circuits 0 to 3.
  EXPECT_EQ(messages(), (std::vector<std::string>{"{C2 8E}", "{22 08 00 19 08 10}", "{22 08 01 19 08 10}",
                                                  "{22 08 02 19 08 10}", "{22 08 03 19 08 10}"}));
}

TEST_F(BandTunerBusLinkTest, SettledOnTheOtherTuner) {
  link_.LinkSettled();
  std::vector<std::string> m = messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0], "{C0 2A 01}");
  EXPECT_EQ(m.size(), 5u);
}

}  // namespace
}  // namespace ttxgrab_test
