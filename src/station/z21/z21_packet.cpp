// Packets of the Z21 LAN protocol: pure functions, no link state.

#include "station/z21/z21_packet.h"

#include <cstdio>

// Stores the XOR of every byte but the last in the last byte. Example: data 21 81 xx becomes 21 81
// A0. A packet with no data is left as it is.
void RocoZ21_XorChecksum(RocoZ21_Packet& p) {
  if (p.len == 0) return;
  uint8_t x = 0;
  for (int i = 0; i + 1 < p.len; i++) x ^= p.data[i];
  p.data[p.len - 1] = x;
}

// Fewer than 2 bytes cannot hold data and a checksum, so such a packet counts as invalid.
int RocoZ21_XorValid(const RocoZ21_Packet& p) {
  if (p.len < 2) return 0;
  uint8_t x = 0;
  for (int i = 0; i + 1 < p.len; i++) x ^= p.data[i];
  return p.data[p.len - 1] == x;
}

// Little-endian, as used in the protocol's length, flags, serial and current fields.
void RocoZ21_PutU16(RocoZ21_Packet& p, int at, uint32_t v) {
  p.data[at] = uint8_t(v);
  p.data[at + 1] = uint8_t(v >> 8);
}
uint32_t RocoZ21_GetU16(const RocoZ21_Packet& p, int at) { return p.data[at] | uint32_t(p.data[at + 1]) << 8; }
// Big-endian, used for loco addresses, CV numbers and accessory addresses inside LAN_X data.
void RocoZ21_PutU16BE(RocoZ21_Packet& p, int at, uint32_t v) {
  p.data[at] = uint8_t(v >> 8);
  p.data[at + 1] = uint8_t(v);
}
uint32_t RocoZ21_GetU16BE(const RocoZ21_Packet& p, int at) { return uint32_t(p.data[at]) << 8 | p.data[at + 1]; }
void RocoZ21_PutU32(RocoZ21_Packet& p, int at, uint32_t v) {
  RocoZ21_PutU16(p, at, v & 0xFFFF);
  RocoZ21_PutU16(p, at + 2, v >> 16);
}
// Two little-endian halves, the low one first.
uint32_t RocoZ21_GetU32(const RocoZ21_Packet& p, int at) {
  return RocoZ21_GetU16(p, at) | RocoZ21_GetU16(p, at + 2) << 16;
}

// The length field counts the 4-byte length-and-header prefix. Example: header 0x40 with 3 data
// bytes gives 07 00 40 00 followed by the data.
std::string RocoZ21_Encode(const RocoZ21_Packet& p) {
  std::string s;
  int total = p.len + 4;
  s += char(total & 0xFF);
  s += char(total >> 8);
  s += char(p.header & 0xFF);
  s += char(p.header >> 8);
  s.append(reinterpret_cast<const char*>(p.data), p.len);
  return s;
}

std::string RocoZ21_Format_Packet(const RocoZ21_Packet& p) {
  char buf[32];
  // `n` shows the encoded length, header included, as on the wire.
  std::snprintf(buf, sizeof buf, "[h=%.4X n=%u", unsigned(p.header), unsigned(p.len + 4));
  std::string s = buf;
  if (p.len == 0) return s + " :-]";
  s += " :";
  for (int i = 0; i < p.len; i++) {
    std::snprintf(buf, sizeof buf, i ? ",%.2X" : "%.2X", unsigned(p.data[i]));
    s += buf;
  }
  return s + "]";
}

// BadLength covers fewer than 4 bytes left, a length field below 4, and a length field past the
// end. TooLong still sets `next`, so the caller can skip the packet. Example: bytes 05 00 40 00 80
// at offset 0 give header 0x40, `len` 1 and `next` 5.
int RocoZ21_Split(const uint8_t* bytes, int size, int offset, RocoZ21_Packet& p, int& next) {
  int left = size - offset;
  if (left < 4) return kZ21BadLength;
  int total = bytes[offset] | bytes[offset + 1] << 8;
  if (total < 4 || total > left) return kZ21BadLength;
  next = offset + total;
  if (total - 4 > kZ21MaxData) return kZ21TooLong;
  p.header = uint16_t(bytes[offset + 2] | bytes[offset + 3] << 8);
  p.len = uint16_t(total - 4);
  for (int i = 0; i < p.len; i++) p.data[i] = bytes[offset + 4 + i];
  return kZ21Packet;
}

RocoZ21_Packet RocoZ21_Simple(uint16_t header) {
  RocoZ21_Packet p;
  p.header = header;
  return p;
}

RocoZ21_Packet RocoZ21_BroadcastFlags(uint32_t flags) {
  RocoZ21_Packet p = RocoZ21_Simple(0x50);
  p.len = 4;
  RocoZ21_PutU32(p, 0, flags);
  return p;
}

RocoZ21_Packet RocoZ21_RailComGet(int address) {
  RocoZ21_Packet p = RocoZ21_Simple(0x89);
  p.len = 3;
  p.data[0] = 0x01;
  RocoZ21_PutU16(p, 1, uint32_t(address));
  return p;
}

// One byte beyond the given ones is reserved and filled with the XOR. Example: {0x80} gives data
// 80 80 with `len` 2.
RocoZ21_Packet RocoZ21_X(std::initializer_list<uint8_t> bytes) {
  RocoZ21_Packet p = RocoZ21_Simple(0x40);
  for (uint8_t b : bytes) p.data[p.len++] = b;
  p.len++;
  RocoZ21_XorChecksum(p);
  return p;
}

namespace {

uint8_t Hi(int v) { return uint8_t((v >> 8) & 0xFF); }
uint8_t Lo(int v) { return uint8_t(v & 0xFF); }
// Loco address bytes of the drive, function and info messages.
uint8_t LocoHi(int address) { return uint8_t(Hi(address) | (address >= 128 ? 0xC0 : 0)); }

}  // namespace

RocoZ21_Packet RocoZ21_TrackPower(int on) { return RocoZ21_X({0x21, uint8_t(on == 1 ? 0x81 : 0x80)}); }
RocoZ21_Packet RocoZ21_Stop() { return RocoZ21_X({0x80}); }
RocoZ21_Packet RocoZ21_LocoInfoRequest(int address) { return RocoZ21_X({0xE3, 0xF0, LocoHi(address), Lo(address)}); }
// CV numbers go out one less: CV 1 is sent as 00 00.
RocoZ21_Packet RocoZ21_CvRead(int cv) { return RocoZ21_X({0x23, 0x11, Hi(cv - 1), Lo(cv - 1)}); }
RocoZ21_Packet RocoZ21_CvWrite(int cv, int value) {
  return RocoZ21_X({0x24, 0x12, Hi(cv - 1), Lo(cv - 1), Lo(value)});
}
RocoZ21_Packet RocoZ21_PomRead(int address, int cv) {
  // The PoM read and write differ in the 0xE4 or 0xEC bits added to the CV's high byte and in the
  // last byte: the read sends 0, the write sends the value.
  return RocoZ21_X({0xE6, 0x30, uint8_t(Hi(address) | 0xC0), Lo(address), uint8_t(Hi(cv - 1) | 0xE4), Lo(cv - 1), 0});
}
RocoZ21_Packet RocoZ21_PomWrite(int address, int cv, int value) {
  return RocoZ21_X(
      {0xE6, 0x30, uint8_t(Hi(address) | 0xC0), Lo(address), uint8_t(Hi(cv - 1) | 0xEC), Lo(cv - 1), Lo(value)});
}
// The byte holds 0x80, plus 0x08 while the output is active, plus bit 0 for state 1.
// RocoZ21_Switch sends an active packet and then an inactive one.
RocoZ21_Packet RocoZ21_Turnout(int address, int state, int activate) {
  int fadr = address + kZ21TurnoutOffset;
  return RocoZ21_X({0x53, Hi(fadr), Lo(fadr), uint8_t(0x80 | (activate ? 0x08 : 0) | (state == 1 ? 1 : 0))});
}

int RocoZ21_TopStep(int stepsCode) {
  if (stepsCode == 2) return 28;
  if (stepsCode == 3) return 126;
  return 14;
}

uint8_t RocoZ21_DriveByte(const LocoStateRecord& loco) {
  // The cab's speed is 8 times the step and is clamped to 0 through the mode's top step. In 28
  // steps, step 10 gives ((11) >> 1) + 1 = 6, plus 0x10 for even steps, so 0x16; step 9 gives 6.
  // In other modes, step s is code s + 1, so code 1 stays unused.
  int s = loco.speed / 8;
  if (s < 0) s = 0;
  int top = RocoZ21_TopStep(loco.steps_code);
  if (s > top) s = top;
  int code = 0;
  if (loco.steps_code == 2) {
    if (s > 0) code = ((s + 1) >> 1) + 1 + (s % 2 == 0 ? 0x10 : 0);
  } else if (s > 0) {
    code = s + 1;
  }
  return uint8_t((loco.direction == 0 ? 0x80 : 0) | code);
}

void RocoZ21_LocoDrive(const LocoStateRecord& loco, RocoZ21_Packet& p) {
  // Steps code 2 gives 0x12 and 3 gives 0x13; any other value gives 0x10.
  uint8_t db0 = loco.steps_code == 2 ? 0x12 : loco.steps_code == 3 ? 0x13 : 0x10;
  p = RocoZ21_X({0xE4, db0, LocoHi(loco.address), Lo(loco.address), RocoZ21_DriveByte(loco)});
}

// Groups not listed here, 0x20 among them, cover F1 to F4.
RocoZ21_FunctionRange RocoZ21_GroupFunctions(int group) {
  switch (group) {
    case 0x21: return {5, 4};
    case 0x22: return {9, 4};
    case 0x23: return {13, 8};
    case 0x28: return {21, 8};
    case 0x29: return {29, 3};
    default: return {1, 4};
  }
}

void RocoZ21_LocoFunctions(int group, const LocoStateRecord& loco, RocoZ21_Packet& p) {
  const auto [first, count] = RocoZ21_GroupFunctions(group);
  // Bit i carries function first + i. F0 rides in bit 4 only in the F1 to F4 group, whose header
  // is forced to 0x20.
  if (first == 1) group = 0x20;
  uint8_t bits = 0;
  for (int i = 0; i < count; i++)
    if (loco.fn[first + i] == 1) bits |= uint8_t(1 << i);
  if (group == 0x20 && loco.fn[0] == 1) bits |= 0x10;
  p = RocoZ21_X({0xE4, uint8_t(group), LocoHi(loco.address), Lo(loco.address), bits});
}

void RocoZ21_LocoFunction(const LocoStateRecord& loco, int f, RocoZ21_Packet& p) {
  // Bit 0x40 switches the function on; its number goes in the low 6 bits.
  p = RocoZ21_X({0xE4, 0xF8, LocoHi(loco.address), Lo(loco.address), uint8_t((loco.fn[f] == 1 ? 0x40 : 0) | (f & 0x3F))});
}

// The two high bits of the address are flags, so the mask keeps 14 bits.
int RocoZ21_LocoInfoAddress(const RocoZ21_Packet& p) { return int(RocoZ21_GetU16BE(p, 1) & 0x3FFF); }

// Data bytes before the checksum: X-header, address, DB2, DB3, DB4.
int RocoZ21_LocoInfoComplete(const RocoZ21_Packet& p) { return p.len - 1 >= 6; }

void RocoZ21_ParseLocoInfo(const RocoZ21_Packet& p, LocoStateRecord& loco) {
  if (!RocoZ21_LocoInfoComplete(p)) return;
  // Bytes at or past the checksum read as 0.
  auto at = [&](int i) -> uint8_t { return i < p.len - 1 ? p.data[i] : 0; };
  loco.address = RocoZ21_LocoInfoAddress(p);
  int mode = at(3) & 7;
  loco.steps_code = mode == 0 ? 0 : mode == 2 ? 2 : 3;
  uint8_t db3 = at(4);
  loco.direction = (db3 & 0x80) ? 0 : 1;
  int v = db3 & 0x7F, step = 0;
  // Code 1 (and 0x11 in 28 steps) is the loco's emergency stop.
  const bool halted = v == 1 || (loco.steps_code == 2 && v == 0x11);
  if (loco.steps_code == 2) {
    // This reverses DriveByte. Code 0x16 (22) gives 2 × 22 − 34 = 10, and code 6 gives 2 × 6 − 3 =
    // 9. Codes 16, 17, 1 and 0 give step 0.
    if (v >= 2 && v <= 15) step = 2 * v - 3;
    else if (v >= 18 && v <= 31) step = 2 * v - 34;
    else if (v >= 32) step = v;
  } else if (v >= 2) {
    step = v - 1;
  }
  Loco_SpeedReported(loco, step * 8, halted);
  loco.drive_known = 1;
  // Each function byte the report carries tells its functions; a shorter report (DB5..DB8
  // are optional) leaves the functions it does not carry as the cab knew them.
  const uint8_t db4 = at(5);
  Loco_FunctionKnown(loco, 0, (db4 >> 4) & 1);
  for (int i = 0; i < 4; i++) Loco_FunctionKnown(loco, 1 + i, (db4 >> i) & 1);
  const struct {
    int at, first, count;
  } groups[] = {{6, 5, 8}, {7, 13, 8}, {8, 21, 8}, {9, 29, 3}};
  for (const auto& g : groups) {
    // Groups are taken in order up to the first byte the report lacks; functions past it keep what
    // the cab knew.
    if (g.at >= p.len - 1) break;
    for (int i = 0; i < g.count; i++) Loco_FunctionKnown(loco, g.first + i, (p.data[g.at] >> i) & 1);
  }
}

// Packed decimal digits: the low byte holds tens and units, the high byte's low nibble holds
// hundreds.
int RocoZ21_FirmwareValue(uint8_t low, uint8_t high) { return (low & 0x0F) + 10 * (low >> 4) + 100 * (high & 0x0F); }

std::string RocoZ21_FirmwareText(int v) { return std::to_string(v / 100) + "." + std::to_string(v % 100); }

Z21HardwareInfo RocoZ21_Hardware(uint32_t hwType) {
  switch (hwType) {
    case 0x200: return {"Z21 schwarz (ab 2012)", 2};
    case 0x201: return {"Z21 schwarz (ab 2013)", 2};
    case 0x202: return {"SmartRail (ab 2012)", 0};
    case 0x203: return {"z21 weiss (ab 2013)", 1};
    case 0x204: return {"z21 start (ab 2016)", 1};
    case 0x205: return {"Z21 single Booster", 0};
    case 0x206: return {"Z21 dual Booster", 0};
    case 0x211: return {"Z21 XL Series (ab 2020)", 2};
    case 0x212: return {"Z21 XL Booster (ab 2021)", 0};
    case 0x301: return {"Z21 SwitchDecoder", 0};
    case 0x302: return {"Z21 SignalDecoder", 0};
    // Unknown types get 0 outputs.
    default: return {"Unknown", 0};
  }
}
