// Hamming 8/4, odd parity and the page check word, against tables, a plain reference and real pages.
#include "sim/teletext_coding.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/page_collector.h"
#include "support/test_data.h"

namespace {

const uint8_t kCodewords[16] = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

TEST(Hamming84, EncodesTheTableAndCorrectsEverySingleFlippedBit) {
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(sim::hamming84_encode(n), kCodewords[n]);
    EXPECT_EQ(sim::hamming84_decode(kCodewords[n]), n);
    for (int bit = 0; bit < 8; ++bit) {
      EXPECT_EQ(sim::hamming84_decode(static_cast<uint8_t>(kCodewords[n] ^ (1 << bit))), n) << "bit " << bit;
    }
  }
}

TEST(Hamming84, RejectsEveryDoubleErrorAndNoOtherByte) {
  // Every byte is either within one bit of exactly one codeword or two bits from several.
  std::set<int> double_errors;
  for (int n = 0; n < 16; ++n) {
    for (int i = 0; i < 8; ++i) {
      for (int j = i + 1; j < 8; ++j) double_errors.insert(kCodewords[n] ^ (1 << i) ^ (1 << j));
    }
  }
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    if (double_errors.count(b)) {
      EXPECT_EQ(sim::hamming84_decode(static_cast<uint8_t>(b)), -1);
    } else {
      EXPECT_GE(sim::hamming84_decode(static_cast<uint8_t>(b)), 0);
    }
  }
  EXPECT_EQ(double_errors.size(), 112u);  // 256 bytes = 16 codewords + 128 single errors + 112 double
}

TEST(OddParity, SetsBit7SoEveryByteHasAnOddNumberOfOnes) {
  struct Case {
    uint8_t in, out;
  };
  const Case cases[] = {{0x00, 0x80}, {0x01, 0x01}, {0x41, 0xC1}, {0x20, 0x20}, {0x7F, 0x7F},
                        {0xC1, 0xC1}, {0x80, 0x80}, {0x5C, 0xDC}, {0x7B, 0xFB}, {0x7D, 0xFD}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(sim::with_odd_parity(c.in), c.out);
  }
  for (int b = 0; b < 256; ++b) {
    int ones = 0;
    for (int i = 0; i < 8; ++i) ones += (b >> i) & 1;
    EXPECT_EQ(sim::has_odd_parity(static_cast<uint8_t>(b)), ones % 2 == 1) << b;
    EXPECT_TRUE(sim::has_odd_parity(sim::with_odd_parity(static_cast<uint8_t>(b)))) << b;
    EXPECT_EQ(sim::with_odd_parity(static_cast<uint8_t>(b)) & 0x7F, b & 0x7F) << b;
  }
}

// The generator x^16 + x^12 + x^9 + x^7 + 1 as a bit array shifter: each message bit (bit 7 of
// each byte first, odd parity restored) enters at cell 0 together with cells 15, 11, 8 and 6.
uint16_t reference_check_word(const std::vector<uint8_t>& bytes) {
  std::vector<int> bits;
  for (uint8_t b : bytes) {
    int ones = 0;
    for (int i = 0; i < 7; ++i) ones += (b >> i) & 1;
    uint8_t with_parity = static_cast<uint8_t>((b & 0x7F) | ((ones % 2 == 0) ? 0x80 : 0));
    for (int i = 7; i >= 0; --i) bits.push_back((with_parity >> i) & 1);
  }
  int reg[16] = {0};  // reg[k] is bit k
  for (int in : bits) {
    int f = in ^ reg[15] ^ reg[11] ^ reg[8] ^ reg[6];
    for (int k = 15; k > 0; --k) reg[k] = reg[k - 1];
    reg[0] = f;
  }
  uint16_t r = 0;
  for (int k = 0; k < 16; ++k) r = static_cast<uint16_t>(r | (reg[k] << k));
  return r;
}

TEST(CheckWord, MatchesAPlainShiftRegisterOnVariedPages) {
  // Rows of varied content, bytes with and without their parity bit, missing rows.
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    uint8_t rows[26][40];
    const uint8_t* ptr[26];
    uint32_t x = static_cast<uint32_t>(seed) * 2654435761u;
    std::vector<uint8_t> message;
    for (int r = 0; r < 26; ++r) {
      for (int c = 0; c < 40; ++c) {
        x = x * 1103515245u + 12345u;
        rows[r][c] = static_cast<uint8_t>(x >> 16);
      }
      bool missing = r > 0 && (r + seed) % 7 == 0;
      ptr[r] = missing ? nullptr : rows[r];
    }
    for (int c = 8; c < 32; ++c) message.push_back(rows[0][c]);
    for (int r = 1; r <= 25; ++r) {
      for (int c = 0; c < 40; ++c) message.push_back(ptr[r] ? rows[r][c] : ' ');
    }
    EXPECT_EQ(sim::page_check_word(ptr), reference_check_word(message));
  }
}

TEST(CheckWord, AddsBytesWithOddParityRestored) {
  // 0x41 and 0xC1 are the same character; both add the bits of 0xC1.
  EXPECT_EQ(sim::check_word_add(0, 0x41), sim::check_word_add(0, 0xC1));
  EXPECT_EQ(sim::check_word_add(0, 0x41), reference_check_word({0xC1}));
  EXPECT_NE(sim::check_word_add(0, 0x41), sim::check_word_add(0, 0x42));
  const uint8_t run[3] = {'A', 'B', 'C'};
  EXPECT_EQ(sim::check_word_add(0, run, 3), reference_check_word({'A', 'B', 'C'}));
}

// The 1994 recording: every finance page passes the check word sent in its packet 27/0.
TEST(CheckWord, EveryFinancePageOfTheRecordingPassesItsSentCheckWord) {
  const std::string path = quotix_test::recording_path(quotix_test::kSharePagesRecording);
  ASSERT_TRUE(quotix_test::readable(path));
  std::vector<simtest::CollectedPage> pages = simtest::collect_file(path);
  ASSERT_FALSE(pages.empty());
  const std::set<int> finance = {0x201, 0x221, 0x222, 0x223, 0x224, 0x251, 0x252, 0x253};
  std::map<int, int> checked;
  for (const simtest::CollectedPage& pg : pages) {
    if (!finance.count(pg.page)) continue;
    SCOPED_TRACE(testing::Message() << std::hex << pg.page << "/" << pg.subcode);
    ASSERT_GE(pg.sent_check_word(), 0);
    const uint8_t* rows[26];
    rows[0] = pg.header.data();
    for (int r = 1; r <= 25; ++r) rows[r] = pg.rows[r] ? pg.rows[r]->data() : nullptr;
    EXPECT_EQ(sim::page_check_word(rows), pg.sent_check_word());
    ++checked[pg.page];
  }
  // 221 to 223 carry 4, 4 and 3 sub-pages; the others one or two.
  EXPECT_EQ(checked[0x221], 4);
  EXPECT_EQ(checked[0x222], 4);
  EXPECT_EQ(checked[0x223], 3);
  EXPECT_EQ(checked.size(), finance.size());
}

// A single changed character anywhere in the covered area changes the word; the clock does not.
TEST(CheckWord, CoversHeaderColumns8To31AndRows1To25Only) {
  const std::string path = quotix_test::recording_path(quotix_test::kSharePagesRecording);
  ASSERT_TRUE(quotix_test::readable(path));
  std::vector<simtest::CollectedPage> pages = simtest::collect_file(path);
  const simtest::CollectedPage* page = nullptr;
  for (const auto& pg : pages) {
    if (pg.page == 0x221) page = &pg;
  }
  ASSERT_NE(page, nullptr);
  simtest::CollectedPage pg = *page;
  const uint8_t* rows[26];
  auto word = [&] {
    rows[0] = pg.header.data();
    for (int r = 1; r <= 25; ++r) rows[r] = pg.rows[r] ? pg.rows[r]->data() : nullptr;
    return sim::page_check_word(rows);
  };
  const uint16_t sent = word();
  struct Case {
    const char* name;
    int row, col;
    bool covered;
  };
  const Case cases[] = {{"header column 8", 0, 8, true},
                        {"header column 31", 0, 31, true},
                        {"clock column 32", 0, 32, false},
                        {"clock column 39", 0, 39, false},
                        {"row 1", 1, 0, true},
                        {"row 24", 24, 39, true},
                        {"missing row 25", 25, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    simtest::CollectedPage saved = pg;
    if (c.row > 0 && !pg.rows[c.row]) {
      simtest::Row spaces;
      spaces.fill(' ');
      pg.rows[c.row] = spaces;
      EXPECT_EQ(word(), sent) << "a missing row counts as spaces";
    }
    simtest::Row& r = c.row == 0 ? pg.header : *pg.rows[c.row];
    r[c.col] = static_cast<uint8_t>(r[c.col] ^ 0x01);
    EXPECT_EQ(word() != sent, c.covered);
    pg = saved;
  }
}

}  // namespace
