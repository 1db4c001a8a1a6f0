#pragma once
// One CAN message of the Maerklin CS2/3 as it travels over TCP: 13 bytes, the
// 29-bit identifier big-endian (priority, command, response bit, hash), the
// data length and eight data bytes. Codec, log form, receive buffer, answer
// matching and the hash rule; pure functions without I/O.

#include <cstdint>
#include <string>

inline constexpr int kMcsPort = 15731;
inline constexpr int kMcsWireSize = 13;
inline constexpr int kMcsDataMax = 8;       // data bytes a frame carries on the wire
inline constexpr int kMcsReadMax = 1998;    // bytes taken by one socket read

// Commands.
inline constexpr int kMcsSystem = 0x00;
inline constexpr int kMcsVelocity = 0x04;
inline constexpr int kMcsDirection = 0x05;
inline constexpr int kMcsFunction = 0x06;
inline constexpr int kMcsReadConfig = 0x07;
inline constexpr int kMcsWriteConfig = 0x08;
inline constexpr int kMcsAccSwitch = 0x0B;
inline constexpr int kMcsPing = 0x18;
inline constexpr int kMcsDescription = 0x1D;
inline constexpr int kMcsConfigQuery = 0x20;
inline constexpr int kMcsConfigStream = 0x21;
// System sub-commands (data[4]).
inline constexpr int kMcsSubStop = 0x00;
inline constexpr int kMcsSubGo = 0x01;
inline constexpr int kMcsSubHalt = 0x02;
inline constexpr int kMcsSubLocoProtocol = 0x05;
inline constexpr int kMcsSubOverload = 0x0A;
inline constexpr int kMcsSubStatus = 0x0B;
// A request with this sub-command waits for the station's stop or go report.
inline constexpr int kMcsSubTrackState = 0xFE;

// Device ids in ping answers.
inline constexpr int kMcsDeviceMain = 0xFFFF;  // the station's main unit
inline constexpr int kMcsDeviceGfp = 0x0050;   // the track-format processor
inline constexpr int kMcsDeviceOwn = 0xEEEE;

// Id ranges of the first four data bytes.
inline constexpr uint32_t kMcsAccessoryFirst = 0x3800, kMcsAccessoryLast = 0x3FFF;
inline constexpr uint32_t kMcsMfxFirst = 0x4000, kMcsMfxLast = 0x7FFF;
inline constexpr uint32_t kMcsDccBase = 0xC000;

struct MCS_Frame {
  uint16_t prio = 0;
  uint16_t command = 0;
  uint16_t hash = 0;
  uint16_t response = 0;
  uint16_t dlc = 0;
  uint8_t data[500] = {};
};

void MCS_Frame_Clear(MCS_Frame& f);
uint32_t MCS_GetU16(const MCS_Frame& f, int pos);
uint32_t MCS_GetU32(const MCS_Frame& f, int pos);
void MCS_PutU16(MCS_Frame& f, int pos, uint32_t value);
void MCS_PutU32(MCS_Frame& f, int pos, uint32_t value);
// The first 8 bytes of the text into data[0..7], the rest of the 8 zero.
void MCS_PutText8(MCS_Frame& f, const std::string& bytes);
int MCS_SignExtend(int byte);

// A frame of our own with prio 0 and response 0.
MCS_Frame MCS_Request(int command, uint16_t hash, int dlc);

// The 13 wire bytes; the data bytes beyond dlc (or beyond 8) are 0.
void MCS_EncodeFrame(const MCS_Frame& f, uint8_t out[kMcsWireSize]);
std::string MCS_EncodeFrame(const MCS_Frame& f);
// 13 wire bytes into a frame. 0 when the dlc is above 8 (such a frame is no CAN
// message and is dropped); the frame then holds the header and the eight data
// bytes of the wire, for the log line of the drop.
int MCS_ParseFrame(const uint8_t bytes[kMcsWireSize], MCS_Frame& f);
// "[P=0 C=0x18 R=0 H=0x8312 L=0]", with " : 00,01,..." for the data bytes.
std::string MCS_FormatFrame(const MCS_Frame& f);

// The receive buffer: the bytes of the last socket read, handed out as whole
// frames; the start of a frame split between two reads waits for the rest.
struct McsRxBuffer {
  uint8_t bytes[kMcsReadMax + kMcsWireSize] = {};
  int length = 0;   // bytes held
  int offset = 0;   // start of the next frame
  int pending = 0;  // the last read holds further whole frames
};
void MCS_RxClear(McsRxBuffer& rx);
// Where the next read goes and how much it may take (the held part of a split
// frame stays in front).
uint8_t* MCS_RxReadPos(McsRxBuffer& rx);
int MCS_RxRoom(const McsRxBuffer& rx);
// After a read of n bytes at MCS_RxReadPos.
void MCS_RxAdded(McsRxBuffer& rx, int n);
// The next whole frame's bytes; 0 when no whole frame is held. first is 1 for the
// first frame of a read; log gets the multi-frame line ("" when none is due).
int MCS_RxTake(McsRxBuffer& rx, uint8_t out[kMcsWireSize], int& first, std::string& log);

// Hash of a bus member by the published rule: the two halves of the UID
// XOR-ed, bits 7..9 then 110.
uint16_t MCS_HashFromUid(uint32_t uid);
// 1 when bits 7..9 of the hash are 110, as every CS2 hash.
int MCS_HashValid(uint16_t hash);
// A hash of that pattern from a random number.
uint16_t MCS_HashFromRandom(uint32_t random);

// 1 when `got` answers `request`. requestHash is the hash the request went out
// with (configuration streams carry it). System frames: the sub-command with the
// response bit (the loco protocol also the loco id); kMcsSubTrackState: a stop or
// go report of any kind. Loco, accessory and CV answers: command, response bit and
// id (CV answers also the CV, function answers the function). Streams: the hash.
// A configuration query: its acknowledgement, or the first frame of its stream.
int MCS_AnswerMatches(const MCS_Frame& request, const MCS_Frame& got, uint16_t requestHash);

// Speed-step protocol byte of the loco-protocol sub-command and the cab's
// steps_code (0 = 14, 1 = 27, 2 = 28, 3 = 128 steps). Sent: DCC short addresses
// (below 128) 0 = 28, 1 = 14, 2 = 126 steps; long addresses 3 = 28, 4 = 126.
int MCS_StepsByte(int stepsCode, int address);
int MCS_StepsCodeFromByte(int byte);
