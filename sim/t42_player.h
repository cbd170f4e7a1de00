// Plays a recorded .t42 file (42-byte packets back to back) as a broadcast service.
//
// The shared recordings hold each sub-page once, in page order, so looping the file sends all
// the sub-pages of a page every round. With rotation on, a round sends one sub-page of each page
// instead, the next one each round, as a broadcast turns its sub-pages: a receiver asking for
// any sub-page then sees each of them in turn. A sub-page is the run of packets from a header
// to the next header; the runs of one page number are its sub-pages, in file order. Packets are
// sent as recorded, errors included; a trailing part packet is left out. With a live clock the
// six clock digits of each header (columns 32-39, outside the check word) show the time of
// platform::clock() in the recording's own layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/packet_source.h"

namespace sim {

class T42Player : public PacketSource {
 public:
  // bytes: whole packets; loop: start again after the last packet (false: the stream ends).
  explicit T42Player(std::vector<uint8_t> bytes, bool loop = true);
  // Reads a file; nullptr when it cannot be read or holds no whole packet.
  static std::unique_ptr<T42Player> open(const std::string& path, bool loop = true);

  bool next_packet(uint8_t packet[kPacketSize]) override;
  void set_live_clock(bool on) { live_clock_ = on; }
  // One sub-page of each page a round (from the next packet on).
  void set_rotate_subpages(bool on);

  size_t packet_count() const { return bytes_.size() / kPacketSize; }
  // Whole passes through the file completed so far.
  uint64_t passes() const { return passes_; }

 private:
  std::vector<uint8_t> bytes_;
  bool loop_;
  bool live_clock_ = false;
  size_t next_ = 0;  // packet index
  uint64_t passes_ = 0;

  // Rotation: the file as runs of packets [first, end), each the ordinal-th of the runs of
  // its page; a round sends a run when its ordinal is the round's number modulo their count.
  struct Run {
    size_t first, end;
    size_t ordinal, count;
  };
  bool rotate_ = false;
  std::vector<Run> runs_;
  size_t run_ = 0;  // the run being sent
  bool next_rotated(uint8_t packet[kPacketSize]);
  void skip_runs();
};

}  // namespace sim
