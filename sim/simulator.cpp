// Setting up a simulated adapter and its services, and recording what went on air.
#include "sim/simulator.h"

#include <chrono>
#include <cstdio>

#include "platform/sys/clock.h"
#include "sim/broadcast_manifest.h"
#include "sim/noise_filter.h"
#include "sim/page_filter.h"
#include "sim/serial_controller.h"
#include "sim/services.h"
#include "sim/t42_player.h"
#include "sim/teletext_coding.h"

namespace sim {

// Builds an adapter, gives each channel with a recording or a generated service its packet source,
// and records what goes out. start has to succeed first, since it creates the adapter and sets the
// clock origin. The transmission then reports packets to on_packet, which counts and logs page
// headers, while host commands are noted against the same origin. write_broadcast joins these
// records with the generated content.
bool Simulator::start(const SimulatorOptions& o, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (o.never && (o.never < 100 || o.never > 899)) return fail("the page never broadcast must be 100-899");
  if (o.noise < 0 || o.noise > 1) return fail("the noise must be a probability 0-1");
  if (o.extra_pages < 0 || o.extra_pages > 300) return fail("the extra pages must be 0-300");
  if (o.cycle_ms < 1000 || o.cycle_ms > 120000) return fail("the cycle must be 1-120 s");
  if (!(o.speed > 0 && o.speed <= 1000)) return fail("the speed must be above 0 and at most 1000");
  if (o.phase_ms > 3600000) return fail("the phase must be 0-3600 s");
  for (const auto& r : o.recordings) {
    if (r.first < 1 || r.first > kChannelCount) return fail("no channel " + std::to_string(r.first));
  }
  // The old adapter goes before its sources, because its transmission was handed plain pointers to
  // them.
  adapter_ = std::make_unique<Adapter>(o.tuner);
  sources_.clear();
  generated_.clear();
  sent_.clear();
  airings_.clear();
  host_.clear();
  last_command_ms_ = -1;
  // The decimal digits become hex digits: 453 gives 4 * 256 + 5 * 16 + 3 = 0x453.
  int never_hex = o.never ? o.never / 100 * 256 + o.never / 10 % 10 * 16 + o.never % 10 : 0;
  never_ = never_hex;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    std::unique_ptr<PacketSource> source;
    std::string name;
    auto recording = o.recordings.find(channel);
    if (recording != o.recordings.end()) {
      std::unique_ptr<T42Player> player = T42Player::open(recording->second);
      if (!player) return fail("cannot read " + recording->second);
      player->set_live_clock(o.live_clock);
      player->set_rotate_subpages(o.rotate_subpages);
      source = std::move(player);
      if (never_hex) source = std::make_unique<PageDropFilter>(std::move(source), never_hex);
      name = recording->second;
    } else if (o.demo && demo_service_name(channel)[0]) {
      ServiceOptions so;
      so.drop_page = never_hex;
      so.subpage_interval_ms = o.subpage_interval_ms;
      so.extra_pages = o.extra_pages;
      so.cycle_ms = o.cycle_ms;
      std::unique_ptr<CarouselService> service = make_demo_service(channel, so);
      if (!service) continue;
      // This plain pointer stays valid after the moves below, because the object itself ends up in
      // sources_, if need be inside the noise filter.
      generated_.push_back(service.get());
      source = std::move(service);
      name = demo_service_name(channel);
    } else {
      continue;
    }
    // The service has been on air for the phase already: its cycle and rotation stand there.
    uint8_t skipped[kPacketSize];
    const auto phase_packets = static_cast<uint64_t>(o.phase_ms * kBroadcastPacketsPerSecond / 1000);
    for (uint64_t n = 0; n < phase_packets && source->next_packet(skipped); ++n) {
    }
    // Wrapped last, so page dropping sees headers before bits are flipped and the skipped phase
    // uses up no noise. Adding the channel number gives each channel its own seed.
    if (o.noise > 0) source = std::make_unique<NoiseFilter>(std::move(source), o.noise, o.seed + channel);
    adapter_->transmission().add_service(demo_tuning_word(channel), source.get(), name);
    sources_.push_back(std::move(source));
  }
  adapter_->transmission().set_speed(o.speed);
  adapter_->transmission().set_observer([this](int s, const uint8_t* p) { on_packet(s, p); });
  start_ms_ = platform::now_ms();
  return true;
}

double Simulator::elapsed_ms() const {
  // Unsigned 32-bit subtraction survives a wrap of the clock: start 0xFFFFFFF0 and now 0x10 give
  // 32 ms.
  return static_cast<double>(static_cast<uint32_t>(platform::now_ms() - start_ms_));
}

void Simulator::note_host_command(const std::vector<uint8_t>& c) {
  if (c.empty()) return;
  last_command_ms_ = elapsed_ms();
  // The size tests keep the indexing in bounds. Bytes 82 29 1B give the word 0x291B = 10523,
  // channel 3; a word of no channel is noted as 0.
  if (c[0] == static_cast<uint8_t>(SerialCommand::kTune) && c.size() >= 3)
    host_.push_back({last_command_ms_, "tune", demo_channel_of(static_cast<uint16_t>(c[1] << 8 | c[2]))});
  else if (c[0] == static_cast<uint8_t>(SerialCommand::kRequest) && c.size() >= 5)
    host_.push_back({last_command_ms_, "request", c[2] * 100 + c[3] * 10 + c[4]});
}

void Simulator::on_packet(int service, const uint8_t* p) {
  int a = hamming84_decode(p[0]), b = hamming84_decode(p[1]);
  // Only packet 0, the page header, passes: the top bit of a and the bits of b form the packet
  // number.
  if (a < 0 || b < 0 || ((a >> 3) | (b << 1)) != 0) return;
  int n[6];
  for (int i = 0; i < 6; ++i) {
    n[i] = hamming84_decode(p[2 + i]);
    if (n[i] < 0) return;
  }
  if (n[0] > 9 || n[1] > 9) return;  // time-filling and other non-decimal pages
  // Magazine 0 stands for 8 and the units digit comes first, so magazine 0 with n[0] = 1 and n[1]
  // = 5 is page 851.
  int page = ((a & 7) ? (a & 7) : 8) * 100 + n[1] * 10 + n[0];
  // The masks drop control bits that share these nibbles; n[3] = 1 and n[2] = 2 with the others 0
  // give 0x0012.
  int subcode = (n[5] & 3) << 12 | n[4] << 8 | (n[3] & 7) << 4 | n[2];
  ++sent_[service][page][subcode];
  const Transmission& t = adapter_->transmission();
  const int hex_page = page / 100 << 8 | n[1] << 4 | n[0];
  // Past the cap the counts in sent_ still go on.
  if (airings_.size() < kMaxAirings)
    airings_.push_back({demo_channel_of(t.word(service)), hex_page, subcode, t.packet_time_ms(start_ms_)});
}

bool Simulator::write_broadcast(const std::string& path) const {
  BroadcastManifest manifest = demo_manifest();
  for (const CarouselService* service : generated_) add_service(manifest, service->content(), never_);
  manifest.airings = airings_;
  manifest.host = host_;
  // Added to the local copy, so a later call does not find an old closing event in host_.
  if (last_command_ms_ >= 0) manifest.host.push_back({last_command_ms_, "last", 0});
  manifest.has_clock = true;
  manifest.clock_ms = elapsed_ms();
  manifest.unix_ms = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
  if (!write_manifest(manifest, path)) return false;
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return false;
  const Transmission& t = adapter_->transmission();
  for (int s = 0; s < t.services(); ++s) {
    int channel = demo_channel_of(t.word(s));
    std::fprintf(f, "# on air,%d,%u,%llu,%s\n", channel, t.word(s),
                 static_cast<unsigned long long>(t.packets_sent(s)), t.name(s).c_str());
    auto it = sent_.find(s);
    // A service with no counted header gets its on-air line alone.
    if (it == sent_.end()) continue;
    for (const auto& page : it->second) {
      for (const auto& sub : page.second) {
        std::fprintf(f, "# aired,%d,%d,%04X,%llu\n", channel, page.first, sub.first,
                     static_cast<unsigned long long>(sub.second));
      }
    }
  }
  bool ok = !std::ferror(f);
  // fclose stands first so the file is closed even after a write error; its result counts too, as
  // buffered data may fail only here.
  return std::fclose(f) == 0 && ok;
}

}  // namespace sim
