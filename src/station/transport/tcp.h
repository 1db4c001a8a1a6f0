#pragma once
// Stream transport of the network links that speak TCP (the CS2/3). The link
// reaches its socket only through this interface so that tests can put a fake
// in its place. Nothing here blocks: the connect is started and then asked for
// its state in the caller's 1 ms wait, so Cancel and Esc keep working.

#include <cstdint>
#include <string>

// How long a link waits for its TCP connection to come up.
inline constexpr int kTcpConnectTimeoutMs = 3000;

class TcpTransport {
 public:
  virtual ~TcpTransport() = default;
  // Starts a connection to ip:port (IPv4 dotted text). 1 started, 0 failed at once.
  virtual int StartConnect(const std::string& ip, int port) = 0;
  // The connection being made: 1 up, 0 still pending, -1 failed.
  virtual int ConnectState() = 0;
  // Writes every byte (a partial write is continued). 1 ok, 0 failed, -1 the
  // peer has gone (reset or closed: the link is lost).
  virtual int Send(const uint8_t* data, int count) = 0;
  // Takes the bytes waiting, at most capacity: their count; 0 when none are
  // waiting; -1 when the peer closed or reset the connection (the link is lost).
  virtual int Receive(uint8_t* buffer, int capacity) = 0;
  virtual void Close() = 0;
};

// Non-blocking POSIX TCP socket (close-on-exec, no delay, no SIGPIPE).
class PosixTcp : public TcpTransport {
 public:
  ~PosixTcp() override { Close(); }
  int StartConnect(const std::string& ip, int port) override;
  int ConnectState() override;
  int Send(const uint8_t* data, int count) override;
  int Receive(uint8_t* buffer, int capacity) override;
  void Close() override;

 private:
  int fd_ = -1;
  int connected_ = 0;
};
