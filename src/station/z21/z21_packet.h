#pragma once
// Packets of the Z21 LAN protocol as pure functions: layout, checksum, byte
// access, the messages this program sends and the fields it reads.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "station/core/loco_state.h"

inline constexpr int kZ21Port = 21105;
inline constexpr int kZ21MaxData = 599;     // data bytes a packet may carry
inline constexpr int kZ21MinFirmware = 142; // 1.42
// A turnout's address on the wire (FAdr) is the panel's address plus this.
inline constexpr int kZ21TurnoutOffset = 3;

struct RocoZ21_Packet {
  uint16_t header = 0;
  uint16_t len = 0;  // data bytes; a LAN_X message's checksum included
  uint8_t data[kZ21MaxData + 1] = {};
};

// Exclusive-or of data[0] .. data[len - 2], stored in data[len - 1].
void RocoZ21_XorChecksum(RocoZ21_Packet& p);
// 1 when data[len - 1] is that exclusive-or (a LAN_X message of at least 2 bytes).
int RocoZ21_XorValid(const RocoZ21_Packet& p);

void RocoZ21_PutU16(RocoZ21_Packet& p, int at, uint32_t v);
uint32_t RocoZ21_GetU16(const RocoZ21_Packet& p, int at);
void RocoZ21_PutU16BE(RocoZ21_Packet& p, int at, uint32_t v);
uint32_t RocoZ21_GetU16BE(const RocoZ21_Packet& p, int at);
void RocoZ21_PutU32(RocoZ21_Packet& p, int at, uint32_t v);
uint32_t RocoZ21_GetU32(const RocoZ21_Packet& p, int at);

// Wire bytes: DataLen (len + 4) and Header little-endian, then the data.
std::string RocoZ21_Encode(const RocoZ21_Packet& p);
// "[h=0010 n=4 :-]" or "[h=0040 n=7 :21,81,A0]".
std::string RocoZ21_Format_Packet(const RocoZ21_Packet& p);

// Splitting a datagram: the packet at `offset` of `bytes[0..size)`.
enum Z21SplitResult { kZ21Packet = 0, kZ21BadLength = 1, kZ21TooLong = 2 };
// kZ21Packet: `p` filled, `next` the offset after it. kZ21BadLength: DataLen
// below 4 or past the datagram's end (the rest cannot be split). kZ21TooLong:
// a packet of more than kZ21MaxData data bytes, skipped (`next` after it).
int RocoZ21_Split(const uint8_t* bytes, int size, int offset, RocoZ21_Packet& p, int& next);

// Messages without data (serial number, hardware info, log off, system state).
RocoZ21_Packet RocoZ21_Simple(uint16_t header);
RocoZ21_Packet RocoZ21_BroadcastFlags(uint32_t flags);
RocoZ21_Packet RocoZ21_RailComGet(int address);
// A LAN_X message of the given bytes (header 0x40), checksum appended.
RocoZ21_Packet RocoZ21_X(std::initializer_list<uint8_t> bytes);
RocoZ21_Packet RocoZ21_TrackPower(int on);
RocoZ21_Packet RocoZ21_Stop();
RocoZ21_Packet RocoZ21_LocoInfoRequest(int address);
RocoZ21_Packet RocoZ21_CvRead(int cv);
RocoZ21_Packet RocoZ21_CvWrite(int cv, int value);
RocoZ21_Packet RocoZ21_PomRead(int address, int cv);
RocoZ21_Packet RocoZ21_PomWrite(int address, int cv, int value);
// activate 1: A = 0x08; state 1 straight, else diverging.
RocoZ21_Packet RocoZ21_Turnout(int address, int state, int activate);

// Drive and function messages of the cab's loco.
void RocoZ21_LocoDrive(const LocoStateRecord& loco, RocoZ21_Packet& p);
void RocoZ21_LocoFunctions(int group, const LocoStateRecord& loco, RocoZ21_Packet& p);
inline constexpr int kZ21FunctionGroups[6] = {0x20, 0x21, 0x22, 0x23, 0x28, 0x29};
// The functions a group carries from `first` on (group 0x20 carries F0 as well).
struct RocoZ21_FunctionRange {
  int first, count;
};
RocoZ21_FunctionRange RocoZ21_GroupFunctions(int group);
// Function f alone, on or off as the record has it (LAN_X_SET_LOCO_FUNCTION).
void RocoZ21_LocoFunction(const LocoStateRecord& loco, int f, RocoZ21_Packet& p);
// DB3 of the drive message: direction bit and the step of the loco's mode,
// limited to the mode's top step.
uint8_t RocoZ21_DriveByte(const LocoStateRecord& loco);
// Step count of the loco's mode: 14, 28 or 126.
int RocoZ21_TopStep(int stepsCode);

// Loco address of a LAN_X_LOCO_INFO packet.
int RocoZ21_LocoInfoAddress(const RocoZ21_Packet& p);
// 1 when the packet is long enough to be parsed (through DB4).
int RocoZ21_LocoInfoComplete(const RocoZ21_Packet& p);
// Parses LAN_X_LOCO_INFO into the record; DB5..DB8 missing count as off.
void RocoZ21_ParseLocoInfo(const RocoZ21_Packet& p, LocoStateRecord& loco);

// FwVersion (two packed decimal bytes, low byte first) as 142 for 1.42.
int RocoZ21_FirmwareValue(uint8_t low, uint8_t high);
// "1.42" from 142.
std::string RocoZ21_FirmwareText(int v);
// Name and output count of a HwType.
struct Z21HardwareInfo {
  const char* name;
  int outputs;
};
Z21HardwareInfo RocoZ21_Hardware(uint32_t hwType);
