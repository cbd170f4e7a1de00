// Reads of the four I/O ports of the teletext bus card.
//
// The card's I2C lines are driven by reads alone: reading base + k sets SCL to bit 1 of k
// and SDA to bit 0 of k; bit 7 of a read of base + 3 is the level of SDA. So the whole
// interface is one read. A simulated card installs itself here; otherwise real port access
// (x86 Linux, root) is used when it can be had.
#pragma once

#include <cstdint>

namespace platform {

class PortReader {
 public:
  virtual ~PortReader() = default;
  virtual uint8_t read_port(uint16_t port) = 0;
};

// Installs a port reader for the process (nullptr removes it). The caller keeps it alive.
void set_port_reader(PortReader* reader);
// The installed reader, or nullptr.
PortReader* port_reader();

// Opens the four ports base .. base + 3: with an installed reader always succeeds; otherwise
// asks the kernel for access to exactly those ports (x86 Linux, root). Returns false when
// neither is possible.
bool open_ports(uint16_t base);
// Reads one port through the installed reader or real port access; 0xFF when not open.
uint8_t read_port(uint16_t port);

}  // namespace platform
