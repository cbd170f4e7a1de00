// ttxsim: the teletext adapter simulator: a serial adapter on a pseudo-terminal, fed by simulated broadcasts.
//
//   ttxsim [options]             serve the adapter on a pseudo-terminal until stopped
//   ttxsim [options] --grab PAGE capture one page through the simulated adapter and print it
//
// Services sit on the demo channel table's tuning words (sim/services.h): the generated
// channels 1, 2 and 4, channel 3 the recording given with --t42; --service N=FILE puts a
// recording on channel N.
#include <getopt.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/serial_port.h"
#include "sim/adapter.h"
#include "sim/serial_controller.h"
#include "sim/services.h"
#include "sim/simulator.h"

namespace {

// Runs the simulated adapter from the command line in one of two modes. parse() fills an Options,
// whose sim part goes unchanged to the simulator, and main then picks grab() or serve(). Both put
// a SerialController in front of the simulator's adapter: grab() feeds it command bytes directly
// and moves a fake clock by hand, while serve() joins it to a pseudo-terminal and loops in real
// time until a signal or the duration ends it. Only serve() writes the record of what was
// broadcast.
volatile sig_atomic_t g_stop = 0;
// The handler does no more than set the flag, because very little may be called from a signal
// handler; serve() sees it at its next turn and still writes its output.
void on_signal(int) {
  g_stop = 1;
}

struct Options {
  sim::SimulatorOptions sim;  // services, speed, noise, the page never broadcast, tuner kind
  bool fast = false;          // serial replies without the 9600 baud pacing
  std::string out = "ttxsim-broadcast.txt";
  int grab = 0;           // page to capture, 0 = serve
  int channel = 0;        // channel for --grab, 0 = 3 with a recording, else 1
  double duration_s = 0;  // 0 = until stopped
};

void usage(FILE* f) {
  std::fprintf(f,
               "usage: ttxsim [options]\n"
               "  --t42 FILE         a recorded .t42 file as channel 3 (looped as a carousel)\n"
               "  --service N=FILE   a recorded .t42 file as channel N (1-33)\n"
               "  --speed X          send packets X times as fast as on air (default 1): the\n"
               "                     generated cycle then lasts its --cycle divided by X\n"
               "  --cycle S          a generated service's round in broadcast seconds (default 16)\n"
               "  --fast             serial replies without the 9600 baud pacing\n"
               "  --noise RATE       flip each broadcast bit with probability RATE (e.g. 0.0001)\n"
               "  --seed N           seed of the noise (default 1)\n"
               "  --never PAGE       a page (100-899) that is never broadcast\n"
               "  --tuner pll|band   the adapter's tuner kind (default pll)\n"
               "  --out FILE         where to write what was broadcast (default ttxsim-broadcast.txt)\n"
               "  --duration S       stop after S seconds\n"
               "  --grab PAGE        capture PAGE once (simulated time), print it and exit\n"
               "  --channel N        channel for --grab (default 3 with --t42, else 1)\n"
               "  --no-demo          no generated channels (1, 2, 4)\n"
               "  --extra-pages N    programme pages lengthening the generated cycles (0-300)\n"
               "  --subpage-ms MS    generated sub-pages turn every MS ms (default: each round)\n"
               "  --phase S          start as if every service had been on air S broadcast seconds\n"
               "  --rotate-subpages  recordings send one sub-page of each page a round, the next\n"
               "                     one each round (as on air), not all of them every round\n");
}

// Returns false once the reason has been printed, so the caller only has to exit. An option given
// twice keeps its last value; --t42 and --service 3=FILE fill the same entry, so there too the
// later one wins.
bool parse(int argc, char** argv, Options* o) {
  // getopt_long returns these values. They start at 1 and end at 19, clear of its own -1 (no more
  // options) and '?' (63, a bad option).
  enum {
    kT42 = 1,
    kService,
    kSpeed,
    kFast,
    kNoise,
    kSeed,
    kNever,
    kTuner,
    kOut,
    kDuration,
    kGrab,
    kChannel,
    kNoDemo,
    kExtraPages,
    kSubpageMs,
    kCycle,
    kPhase,
    kRotateSubpages,
    kHelp
  };
  static const option longs[] = {{"t42", required_argument, nullptr, kT42},
                                 {"service", required_argument, nullptr, kService},
                                 {"speed", required_argument, nullptr, kSpeed},
                                 {"fast", no_argument, nullptr, kFast},
                                 {"noise", required_argument, nullptr, kNoise},
                                 {"seed", required_argument, nullptr, kSeed},
                                 {"never", required_argument, nullptr, kNever},
                                 {"tuner", required_argument, nullptr, kTuner},
                                 {"out", required_argument, nullptr, kOut},
                                 {"duration", required_argument, nullptr, kDuration},
                                 {"grab", required_argument, nullptr, kGrab},
                                 {"channel", required_argument, nullptr, kChannel},
                                 {"no-demo", no_argument, nullptr, kNoDemo},
                                 {"extra-pages", required_argument, nullptr, kExtraPages},
                                 {"subpage-ms", required_argument, nullptr, kSubpageMs},
                                 {"cycle", required_argument, nullptr, kCycle},
                                 {"phase", required_argument, nullptr, kPhase},
                                 {"rotate-subpages", no_argument, nullptr, kRotateSubpages},
                                 {"help", no_argument, nullptr, kHelp},
                                 {nullptr, 0, nullptr, 0}};
  int c;
  // With no short options, an unknown option or a missing argument comes back as '?', after
  // getopt_long has printed its own message, and ends in the default case.
  while ((c = getopt_long(argc, argv, "", longs, nullptr)) != -1) {
    switch (c) {
      case kT42:
        o->sim.recordings[3] = optarg;
        break;
      case kNoDemo:
        o->sim.demo = false;
        break;
      case kExtraPages:
        o->sim.extra_pages = std::atoi(optarg);
        break;
      case kSubpageMs:
        o->sim.subpage_interval_ms = static_cast<uint32_t>(std::strtoul(optarg, nullptr, 10));
        break;
      case kCycle:
        // Seconds to whole milliseconds; the added 0.5 rounds instead of cutting, so 0.0166 s
        // becomes 17 ms and not 16.
        o->sim.cycle_ms = static_cast<uint32_t>(std::atof(optarg) * 1000 + 0.5);
        break;
      case kRotateSubpages:
        o->sim.rotate_subpages = true;
        break;
      case kPhase:
        // A negative phase is raised to 0 first, since converting a negative double to an unsigned
        // type is undefined.
        o->sim.phase_ms = static_cast<uint32_t>(std::max(0.0, std::atof(optarg)) * 1000 + 0.5);
        break;
      case kService: {
        const char* eq = std::strchr(optarg, '=');
        // atoi stops at the '=', so "12=news.t42" gives 12. The file name starts after the first
        // '=' and may hold others.
        int n = eq ? std::atoi(optarg) : 0;
        if (!eq || n < 1 || n > sim::kChannelCount) {
          std::fprintf(stderr, "ttxsim: --service wants N=FILE with N 1-%d\n", sim::kChannelCount);
          return false;
        }
        o->sim.recordings[n] = eq + 1;
        break;
      }
      case kSpeed:
        o->sim.speed = std::atof(optarg);
        break;
      case kFast:
        o->fast = true;
        break;
      case kNoise:
        o->sim.noise = std::atof(optarg);
        break;
      case kSeed:
        o->sim.seed = std::strtoull(optarg, nullptr, 10);
        break;
      case kNever:
        o->sim.never = std::atoi(optarg);
        break;
      case kTuner:
        if (std::strcmp(optarg, "pll") == 0) {
          o->sim.tuner = sim::TunerKind::kPll;
        } else if (std::strcmp(optarg, "band") == 0) {
          o->sim.tuner = sim::TunerKind::kBand;
        } else {
          std::fprintf(stderr, "ttxsim: --tuner is pll or band\n");
          return false;
        }
        break;
      case kOut:
        o->out = optarg;
        break;
      case kDuration:
        o->duration_s = std::atof(optarg);
        break;
      case kGrab:
        o->grab = std::atoi(optarg);
        break;
      case kChannel:
        o->channel = std::atoi(optarg);
        break;
      case kHelp:
        usage(stdout);
        std::exit(0);
      default:
        usage(stderr);
        return false;
    }
  }
  // getopt_long moves plain words behind the options, so whatever is left here is an argument the
  // program does not take.
  if (optind < argc) {
    usage(stderr);
    return false;
  }
  // 0 passes because it means serve. The range also makes sure that grab() can split the page into
  // three digits, the first of them 1-8.
  if (o->grab && (o->grab < 100 || o->grab > 899)) {
    std::fprintf(stderr, "ttxsim: --grab wants a page 100-899\n");
    return false;
  }
  return true;
}

bool start(const Options& o, sim::Simulator* simulator) {
  std::string error;
  if (simulator->start(o.sim, &error)) return true;
  std::fprintf(stderr, "ttxsim: %s\n", error.c_str());
  return false;
}

using Bytes = std::vector<uint8_t>;

// Hands the bytes over one at a time with the same reply buffer and returns what it holds after
// the last one. No SerialLine is involved, so no baud pacing applies.
Bytes command(sim::SerialController& c, const Bytes& bytes) {
  Bytes reply;
  for (uint8_t b : bytes) c.receive(b, reply);
  return reply;
}

// Captures one page as the adapter library does over the serial link, in simulated time.
int grab(const Options& o) {
  // Declared before the simulator, so the simulator starts on simulated time and is destroyed
  // before the clock is.
  platform::ScopedFakeClock clock;
  sim::Simulator simulator;
  if (!start(o, &simulator)) return 1;
  sim::SerialController controller(simulator.adapter());
  // An explicit --channel wins; otherwise a recording on channel 3 is preferred to generated
  // channel 1.
  int channel = o.channel ? o.channel : o.sim.recordings.count(3) ? 3 : 1;
  uint16_t w = sim::demo_tuning_word(channel);
  command(controller, {0x00, 0x81});
  // The tuning word goes high byte first: 0x1234 is sent as 0x12, 0x34.
  command(controller, {0x82, static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF)});
  // Twice Tuner::kDefaultSettleMs, so a tuner with that default has locked before the page is
  // asked for.
  clock->advance(800);
  // Digits go as plain numbers, not characters: page 345 is sent as 3, 4, 5.
  uint8_t digits[3] = {static_cast<uint8_t>(o.grab / 100), static_cast<uint8_t>(o.grab / 10 % 10),
                       static_cast<uint8_t>(o.grab % 10)};
  command(controller, {0x83, 0x00, digits[0], digits[1], digits[2], 0x16, 0x16, 0x16, 0x16});
  command(controller, {0x87, 0x00});
  uint32_t waited = 0;
  // The page has arrived when the reply is exactly one byte of value 1. Simulated time moves only
  // through advance(), so each failed poll must step the clock or no further packet would fall
  // due. The limit is tested after a poll, which gives a last poll at 120 s.
  while (command(controller, {0x84, 0x00}) != Bytes{1}) {
    if (waited >= 120000) {
      std::fprintf(stderr, "ttxsim: page %d did not arrive on channel %d in 120 s\n", o.grab, channel);
      return 1;
    }
    clock->advance(100);
    waited += 100;
  }
  clock->advance(500);  // let the rest of the page arrive
  // The printing below indexes these replies directly: it needs at least 2 bytes in sub, 962 in
  // page and 40 in links.
  Bytes sub = command(controller, {0x8A, 0x00});
  Bytes page = command(controller, {0x86, 0x00});
  Bytes links = command(controller, {0x85, 0x04, 0x10});
  for (int r = 0; r < 24; ++r) {
    std::string line;
    for (int c = 0; c < 40; ++c) {
      // Bit 7 is the parity bit: 0xC1 prints as 'A' (0x41). Control codes become spaces, which
      // keeps every row 40 columns wide.
      uint8_t ch = page[r * 40 + c] & 0x7F;
      line += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : ' ';
    }
    std::printf("%2d |%s|\n", r, line.c_str());
  }
  // The 24 rows of 40 fill bytes 0-959, and the page's check word follows, high byte first. A
  // mismatch is only shown; the exit status stays 0.
  unsigned check = page[960] << 8 | page[961], sent = links[38] << 8 | links[39];
  // The time shown counts from the page request, without the 800 ms of tuning or the final 500 ms.
  std::printf("page %d sub-code %d after %.1f s: check word %04X, transmitted %04X%s\n", o.grab,
              sub[0] << 8 | sub[1], waited / 1000.0, check, sent, check == sent ? " (match)" : "");
  return 0;
}

// Returns 1 if the simulator, the pseudo-terminal or the output file fails, else 0. Having no
// services is only reported, and the adapter is served all the same.
int serve(const Options& o) {
  sim::Simulator simulator;
  if (!start(o, &simulator)) return 1;
  sim::Adapter& adapter = simulator.adapter();
  if (adapter.transmission().services() == 0) {
    std::fprintf(stderr, "ttxsim: no services on air ; the adapter hears no signal\n");
  }
  sim::SerialController controller(adapter);
  // The lambda holds a reference to the simulator, which is declared before the controller and so
  // outlives it.
  controller.set_command_observer(
      [&simulator](const std::vector<uint8_t>& c) { simulator.note_host_command(c); });
  platform::PseudoTerminal pty;
  if (!pty.open()) {
    std::fprintf(stderr, "ttxsim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  sim::SerialLine line(controller, pty.master_fd(), o.fast ? 0 : sim::SerialLine::kByteMs9600);
  // The adapter library reads a page 500 ms after its header, at 9600 baud for about a second
  // more; the page must not come round again in that time.
  const double round_ms = o.sim.cycle_ms / o.sim.speed, needed_ms = o.fast ? 700 : 1700;
  // With a 16 s cycle, --speed 10 gives rounds of 1600 ms: too short for the 1700 ms needed at
  // 9600 baud, but enough for the 700 ms with --fast. This is a warning only, and recordings are
  // not checked.
  if (o.sim.demo && round_ms < needed_ms) {
    std::fprintf(stderr,
                 "ttxsim: at speed %g a generated page comes round every %.0f ms; pages read over "
                 "the serial link need %.0f ms\n",
                 o.sim.speed, round_ms, needed_ms);
  }
  std::printf("COM1: %s\n", pty.slave_path().c_str());
  // Into a pipe stdout is fully buffered, and a program waiting for the port name would not see it
  // until exit.
  std::fflush(stdout);

  // Zeroed flags leave out SA_RESTART, so a signal can cut a blocking call short. SIGHUP is caught
  // as well, so closing the terminal still leads to the output being written.
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // From here on `start` is a time and hides the function of that name. The unsigned difference
  // below stays right when the clock wraps.
  uint32_t start = platform::now_ms();
  while (!g_stop) {
    if (o.duration_s > 0 && platform::now_ms() - start >= o.duration_s * 1000) break;
    // The wait must end without host traffic too, or the stop flag, the duration and the broadcast
    // would stand still with a quiet host.
    line.wait(20);
    line.pump();
    adapter.pump();  // keeps the broadcast moving (and logged) while the host is quiet
  }
  // Reached by signal and by duration alike, so either way of stopping leaves a record.
  if (!simulator.write_broadcast(o.out)) {
    std::fprintf(stderr, "ttxsim: cannot write %s\n", o.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// Exit status 2 means bad options, 1 a failed run; --help leaves with 0 from inside parse().
int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, &o)) return 2;
  return o.grab ? grab(o) : serve(o);
}
