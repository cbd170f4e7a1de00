// capture_summary: the short report of a day's capture, read back from a working folder.
//
//   capture_summary FOLDER [--manifest FILE] [--log-from BYTES] [--seconds S] [--started UNIX_S]
//                          [--cycle S]
//   capture_summary FOLDER --count-shares     prints the number of shares in the store: 0 for a new
//                                             user's folder (no SLDATA.DAT, no SLDATA.BAK),
//                                             "unreadable" or "backup-only" when the history is
//                                             there but does not load
//
// Prints the date captured, the shares with a price, the pages and sub-pages read (with the
// simulator's manifest: those whose every broadcast price is in "SLDATA.DAT"), the time taken and
// where the files are. With the manifest and the program's start (wall time, seconds since 1970)
// and run time, the time taken against the broadcast's minimum: the program's start (to its
// first adapter command) and end (from its last), and for each group of the download the least
// time from its request until the broadcast had sent every requested sub-page (with the
// adapter's 0.8 s tuner settle after a channel change and its 0.5 s wait before reading the last
// page). With the broadcast's cycle (seconds), also the estimate from the fewest cycles the
// sequence's pages need. Exit 0 on success; 1 with the reason when the capture failed (the
// reasons the program wrote to "autoread.log" after byte BYTES, or no prices); 3 when prices
// differ from the broadcast; 2 for bad arguments.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "capture_check.h"
#include "platform/sys/file_util.h"

namespace {

// Lines of the program's log that say why a download brought nothing, with the reason to print.
struct Failure {
  const char* text;
  const char* reason;
};
// The first that the log holds is reported: a missing file before the adapter it would have used.
const Failure kFailures[] = {
    {"Capture not saved: SLDATA.DAT could not be read",
     "data file unreadable: SLDATA.DAT did not load, nothing was downloaded or saved"},
    {"Adapter lost during download", "lost adapter: the adapter's line failed during the download"},
    {"Capture failed: the store is full", "store full: turn on \"Auto Oldest Delete\" or use \"Prune Data\""},
    {"Capture not saved", "save failed: the day's prices did not reach the disk"},
    {"Data not saved at exit", "save failed: the day's prices did not reach the disk"},
    {"Cannot find SHARES.SEQ", "no page sequence: SHARES.SEQ is missing from the working folder"},
    {"Teletext Hardware failed to initialise", "no adapter: the teletext adapter did not answer"},
    {"No Aerial Connection", "no aerial: the adapter received no teletext"},
    {"Teletext download is not available in this version", "this build has no teletext download"},
    {"Download aborted", "the download was aborted"},
};

bool has_file(const std::string& folder, const char* name) {
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr || chdir(folder.c_str()) != 0) return false;
  const bool found = platform::file_exists(name);
  return chdir(cwd) == 0 && found;
}

// Whether the configuration lets a freed slot take the next page at once ("NextPageEarly=Yes").
bool next_page_early(const std::string& ini_path) {
  std::ifstream in(ini_path);
  std::string line;
  bool on = false;
  while (std::getline(in, line))
    if (line.rfind("NextPageEarly=", 0) == 0)
      on = line.substr(14, line.find_first_of(" \t\r", 14) - 14) == "Yes";
  return on;
}

std::string absolute(const std::string& path) {
  char buf[4096];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: capture_summary FOLDER [--manifest FILE] [--log-from BYTES] [--seconds S] "
                 "[--started UNIX_S] [--cycle S]\n");
    return 2;
  }
  const std::string folder = absolute(argv[1]);
  if (argc == 3 && std::strcmp(argv[2], "--count-shares") == 0) {
    CaptureCheck c;
    std::string error;
    if (check_capture(folder, nullptr, {}, &c, &error))
      std::printf("%d\n", c.shares);
    else if (has_file(folder, "SLDATA.DAT"))
      std::printf("unreadable\n");
    else
      std::printf(has_file(folder, "SLDATA.BAK") ? "backup-only\n" : "0\n");
    return 0;
  }
  std::string manifest_path;
  long log_from = 0;
  double seconds = -1;
  double started = 0;
  double cycle = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--manifest") == 0) {
      manifest_path = argv[i + 1];
    } else if (std::strcmp(argv[i], "--log-from") == 0) {
      log_from = std::atol(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--seconds") == 0) {
      seconds = std::atof(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--started") == 0) {
      started = std::atof(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--cycle") == 0) {
      cycle = std::atof(argv[i + 1]);
    } else {
      std::fprintf(stderr, "capture_summary: unknown option %s\n", argv[i]);
      return 2;
    }
  }

  sim::BroadcastManifest manifest;
  const bool have_manifest = !manifest_path.empty() && sim::read_manifest(manifest_path, &manifest);
  if (!manifest_path.empty() && !have_manifest)
    std::fprintf(stderr, "capture_summary: cannot read the manifest %s\n", manifest_path.c_str());

  CaptureCheck c;
  std::string error;
  const bool loaded = check_capture(folder, have_manifest ? &manifest : nullptr,
                                    requested_pages(folder + "/SHARES.SEQ"), &c, &error);

  // What the program logged during this run.
  std::string log;
  {
    std::ifstream in(folder + "/autoread.log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    log = s.str();
    log = log_from > 0 && static_cast<size_t>(log_from) <= log.size() ? log.substr(log_from) : log;
  }

  if (loaded) {
    std::printf("Date captured:   %s (time point %d; %d in the store)\n",
                c.date.empty() ? "none" : c.date.c_str(), c.time_point, c.time_points);
    std::printf("Shares priced:   %d of %d\n", c.priced, c.shares);
    if (have_manifest)
      std::printf("Pages read:      %d of %d requested pages, %d of %d sub-pages\n", c.pages_read,
                  c.pages_sent, c.subpages_read, c.subpages_sent);
  }
  if (seconds >= 0) std::printf("Time taken:      %.1f s\n", seconds);
  if (have_manifest && seconds > 0 && started > 0 && manifest.has_clock) {
    // The simulator's clock against the wall clock the program's start was taken on; what the
    // adapter was asked before that start (a first run's download) is not this capture's.
    const double unix_of_zero = manifest.unix_ms / 1000 - manifest.clock_ms / 1000;
    const BroadcastMinimum b =
        broadcast_minimum(sequence_groups(folder + "/SHARES.SEQ"), manifest, (started - unix_of_zero) * 1000);
    if (next_page_early(folder + "/shrmgr.ini")) {
      // The groups then run into each other: the sequence's groups are not the program's.
      std::printf("Minimum:         not known: slots take the next page early (NextPageEarly=Yes)\n");
    } else if (b.ok) {
      // The two clocks differ by a few milliseconds: a phase that took no time reads 0, not -0.0.
      const double start = std::max(0.0, unix_of_zero + b.first_request_ms / 1000 - started);
      const double end = std::max(0.0, started + seconds - (unix_of_zero + b.last_command_ms / 1000));
      const double minimum = start + b.groups_ms / 1000 + end;
      std::printf(
          "Minimum:         %.1f s (start %.1f s, %zu groups %.1f s, end %.1f s): taken %.2f times the "
          "broadcast's minimum\n",
          minimum, start, b.groups.size(), b.groups_ms / 1000, end, seconds / minimum);
    } else {
      std::printf("Minimum:         not known: %s\n", b.why.c_str());
    }
  }
  const int cycles = sequence_cycles(folder + "/SHARES.SEQ");
  if (seconds > 0 && cycle > 0 && cycles > 0)
    std::printf("Estimate:        %.1f s (%d cycles of %.1f s): taken %.2f times that\n", cycles * cycle,
                cycles, cycle, seconds / (cycles * cycle));
  std::printf("SLDATA.DAT:      %s/SLDATA.DAT\n", folder.c_str());
  std::printf("autoread.log:    %s/autoread.log\n", folder.c_str());

  for (const Failure& f : kFailures)
    if (log.find(f.text) != std::string::npos) {
      std::printf("Capture failed:  %s\n", f.reason);
      return 1;
    }
  if (!loaded) {
    std::printf("Capture failed:  %s\n", error.c_str());
    return 1;
  }
  if (c.priced == 0) {
    std::printf("Capture failed:  no share got a price at the latest time point\n");
    return 1;
  }
  if (!c.mismatches.empty()) {
    std::printf("Prices differing from the broadcast: %zu\n", c.mismatches.size());
    for (size_t i = 0; i < c.mismatches.size() && i < 10; ++i) std::printf("  %s\n", c.mismatches[i].c_str());
    return 3;
  }
  return 0;
}
