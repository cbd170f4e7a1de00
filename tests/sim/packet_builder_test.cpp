// Packets built here decode, through a plain reference assembler, to the page that was meant.
#include "sim/packet_builder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sim/page_collector.h"
#include "sim/teletext_coding.h"

namespace {

using sim::PageContent;

// The page tests fill a PageContent, let build_page_packets turn it into packets, and pass those
// through collect(), which reassembles pages from the raw bytes so that what was meant can be
// compared with what arrived. header_text supplies exactly 32 space-padded characters with no
// terminator. The same text must go to build_page_packets and page_content_check_word when their
// words are expected to agree, since the header takes part in the word.
std::array<uint8_t, 32> header_text(const char* s) {
  std::array<uint8_t, 32> t;
  t.fill(' ');
  for (size_t i = 0; i < 32 && s[i]; ++i) t[i] = static_cast<uint8_t>(s[i]);
  return t;
}

// The collector stores a page only when something closes it, so without finish() the last page
// would be lost. The bad-packet expectation is non-fatal: the caller still receives whatever was
// assembled.
std::vector<simtest::CollectedPage> collect(const std::vector<sim::Packet>& packets) {
  simtest::PageCollector pc;
  for (const sim::Packet& p : packets) pc.add(p.data());
  pc.finish();
  EXPECT_EQ(pc.bad_packets(), 0);
  return pc.pages();
}

TEST(PacketBuilder, HeaderCarriesPageSubcodeAndEveryControlBit) {
  struct Case {
    const char* name;
    int page, subcode;
    sim::HeaderControl c;
    int control_bits;
  };
  sim::HeaderControl none, erase, serial, all;
  erase.erase = true;
  serial.serial = true;
  all = {true, true, true, true, true, true, true, true, 7};
  // Control bit Cn is expected in bit n, so the eight flags fill bits 4 to 11 and option 7 fills
  // bits 12 to 14, giving 0x7FF0.
  const Case cases[] = {
      {"magazine 8 goes on air as 0", 0x8FE, 0x3F7F, none, 0},
      {"erase bit only", 0x221, sim::subcode_of_subpage(4), erase, 1 << 4},
      {"serial mode", 0x100, 0, serial, 1 << 11},
      {"every bit, national option 7", 0x459, 0x1234, all, 0x7FF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageContent p;
    p.page = c.page;
    p.subcode = c.subcode;
    p.control = c.c;
    auto text = header_text("INFOVIEW 221 Tue Dec22 13:45:07");
    auto pages = collect(sim::build_page_packets(p, text.data()));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].page, c.page);
    EXPECT_EQ(pages[0].subcode, c.subcode);
    EXPECT_EQ(pages[0].control, c.control_bits);
    EXPECT_EQ(pages[0].text(0).substr(8), "INFOVIEW 221 Tue Dec22 13:45:07 ");
    for (int col = 8; col < 40; ++col) EXPECT_TRUE(sim::has_odd_parity(pages[0].header[col])) << col;
  }
}

TEST(PacketBuilder, SubpageNumbersRoundTripThroughTheSubcode) {
  for (int n = 0; n < 80; ++n) {
    EXPECT_EQ(sim::subpage_of_subcode(sim::subcode_of_subpage(n)), n);
  }
  EXPECT_EQ(sim::subcode_of_subpage(12), 0x12);
  EXPECT_EQ(sim::subpage_of_subcode(0x0305), 305);  // hundreds come from S3
}

TEST(PacketBuilder, RowsGoOutWithOddParityAndMissingRowsAreNotSent) {
  PageContent p;
  p.page = 0x322;
  p.rows[1] = sim::make_row("\x03SHARE PRICES");
  p.rows[24] = sim::make_row("\x01Next\x02Index");
  p.rows[25] = sim::make_row("row 25");
  auto text = header_text("VIEWLINE");
  std::vector<sim::Packet> packets = sim::build_page_packets(p, text.data());
  ASSERT_EQ(packets.size(), 4u);  // header and three rows; no links asked for
  for (const sim::Packet& pk : packets) {
    // Starts after the two address bytes. The header's eight Hamming 8/4 bytes pass too, because
    // those code words have odd parity themselves.
    for (int i = 2; i < 42; ++i) EXPECT_TRUE(sim::has_odd_parity(pk[i]));
  }
  auto pages = collect(packets);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].text(1).substr(0, 13), "\x03SHARE PRICES");
  EXPECT_EQ(pages[0].text(24).substr(0, 11), "\x01Next\x02Index");
  EXPECT_TRUE(pages[0].rows[25].has_value());
  for (int r = 2; r <= 23; ++r) EXPECT_FALSE(pages[0].rows[r].has_value()) << r;
  EXPECT_FALSE(pages[0].links.has_value());
}

// A link takes six bytes after the designation byte, and its magazine is stored as an exclusive-or
// with the page's own. From 0x221 to 0x100 the stored value is 2 ^ 1 = 3, so m1 and m23 are both 1
// and 2 ^ 3 gives back 1.
int decode_link_page(const std::array<uint8_t, 40>& l, int i, int own_page) {
  const uint8_t* b = l.data() + 1 + 6 * i;
  int units = sim::hamming84_decode(b[0]), tens = sim::hamming84_decode(b[1]);
  int m1 = sim::hamming84_decode(b[3]) >> 3, m23 = sim::hamming84_decode(b[5]) >> 2;
  int magazine = ((own_page >> 8) & 7) ^ (m1 | (m23 << 1));
  return ((magazine == 0 ? 8 : magazine) << 8) | (tens << 4) | units;
}

TEST(PacketBuilder, LinksCarryRelativeMagazinesAndTheDecodersCheckWord) {
  PageContent p;
  p.page = 0x221;
  p.subcode = sim::subcode_of_subpage(2);
  p.control.erase = true;
  // The \x06 needs a literal of its own: A is a hex digit, so written together \x06A would become
  // a single character.
  for (int r = 1; r <= 23; r += 2)
    p.rows[r] = sim::make_row(
        "\x06"
        "Ashby Eng\x07  123\\");
  std::array<sim::PageLink, 6> links;
  links[0].page = 0x222;  // same magazine
  links[1].page = 0x100;  // magazine 1
  links[2].page = 0x8FF;  // magazine 8, no page
  links[3].page = 0x7A0;
  links[5].page = 0x200;
  links[5].subcode = sim::subcode_of_subpage(3);
  p.links = links;
  auto text = header_text("INFOVIEW 221 Tue Dec22 13:45:07");
  auto pages = collect(sim::build_page_packets(p, text.data()));
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_TRUE(pages[0].links.has_value());
  const auto& l = *pages[0].links;
  EXPECT_EQ(sim::hamming84_decode(l[0]), 0);  // designation code
  // Link 4 is not filled in above, so its default must arrive as 0x8FF, just like the explicit
  // link 2.
  const int expected[6] = {0x222, 0x100, 0x8FF, 0x7A0, 0x8FF, 0x200};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(decode_link_page(l, i, 0x221), expected[i]) << "link " << i;
  const uint8_t* sub = l.data() + 1 + 30;
  // Bit 3 of sub[3] is part of the link's magazine, hence the mask with 7.
  EXPECT_EQ(sim::hamming84_decode(sub[2]) | ((sim::hamming84_decode(sub[3]) & 7) << 4), 3);
  EXPECT_EQ(sim::hamming84_decode(l[37]), 15);
  // The word in the last two bytes is what a decoder computes from what it received.
  const uint8_t* rows[26];
  rows[0] = pages[0].header.data();
  for (int r = 1; r <= 25; ++r) rows[r] = pages[0].rows[r] ? pages[0].rows[r]->data() : nullptr;
  EXPECT_EQ(pages[0].sent_check_word(), sim::page_check_word(rows));
  EXPECT_EQ(pages[0].sent_check_word(), sim::page_content_check_word(p, text.data()));
  // A different date in the header is a different word; another clock is not.
  auto other_day = header_text("INFOVIEW 221 Wed Dec23 13:45:07");
  // The clock starts at offset 23 of the text, which is header column 31, and its first digit is 1
  // in both texts; the two headers first differ in column 32.
  auto other_time = header_text("INFOVIEW 221 Tue Dec22 18:00:00");
  EXPECT_NE(sim::page_content_check_word(p, other_day.data()), pages[0].sent_check_word());
  EXPECT_EQ(sim::page_content_check_word(p, other_time.data()), pages[0].sent_check_word());
}

}  // namespace
