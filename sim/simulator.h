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
#include "sim/packet_source.h"

namespace sim {

struct SimulatorOptions {
  std::map<int, std::string> recordings;  // channel 1-33 of the demo table -> .t42 file, looped
  double speed = 1;                       // broadcast speed, 1 = as on air
  double noise = 0;                       // probability that a broadcast bit is flipped
  uint64_t seed = 1;                      // seed of the noise
  int never = 0;                          // page 100-899 no service broadcasts, 0 = none
  TunerKind tuner = TunerKind::kPll;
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

  // Writes what went on air so far: per service its channel, word and packet count, then each
  // page with each sub-code and how often it was sent ("page 221 0001 3"). False on a write error.
  bool write_broadcast(const std::string& path) const;

 private:
  void on_packet(int service, const uint8_t* packet);

  std::unique_ptr<Adapter> adapter_;
  std::vector<std::unique_ptr<PacketSource>> sources_;
  std::map<int, std::map<int, std::map<int, uint64_t>>> sent_;  // service -> page -> sub-code -> times
};

}  // namespace sim
