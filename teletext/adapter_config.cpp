// Looks for the adapter's configuration record and copies an older one into place.
#include "teletext/adapter_config.h"

#include <cstdint>
#include <cstdio>

#include "platform/sys/file_util.h"
#include "state/read_ini.h"
#include "teletext/teletext_hooks.h"

std::string adapter_config_root = "/";

namespace {

constexpr const char* kInfName = "ttxsetup.inf";
// Record bytes cleared in a copy: port type 0 (the bus link) and its companions.
constexpr int kClearedBytes[] = {65, 68, 73, 79};

// Reads the first 80 bytes of an older record; false when it cannot be opened or is shorter.
bool read_record(const std::string& path, uint8_t record[kInfRecordSize]) {
  if (path.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  size_t n = std::fread(record, 1, kInfRecordSize, f);
  std::fclose(f);
  return n == kInfRecordSize;
}

// A name under the root folder, found ignoring case.
std::string rooted(const char* name) {
  return platform::find_file(name, adapter_config_root.empty() ? "/" : adapter_config_root);
}

}  // namespace

int CheckInf() {
  if (nAdapt == 2) return 1;
  if (!platform::find_config_file(kInfName).empty()) return 1;

  const std::string candidates[] = {rooted("ttxsetup/ttxsetup.inf"), rooted("teletext/teletext.inf"),
                                    platform::find_file("teletext.inf")};
  for (const std::string& path : candidates) {
    uint8_t record[kInfRecordSize];
    if (!read_record(path, record)) continue;
    for (int b : kClearedBytes) record[b] = 0;
    platform::AtomicFile out;
    if (out.open(platform::resolve_path(kInfName)) && out.write(record, sizeof record) && out.commit())
      return 1;
    tt_alert("Could not write TTXSETUP.INF");
    return 0;
  }

  if (tt_q_alert("Do you have a Teletext card installed?"))
    tt_alert(
        "Could not find TTXSETUP.INF file\nOne of these must exist!!\nUse Teletext Adapter Configuration "
        "program\n");
  return 0;
}
