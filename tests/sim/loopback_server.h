#pragma once
// A TCP server on 127.0.0.1 (a free port) that serves one connection at a time
// in a thread of its own. Subclasses say what to do with each connection.

#include <atomic>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  LoopbackServer();
  virtual ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  // Ends the accepting thread (the destructor calls it; subclasses call it first
  // in their own destructor so no connection runs on a half-destroyed object).
  void Stop();

 protected:
  // Starts accepting; call at the end of the subclass constructor.
  void Start();
  // Serves one accepted connection; the socket is closed afterwards.
  virtual void Serve(int fd) = 0;
  bool Stopping() const { return stop_; }

  // Helpers for Serve: a line up to LF (without CR LF; false at the end or the
  // stop), raw bytes, all bytes.
  bool ReadLine(int fd, std::string& line);
  bool SendAll(int fd, const std::string& bytes);

 private:
  void Run();
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string pending_;
};
