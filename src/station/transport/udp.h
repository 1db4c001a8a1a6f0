#pragma once
// Datagram transport of the network links. The links reach sockets only
// through this interface so that tests can put a fake in its place.

#include <cstdint>
#include <string>

class UdpTransport {
 public:
  virtual ~UdpTransport() = default;
  // Receiver on the local port (all local addresses). 1 ok, 0 failed.
  virtual int OpenReceiver(int localPort) = 0;
  // Peer that Send addresses (IPv4 dotted text). 1 ok, 0 failed.
  virtual int OpenSender(const std::string& ip, int port) = 0;
  // 1 when every byte went out.
  virtual int Send(const uint8_t* data, int count) = 0;
  // Takes one waiting datagram without blocking: its size in bytes, or -1 when
  // none is waiting or on error. A datagram longer than capacity gives its full
  // size (more than capacity) with only capacity bytes stored: callers drop it.
  // fromIp gets the sender as dotted text, fromPort its port.
  virtual int Receive(uint8_t* buffer, int capacity, std::string* fromIp, int* fromPort = nullptr) = 0;
  virtual void Close() = 0;
};

// Non-blocking POSIX UDP socket; replies come back to the local port it is bound to.
class PosixUdp : public UdpTransport {
 public:
  ~PosixUdp() override { Close(); }
  int OpenReceiver(int localPort) override;
  int OpenSender(const std::string& ip, int port) override;
  int Send(const uint8_t* data, int count) override;
  int Receive(uint8_t* buffer, int capacity, std::string* fromIp, int* fromPort = nullptr) override;
  void Close() override;

 private:
  int fd_ = -1;
  uint32_t peer_ = 0;  // network byte order
  uint16_t port_ = 0;
  int have_peer_ = 0;
};
