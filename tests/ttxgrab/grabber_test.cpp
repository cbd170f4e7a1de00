// The grabber's scheduling, acquisition, delivery and exports, over a scripted adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "fake_link.h"
#include "grabber_fixture.h"
#include "sim/teletext_coding.h"
#include "ttxgrab/messages.h"

namespace ttxgrab_test {
namespace {

// Puts a configured record on disk and the scripted adapter in place before a test's first open,
// which reads the record and probes. Time moves when a test advances clock_, and the library is
// driven by the calls the test makes, so a step that falls due needs a later poll to show.
class GrabberTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    write_record(Record());
    // The base TearDown takes this link out again while fake_ still exists, because members are
    // destroyed after TearDown.
    ttxgrab::set_test_link(&fake_);
  }
  TtxHandle open() {
    TtxHandle h = OPENTTXGRABBER();
    EXPECT_NE(h, 0);
    return h;
  }
  // Ends the tuner's settle time (one poll after 800 ms).
  void settle(TtxHandle h) {
    clock_->advance(800);
    EXPECT_EQ(PAGEREADY(h), 0);
  }
  // The page on circuit k arrives; returns PAGEREADY of the capture 500 ms later.
  int arrive(int k, TtxHandle h) {
    fake_.arrived[k] = true;
    // The poll consumes the flag, which FakeLink clears as it answers. The page itself is captured
    // by a poll 500 ms later, so this one must still answer 0.
    EXPECT_EQ(PAGEREADY(h), 0);
    clock_->advance(500);
    return PAGEREADY(h);
  }
  std::string page_of(TtxHandle h) {
    uint8_t buf[1000];
    READPAGE(h, buf);
    // The explicit length matters: page_text leaves a NUL after the page number in row 1, where a
    // plain C string would end.
    return std::string(reinterpret_cast<char*>(buf), sizeof buf);
  }
  static std::string expected_page(int page) {
    // 1040 bytes, since page_text fills 26 rows of 40 here, although 24 rows (960 bytes) are
    // compared.
    uint8_t buf[1040];
    FakeLink::page_text(page, buf, 26);
    return std::string(reinterpret_cast<char*>(buf), 960);  // rows 0-23; row 24 is the links row
  }

  platform::ScopedFakeClock clock_{100000};
  FakeLink fake_;
};

TEST_F(GrabberTest, FirstOpenReadsRecordAndProbesOnce) {
  TtxHandle a = open();
  TtxHandle b = open();
  EXPECT_NE(a, b);
  EXPECT_EQ(fake_.probes, 1);
}

// Installs no record and no link, so each test decides what the first open finds.
class OpenTest : public TempDirTest {};

TEST_F(OpenTest, RefusedWithoutRecordOrAdapter) {
  struct Case {
    const char* name;
    bool file;
    uint8_t configured;  // byte 0
    int probe;
    bool opens;
    int probes_after_two_opens;
  };
  // A probe result of 0 means the adapter is there. After a failed probe the second open is
  // refused without probing again, so the count stays 1. With byte 0 clear, both opens read the
  // record and probe, which gives 2.
  const Case cases[] = {
      {"no file: no adapter access", false, 1, 0, false, 0},
      {"adapter absent", true, 1, 1, false, 1},
      {"present", true, 1, 0, true, 1},
      {"unconfigured record is read again at each open", true, 0, 0, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, a case would inherit the previous one's probe result and record, and its
    // probe count would be wrong.
    ttxgrab::reset_state();
    std::remove("TTXSETUP.INF");
    FakeLink fake;
    fake.probe_result = c.probe;
    ttxgrab::set_test_link(&fake);
    Record r;
    r.bytes[0] = c.configured;
    if (c.file) write_record(r);
    TtxHandle h1 = OPENTTXGRABBER();
    TtxHandle h2 = OPENTTXGRABBER();
    EXPECT_EQ(h1 != 0 && h2 != 0, c.opens);
    EXPECT_EQ(fake.probes, c.probes_after_two_opens);
    if (!c.file) {
      EXPECT_TRUE(fake.ops.empty());
    }
    // The fake ends with this iteration, so the library must let go of it first.
    ttxgrab::set_test_link(nullptr);
  }
}

TEST_F(OpenTest, ShortRecordIsRefused) {
  FakeLink fake;
  ttxgrab::set_test_link(&fake);
  FILE* f = std::fopen("TTXSETUP.INF", "wb");
  // One byte short of the 80-byte record. The open must fail before the adapter is touched, hence
  // no probes.
  std::fwrite(Record().bytes, 1, 79, f);
  std::fclose(f);
  EXPECT_EQ(OPENTTXGRABBER(), 0);
  EXPECT_EQ(fake.probes, 0);
}

TEST_F(GrabberTest, RecordFoundCaseInsensitively) {
  // The fixture's upper-case file goes first, so on a case-sensitive file system the open can
  // succeed just through the lower-case name.
  std::remove("TTXSETUP.INF");
  write_record(Record(), "ttxsetup.inf");
  EXPECT_NE(OPENTTXGRABBER(), 0);
  std::remove("ttxsetup.inf");
}

TEST_F(GrabberTest, TwoInstancesShareOneCircuitAndBothReceive) {
  TtxHandle a = open(), b = open();
  SETPAGENO(a, 1, 100, -1, 10);
  SETPAGENO(b, 1, 100, -1, 10);
  // The second request joins the circuit already waiting for page 100 of channel 1: one request
  // and one tuning for both.
  EXPECT_EQ(fake_.count("request"), 1u);
  EXPECT_EQ(fake_.count("tune 0101"), 1u);
  settle(a);
  fake_.subcode[0] = 7;
  EXPECT_EQ(arrive(0, a), 1);
  EXPECT_EQ(PAGEREADY(a), 0) << "once per delivered page";
  // The capture ran inside a's poll. It marked the page ready for b as well, and taking a's flag
  // did not clear b's.
  EXPECT_EQ(PAGEREADY(b), 1);
  EXPECT_EQ(READSUBCODE(a), 7);
  EXPECT_EQ(READSUBCODE(b), 7);
  EXPECT_EQ(READTXCRC(b), 0x2000 + 100);
  std::string pa = page_of(a), pb = page_of(b);
  EXPECT_EQ(pa, pb);
  EXPECT_EQ(pa.substr(0, 960), expected_page(100));
}

TEST_F(GrabberTest, CaptureReadsSubCodePageCheckWordsAndLinksInOrder) {
  TtxHandle a = open();
  SETPAGENO(a, 1, 100, -1, 10);
  settle(a);
  fake_.arrived[0] = true;
  // This poll notes the arrival. The log is cleared after it, so what follows is the traffic of
  // the capture alone.
  PAGEREADY(a);
  clock_->advance(500);
  fake_.ops.clear();
  EXPECT_EQ(PAGEREADY(a), 1);
  // The links row of circuit 0 is row 16 of chapter 4, as circuit k uses chapter k + 4.
  const std::vector<std::string> first = {"subcode 0", "readpage 0", "txcrc 0", "readrow 4 16"};
  ASSERT_GE(fake_.ops.size(), first.size());
  EXPECT_EQ(std::vector<std::string>(fake_.ops.begin(), fake_.ops.begin() + 4), first);
  uint8_t buf[1000];
  // FakeLink answers 0x1000 + page for the page as read and 0x2000 + page for the transmitted
  // word, so mixing up the two would show here.
  EXPECT_EQ(READPAGE(a, buf), 0x1000 + 100);
}

TEST_F(GrabberTest, WantedSubCodeFiltersDelivery) {
  TtxHandle any = open(), two = open(), three = open();
  SETPAGENO(any, 1, 100, -1, 10);
  SETPAGENO(two, 1, 100, 2, 10);
  SETPAGENO(three, 1, 100, 3, 10);
  settle(any);
  // Sub-code 3 arrives: -1 accepts any, 3 matches, and the instance that wants 2 gets nothing
  // although it waits for the same page.
  fake_.subcode[0] = 3;
  EXPECT_EQ(arrive(0, any), 1);
  EXPECT_EQ(PAGEREADY(two), 0);
  EXPECT_EQ(PAGEREADY(three), 1);
}

TEST_F(GrabberTest, PriorityTenCopiesAHeldPageWithoutAdapterTraffic) {
  TtxHandle a = open(), b = open();
  SETPAGENO(a, 1, 100, -1, 10);
  settle(a);
  ASSERT_EQ(arrive(0, a), 1);
  fake_.ops.clear();
  // The page captured for a is still held, so b is served from that copy, with no request and no
  // page read.
  SETPAGENO(b, 1, 100, -1, 10);
  EXPECT_EQ(PAGEREADY(b), 1);
  EXPECT_EQ(fake_.count("request"), 0u);
  EXPECT_EQ(fake_.count("readpage"), 0u);
  EXPECT_EQ(page_of(b).substr(0, 960), expected_page(100));

  // A lower priority waits for the broadcast instead.
  TtxHandle c = open();
  SETPAGENO(c, 1, 100, -1, 5);
  EXPECT_EQ(PAGEREADY(c), 0);
}

TEST_F(GrabberTest, UnreadInstanceIsPassedOverUntilRead) {
  TtxHandle a = open();
  SETPAGENO(a, 1, 100, -1, 10);
  settle(a);
  ASSERT_EQ(arrive(0, a), 1);
  fake_.ops.clear();
  clock_->advance(5000);
  PAGEREADY(a);
  EXPECT_EQ(fake_.count("request"), 0u);
  page_of(a);
  // READPAGE itself puts the instance back in the queue and sends the request; no poll comes in
  // between.
  EXPECT_EQ(fake_.count("request 0 100"), 1u);
}

TEST_F(GrabberTest, OtherChannelTunedOnlyWhenNoCircuitWaitsForItsFirstPage) {
  TtxHandle a = open(), c = open();
  SETPAGENO(a, 1, 100, -1, 10);
  // Makes c's request later than a's, so a's channel is the one tuned.
  clock_->advance(1);
  SETPAGENO(c, 3, 300, -1, 10);
  settle(a);
  // Five more seconds of polling while circuit 0 still waits for its first page: channel 3 (word
  // 0x0303) must not be tuned.
  for (int i = 0; i < 5; ++i) {
    clock_->advance(1000);
    PAGEREADY(a);
  }
  EXPECT_EQ(fake_.count("tune 0303"), 0u);
  EXPECT_EQ(GETDLLDATA()[4], 1);
  ASSERT_EQ(arrive(0, a), 1);
  EXPECT_EQ(fake_.count("tune 0303"), 1u);
  // Entries 0 to 3 hold the page on each circuit and entry 4 the current channel. The poll that
  // captured a's page has also changed channel and requested page 300.
  const int16_t* status = GETDLLDATA();
  EXPECT_EQ(status[0], 300);
  EXPECT_EQ(status[4], 3);
}

TEST_F(GrabberTest, ChannelChangeFillsFourCircuitsOfTheNewChannel) {
  TtxHandle h[5];
  for (TtxHandle& x : h) x = open();
  for (int i = 0; i < 5; ++i) SETPAGENO(h[i], 2, 200 + i, -1, 10);
  const int16_t* status = GETDLLDATA();
  for (int k = 0; k < 4; ++k) EXPECT_NE(status[k], 0) << k;
  EXPECT_EQ(status[4], 2);
  // Five pages are wanted but there are four circuits, so one request waits. SETPAGENO does the
  // scheduling itself, without a poll.
  EXPECT_EQ(fake_.count("request"), 4u);
}

TEST_F(GrabberTest, ReadHeader) {
  TtxHandle a = open(), other = open();
  SETPAGENO(a, 1, 100, -1, 10);
  SETPAGENO(other, 2, 200, -1, 10);
  uint8_t buf[40];
  EXPECT_EQ(READHEADER(a, buf), 0) << "settling";
  clock_->advance(799);
  EXPECT_EQ(READHEADER(a, buf), 0) << "still settling";
  settle(a);
  EXPECT_EQ(READHEADER(other, buf), 0) << "not the current channel";
  CLOSETTXGRABBER(other);  // else the next capture changes channel

  ASSERT_EQ(READHEADER(a, buf), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 6), "P100 \x02");
  // Header columns 8 to 39 land at buffer bytes 6 to 37, after the six status bytes.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf + 6), 32), "TELETEXT 100 Mon 01 May 09:00/00");

  fake_.set_header("TELETEXT 100 Mon 01 May 09:00   ");
  EXPECT_EQ(READHEADER(a, buf), 0) << "no clock received";

  fake_.set_header("TELETEXT 100 Mon 01 May 09:00/07");
  ASSERT_EQ(arrive(0, a), 1);
  std::memset(buf, '#', sizeof buf);
  ASSERT_EQ(READHEADER(a, buf), 1);
  // Once the page has been delivered, a header read writes just the eight clock characters, at
  // bytes 30 to 37. The '#' filling shows that the rest is left alone.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 40), std::string(30, '#') + "09:00/07" + "##");
}

TEST_F(GrabberTest, EmptyLinksPacketGivesTheNextFourPagesAndAPromptRow) {
  TtxHandle a = open();
  SETPAGENO(a, 1, 897, -1, 10);
  settle(a);
  ASSERT_EQ(arrive(0, a), 1);
  int16_t links[4];
  READFASTLINKS(a, links);
  // The numbers simply count on from 897, past 899, the highest page that SETPAGENO accepts.
  EXPECT_EQ(std::vector<int>(links, links + 4), (std::vector<int>{898, 899, 900, 901}));
  uint8_t buf[1000];
  READPAGE(a, buf);
  std::string row24(reinterpret_cast<char*>(buf + 960), 40);
  // Four fields of ten bytes: a colour code (red, green, yellow, cyan), "Pg" and the number, a NUL
  // and three spaces. The NUL is added separately because a string built from a literal stops at
  // it.
  std::string want = std::string("\x01Pg898") + '\0' + "   " + "\x02Pg899" + '\0' + "   " + "\x03Pg900" +
                     '\0' + "   " + "\x06Pg901" + '\0' + "   ";
  EXPECT_EQ(row24, want);
}

TEST_F(GrabberTest, LinksPacketDecodesPagesAndRelativeMagazine) {
  struct Case {
    const char* name;
    int page;
    int units, tens, relative;  // relative magazine bits 0-7
    int link;                   // the first link
    int link1;                  // the second, whose tens are one more
  };
  // The relative bits are XORed with the page's own magazine, where 8 counts as 0. Page 150 with
  // relative 3 gives 1 ^ 3 = 2, so link 200; page 250 with relative 2 gives 2 ^ 2 = 0, so magazine
  // 8 and link 855. A units or tens digit above 9 makes the link 0.
  const Case cases[] = {
      {"page 8xx, relative 0: magazine 8", 812, 3, 4, 0, 843, 853},
      {"page 8xx, relative 1: magazine 1", 812, 3, 4, 1, 143, 153},
      {"page 1xx, relative 0: own magazine", 150, 9, 8, 0, 189, 199},
      {"page 1xx, relative 3: magazine 2", 150, 0, 0, 3, 200, 210},
      {"page 2xx, relative 2: magazine 8", 250, 5, 5, 2, 855, 865},
      {"a hexadecimal page is no link", 300, 15, 15, 0, 0, 0},
      {"hexadecimal units alone", 300, 15, 8, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ttxgrab::reset_state();
    FakeLink fake;
    ttxgrab::set_test_link(&fake);
    // Row 16: designation code, then four links of six Hamming bytes each.
    std::memset(fake.links_row[0], sim::hamming84_encode(0), 40);
    for (int g = 0; g < 4; ++g) {
      uint8_t* b = fake.links_row[0] + 1 + 6 * g;
      b[0] = sim::hamming84_encode(c.units);
      b[1] = sim::hamming84_encode((c.tens + g) & 15);
      // Relative bit 0 travels as bit 3 of this byte, and bits 1 and 2 as bits 2 and 3 of byte 5.
      // Relative 3 thus sends 8 here and 4 there.
      b[3] = sim::hamming84_encode((c.relative & 1) << 3);
      b[5] = sim::hamming84_encode((c.relative >> 1) << 2);
    }
    TtxHandle a = OPENTTXGRABBER();
    SETPAGENO(a, 1, c.page, -1, 10);
    // The steps of settle() and arrive() are written out because arrive() sets the flag on fake_,
    // not on this case's own fake.
    clock_->advance(800);
    PAGEREADY(a);
    fake.arrived[0] = true;
    PAGEREADY(a);
    clock_->advance(500);
    ASSERT_EQ(PAGEREADY(a), 1);
    int16_t links[4];
    READFASTLINKS(a, links);
    EXPECT_EQ(links[0], c.link);
    EXPECT_EQ(links[1], c.link1);
    uint8_t buf[1000];
    READPAGE(a, buf);
    EXPECT_EQ(0, std::memcmp(buf + 960, fake.prompt_row[0], 40)) << "row 24 is the prompt row";
  }
  // The last case's fake no longer exists, so the library goes back to the fixture's link.
  ttxgrab::set_test_link(&fake_);
}

TEST_F(GrabberTest, RequestTimesOutAfterThirtySeconds) {
  struct Case {
    int priority;
    bool requeued_at_once;  // priority 0 waits until the client reads
  };
  for (const Case c : {Case{10, true}, Case{0, false}}) {
    SCOPED_TRACE(c.priority);
    ttxgrab::reset_state();
    FakeLink fake;
    ttxgrab::set_test_link(&fake);
    TtxHandle a = OPENTTXGRABBER();
    SETPAGENO(a, 1, 100, -1, c.priority);
    clock_->advance(800);
    PAGEREADY(a);
    fake.ops.clear();
    // Brings the clock to 29999 ms after SETPAGENO: the limit counts from the request, settle time
    // included. One more millisecond ends it.
    clock_->advance(30000 - 800 - 1);
    EXPECT_EQ(PAGEREADY(a), 0);
    EXPECT_EQ(GETDLLDATA()[0], 100);
    clock_->advance(1);
    EXPECT_EQ(PAGEREADY(a), 0) << "the client sees no page";
    EXPECT_EQ(fake.count("request 0 100"), c.requeued_at_once ? 1u : 0u);
    uint8_t buf[1000];
    READPAGE(a, buf);
    // Still one in both cases: priority 10 was requested again by the poll and the read adds no
    // second request, while priority 0 is requested by the read.
    EXPECT_EQ(fake.count("request 0 100"), 1u);
  }
  ttxgrab::set_test_link(&fake_);
}

TEST_F(GrabberTest, CloseReleasesTheCircuitForAWaitingRequest) {
  TtxHandle h[5];
  for (TtxHandle& x : h) x = open();
  for (int i = 0; i < 5; ++i) SETPAGENO(h[i], 1, 100 + i, -1, 10);
  EXPECT_EQ(fake_.count("request"), 4u);
  CLOSETTXGRABBER(h[0]);
  // Pages 100 to 103 hold the four circuits. Closing the first handle passes circuit 0 to page 104
  // within the close call itself.
  EXPECT_EQ(fake_.count("request 0 104"), 1u);
  EXPECT_EQ(READSUBCODE(h[0]), 0);
  SETPAGENO(h[0], 1, 100, -1, 10);
  EXPECT_EQ(fake_.count("request"), 5u) << "a closed handle does nothing";
}

TEST_F(GrabberTest, InvalidArgumentsDoNothing) {
  TtxHandle a = open();
  const struct {
    const char* name;
    TtxHandle h;
    int channel, page;
  } cases[] = {
      {"handle 0", 0, 1, 100},    {"unknown handle", static_cast<TtxHandle>(a + 77), 1, 100},
      {"channel -1", a, -1, 100}, {"channel 34", a, 34, 100},
      {"page 99", a, 1, 99},      {"page 900", a, 1, 900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SETPAGENO(c.h, c.channel, c.page, -1, 10);
    EXPECT_EQ(fake_.count("request"), 0u);
  }
  uint8_t buf[1000];
  std::memset(buf, '#', sizeof buf);
  // One handle is open, so the next number belongs to no instance. The '#' filling shows that
  // refused calls leave the caller's buffer unwritten.
  const TtxHandle unknown = static_cast<TtxHandle>(a + 1);
  EXPECT_EQ(READPAGE(unknown, buf), 0);
  EXPECT_EQ(buf[0], '#');
  EXPECT_EQ(PAGEREADY(unknown), 0);
  EXPECT_EQ(READHEADER(unknown, buf), 0);
  EXPECT_EQ(READTXCRC(unknown), 0);
  READFASTLINKS(unknown, reinterpret_cast<int16_t*>(buf));
  EXPECT_EQ(buf[0], '#');
  CLOSETTXGRABBER(unknown);
  SETPAGENO(a, 33, 899, -1, 10);
  EXPECT_EQ(fake_.count("request 0 899"), 1u) << "the last channel and page are valid";
}

TEST_F(GrabberTest, InstanceNumbers) {
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(GETINSTANCENO(), i);
  EXPECT_EQ(GETINSTANCENO(), 0);
  // Numbers run from 1 to 30. Clearing 0 or 31 must free nothing, so the next call still finds
  // none left.
  CLEARINSTANCE(0);
  CLEARINSTANCE(31);
  EXPECT_EQ(GETINSTANCENO(), 0);
  CLEARINSTANCE(7);
  CLEARINSTANCE(3);
  // The lowest free number is given first, whatever the order of release: 3 comes before 7.
  EXPECT_EQ(GETINSTANCENO(), 3);
  EXPECT_EQ(GETINSTANCENO(), 7);
}

TEST_F(GrabberTest, StopLeavesTheAdapterAloneAndRestartResumes) {
  TtxHandle a = open();
  SETPAGENO(a, 1, 100, -1, 10);
  settle(a);
  ASSERT_EQ(arrive(0, a), 1);
  STOPDLL();
  fake_.ops.clear();
  EXPECT_EQ(OPENTTXGRABBER(), 0);
  EXPECT_EQ(PAGEREADY(a), 0);
  // A page captured before the stop stays readable, since it comes from the library's copy and not
  // from the adapter.
  EXPECT_EQ(page_of(a).substr(0, 960), expected_page(100));
  SETPAGENO(a, 1, 101, -1, 10);
  uint8_t buf[40];
  EXPECT_EQ(READHEADER(a, buf), 0);
  EXPECT_EQ(READNVR(3), 0);
  EXPECT_TRUE(fake_.ops.empty());

  EXPECT_EQ(RESTARTDLL(), 1);
  EXPECT_EQ(fake_.probes, 2);
  // The log was cleared after the stop, so this is a fresh tuning: a restart probes and tunes
  // again even for the same channel.
  EXPECT_EQ(fake_.count("tune 0101"), 1u);
  EXPECT_EQ(fake_.count("request 0 101"), 1u) << "the request made while stopped is scheduled";
  EXPECT_EQ(READNVR(0x103), 3 ^ 0x5A) << "low 8 bits of the address";

  std::remove("TTXSETUP.INF");
  // Without a record the restart fails before it probes, so the count stays 2.
  EXPECT_EQ(RESTARTDLL(), 0);
  EXPECT_EQ(fake_.probes, 2);
  EXPECT_NE(OPENTTXGRABBER(), 0) << "the earlier record stays in force";
}

// The host's yield hook runs while the library waits for a reply, in a request (inside
// SETPAGENO) and in a page read (inside PAGEREADY): what the host calls back must not touch
// the adapter in the middle of the reply, and what it asks for is scheduled afterwards.
TEST_F(GrabberTest, YieldHookLeavesTheAdapterAloneUntilTheReplyEnds) {
  TtxHandle a = open(), b = open();
  struct Inside {
    TtxHandle a, b;
    FakeLink* fake;
    int calls = 0;
    size_t ops_added = 0;
    int answers = 0;  // of PAGEREADY, READHEADER and READNVR, all inside the hook
  } inside{a, b, &fake_};
  // The hook is a plain function with a context pointer, so the lambda captures nothing and
  // reaches the test's data through ctx.
  ttxgrab_set_yield_hook(
      [](void* ctx) {
        auto* in = static_cast<Inside*>(ctx);
        ++in->calls;
        const size_t before = in->fake->ops.size();
        uint8_t buf[40];
        in->answers += PAGEREADY(in->a) + READHEADER(in->a, buf) + READNVR(1);
        // The second call comes during the page read, so this request is made in the middle of a
        // capture.
        if (in->calls == 2) SETPAGENO(in->b, 1, 101, -1, 10);
        STOPDLL();
        // Measured within the hook, so the operations of the interrupted step, logged before or
        // after it, do not count.
        in->ops_added += in->fake->ops.size() - before;
      },
      &inside);
  fake_.during_wait = [] { ttxgrab::let_others_run(); };

  SETPAGENO(a, 1, 100, -1, 10);
  EXPECT_EQ(inside.calls, 1) << "during the request";
  settle(a);
  ASSERT_EQ(arrive(0, a), 1) << "the capture finished after the hook";
  EXPECT_EQ(inside.calls, 2) << "during the page read";
  // Both hooks go before page_of, whose READPAGE can send a request and would run the hook again.
  fake_.during_wait = nullptr;
  ttxgrab_set_yield_hook(nullptr, nullptr);

  EXPECT_EQ(inside.answers, 0);
  EXPECT_EQ(inside.ops_added, 0u) << "no adapter traffic inside the hook";
  EXPECT_FALSE(ttxgrab::g_ttx.stopped) << "STOPDLL is refused in the middle of a reply";
  EXPECT_EQ(page_of(a).substr(0, 960), expected_page(100));
  const int16_t* status = GETDLLDATA();
  // Counts the four circuit entries: page 101 must be on exactly one of them.
  EXPECT_EQ(std::count(status, status + 4, 101), 1)
      << "the request made in the hook is scheduled after the step";
}

// Needs neither record nor adapter, so it runs without a fixture. Codes 0 and 1 answer 1; the
// others tried, 2 and -1, answer 0.
TEST(GrabberExports, WepAnswersOneForNormalExits) {
  EXPECT_EQ(WEP(0), 1);
  EXPECT_EQ(WEP(1), 1);
  EXPECT_EQ(WEP(2), 0);
  EXPECT_EQ(WEP(-1), 0);
}

}  // namespace
}  // namespace ttxgrab_test
