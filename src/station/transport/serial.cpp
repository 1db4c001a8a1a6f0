#include "station/transport/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"

namespace {

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
  }
}

tcflag_t DataBits(int bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

}  // namespace

void PosixSerial::Fail(const std::string& what, int err) {
  error_ = what + ": " + std::strerror(err);
  // The usual reason on a fresh system: serial devices belong to the group dialout.
  if (err == EACCES) error_ += " (is the user in the group dialout?)";
}

int PosixSerial::Open(const std::string& device, const SerialParams& p) {
  Close();
  error_.clear();
  speed_t speed = SpeedOf(p.baud);
  if (speed == B0) {
    error_ = "unsupported speed " + std::to_string(p.baud);
    return 0;
  }
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Fail(device, errno);
    return 0;
  }
  termios t{};
  if (!isatty(fd)) {
    Fail(device, ENOTTY);
    ::close(fd);
    return 0;
  }
  // Nobody else may open the port while it is ours.
  if (ioctl(fd, TIOCEXCL) != 0 || tcgetattr(fd, &t) != 0) {
    Fail(device, errno);
    ::close(fd);
    return 0;
  }
  cfmakeraw(&t);
  t.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  t.c_cflag |= DataBits(p.data_bits) | CREAD | CLOCAL;
  if (p.stop_bits == 2) t.c_cflag |= CSTOPB;
  if (p.parity == 'E' || p.parity == 'O') t.c_cflag |= PARENB;
  if (p.parity == 'O') t.c_cflag |= PARODD;
  if (p.rtscts) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    Fail(device, errno);
    ::close(fd);
    return 0;
  }
  tcflush(fd, TCIOFLUSH);
  fd_ = fd;
  if (p.rts >= 0) SetRts(p.rts);
  return 1;
}

int PosixSerial::Waiting() {
  int n = 0;
  if (fd_ < 0 || ioctl(fd_, FIONREAD, &n) != 0) return -1;
  return n;
}

void PosixSerial::DiscardInput() {
  if (fd_ < 0) return;
  tcflush(fd_, TCIFLUSH);
  SerialTransport::DiscardInput();
}

void PosixSerial::Drain() {
  if (fd_ >= 0) tcdrain(fd_);
}

void PosixSerial::SetRts(int on) {
  if (fd_ < 0) return;
  int bit = TIOCM_RTS;
  // Pseudo-terminals and some adapters refuse modem-line requests; the link works without.
  (void)ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

int PosixSerial::Read(uint8_t* buffer, int capacity) {
  if (fd_ < 0) return -1;
  if (capacity <= 0) return 0;
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size_t(capacity));
    if (n > 0) return int(n);
    if (n == 0) {
      // With VMIN = VTIME = 0 an empty read gives 0, and so does a port that
      // hung up (adapter unplugged): only the hang-up shows in poll.
      pollfd pfd{fd_, POLLIN, 0};
      if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        Fail("read", EIO);
        Close();
        return -1;
      }
      return 0;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    Fail("read", errno);
    Close();
    return -1;
  }
}

int PosixSerial::Write(const uint8_t* data, int count) {
  if (fd_ < 0) return 0;
  int done = 0;
  const int64_t deadline = Clock_MsInt() + kWriteLimitMs;
  while (done < count) {
    ssize_t n = ::write(fd_, data + done, size_t(count - done));
    if (n > 0) {
      done += int(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      Fail("write", errno);
      Close();
      return 0;
    }
    // The port is full (or the peer holds CTS): wait for room, but not for ever.
    int64_t left = deadline - Clock_MsInt();
    if (left <= 0) {
      error_ = "write: port did not take the bytes in time";
      return 0;
    }
    pollfd pfd{fd_, POLLOUT, 0};
    ::poll(&pfd, 1, int(left));
  }
  return 1;
}

void PosixSerial::Close() {
  if (fd_ < 0) return;
  ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}
