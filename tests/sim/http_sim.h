#pragma once
// A small HTTP server on 127.0.0.1 for the download tests: each path gets a
// scripted answer (status, body, delay before answering, or a refusal that
// closes the connection unanswered); other paths get 404. Every request is
// recorded (request line and header lines).

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sim/loopback_server.h"

struct HttpSimAnswer {
  HttpSimAnswer(int s = 200, std::string b = "", int delay = 0, bool refused = false)
      : status(s), body(std::move(b)), delay_ms(delay), refuse(refused) {}
  int status;
  std::string body;
  int delay_ms;
  bool refuse;
  std::string raw;   // when set: sent as it stands instead of a formed answer
  long head_length = -1;  // Content-Length of a HEAD answer (-1: the body's size)
};

struct HttpSimRequest {
  std::string line;                  // "GET /wvt/relm.txt HTTP/1.1"
  std::vector<std::string> headers;  // "Name: value"
};

class HttpSim : public LoopbackServer {
 public:
  HttpSim() { Start(); }
  ~HttpSim() override { Stop(); }

  void Set(const std::string& path, HttpSimAnswer answer);
  // "http://127.0.0.1:<port>" followed by path.
  std::string Url(const std::string& path) const;
  std::vector<HttpSimRequest> Requests();
  // Requests for one path.
  int Count(const std::string& path);

 protected:
  void Serve(int fd) override;

 private:
  std::mutex mu_;
  std::map<std::string, HttpSimAnswer> answers_;
  std::vector<HttpSimRequest> requests_;
};
