// Encodes teletext packets: page headers, display rows and the editorial links (packet 27/0).
//
// A page number is written 0x100-0x8FF: the magazine digit 1-8 (8 goes on air as magazine 0)
// and the tens and units digits. Sub-codes are the 13 bits S4 S3 S2 S1 (0-0x3F7F); sub-page n
// of a rotating page is sent as units in S1 and tens in S2, as decoders report it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/packet_source.h"

namespace sim {

using Row = std::array<uint8_t, 40>;  // 7-bit characters and control codes, no parity
using Packet = std::array<uint8_t, kPacketSize>;

constexpr int kNoPage = 0x8FF;  // "no page" in a link: units and tens 0xF
constexpr int kAnySubcode = 0x3F7F;

// The sub-code of sub-page n (0-79).
int subcode_of_subpage(int n);
// The sub-page number a decoder reports for a sub-code: units + tens * 10 + hundreds * 100.
int subpage_of_subcode(int subcode);

// Header control bits C4 to C14.
struct HeaderControl {
  bool erase = false;            // C4: the decoder clears the page before storing it
  bool newsflash = false;        // C5
  bool subtitle = false;         // C6
  bool suppress_header = false;  // C7
  bool update = false;           // C8: the content changed since the last transmission
  bool interrupted = false;      // C9: interrupted sequence
  bool inhibit_display = false;  // C10
  bool serial = false;           // C11: magazine serial mode (any header ends every page)
  int national_option = 0;       // C12-C14, 0-7 (0 = English)
};

struct PageLink {
  int page = kNoPage;  // 0x100-0x8FF
  int subcode = kAnySubcode;
};

// Header packet: page, sub-code and control bits Hamming 8/4 coded, then the 32 characters
// of header columns 8-39 with odd parity.
void build_header(uint8_t out[kPacketSize], int page, int subcode, const HeaderControl& control,
                  const uint8_t text[32]);
// Display row 1-25 of the page's magazine, 40 characters with odd parity.
void build_row(uint8_t out[kPacketSize], int page, int row, const uint8_t text[40]);
// Packet 27 designation 0: six links (four coloured, a spare, the index), each Hamming coded
// with its magazine relative to the page's own; the link control byte (0-15; 15 shows row
// 24); the page check word in the last two bytes, high byte first, unencoded.
void build_links(uint8_t out[kPacketSize], int page, const std::array<PageLink, 6>& links, int link_control,
                 uint16_t check_word);

// One sub-page as it goes on air.
struct PageContent {
  int page = 0x100;
  int subcode = 0;
  HeaderControl control;
  std::array<std::optional<Row>, 26> rows;       // rows[1..25]; a missing row is not sent
  std::optional<std::array<PageLink, 6>> links;  // sends packet 27/0 when present
  int link_control = 15;
};

// The check word a decoder computes for this page under this header: header columns 8-31
// and rows 1-25, a missing row counting as spaces.
uint16_t page_content_check_word(const PageContent& page, const uint8_t header_text[32]);
// The packets of a page in transmission order: header, packet 27/0 (when linked, carrying the
// check word), then the rows present in row order.
std::vector<Packet> build_page_packets(const PageContent& page, const uint8_t header_text[32]);

// A row from text: characters up to 40, the rest spaces. Bytes below 0x20 are control codes.
Row make_row(const char* text);

}  // namespace sim
