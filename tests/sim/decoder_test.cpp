// The decoder model over I2C messages: registers, page requests, acquisition and status.
#include "sim/decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/i2c_bus.h"
#include "sim/packets.h"
#include "sim/teletext_coding.h"
#include "support/test_data.h"

namespace {

using simtest::Packet;

// Library-form request (bit 4 set = any value) to the decoder's form, as the host converts it.
std::vector<uint8_t> request_message(int k, const uint8_t p[7]) {
  // The circuit number goes into bits 4 and 5 of the third byte, so circuit 2 gives 0x20. Seven
  // digits follow: magazine, tens, units and four of the sub-code.
  std::vector<uint8_t> m = {0x22, 0x02, static_cast<uint8_t>((k * 16) & 0x30)};
  // Flipping bit 4 turns "any value" into "compare this digit": magazine 1 becomes 0x19 and 0x10
  // (any) becomes 0x18 with bit 3 set, then 0x08. Bit 3 keeps the byte from being 0, which would
  // hold the circuit. Magazine 8 becomes 0x18, whose low three bits are 0, as on air.
  m.push_back(static_cast<uint8_t>((p[0] | 8) ^ 0x10));
  m.push_back(static_cast<uint8_t>((p[1] ^ 0x10) & 0x1F));
  m.push_back(static_cast<uint8_t>((p[2] ^ 0x10) & 0x1F));
  // The default 0x16 becomes 0x06: with bit 4 clear the digit isn't compared, whatever its low
  // bits are.
  for (int i = 3; i < 7; ++i) m.push_back(static_cast<uint8_t>(p[i] ^ 0x10));
  return m;
}

// Host traffic goes over the bus, while broadcast packets are handed straight to the decoder.
// Results are read back over the bus as a host would see them. Each test gets its own fixture and
// so starts with a new decoder.
class DecoderTest : public ::testing::Test {
 protected:
  DecoderTest() { bus_.attach(&decoder_); }

  // A failed ASSERT leaves this helper but not the test, which runs on and is marked as failed.
  void send(std::vector<uint8_t> m) { ASSERT_TRUE(bus_.send(m.data(), m.size())); }
  // `page` is written in decimal digits, so 123 becomes 1, 2, 3. Without `sub` any sub-page
  // matches. The request alone doesn't set the looking-for flag; that is what arm() is for.
  void request(int k, int page, std::vector<uint8_t> sub = {0x16, 0x16, 0x16, 0x16}) {
    uint8_t p[7] = {static_cast<uint8_t>(page / 100),
                    static_cast<uint8_t>(page / 10 % 10),
                    static_cast<uint8_t>(page % 10),
                    sub[0],
                    sub[1],
                    sub[2],
                    sub[3]};
    send(request_message(k, p));
  }
  // Writes 0x10 to row 25 (0x19), column 8 of the circuit's chapter, the bit that looking() tests.
  void arm(int k) { send({0x22, 0x08, static_cast<uint8_t>(k), 0x19, 0x08, 0x10}); }
  // Takes two messages: the first sets chapter, row and column without writing data, the second
  // reads from there. Since reading moves the position on, each call sets it anew.
  std::vector<uint8_t> read(int chapter, int row, int column, size_t n) {
    send(
        {0x22, 0x08, static_cast<uint8_t>(chapter), static_cast<uint8_t>(row), static_cast<uint8_t>(column)});
    std::vector<uint8_t> out(n);
    EXPECT_TRUE(bus_.receive(0x23, out.data(), n));
    return out;
  }
  std::string text(int chapter, int row, int column, size_t n) {
    std::string s;
    // Drops the parity bit, so the result can be compared with plain text.
    for (uint8_t b : read(chapter, row, column, n)) s += static_cast<char>(b & 0x7F);
    return s;
  }
  bool looking(int k) { return (read(k, 25, 8, 1)[0] & 0x10) != 0; }
  int subcode(int k) {
    // Columns 2, 3 and 4 hold units, tens and hundreds, so sub-code 0x0012 comes out as 2 + 1 * 10
    // = 12. The thousands digit is not read.
    std::vector<uint8_t> b = read(k, 25, 2, 3);
    return (b[0] & 15) + (b[1] & 7) * 10 + (b[2] & 15) * 100;
  }
  void feed(const std::vector<Packet>& packets) {
    for (const Packet& p : packets) decoder_.receive_packet(p.data());
  }

  sim::I2cBus bus_;
  sim::Decoder decoder_;
};

TEST_F(DecoderTest, OneMessageFromRegister8SetsChapterRowColumnThenWritesData) {
  send({0x22, 0x08, 0x03, 0x05, 0x0A, 'A', 'B', 'C'});
  EXPECT_EQ(text(3, 5, 10, 3), "ABC");
  EXPECT_EQ(text(3, 5, 9, 1), " ");     // around it still spaces
  EXPECT_EQ(text(2, 5, 10, 3), "   ");  // another chapter untouched
  // Data runs from column 39 on to column 0 of the next row.
  send({0x22, 0x08, 0x01, 0x07, 39, 'X', 'Y'});
  EXPECT_EQ(text(1, 7, 39, 1), "X");
  EXPECT_EQ(text(1, 8, 0, 1), "Y");
  // Reads move on the same way: one read message spans the row end.
  EXPECT_EQ(text(1, 7, 39, 2), "XY");
}

TEST_F(DecoderTest, Register8Bit3ClearsOnlyThatChapter) {
  send({0x22, 0x08, 0x02, 0x00, 0x00, 'K', 'E', 'E', 'P'});
  send({0x22, 0x08, 0x03, 0x19, 0x00, 'G', 'O', 'N', 'E'});
  // 0x0B is the clear bit 8 plus chapter 3. "GONE" was put in row 25 to show that clearing reaches
  // beyond the displayed rows.
  send({0x22, 0x08, 0x0B});  // chapter 3, clear
  EXPECT_EQ(text(3, 25, 0, 4), "    ");
  EXPECT_EQ(text(2, 0, 0, 4), "KEEP");
}

TEST_F(DecoderTest, UnknownAddressesAreNotAcknowledged) {
  EXPECT_FALSE(bus_.send({0x24, 0x01}));
  EXPECT_EQ(bus_.log().back().text(), "{24- 01-}");
  EXPECT_TRUE(bus_.send({0x00, 0x06}));  // general call
}

TEST_F(DecoderTest, RequestDigitsWithBit4SetMatchAnyValue) {
  struct Case {
    const char* name;
    uint8_t spec[7];  // library form
    simtest::Header arriving;
    bool arrives;
  };
  auto h = [](int magazine, int tens, int units, int subcode) {
    simtest::Header x;
    x.magazine = magazine;
    x.tens = tens;
    x.units = units;
    x.subcode = subcode;
    x.text = "HEADER";
    return x;
  };
  // The last four digits of a spec run from the thousands to the units, so 0, 0, 1, 2 asks for
  // 0x0012. Both 0x10 and 0x16 have bit 4 set and mean any value.
  const Case cases[] = {
      {"page, any sub-page", {1, 2, 3, 0x16, 0x16, 0x16, 0x16}, h(1, 2, 3, 0x0005), true},
      {"other units", {1, 2, 3, 0x16, 0x16, 0x16, 0x16}, h(1, 2, 4, 0), false},
      {"other tens", {1, 2, 3, 0x16, 0x16, 0x16, 0x16}, h(1, 3, 3, 0), false},
      {"other magazine", {1, 2, 3, 0x16, 0x16, 0x16, 0x16}, h(2, 2, 3, 0), false},
      {"units any", {1, 2, 0x10, 0x16, 0x16, 0x16, 0x16}, h(1, 2, 9, 0), true},
      {"tens any", {1, 0x10, 3, 0x16, 0x16, 0x16, 0x16}, h(1, 7, 3, 0), true},
      {"magazine any", {0x10, 2, 3, 0x16, 0x16, 0x16, 0x16}, h(5, 2, 3, 0), true},
      {"magazine 8 is 0 on air", {8, 2, 3, 0x16, 0x16, 0x16, 0x16}, h(8, 2, 3, 0), true},
      {"hex page FF", {1, 15, 15, 0x16, 0x16, 0x16, 0x16}, h(1, 15, 15, 0x3F7F), true},
      {"sub-code 0012 wanted", {1, 2, 3, 0, 0, 1, 2}, h(1, 2, 3, 0x0012), true},
      {"sub-code 0012 wanted, 0013 sent", {1, 2, 3, 0, 0, 1, 2}, h(1, 2, 3, 0x0013), false},
      {"sub-code 0012 wanted, 0112 sent", {1, 2, 3, 0, 0, 1, 2}, h(1, 2, 3, 0x0112), false},
      {"sub-code 001x", {1, 2, 3, 0, 0, 1, 0x10}, h(1, 2, 3, 0x0017), true},
      {"sub-code hours tens any", {1, 2, 3, 0x10, 0, 1, 2}, h(1, 2, 3, 0x3012), true},
      {"stopped circuit", {0, 0, 0, 0, 0, 0, 0}, h(8, 0, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the request and the stored "HEADER" of the case before, either of which could make
    // this case pass or fail wrongly.
    decoder_.reset();
    // Circuit 2 is used because chapter 0 also takes in headers that don't match while circuit 0
    // is still searching, which would spoil the check on the text.
    std::vector<uint8_t> m = request_message(2, c.spec);
    // request_message would turn a first digit of 0 into 0x18, a request for magazine 8. The
    // header in this case is page 800, which such a request would match, so the held form is sent
    // by hand.
    if (c.spec[0] == 0) m = {0x22, 0x02, 0x20, 0x00};  // a first request byte of 0
    send(m);
    arm(2);
    feed({simtest::header(c.arriving)});
    EXPECT_EQ(!looking(2), c.arrives);
    EXPECT_EQ(text(2, 0, 8, 6) == "HEADER", c.arrives);
  }
}

TEST_F(DecoderTest, AcquiresTheRequestedPageAndSubPageFromAnInterleavedStream) {
  request(1, 123, {0, 0, 1, 2});  // sub-page 0012 only
  arm(1);
  const uint16_t kCheck = 0xBEEF;
  // Each stray row has something to get wrong: the first row 1 follows the wrong sub-page,
  // magazine 2 sends its own row 2, and row 3 comes after the header that ended page 123.
  feed({
      simtest::header(123, 0x0011, "WRONG SUB-PAGE"),
      simtest::row(1, 1, "not this one"),
      simtest::header(123, 0x0012, "FINANCE"),
      simtest::row(1, 1, "row one"),
      simtest::header(250, 0, "MAG TWO"),  // parallel mode: magazine 2 interleaves
      simtest::row(2, 2, "magazine two row"),
      simtest::row(1, 2, "row two"),
      simtest::row(1, 23, "row twenty-three"),
      simtest::row(1, 24, "fast text prompts"),
      simtest::row(1, 25, "packet 25"),
      simtest::links_packet(1, kCheck),
      simtest::header(124, 0, "NEXT PAGE"),  // ends page 123
      simtest::row(1, 3, "belongs to 124"),
  });
  EXPECT_FALSE(looking(1));
  EXPECT_EQ(subcode(1), 12);
  EXPECT_EQ(text(1, 0, 8, 7), "FINANCE");
  EXPECT_EQ(text(1, 1, 0, 7), "row one");
  EXPECT_EQ(text(1, 2, 0, 7), "row two");
  EXPECT_EQ(text(1, 3, 0, 5), "     ");
  EXPECT_EQ(text(1, 23, 0, 16), "row twenty-three");
  // Extension rows go to chapter 1 + 4.
  EXPECT_EQ(text(5, 20, 0, 17), "fast text prompts");
  // Rows 24 and 25 on air are stored as rows 20 and 21 of the extension chapter.
  EXPECT_EQ(text(5, 21, 0, 9), "packet 25");
  // The links packet is stored in row 16 of the extension chapter, with the check word in its last
  // two columns, high byte first.
  std::vector<uint8_t> links = read(5, 16, 38, 2);
  EXPECT_EQ(links[0] << 8 | links[1], kCheck);
  EXPECT_EQ(read(5, 16, 0, 1)[0], sim::hamming84_encode(0));
  // Bytes keep the parity bit they arrived with.
  EXPECT_EQ(read(1, 1, 0, 1)[0], sim::with_odd_parity('r'));
  EXPECT_EQ(read(1, 0, 8, 1)[0], sim::with_odd_parity('F'));
}

TEST_F(DecoderTest, ANewSubPageOrTheEraseBitClearsRowsTheLastOneLeft) {
  // There is no arm() here: the circuit keeps taking in each new copy of its page whether or not
  // the flag is set.
  request(0, 123);
  feed(
      {simtest::header(123, 1, "ONE"), simtest::row(1, 5, "row five of 1"), simtest::row(1, 24, "prompt 1")});
  feed({simtest::header(123, 2, "TWO"), simtest::row(1, 6, "row six of 2")});
  EXPECT_EQ(subcode(0), 2);
  EXPECT_EQ(text(0, 5, 0, 4), "    ");
  EXPECT_EQ(text(4, 20, 0, 6), "      ");
  EXPECT_EQ(text(0, 6, 0, 12), "row six of 2");
  // The same sub-page again without erase updates in place; with erase it starts afresh.
  feed({simtest::header(123, 2, "TWO"), simtest::row(1, 7, "row seven")});
  EXPECT_EQ(text(0, 6, 0, 3), "row");
  feed({simtest::header(123, 2, "TWO", /*erase=*/true), simtest::row(1, 8, "row eight")});
  EXPECT_EQ(text(0, 6, 0, 3), "   ");
  EXPECT_EQ(text(0, 7, 0, 3), "   ");
  EXPECT_EQ(text(0, 8, 0, 9), "row eight");
}

TEST_F(DecoderTest, SerialModePageEndsAtAnyHeader) {
  request(0, 221);
  simtest::Header h;
  h.magazine = 2, h.tens = 2, h.units = 1, h.serial = true;
  simtest::Header other = h;
  // Page 321 belongs to another magazine, so in parallel mode it would leave page 221 open. The
  // second row is still addressed to magazine 2, so only the end of the page can keep it out.
  other.magazine = 3;
  feed({simtest::header(h), simtest::row(2, 1, "mine"), simtest::header(other),
        simtest::row(2, 2, "not mine")});
  EXPECT_EQ(text(0, 1, 0, 4), "mine");
  EXPECT_EQ(text(0, 2, 0, 3), "   ");
}

TEST_F(DecoderTest, LookingForFlagClearsOnlyWhenTheRequestedPageArrives) {
  request(3, 456);
  EXPECT_FALSE(looking(3));
  arm(3);
  EXPECT_TRUE(looking(3));
  // Each of these differs from 456 in one digit, the units or the magazine.
  feed({simtest::header(455), simtest::header(457), simtest::header(156)});
  EXPECT_TRUE(looking(3));
  feed({simtest::header(456)});
  EXPECT_FALSE(looking(3));
  arm(3);
  EXPECT_TRUE(looking(3));
  feed({simtest::row(4, 1, "rows do not count")});
  EXPECT_TRUE(looking(3));
  feed({simtest::header(456)});
  EXPECT_FALSE(looking(3));
  // A held circuit acquires nothing.
  send({0x22, 0x02, 0x30, 0x00});
  // Setting the flag is a plain write to memory and works on a held circuit too. It stays set
  // because no page is acquired to clear it.
  arm(3);
  feed({simtest::header(456)});
  EXPECT_TRUE(looking(3));
}

TEST_F(DecoderTest, HeaderRollsIntoChapter0UntilCircuit0FindsItsPageAndTheClockAlways) {
  request(0, 200);
  // The text is 32 characters long and starts at column 8, so its last eight, the clock, fall in
  // columns 32 to 39.
  feed({simtest::header(100, 0, "SERVICE 100 Mon 01 May  09:00/01")});
  EXPECT_EQ(text(0, 0, 8, 11), "SERVICE 100");
  EXPECT_EQ(text(0, 0, 32, 8), "09:00/01");
  feed({simtest::header(200, 0, "SERVICE 200 Mon 01 May  09:00/02")});
  // Circuit 0 has its page by now, so this header changes the clock but not the title.
  feed({simtest::header(300, 0, "SERVICE 300 Mon 01 May  09:00/03")});
  EXPECT_EQ(text(0, 0, 8, 11), "SERVICE 200");
  EXPECT_EQ(text(0, 0, 32, 8), "09:00/03");
  // Circuit 2's page goes to chapter 2 whole; chapter 0 keeps rolling only its clock.
  request(2, 300);
  feed({simtest::header(300, 0, "SERVICE 300 Mon 01 May  09:00/04")});
  EXPECT_EQ(text(2, 0, 8, 32), "SERVICE 300 Mon 01 May  09:00/04");
  EXPECT_EQ(text(0, 0, 32, 8), "09:00/04");
  // The host's columns 0-7 are never written by the decoder.
  EXPECT_EQ(text(0, 0, 0, 8), "        ");
}

TEST_F(DecoderTest, PacketsWithBadAddressesAreLost) {
  request(0, 123);
  Packet bad = simtest::header(123, 0, "DAMAGED");
  bad[0] ^= 0x03;  // two bits: beyond Hamming 8/4 correction
  Packet one_bit = simtest::row(1, 1, "one flipped bit is corrected");
  feed({bad});
  EXPECT_EQ(decoder_.packets_lost(), 1u);
  // While circuit 0 is searching, even a header that doesn't match would show in chapter 0. Blanks
  // here mean the packet was dropped whole.
  EXPECT_EQ(text(0, 0, 8, 7), "       ");
  Packet good = simtest::header(123, 0, "FINE");
  good[2] ^= 0x40;  // one bit in the page units
  one_bit[1] ^= 0x01;
  feed({good, one_bit});
  EXPECT_EQ(text(0, 0, 8, 4), "FINE");
  EXPECT_EQ(text(0, 1, 0, 3), "one");
}

// Real pages: every finance sub-page of the 1994 recording, acquired alone, passes its check
// word computed from the decoder's memory as a host reads it (header columns 8-31, rows 1-23,
// then rows 20 and 21 of the extension chapter).
TEST_F(DecoderTest, RecordedFinancePagesPassTheirCheckWord) {
  const std::string path = quotix_test::recording_path(quotix_test::kSharePagesRecording);
  ASSERT_TRUE(quotix_test::readable(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  std::vector<Packet> packets;
  Packet p;
  while (std::fread(p.data(), 1, p.size(), f) == p.size()) packets.push_back(p);
  std::fclose(f);

  // Splits the two address bytes: the low three bits of the first are the magazine, its top bit is
  // the lowest bit of the row, and the second byte holds the upper four. Row 25 arrives as 1 and
  // 12, as 1 | 12 << 1 = 25. If either byte can't be corrected, it returns false and leaves the
  // outputs alone.
  auto address = [&](size_t i, int* magazine, int* row) {
    int a = sim::hamming84_decode(packets[i][0]), b = sim::hamming84_decode(packets[i][1]);
    if (a < 0 || b < 0) return false;
    *magazine = a & 7;
    *row = (a >> 3) | (b << 1);
    return true;
  };
  const int kPages[] = {201, 221, 222, 223, 224, 251, 252, 253};
  int checked = 0;
  for (size_t i = 0; i < packets.size(); ++i) {
    int magazine, row;
    if (!address(i, &magazine, &row) || row != 0) continue;
    // Magazine 0 on air stands for 8. The units digit is sent before the tens, so byte 3 is the
    // tens and byte 2 the units.
    int page = (magazine ? magazine : 8) * 100 + sim::hamming84_decode(packets[i][3]) * 10 +
               sim::hamming84_decode(packets[i][2]);
    if (std::find(std::begin(kPages), std::end(kPages), page) == std::end(kPages)) continue;
    // The page runs up to the next header of its own magazine or the end of the recording. Packets
    // of other magazines in between are fed in as well, and the decoder has to keep them out.
    size_t end = i + 1;
    int m2, r2;
    while (end < packets.size() && !(address(end, &m2, &r2) && r2 == 0 && m2 == magazine)) ++end;
    SCOPED_TRACE("page " + std::to_string(page) + " at packet " + std::to_string(i));
    // Rows left over from the page before would otherwise enter the check word.
    decoder_.reset();
    request(1, page);
    for (size_t j = i; j < end; ++j) decoder_.receive_packet(packets[j].data());
    // 24 bytes from column 8 end at column 31, which leaves the running clock out of the sum.
    std::vector<uint8_t> header = read(1, 0, 8, 24);
    // The word starts at 0 and is carried through header, rows 1 to 23 and the two extension rows
    // in this order. Rows that didn't arrive count too, as they stand in memory.
    uint16_t r = sim::check_word_add(0, header.data(), header.size());
    for (int row = 1; row <= 23; ++row) {
      std::vector<uint8_t> b = read(1, row, 0, 40);
      r = sim::check_word_add(r, b.data(), b.size());
    }
    for (int row : {20, 21}) {
      std::vector<uint8_t> b = read(5, row, 0, 40);
      r = sim::check_word_add(r, b.data(), b.size());
    }
    std::vector<uint8_t> sent = read(5, 16, 38, 2);
    EXPECT_EQ(r, sent[0] << 8 | sent[1]);
    ++checked;
  }
  // Guards against a loop that finds no pages and so passes without checking anything.
  EXPECT_GE(checked, 11);  // 221-223 alone have 11 sub-pages
}

}  // namespace
