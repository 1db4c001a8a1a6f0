#pragma once
// Byte transport of the serial links (the DIDAZ, the update device). The links
// reach the port only through this interface so that tests can put a fake or a
// pseudo-terminal in its place. Reads and writes never block.

#include <cstdint>
#include <string>

struct SerialParams {
  int baud = 57600;
  int data_bits = 8;  // 5..8
  int stop_bits = 1;  // 1 or 2
  char parity = 'N';  // 'N', 'E' or 'O'
  int rtscts = 1;     // RTS/CTS handshake
  int rts = -1;       // RTS line after opening: 1 on, 0 off, -1 left alone
};

class SerialTransport {
 public:
  virtual ~SerialTransport() = default;
  // 1 ok; 0 failed, with the system's reason in Error().
  virtual int Open(const std::string& device, const SerialParams& params) = 0;
  // Takes up to capacity waiting bytes: their count (0 when none is waiting), or
  // -1 when the port failed (unplugged adapter): the port is then closed.
  virtual int Read(uint8_t* buffer, int capacity) = 0;
  // 1 when every byte went out within a short bounded time; 0 otherwise (a
  // failed port is then closed).
  virtual int Write(const uint8_t* data, int count) = 0;
  virtual void Close() = 0;
  virtual int IsOpen() const = 0;
  // The reason of the last failure ("" when none).
  virtual std::string Error() const = 0;
  // Bytes waiting in the input, -1 when the port cannot tell (then Read is tried).
  virtual int Waiting() { return -1; }
  // Drops every byte waiting in the input.
  virtual void DiscardInput() {
    uint8_t scratch[256];
    while (Read(scratch, int(sizeof scratch)) > 0) {
    }
  }
  // Returns when the bytes written so far have left the port.
  virtual void Drain() {}
  // Sets the RTS line; a port that has none (a pseudo-terminal) is left as it is.
  virtual void SetRts(int on) { (void)on; }
};

// A POSIX terminal device: opened without becoming the controlling terminal,
// non-blocking, closed on exec, held exclusively (TIOCEXCL), raw 8-bit with the
// given speed, stop bits and handshake, modem lines ignored, reads never wait.
class PosixSerial : public SerialTransport {
 public:
  ~PosixSerial() override { Close(); }
  int Open(const std::string& device, const SerialParams& params) override;
  int Read(uint8_t* buffer, int capacity) override;
  int Write(const uint8_t* data, int count) override;
  void Close() override;
  int IsOpen() const override { return fd_ >= 0 ? 1 : 0; }
  std::string Error() const override { return error_; }
  int Waiting() override;
  void DiscardInput() override;
  void Drain() override;
  void SetRts(int on) override;
  int Fd() const { return fd_; }

  // Longest time one Write may wait for the port to take its bytes.
  static constexpr int kWriteLimitMs = 500;

 private:
  void Fail(const std::string& what, int err);
  int fd_ = -1;
  std::string error_;
};
