#pragma once
// Network and serial-port services of the links: ICMP echo, IPv4 texts, the
// own address from the adapter list, the station-address check, the names of
// the serial devices.

#include <cstdint>
#include <string>
#include <vector>

// The echo reply as the callers read it.
struct NetEchoReply {
  uint32_t address = 0;   // replying host, first field of the text in the lowest byte
  uint32_t status = 0;    // 0 success, else one of the codes of Net_IcmpStatusText
  uint32_t rtt_ms = 0;    // round-trip time
  uint16_t data_size = 0; // bytes echoed
};

inline constexpr uint32_t kIcmpTimedOut = 11010;
inline constexpr uint32_t kIcmpGeneralFailure = 11050;

// One ICMP echo; data nullptr sends "Ping" with its zero byte. 1 when the reply's
// status is 0 and the echoed data equal the data sent.
int Net_Ping(const std::string& ip, NetEchoReply* reply, const std::string* data, int timeoutMs);
std::string Net_IcmpStatusText(uint32_t status);
// Test seam: while set, Net_Ping asks this instead of the network (a simulated
// station's echo, or a machine without an echo facility).
using NetPingFunction = int (*)(const std::string& ip, NetEchoReply* reply, const std::string* data, int timeoutMs);
extern NetPingFunction Net_PingOverride;

// Four dot-separated decimal fields 0..255, nothing else.
int Net_IsValidIPv4(const std::string& text);
// Address value with the first field in the lowest byte; 0 for an invalid text.
uint32_t Net_ParseIPv4(const std::string& text);
uint32_t Net_ParseIPv4Alt(const std::string& text);
std::string Net_IPv4Text(uint32_t value);

// One IPv4 adapter as the system lists it, with its gateway (0 = none).
struct NetAdapter {
  std::string name;
  uint32_t ip = 0, mask = 0, gateway = 0;
};
std::vector<NetAdapter> Net_AdapterList();
// Own address (mode 1) or "IP:... Mask:... Gateway:..." of the first adapter
// that has both an address and a gateway; "" when there is none.
std::string Net_FormatAdapter(const std::vector<NetAdapter>& list, int mode);
std::string Net_GetAdapterIP(int mode);
// 1 when the third field of the address is below 128; else message 1164 and 0.
int Net_CheckIPThirdByte(uint32_t address);

// Serial devices (ttyUSB*, ttyACM*, ttyS* that have a device), in a stable order.
void ComPort_WMIQuery();
// Device path of serial port n (1-based) of the last query; "" when there is none.
std::string ComPort_DeviceName(int n);
void ComPort_WMIRelease();
// Test seam: while set, the query lists these device paths (port 1 first) instead
// of the system's devices, so port "1" can be a pseudo-terminal.
extern const std::vector<std::string>* ComPort_TestDevices;
// The ordering rule on its own: kind (USB, ACM, S) then number.
std::vector<std::string> ComPort_SortNames(std::vector<std::string> names);
