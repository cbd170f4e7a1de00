// Encodes teletext headers, rows and packet 27/0.
#include "sim/packet_builder.h"

#include <cstring>

#include "sim/teletext_coding.h"

namespace sim {
namespace {

// Address bytes: magazine (0-7, 8 sent as 0) and packet number 0-31.
void put_address(uint8_t out[kPacketSize], int page, int packet) {
  // Page 0x123 with packet 27 gives magazine 1 and the codes 9 (1 plus the packet's low bit as 8)
  // and 13.
  int magazine = (page >> 8) & 7;
  out[0] = hamming84_encode(magazine | ((packet & 1) << 3));
  out[1] = hamming84_encode(packet >> 1);
}

}  // namespace

int subcode_of_subpage(int n) {
  // Sub-page 25 becomes 0x25. Tens are kept modulo 8, so 80 would come out as 0.
  return (n % 10) | (((n / 10) % 8) << 4);
}

int subpage_of_subcode(int subcode) {
  // 0x125 gives 5 + 20 + 100 = 125; bits 12 and 13 do not count.
  return (subcode & 0xF) + ((subcode >> 4) & 7) * 10 + ((subcode >> 8) & 0xF) * 100;
}

void build_header(uint8_t out[kPacketSize], int page, int subcode, const HeaderControl& c,
                  const uint8_t text[32]) {
  put_address(out, page, 0);
  out[2] = hamming84_encode(page & 0xF);
  out[3] = hamming84_encode((page >> 4) & 0xF);
  out[4] = hamming84_encode(subcode & 0xF);
  // This sub-code digit has only three bits, which leaves the fourth for a control bit: tens 2
  // with erase set is sent as 10.
  out[5] = hamming84_encode(((subcode >> 4) & 7) | (c.erase << 3));
  out[6] = hamming84_encode((subcode >> 8) & 0xF);
  out[7] = hamming84_encode(((subcode >> 12) & 3) | (c.newsflash << 2) | (c.subtitle << 3));
  out[8] =
      hamming84_encode(c.suppress_header | (c.update << 1) | (c.interrupted << 2) | (c.inhibit_display << 3));
  out[9] = hamming84_encode(c.serial | ((c.national_option & 7) << 1));
  for (int i = 0; i < 32; ++i) out[10 + i] = with_odd_parity(text[i]);
}

void build_row(uint8_t out[kPacketSize], int page, int row, const uint8_t text[40]) {
  put_address(out, page, row);
  for (int i = 0; i < 40; ++i) out[2 + i] = with_odd_parity(text[i]);
}

void build_links(uint8_t out[kPacketSize], int page, const std::array<PageLink, 6>& links, int link_control,
                 uint16_t check_word) {
  put_address(out, page, 27);
  out[2] = hamming84_encode(0);  // designation code 0: editorial links
  int own_magazine = (page >> 8) & 7;
  for (int i = 0; i < 6; ++i) {
    const PageLink& l = links[i];
    // Exclusive-or with the own magazine: a link from 0x300 to 0x200 gives 3 ^ 2 = 1, and a link
    // within the magazine gives 0. Applying it again on the receiving side restores the magazine.
    int rel = ((l.page >> 8) & 7) ^ own_magazine;  // magazine bits M1 M2 M3, relative
    // Six bytes a link from offset 3 on, so the last link ends at byte 38, just before the link
    // control byte.
    uint8_t* b = out + 3 + 6 * i;
    b[0] = hamming84_encode(l.page & 0xF);
    b[1] = hamming84_encode((l.page >> 4) & 0xF);
    b[2] = hamming84_encode(l.subcode & 0xF);
    b[3] = hamming84_encode(((l.subcode >> 4) & 7) | ((rel & 1) << 3));
    b[4] = hamming84_encode((l.subcode >> 8) & 0xF);
    b[5] = hamming84_encode(((l.subcode >> 12) & 3) | ((rel >> 1) << 2));
  }
  out[39] = hamming84_encode(link_control & 0xF);
  out[40] = static_cast<uint8_t>(check_word >> 8);
  out[41] = static_cast<uint8_t>(check_word & 0xFF);
}

uint16_t page_content_check_word(const PageContent& page, const uint8_t header_text[32]) {
  uint8_t header[40] = {0};
  std::memcpy(header + 8, header_text, 32);
  const uint8_t* rows[26];
  rows[0] = header;
  // The pointers refer to the caller's page and the local header, so they are good only during
  // this call.
  for (int r = 1; r <= 25; ++r) rows[r] = page.rows[r] ? page.rows[r]->data() : nullptr;
  return page_check_word(rows);
}

std::vector<Packet> build_page_packets(const PageContent& page, const uint8_t header_text[32]) {
  std::vector<Packet> out;
  // One buffer serves all packets: push_back() copies it, and each builder writes all 42 bytes, so
  // nothing remains from the packet before.
  Packet p;
  build_header(p.data(), page.page, page.subcode, page.control, header_text);
  out.push_back(p);
  if (page.links) {
    // The word covers header text too, so a page with links must be built again when its header
    // text changes.
    build_links(p.data(), page.page, *page.links, page.link_control,
                page_content_check_word(page, header_text));
    out.push_back(p);
  }
  for (int r = 1; r <= 25; ++r) {
    if (!page.rows[r]) continue;
    build_row(p.data(), page.page, r, page.rows[r]->data());
    out.push_back(p);
  }
  return out;
}

Row make_row(const char* text) {
  Row r;
  r.fill(' ');
  // The zero byte ends the text, so control code 0 cannot be given this way; longer text is cut at
  // 40.
  for (int i = 0; i < 40 && text[i]; ++i) r[i] = static_cast<uint8_t>(text[i]) & 0x7F;
  return r;
}

}  // namespace sim
