/*
 * Wraps one non-blocking IPv4 UDP socket. OpenReceiver creates the socket and binds it on all
 * local addresses. OpenSender then only records the peer that Send addresses, and Receive reads
 * from the same socket, so replies arrive on the bound port. OpenSender fails until OpenReceiver
 * has succeeded, and Close forgets the peer, so after a reopen OpenSender must be called again.
 */
#include "station/transport/udp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "station/transport/net.h"

int PosixUdp::OpenReceiver(int localPort) {
  // A second open first releases the earlier socket and peer, so a failed open leaves the object
  // closed.
  Close();
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(uint16_t(localPort));
  if (localPort < 0 || localPort > 65535 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return 0;
  }
  fd_ = fd;
  return 1;
}

int PosixUdp::OpenSender(const std::string& ip, int port) {
  in_addr addr{};
  // The address goes through our own parser, which takes "192.168.001.145" as
  // the ping does; inet_pton refuses leading zeros.
  if (fd_ < 0 || !Net_IsValidIPv4(ip) || inet_pton(AF_INET, Net_IPv4Text(Net_ParseIPv4(ip)).c_str(), &addr) != 1)
    return 0;
  if (port <= 0 || port > 65535) return 0;
  peer_ = addr.s_addr;
  port_ = uint16_t(port);
  have_peer_ = 1;
  return 1;
}

int PosixUdp::Send(const uint8_t* data, int count) {
  if (fd_ < 0 || !have_peer_) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = peer_;
  a.sin_port = htons(port_);
  ssize_t n = sendto(fd_, data, size_t(count), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // A partial send and a failed sendto (-1) both give 0.
  return n == count ? 1 : 0;
}

int PosixUdp::Receive(uint8_t* buffer, int capacity, std::string* fromIp, int* fromPort) {
  if (fd_ < 0) return -1;
  sockaddr_in from{};
  socklen_t fl = sizeof from;
  // With MSG_TRUNC the result is the datagram's full length even when it exceeds capacity, which
  // lets callers spot an oversize datagram.
  ssize_t n = recvfrom(fd_, buffer, size_t(capacity), MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fl);
  if (n < 0) return -1;
  if (fromIp) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    *fromIp = text;
  }
  if (fromPort) *fromPort = ntohs(from.sin_port);
  return int(n);
}

void PosixUdp::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  have_peer_ = 0;
}
