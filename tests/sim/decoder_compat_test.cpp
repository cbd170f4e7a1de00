// The generated broadcast through the adapter's decoder model: every page it acquires passes
// the check word the broadcast sent, computed from the decoder's memory as the library does.
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/sys/clock.h"
#include "sim/carousel_service.h"
#include "sim/decoder.h"
#include "sim/teletext_coding.h"

namespace {

void message(sim::Decoder& d, std::initializer_list<uint8_t> bytes) {
  auto it = bytes.begin();
  ASSERT_TRUE(d.select(*it++));
  for (; it != bytes.end(); ++it) d.write(*it);
  d.stop();
}

// Row `row` of `chapter` as a host reads it.
std::array<uint8_t, 40> read_row(sim::Decoder& d, int chapter, int row) {
  message(d, {0x22, 0x08, static_cast<uint8_t>(chapter), static_cast<uint8_t>(row), 0x00});
  std::array<uint8_t, 40> out;
  EXPECT_TRUE(d.select(0x23));
  for (uint8_t& b : out) b = d.read();
  d.stop();
  return out;
}

TEST(DecoderCompat, AcquiredDemoPagesPassTheirCheckWords) {
  struct Case {
    int channel, page;
  };
  const Case cases[] = {{1, 0x221}, {1, 0x260}, {2, 0x322}, {4, 0x453}, {1, 0x230}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channel << " " << std::hex << c.page);
    platform::ScopedFakeClock clock;
    auto service = sim::make_demo_service(c.channel);
    sim::Decoder d;
    const int magazine = (c.page >> 8) & 7;
    // Circuit 0 asks for the page, any sub-page: magazine, tens and units compared.
    message(d, {0x22, 0x02, 0x00, static_cast<uint8_t>((magazine | 8) ^ 0x10),
                static_cast<uint8_t>((c.page >> 4 & 0xF) | 0x10), static_cast<uint8_t>((c.page & 0xF) | 0x10),
                0x06, 0x06, 0x06, 0x06});
    message(d, {0x22, 0x08, 0x00, 0x19, 0x08, 0x10});  // the looking-for flag
    int acquired = 0;
    bool in_page = false;
    uint8_t p[42];
    for (int i = 0; i < 200000 && acquired < 3; ++i) {
      ASSERT_TRUE(service->next_packet(p));
      int a = sim::hamming84_decode(p[0]), b = sim::hamming84_decode(p[1]);
      bool header = ((a >> 3) | (b << 1)) == 0;
      bool ends_page = header && (c.channel == 2 || (a & 7) == magazine);
      if (in_page && ends_page) {
        // The page is whole: read it as the library does and compare with the sent word.
        in_page = false;
        EXPECT_EQ(read_row(d, 0, 25)[8] & 0x10, 0) << "flag cleared";
        std::array<std::array<uint8_t, 40>, 26> rows;
        for (int r = 0; r <= 23; ++r) rows[r] = read_row(d, 0, r);
        rows[24] = read_row(d, 4, 20);
        rows[25] = read_row(d, 4, 21);
        std::array<uint8_t, 40> links = read_row(d, 4, 16);
        const uint8_t* ptr[26];
        for (int r = 0; r < 26; ++r) ptr[r] = rows[r].data();
        EXPECT_EQ(sim::page_check_word(ptr), (links[38] << 8) | links[39]) << "acquisition " << acquired;
        ++acquired;
        message(d, {0x22, 0x08, 0x00, 0x19, 0x08, 0x10});
      }
      d.receive_packet(p);
      if (header && (a & 7) == magazine && sim::hamming84_decode(p[2]) == (c.page & 0xF) &&
          sim::hamming84_decode(p[3]) == (c.page >> 4 & 0xF)) {
        in_page = true;
      }
    }
    EXPECT_EQ(acquired, 3);
  }
}

}  // namespace
