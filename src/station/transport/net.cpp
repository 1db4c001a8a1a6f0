#include "station/transport/net.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/number_text.h"

std::string Net_IcmpStatusText(uint32_t status) {
  switch (status) {
    case 0: return "Ok";
    case 11001: return "The reply buffer was too small.";
    case 11002: return "The destination network was unreachable. ";
    case 11003: return "The destination host was unreachable.";
    case 11004: return "The destination protocol was unreachable.";
    case 11005: return "The destination port was unreachable.";
    case 11006: return "Insufficient IP resources were available.";
    case 11007: return "A bad IP option was specified.";
    case 11008: return "A hardware error occurred.";
    case 11009: return "The packet was too big.";
    case 11010: return "The request timed out.";
    case 11011: return "A bad request.";
    case 11012: return "A bad route.";
    case 11013: return "The time to live (TTL) expired in transit.";
    case 11014: return "The time to live expired during fragment reassembly.";
    case 11015: return "A parameter problem.";
    case 11016: return "Datagrams are arriving too fast to be processed and datagrams may have been discarded.";
    case 11017: return "An IP option was too big.";
    case 11018: return "A bad destination.";
    case 11050: return "A general failure. This error can be returned for some malformed ICMP packets.";
    default: return "unknown";
  }
}

int Net_IsValidIPv4(const std::string& text) {
  int fields = 0;
  size_t i = 0;
  while (true) {
    size_t start = i;
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3) value = value * 10 + (text[i++] - '0');
    if (i == start || value > 255) return 0;
    fields++;
    if (i == text.size()) return fields == 4 ? 1 : 0;
    if (text[i] != '.' || fields == 4) return 0;
    i++;
  }
}

uint32_t Net_ParseIPv4(const std::string& text) {
  if (!Net_IsValidIPv4(text)) return 0;
  uint32_t value = 0;
  int field = 0, number = 0;
  for (char c : text + ".") {
    if (c == '.') {
      value |= uint32_t(number) << (8 * field++);
      number = 0;
    } else {
      number = number * 10 + (c - '0');
    }
  }
  return value;
}

uint32_t Net_ParseIPv4Alt(const std::string& text) { return Net_ParseIPv4(text); }

std::string Net_IPv4Text(uint32_t v) {
  return std::to_string(v & 0xFF) + "." + std::to_string((v >> 8) & 0xFF) + "." + std::to_string((v >> 16) & 0xFF) +
         "." + std::to_string(v >> 24);
}

std::vector<NetAdapter> Net_AdapterList() {
  std::vector<NetAdapter> list;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return list;
  for (ifaddrs* a = all; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    NetAdapter ad;
    ad.name = a->ifa_name;
    ad.ip = reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
    if (a->ifa_netmask) ad.mask = reinterpret_cast<sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr;
    list.push_back(ad);
  }
  freeifaddrs(all);
  // Gateways: /proc/net/route lists them per interface, little-endian hex.
  std::ifstream route("/proc/net/route");
  std::string line;
  std::getline(route, line);  // header
  while (std::getline(route, line)) {
    std::istringstream in(line);
    std::string iface, dest, gw;
    if (!(in >> iface >> dest >> gw)) continue;
    uint32_t g = uint32_t(std::stoul(gw, nullptr, 16));
    if (g == 0) continue;
    for (NetAdapter& ad : list)
      if (ad.name == iface && ad.gateway == 0) ad.gateway = g;
  }
  return list;
}

std::string Net_FormatAdapter(const std::vector<NetAdapter>& list, int mode) {
  for (const NetAdapter& ad : list) {
    if (ad.ip == 0 || ad.gateway == 0) continue;
    if (mode == 1) return Net_IPv4Text(ad.ip);
    return "IP:" + Net_IPv4Text(ad.ip) + " Mask:" + Net_IPv4Text(ad.mask) + " Gateway:" + Net_IPv4Text(ad.gateway);
  }
  return "";
}

std::string Net_GetAdapterIP(int mode) { return Net_FormatAdapter(Net_AdapterList(), mode); }

// Serial ports --------------------------------------------------------------

static std::vector<std::string> g_comPorts;  // device paths
const std::vector<std::string>* ComPort_TestDevices = nullptr;

std::vector<std::string> ComPort_SortNames(std::vector<std::string> names) {
  auto key = [](const std::string& n) {
    static const char* kinds[] = {"ttyUSB", "ttyACM", "ttyS"};
    for (int k = 0; k < 3; k++) {
      std::string p = kinds[k];
      if (n.compare(0, p.size(), p) == 0 && n.size() > p.size() &&
          std::all_of(n.begin() + long(p.size()), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::make_pair(k, long(Text_Val(n.substr(p.size()))));
    }
    return std::make_pair(99, 0L);
  };
  names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return key(n).first == 99; }),
              names.end());
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  return names;
}

void ComPort_WMIQuery() {
  if (ComPort_TestDevices) {
    g_comPorts = *ComPort_TestDevices;
    return;
  }
  std::vector<std::string> names;
  if (DIR* d = opendir("/sys/class/tty")) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      struct stat st {};
      // Only ports backed by a device (the kernel lists 32 ttyS placeholders).
      if (stat(("/sys/class/tty/" + n + "/device").c_str(), &st) == 0) names.push_back(n);
    }
    closedir(d);
  }
  g_comPorts.clear();
  for (const std::string& n : ComPort_SortNames(names)) g_comPorts.push_back("/dev/" + n);
}

std::string ComPort_DeviceName(int n) {
  if (n < 1 || n > int(g_comPorts.size())) return "";
  return g_comPorts[size_t(n - 1)];
}

void ComPort_WMIRelease() { g_comPorts.clear(); }
