#include "station/transport/tcp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "station/transport/net.h"

namespace {

// A full send buffer is waited out this long in all before the send fails.
constexpr int kSendStallMs = 100;

int Lost(int err) { return err == EPIPE || err == ECONNRESET || err == ENOTCONN || err == ECONNABORTED; }

}  // namespace

int PosixTcp::StartConnect(const std::string& ip, int port) {
  Close();
  in_addr addr{};
  // Our own parser takes "192.168.001.145" as the ping does; inet_pton refuses leading zeros.
  if (!Net_IsValidIPv4(ip) || inet_pton(AF_INET, Net_IPv4Text(Net_ParseIPv4(ip)).c_str(), &addr) != 1) return 0;
  if (port <= 0 || port > 65535) return 0;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  // Frames are small and every request waits for its answer: no coalescing.
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr = addr;
  a.sin_port = htons(uint16_t(port));
  int r = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (r != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return 0;
  }
  fd_ = fd;
  connected_ = r == 0;
  return 1;
}

int PosixTcp::ConnectState() {
  if (fd_ < 0) return -1;
  if (connected_) return 1;
  pollfd p{fd_, POLLOUT, 0};
  int r = poll(&p, 1, 0);
  if (r == 0) return 0;
  if (r < 0) return errno == EINTR ? 0 : -1;
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return -1;
  connected_ = 1;
  return 1;
}

int PosixTcp::Send(const uint8_t* data, int count) {
  if (fd_ < 0 || !connected_) return 0;
  int done = 0, stalled = 0;
  while (done < count) {
    ssize_t n = send(fd_, data + done, size_t(count - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += int(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && stalled < kSendStallMs) {
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 1);
      stalled++;
      continue;
    }
    return n < 0 && Lost(errno) ? -1 : 0;
  }
  return 1;
}

int PosixTcp::Receive(uint8_t* buffer, int capacity) {
  if (fd_ < 0 || !connected_ || capacity <= 0) return fd_ < 0 ? -1 : 0;
  while (true) {
    ssize_t n = recv(fd_, buffer, size_t(capacity), MSG_DONTWAIT);
    if (n > 0) return int(n);
    if (n == 0) return -1;  // the peer closed its side
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

void PosixTcp::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connected_ = 0;
}
