// A simulated adapter with its broadcast services, as ttxsim or an in-process host sets it up.
//
//   sim::SimulatorOptions o;
//   o.recordings[3] = "BBC1-19940218-sq.t42";
//   sim::Simulator s;
//   std::string error;
//   if (!s.start(o, &error)) ...
//   sim::BusCard card(s.adapter().bus(), base);              // the bus link, in this process
//   ttxgrab_set_port_reader(&sim::BusCard::read_hook, &card);
// or a sim::SerialController on s.adapter() for the serial link.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/adapter.h"
#include "sim/broadcast_manifest.h"
#include "sim/carousel_service.h"
#include "sim/packet_source.h"

namespace sim {

struct SimulatorOptions {
  bool demo = true;                       // the generated channels 1, 2 and 4 (sim/services.h)
  int extra_pages = 0;                    // programme pages added to the generated services (0-300)
  uint32_t subpage_interval_ms = 0;       // 0: a page's next sub-page each round; else turn by time
  uint32_t cycle_ms = kDefaultCycleMs;    // a generated service's round in broadcast time (1000-120000)
  std::map<int, std::string> recordings;  // channel 1-33 -> .t42 file, looped (replaces a generated one)
  bool live_clock = true;                 // recordings show the running clock in their headers
  bool rotate_subpages = false;           // recordings send one sub-page of each page a round
  double speed = 1;                       // packet rate, 1 = as on air; cycles last cycle_ms / speed
  double noise = 0;                       // probability that a broadcast bit is flipped
  uint64_t seed = 1;                      // seed of the noise
  int never = 0;                          // page 100-899 no service broadcasts, 0 = none
  TunerKind tuner = TunerKind::kPll;
  uint32_t phase_ms = 0;  // broadcast time every service has been on air already (0-3600000)
};

class Simulator {
 public:
  Simulator() = default;
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Builds the adapter and puts the services on air. False (with a message) when a recording
  // cannot be read or an option is out of range.
  bool start(const SimulatorOptions& options, std::string* error);
  Adapter& adapter() { return *adapter_; }

  // Writes what the broadcast carries: the manifest of the generated services
  // (sim/broadcast_manifest.h: shares, services, pages, prices, results), when each page's
  // sub-pages went on air, the host's commands noted and the clock's wall time; then as comment
  // lines per service "# on air,<channel>,<word>,<packets>,<source>" and per page and sub-code
  // "# aired,<channel>,<page>,<sub-code hex>,<times>". False on a write error.
  bool write_broadcast(const std::string& path) const;

  // Notes a command of the host (a serial command's bytes) for the record: tunes, page
  // requests and the time of the last command.
  void note_host_command(const std::vector<uint8_t>& command);

 private:
  static constexpr size_t kMaxAirings = 500000;  // the record of airings stops there (hours of air)

  void on_packet(int service, const uint8_t* packet);
  double elapsed_ms() const;

  std::unique_ptr<Adapter> adapter_;
  std::vector<std::unique_ptr<PacketSource>> sources_;
  std::vector<const CarouselService*> generated_;  // owned through sources_
  int never_ = 0;
  std::map<int, std::map<int, std::map<int, uint64_t>>> sent_;  // service -> page -> sub-code -> times
  uint32_t start_ms_ = 0;                                       // the clock when the broadcast began
  std::vector<ManifestAiring> airings_;
  std::vector<ManifestHostEvent> host_;
  double last_command_ms_ = -1;
};

}  // namespace sim
