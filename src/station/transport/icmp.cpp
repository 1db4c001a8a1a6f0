// ICMP echo: an unprivileged ping socket where the system allows it, else the
// system's ping program (started with an argument vector, never a shell).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "base/log.h"
#include "platform/clock.h"
#include "station/transport/net.h"

namespace {

uint16_t Checksum(const uint8_t* p, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < n; i += 2) sum += uint32_t(p[i] | (p[i + 1] << 8));
  if (n & 1) sum += p[n - 1];
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return uint16_t(~sum);
}

// -1: no ping socket allowed here; 0/1 the echo's result.
int PingSocket(uint32_t addr, const std::string& payload, int timeoutMs, NetEchoReply& r) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) return -1;
  std::string pkt(8, '\0');
  pkt[0] = char(ICMP_ECHO);
  pkt[6] = 1;  // sequence 1; the kernel sets the identifier
  pkt += payload;
  uint16_t cs = Checksum(reinterpret_cast<const uint8_t*>(pkt.data()), pkt.size());
  std::memcpy(&pkt[2], &cs, 2);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = addr;
  int64_t t0 = Clock_MsInt();
  if (sendto(fd, pkt.data(), pkt.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
    close(fd);
    return -1;
  }
  int result = 0;
  r.status = kIcmpTimedOut;
  while (true) {
    int left = int(timeoutMs - (Clock_MsInt() - t0));
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) break;
    uint8_t buf[1500];
    sockaddr_in from{};
    socklen_t fl = sizeof from;
    ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
    if (n < 8 || buf[0] != ICMP_ECHOREPLY) continue;
    r.address = from.sin_addr.s_addr;
    r.rtt_ms = uint32_t(Clock_MsInt() - t0);
    r.data_size = uint16_t(n - 8);
    r.status = 0;
    result = (size_t(n - 8) == payload.size() && std::memcmp(buf + 8, payload.data(), payload.size()) == 0) ? 1 : 0;
    break;
  }
  close(fd);
  return result;
}

// The system's ping; -1 when it cannot be started.
int PingProgram(const std::string& ip, int timeoutMs, NetEchoReply& r) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  std::string wait = std::to_string(timeoutMs < 1000 ? 1 : (timeoutMs + 999) / 1000);
  pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    const char* argv[] = {"ping", "-n", "-c", "1", "-W", wait.c_str(), ip.c_str(), nullptr};
    execvp("ping", const_cast<char* const*>(argv));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 127;
  if (code == 127 || code == 2) {
    Log_Line("Net_Ping no ICMP echo available: " + text.substr(0, text.find('\n')));
    r.status = kIcmpGeneralFailure;
    return -1;
  }
  if (code != 0) {
    r.status = kIcmpTimedOut;
    return 0;
  }
  r.status = 0;
  r.address = Net_ParseIPv4(ip);
  r.data_size = 5;
  size_t t = text.find("time=");
  if (t != std::string::npos) r.rtt_ms = uint32_t(std::atof(text.c_str() + t + 5) + 0.5);
  return 1;
}

}  // namespace

NetPingFunction Net_PingOverride = nullptr;

int Net_Ping(const std::string& ip, NetEchoReply* reply, const std::string* data, int timeoutMs) {
  if (Net_PingOverride) return Net_PingOverride(ip, reply, data, timeoutMs);
  NetEchoReply r;
  // 0.0.0.0 names no station: on many systems it reaches this machine and would answer.
  if (!Net_IsValidIPv4(ip) || Net_ParseIPv4(ip) == 0) {
    r.status = 11018;
    if (reply) *reply = r;
    return 0;
  }
  std::string payload = data ? *data : std::string("Ping", 5);
  int result = PingSocket(Net_ParseIPv4(ip), payload, timeoutMs, r);
  // The system ping sends its own data; it checks the echo itself.
  // The canonical text: ping would read "010" as octal.
  if (result < 0) result = PingProgram(Net_IPv4Text(Net_ParseIPv4(ip)), timeoutMs, r);
  if (reply) *reply = r;
  return result == 1 ? 1 : 0;
}
