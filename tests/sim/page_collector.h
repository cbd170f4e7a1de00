// Test support: assembles whole pages from a packet stream, as a plain reference decoder.
//
// Parallel mode (header bit C11 clear): a page of magazine m ends at the next header of m.
// Serial mode (C11 set): a page ends at the next header of any magazine. Rows are kept as
// received (parity bits included); packet 27 designation 0 is kept whole.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/demo_pages.h"

namespace simtest {

using Row = std::array<uint8_t, 40>;

struct CollectedPage {
  int page = 0;     // 0x100-0x8FF, magazine 8 for magazine 0
  int subcode = 0;  // S4 S3 S2 S1 as sent, 0-0x3F7F
  int control = 0;  // C4..C14 in bits 4..14 (bit n = Cn)
  bool serial = false;
  Row header{};                                  // columns 0-7 zero, 8-39 the header text as received
  std::array<std::optional<Row>, 26> rows;       // rows[1..25]
  std::optional<std::array<uint8_t, 40>> links;  // packet 27/0 data bytes

  bool has_control(int n) const { return (control >> n) & 1; }
  // The check word sent in packet 27/0 (its last two bytes), -1 without the packet.
  int sent_check_word() const { return links ? ((*links)[38] << 8) | (*links)[39] : -1; }
  // The 40 characters of a row with parity bits stripped, spaces for a missing row.
  std::string text(int row) const;
};

// Pages of a stream, in the order they were completed; pages still open at the end are
// completed by finish().
class PageCollector {
 public:
  void add(const uint8_t packet[42]);
  void finish();
  const std::vector<CollectedPage>& pages() const { return pages_; }
  int bad_packets() const { return bad_packets_; }

 private:
  void close(int magazine);
  std::array<std::optional<CollectedPage>, 8> open_;  // by magazine 0-7
  std::vector<CollectedPage> pages_;
  int bad_packets_ = 0;
};

// The program's reading of a price page, written out plainly: rows r > startRow - 3 of rows
// 0 .. rowCount - 1, control bytes as spaces, names cut to nameLen + 1 and trimmed, names with
// two digits dropped, the first fraction glyph of the 5-character price field taken as its value.
struct Seen {
  std::string name;
  double price;
};
std::vector<Seen> read_price_page(const CollectedPage& page, const sim::PriceLayout& layout);

// Every page of a whole .t42 file (empty when it cannot be read).
std::vector<CollectedPage> collect_file(const std::string& path);

// The source tree (QUOTIX_SOURCE_DIR).
std::string source_dir();

}  // namespace simtest
