// Port reads go to an installed reader (a simulated bus card).
#include "platform/sys/port_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingReader : public platform::PortReader {
 public:
  uint8_t read_port(uint16_t port) override {
    reads.push_back(port);
    return static_cast<uint8_t>(port & 0xFF) ^ 0x5A;
  }
  std::vector<uint16_t> reads;
};

TEST(PortIo, InstalledReaderReceivesEveryRead) {
  RecordingReader reader;
  platform::set_port_reader(&reader);
  EXPECT_EQ(platform::port_reader(), &reader);
  EXPECT_TRUE(platform::open_ports(0x2A0));
  EXPECT_EQ(platform::read_port(0x2A3), 0xA3 ^ 0x5A);
  EXPECT_EQ(platform::read_port(0x2A0), 0xA0 ^ 0x5A);
  EXPECT_EQ(reader.reads, (std::vector<uint16_t>{0x2A3, 0x2A0}));

  platform::set_port_reader(nullptr);
  EXPECT_EQ(platform::port_reader(), nullptr);
  EXPECT_EQ(platform::read_port(0x2A3), 0xFF);  // no reader and no real access opened
  EXPECT_EQ(reader.reads.size(), 2u);
}

}  // namespace
