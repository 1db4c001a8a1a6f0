// The POSIX serial port on a pseudo-terminal: how it opens, what passes, how it fails.

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "station/transport/serial.h"

namespace {

// A pseudo-terminal whose slave side only the port opens.
struct Pty {
  // Holds -1 whenever the master side is closed, so the destructor skips it; the vanished-device
  // test closes it early and sets -1 to avoid a second close.
  int master = -1;
  std::string slave;
  Pty() {
    int s = -1;
    char name[256] = {};
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void, and a constructor is not one.
    EXPECT_EQ(openpty(&master, &s, name, nullptr, nullptr), 0);
    slave = name;
    // The slave name is copied before the descriptor is closed, so the test keeps only the master
    // and a path for the port to open.
    close(s);
  }
  ~Pty() {
    if (master >= 0) close(master);
  }
};

// Reads from fd (non-blocking or not) until n bytes came or a second passed.
std::string ReadSome(int (*read1)(void*, uint8_t*, int), void* ctx, size_t n) {
  std::string got;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // Stops at n bytes or at the one-second deadline, whichever comes first, so a short transfer
  // shows up as a mismatch in the caller's EXPECT_EQ instead of a hang.
  while (got.size() < n && std::chrono::steady_clock::now() < end) {
    uint8_t buf[512];
    // A result of 0 or below leads to a 1 ms sleep, so a non-blocking read that finds nothing does
    // not spin.
    int k = read1(ctx, buf, int(sizeof buf));
    if (k > 0) got.append(reinterpret_cast<char*>(buf), size_t(k));
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return got;
}

TEST(PosixSerial, OpensExclusiveRawAndNonBlocking) {
  Pty pty;
  PosixSerial port;
  // Open reports success as 1, and the port's own error text is attached if it fails.
  ASSERT_EQ(port.Open(pty.slave, SerialParams{}), 1) << port.Error();
  const int fd = port.Fd();
  EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
  EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  int exclusive = 0;
  // TIOCGEXCL reports whether exclusive mode (TIOCEXCL) is set; with it set, further opens of the
  // slave are refused except for a privileged process.
  ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  // These are the defaults of SerialParams{}: 57600 baud, 8 data bits, no parity, 1 stop bit and
  // RTS/CTS.
  EXPECT_EQ(cfgetospeed(&t), speed_t(B57600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_TRUE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_cflag & (CSTOPB | PARENB));
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP));
  EXPECT_FALSE(t.c_oflag & OPOST);
  // With VMIN and VTIME both 0, together with O_NONBLOCK, a read returns at once with whatever is
  // pending, which gives the 0 below.
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  // Nothing waiting: a read comes back at once with nothing.
  uint8_t b[4];
  EXPECT_EQ(port.Read(b, 4), 0);
  port.Close();
  EXPECT_EQ(port.IsOpen(), 0);
}

TEST(PosixSerial, SpeedStopBitsAndHandshakeAreParameters) {
  Pty pty;
  PosixSerial port;
  SerialParams p;
  p.baud = 38400;
  p.stop_bits = 2;
  p.rtscts = 0;
  ASSERT_EQ(port.Open(pty.slave, p), 1) << port.Error();
  termios t{};
  ASSERT_EQ(tcgetattr(port.Fd(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), speed_t(B38400));
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  p.baud = 12345;
  // A second Open on the same port object fails for a baud rate that has no matching termios speed
  // constant.
  EXPECT_EQ(port.Open(pty.slave, p), 0);
  EXPECT_EQ(port.Error(), "unsupported speed 12345");
}

TEST(PosixSerial, EveryByteValuePassesUnchangedBothWays) {
  Pty pty;
  PosixSerial port;
  ASSERT_EQ(port.Open(pty.slave, SerialParams{}), 1);
  std::string all;
  // All 256 byte values, including CR, NL and the XON/XOFF characters that cooked mode would
  // change, must pass through raw.
  for (int i = 0; i < 256; i++) all += char(i);
  // Bytes written to the master side arrive as input on the slave that the port holds.
  ASSERT_EQ(write(pty.master, all.data(), all.size()), 256);
  auto fromPort = [](void* c, uint8_t* b, int n) { return static_cast<PosixSerial*>(c)->Read(b, n); };
  EXPECT_EQ(ReadSome(fromPort, &port, 256), all);
  // Write returns 1 only once all 256 bytes are out.
  ASSERT_EQ(port.Write(reinterpret_cast<const uint8_t*>(all.data()), 256), 1);
  auto fromMaster = [](void* c, uint8_t* b, int n) { return int(read(*static_cast<int*>(c), b, size_t(n))); };
  EXPECT_EQ(ReadSome(fromMaster, &pty.master, 256), all);
}

TEST(PosixSerial, FailuresSayWhy) {
  struct {
    const char* device;
    const char* reason;
  } rows[] = {{"/nonexistent/ttyX", "No such file or directory"}, {"/dev/null", "Inappropriate ioctl for device"}};
  for (const auto& r : rows) {
    PosixSerial port;
    EXPECT_EQ(port.Open(r.device, SerialParams{}), 0);
    EXPECT_NE(port.Error().find(r.reason), std::string::npos) << port.Error();
    EXPECT_EQ(port.IsOpen(), 0);
  }
}

TEST(PosixSerial, AVanishedDeviceClosesThePort) {
  Pty pty;
  PosixSerial port;
  ASSERT_EQ(port.Open(pty.slave, SerialParams{}), 1);
  // Closing the master hangs up the slave, and the next read on the slave fails with EIO.
  close(pty.master);
  pty.master = -1;
  uint8_t b[8];
  // Read reports the loss as -1 and closes the port itself, so IsOpen drops to 0.
  EXPECT_EQ(port.Read(b, 8), -1);
  EXPECT_EQ(port.IsOpen(), 0);
  EXPECT_NE(port.Error().find("Input/output error"), std::string::npos) << port.Error();
}

TEST(PosixSerial, AWriteNobodyTakesGivesUp) {
  Pty pty;
  PosixSerial port;
  ASSERT_EQ(port.Open(pty.slave, SerialParams{}), 1);
  // Nobody reads the master: the terminal's buffers fill up and the write ends.
  std::string lots(1 << 20, 'x');
  // A write that times out returns 0 but leaves the port open, unlike a failed read.
  EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>(lots.data()), int(lots.size())), 0);
  EXPECT_EQ(port.IsOpen(), 1);
  EXPECT_NE(port.Error().find("in time"), std::string::npos);
}

}  // namespace
