// Port reads for the bus card: an installed reader (a simulated card) or real x86 port access.
#include "platform/sys/port_io.h"

#include <atomic>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define QUOTIX_HAVE_IOPERM 1
#endif

namespace platform {
namespace {
std::atomic<PortReader*> g_reader{nullptr};
std::atomic<int> g_open_base{-1};  // base of the ports opened for real access, -1 = none
}  // namespace

void set_port_reader(PortReader* reader) { g_reader.store(reader); }

PortReader* port_reader() { return g_reader.load(); }

bool open_ports(uint16_t base) {
  if (g_reader.load()) return true;
#ifdef QUOTIX_HAVE_IOPERM
  if (base == 0 || base > 0xFFFC) return false;
  if (ioperm(base, 4, 1) != 0) return false;
  g_open_base.store(base);
  return true;
#else
  (void)base;
  return false;
#endif
}

uint8_t read_port(uint16_t port) {
  if (PortReader* r = g_reader.load()) return r->read_port(port);
#ifdef QUOTIX_HAVE_IOPERM
  int base = g_open_base.load();
  if (base >= 0 && port >= base && port <= base + 3) return inb(port);
#endif
  return 0xFF;
}

}  // namespace platform
