#include "sim/http_sim.h"

#include <chrono>

namespace {
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}
}  // namespace

void HttpSim::Set(const std::string& path, HttpSimAnswer answer) {
  std::lock_guard<std::mutex> lock(mu_);
  answers_[path] = std::move(answer);
}

std::string HttpSim::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

std::vector<HttpSimRequest> HttpSim::Requests() {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

int HttpSim::Count(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  for (const auto& r : requests_)
    if (r.line.find(" " + path + " ") != std::string::npos) n++;
  return n;
}

void HttpSim::Serve(int fd) {
  HttpSimRequest request;
  if (!ReadLine(fd, request.line)) return;
  std::string header;
  while (ReadLine(fd, header) && !header.empty()) request.headers.push_back(header);
  const size_t a = request.line.find(' '), b = request.line.rfind(' ');
  const std::string path = (a != std::string::npos && b > a) ? request.line.substr(a + 1, b - a - 1) : "";
  HttpSimAnswer answer{404, "not found", 0, false};
  {
    std::lock_guard<std::mutex> lock(mu_);
    requests_.push_back(request);
    auto it = answers_.find(path);
    if (it != answers_.end()) answer = it->second;
  }
  if (answer.refuse) return;
  if (!answer.raw.empty()) {
    SendAll(fd, answer.raw);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delay_ms);
  while (std::chrono::steady_clock::now() < until && !Stopping())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (request.line.rfind("HEAD ", 0) == 0) {
    // Headers only, with the size a GET would bring (or the one the test announces).
    const long length = answer.head_length >= 0 ? answer.head_length : long(answer.body.size());
    SendAll(fd, "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                    "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n");
    return;
  }
  SendAll(fd, "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                  "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                  "\r\nConnection: close\r\n\r\n" + answer.body);
}
