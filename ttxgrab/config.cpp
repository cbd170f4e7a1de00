// Reading the adapter configuration record and probing the adapter it describes.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sys/file_util.h"
#include "ttxgrab/grabber.h"

namespace ttxgrab {

int read_configuration() {
  std::string path = platform::find_config_file("TTXSETUP.INF");
  if (path.empty()) return 0;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  uint8_t rec[kRecordBytes] = {};
  size_t n = std::fread(rec, 1, sizeof rec, f);
  std::fclose(f);
  // A short record would leave the port type and base undefined: refuse it.
  if (n < sizeof rec) return 0;

  TtxState& g = g_ttx;
  std::memcpy(g.record, rec, sizeof rec);
  g.config_read = rec[0] != 0;
  g.config_loaded = true;

  LinkSettings s;
  s.delay_count = rec[67];
  s.port_type = rec[73];
  s.port_base = static_cast<uint16_t>(rec[74] | (rec[75] << 8));
  s.tuning_flags = rec[77];

  g.serial.close();
  if (g.test_link) {
    g.link = g.test_link;
  } else if (s.port_type == 0) {
    g.link = &g.bus;
  } else {
    g.link = &g.serial;
  }
  g.link->configure(s);
  g.probe_result = g.link->LinkProbe();
  return 1;
}

}  // namespace ttxgrab
