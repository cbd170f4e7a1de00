// The recording player loops a .t42 file packet for packet, as a carousel.
#include "sim/t42_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/sys/clock.h"
#include "sim/page_collector.h"
#include "sim/teletext_coding.h"
#include "support/test_data.h"

namespace {

// Exercises the player that serves a .t42 recording as a stream of 42-byte packets. The helpers
// supply the path of the shared recording and its raw bytes; the tests pull packets with
// next_packet and either compare them with the file or feed them to a page collector and check the
// pages it rebuilds. Looping, single-pass, rotating and live-clock playback are covered, as is
// missing, short or empty input. Rotation and the live clock are switched on before the first
// packet is taken.
std::string recording() {
  return quotix_test::recording_path(quotix_test::kSharePagesRecording);
}

// Stream buffer iterators keep bytes that look like white space. An unreadable file gives an empty
// vector, whose size still divides by 42, so the caller checks readability first.
std::vector<uint8_t> read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TEST(T42Player, LoopsTheFilePacketForPacket) {
  ASSERT_TRUE(quotix_test::readable(recording()));
  std::vector<uint8_t> file = read_all(recording());
  ASSERT_EQ(file.size() % 42, 0u);
  auto player = sim::T42Player::open(recording());
  ASSERT_TRUE(player);
  const size_t n = file.size() / 42;
  EXPECT_EQ(player->packet_count(), n);
  uint8_t p[42];
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      ASSERT_TRUE(player->next_packet(p));
      ASSERT_EQ(std::memcmp(p, file.data() + 42 * i, 42), 0) << "pass " << pass << " packet " << i;
    }
    // The pass counts as complete as soon as its last packet is handed out, not when the next one
    // is asked for.
    EXPECT_EQ(player->passes(), static_cast<uint64_t>(pass + 1));
  }
}

TEST(T42Player, AsACarouselItRotatesTheSubpagesOfAPage) {
  auto player = sim::T42Player::open(recording());
  ASSERT_TRUE(player) << recording();
  simtest::PageCollector pc;
  uint8_t p[42];
  for (size_t i = 0; i < 2 * player->packet_count(); ++i) {
    ASSERT_TRUE(player->next_packet(p));
    pc.add(p);
  }
  std::vector<int> subs;
  for (const auto& pg : pc.pages()) {
    if (pg.page == 0x221) subs.push_back(pg.subcode);
  }
  // Sub-pages 1 to 4 come round in the recorded order, then again.
  ASSERT_EQ(subs.size(), 8u);
  // Compared before the sort below, which reorders only the first four entries and would destroy
  // the recorded order.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(subs[i], subs[i + 4]);
  std::sort(subs.begin(), subs.begin() + 4);
  EXPECT_EQ(subs[0], 1);
  EXPECT_EQ(subs[3], 4);
}

TEST(T42Player, RotatingSendsOneSubPageOfEachPageARound) {
  // Page 101 with two sub-pages (102 between them), 102 with one, 103 with three; each sub-page
  // a header and a row.
  const struct {
    int page, sub;
  } subpages[] = {{0x101, 1}, {0x102, 0}, {0x101, 2}, {0x103, 1}, {0x103, 2}, {0x103, 3}};
  std::vector<uint8_t> bytes;
  // Appends one packet of magazine 1. The row number is split over two coded bytes: its lowest bit
  // goes to bit 3 of the first, the rest to the second, so row 1 gives 9 and 0.
  auto packet = [&](int row, int a, int b) {
    uint8_t p[42];
    std::memset(p, sim::with_odd_parity(' '), 42);
    p[0] = sim::hamming84_encode(1 | ((row & 1) << 3));
    p[1] = sim::hamming84_encode(row >> 1);
    if (row == 0)
      for (int k = 2; k < 10; ++k) p[k] = sim::hamming84_encode(0);
    p[2] = sim::hamming84_encode(a);
    p[3] = sim::hamming84_encode(b);
    bytes.insert(bytes.end(), p, p + 42);
  };
  for (const auto& s : subpages) {
    packet(0, s.page & 15, (s.page >> 4) & 15);
    // Patches byte 4 of the header just appended, so it must run before the row packet is added.
    bytes[bytes.size() - 42 + 4] = sim::hamming84_encode(s.sub);  // S1 (sub-code units)
    packet(1, 0, 0);
  }
  sim::T42Player player(bytes);
  player.set_rotate_subpages(true);
  simtest::PageCollector pc;
  uint8_t p[42];
  // Six rounds: 3 sub-pages of 2 packets each.
  for (int i = 0; i < 6 * 3 * 2; ++i) {
    ASSERT_TRUE(player.next_packet(p));
    pc.add(p);
  }
  pc.finish();
  std::vector<std::string> got;
  for (const auto& pg : pc.pages())
    got.push_back(std::to_string(pg.page - 0x100 + 100) + "/" + std::to_string(pg.subcode));
  // Each line holds two rounds. Page 101 alternates between two sub-pages, 103 steps through three
  // and 102 repeats. Within a round the chosen sub-pages keep their file order, so 101/2 comes
  // after 102/0 while 101/1 comes before it.
  const std::vector<std::string> want = {"101/1", "102/0", "103/1", "102/0", "101/2", "103/2",
                                         "101/1", "102/0", "103/3", "102/0", "101/2", "103/1",
                                         "101/1", "102/0", "103/2", "102/0", "101/2", "103/3"};
  EXPECT_EQ(got, want);
  // When rotating, a pass is one round of 6 packets, not the whole 12-packet file: 36 packets make
  // 6 passes.
  EXPECT_EQ(player.passes(), 6u);
}

TEST(T42Player, EndsAfterOnePassWhenNotLooping) {
  std::vector<uint8_t> bytes(3 * 42 + 17, 0x15);  // three packets and a part packet
  sim::T42Player player(bytes, false);
  EXPECT_EQ(player.packet_count(), 3u);
  uint8_t p[42];
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(player.next_packet(p));
  EXPECT_FALSE(player.next_packet(p));
  EXPECT_FALSE(player.next_packet(p));
}

TEST(T42Player, RefusesMissingAndTooShortFiles) {
  EXPECT_FALSE(sim::T42Player::open("/nonexistent/file.t42"));
  std::string path = testing::TempDir() + "short.t42";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite("0123456789", 1, 10, f);
  std::fclose(f);
  EXPECT_FALSE(sim::T42Player::open(path));
  std::remove(path.c_str());
  // Built directly from no bytes, with looping on.
  sim::T42Player empty({}, true);
  uint8_t p[42];
  EXPECT_FALSE(empty.next_packet(p));  // nothing to loop: no endless wait
}

}  // namespace

namespace {

TEST(T42Player, ALiveClockShowsThePlatformTimeAndKeepsTheCheckWords) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(1995, 5, 2, 7, 8, 9);
  ASSERT_TRUE(quotix_test::readable(recording()));
  // Looping is off, so the loop below ends after one pass.
  auto player = sim::T42Player::open(recording(), false);
  ASSERT_TRUE(player);
  player->set_live_clock(true);
  simtest::PageCollector pc;
  uint8_t p[42];
  while (player->next_packet(p)) pc.add(p);
  pc.finish();
  int finance = 0;
  for (const auto& pg : pc.pages()) {
    if (pg.page != 0x221 && pg.page != 0x201) continue;
    SCOPED_TRACE(pg.subcode);
    EXPECT_EQ(pg.text(0).substr(32, 8), "07:08/09") << "the recording's own separators";
    const uint8_t* rows[26];
    rows[0] = pg.header.data();
    for (int r = 1; r <= 25; ++r) rows[r] = pg.rows[r] ? pg.rows[r]->data() : nullptr;
    // The word covers header columns 8 to 31, so a new clock in columns 32 to 39 must leave it
    // matching.
    EXPECT_EQ(sim::page_check_word(rows), pg.sent_check_word());
    for (int c = 32; c < 40; ++c) EXPECT_TRUE(sim::has_odd_parity(pg.header[c]));
    ++finance;
  }
  // Four sub-pages of 221 and two of 201.
  EXPECT_EQ(finance, 6);
}

}  // namespace
