// Serial ports over termios, and pseudo-terminal pairs to stand in for a real line.
#include "platform/sys/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/sys/clock.h"

namespace platform {
namespace {

// 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, no line processing.
// VMIN = VTIME = 0 so a read returns at once with what is there.
bool set_line_9600_8n1_raw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, B9600) != 0 || cfsetospeed(&t, B9600) != 0) return false;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

SerialPort::~SerialPort() {
  close();
}

bool SerialPort::open(const std::string& device_path, size_t in_queue, size_t out_queue) {
  close();
  error_ = 0;
  int fd = ::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  if (!isatty(fd) || !set_line_9600_8n1_raw(fd)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  in_queue_ = in_queue > 0 ? in_queue : 1;
  out_queue_ = out_queue > 0 ? out_queue : 1;
  tcflush(fd_, TCIOFLUSH);
  return true;
}

void SerialPort::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void SerialPort::flush() {
  if (fd_ < 0) return;
  tcflush(fd_, TCIOFLUSH);
}

bool SerialPort::hung_up() {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    error_ |= kSerialClosed;
    return true;
  }
  return false;
}

size_t SerialPort::bytes_waiting() {
  if (fd_ < 0) {
    error_ |= kSerialClosed;
    return 0;
  }
  int n = 0;
  if (ioctl(fd_, FIONREAD, &n) != 0) {
    error_ |= errno == EIO ? kSerialClosed : kSerialIoError;
    return 0;
  }
  if (n == 0) {
    hung_up();
    return 0;
  }
  size_t count = static_cast<size_t>(n);
  if (count > in_queue_) {
    error_ |= kSerialOverrun;
    count = in_queue_;
  }
  return count;
}

size_t SerialPort::write(const void* data, size_t n) {
  if (fd_ < 0) {
    error_ |= kSerialClosed;
    return 0;
  }
  // What the output queue can still take; a device that cannot tell counts as empty.
  int pending = 0;
  if (ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending < 0) pending = 0;
  size_t room = static_cast<size_t>(pending) >= out_queue_ ? 0 : out_queue_ - static_cast<size_t>(pending);
  size_t want = n < room ? n : room;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < want) {
    ssize_t w = ::write(fd_, p + done, want - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    error_ |= (w < 0 && errno == EIO) ? kSerialClosed : kSerialIoError;
    return done;
  }
  if (done < n) error_ |= kSerialTxFull;
  return done;
}

size_t SerialPort::read(void* data, size_t n) {
  if (fd_ < 0) {
    error_ |= kSerialClosed;
    return 0;
  }
  if (n == 0) return 0;
  for (;;) {
    ssize_t r = ::read(fd_, data, n);
    if (r > 0) return static_cast<size_t>(r);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    if (r < 0) {
      error_ |= errno == EIO ? kSerialClosed : kSerialIoError;
      return 0;
    }
    // 0: nothing there (VMIN = 0), or end of file on a line that was hung up.
    hung_up();
    return 0;
  }
}

size_t SerialPort::read_exact(void* data, size_t n, uint32_t timeout_ms) {
  unsigned char* p = static_cast<unsigned char*>(data);
  size_t got = 0;
  const uint32_t start = now_ms();
  for (;;) {
    got += read(p + got, n - got);
    if (got >= n || fd_ < 0 || (error_ & kSerialClosed)) return got;
    if (static_cast<uint32_t>(now_ms() - start) >= timeout_ms) return got;
    sleep_ms(1);
  }
}

unsigned SerialPort::error_state() {
  unsigned e = error_;
  error_ = 0;
  return e;
}

PseudoTerminal::~PseudoTerminal() {
  close();
}

bool PseudoTerminal::open() {
  close();
  int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m < 0) return false;
  char name[128];
  if (grantpt(m) != 0 || unlockpt(m) != 0 || ptsname_r(m, name, sizeof name) != 0) {
    ::close(m);
    return false;
  }
  // Keeping the slave open stops the peer end from seeing a hang-up before a port opens it,
  // and keeps its settings: tcsetattr through it sets the line both ends share.
  int s = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (s < 0 || !set_line_9600_8n1_raw(s)) {
    if (s >= 0) ::close(s);
    ::close(m);
    return false;
  }
  master_ = m;
  slave_keepalive_ = s;
  slave_path_ = name;
  return true;
}

void PseudoTerminal::close() {
  if (master_ >= 0) ::close(master_);
  if (slave_keepalive_ >= 0) ::close(slave_keepalive_);
  master_ = -1;
  slave_keepalive_ = -1;
  slave_path_.clear();
}

}  // namespace platform
