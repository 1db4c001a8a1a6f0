/*
 * Packs and unpacks the 13-byte TCP form of the station's CAN messages, renders frames for the
 * log, cuts the socket's byte stream into whole frames, builds and checks hashes, and decides
 * whether a received frame answers a request. Multi-byte data fields are read and written
 * big-endian at byte positions in data. The receive-buffer calls go in a fixed order: read
 * position, room, the socket read, added, then take until it returns 0. Take keeps offset and
 * pending between calls. No function does I/O; each changes only the frame or buffer it is handed.
 */
#include "station/cs2/mcs_frame.h"

#include <cstring>

#include "base/log.h"

using std::to_string;

// Assigning a value-initialised frame zeroes every header field and all 500 data bytes.
void MCS_Frame_Clear(MCS_Frame& f) { f = MCS_Frame{}; }

// High byte first: data 0x12,0x34 at pos gives 0x1234. The caller keeps pos+1 inside data.
uint32_t MCS_GetU16(const MCS_Frame& f, int pos) { return uint32_t(f.data[pos]) << 8 | f.data[pos + 1]; }

uint32_t MCS_GetU32(const MCS_Frame& f, int pos) {
  return uint32_t(f.data[pos]) << 24 | uint32_t(f.data[pos + 1]) << 16 | uint32_t(f.data[pos + 2]) << 8 |
         f.data[pos + 3];
}

// Only the low 16 bits are stored; the uint8_t casts drop anything higher.
void MCS_PutU16(MCS_Frame& f, int pos, uint32_t value) {
  f.data[pos] = uint8_t(value >> 8);
  f.data[pos + 1] = uint8_t(value);
}

// The two halves go high first: 0x0000C003 at pos 0 gives data 00 00 C0 03.
void MCS_PutU32(MCS_Frame& f, int pos, uint32_t value) {
  MCS_PutU16(f, pos, value >> 16);
  MCS_PutU16(f, pos + 2, value);
}

void MCS_PutText8(MCS_Frame& f, const std::string& bytes) {
  // Text longer than 8 bytes is cut. A 3-byte text fills data[0..2] and zeroes data[3..7].
  for (size_t i = 0; i < 8; i++) f.data[i] = i < bytes.size() ? uint8_t(bytes[i]) : 0;
}

// The low 8 bits are read as a signed byte: 0x7F gives 127, 0x80 gives -128, 0xFF gives -1.
int MCS_SignExtend(int byte) { return int(int8_t(uint8_t(byte))); }

MCS_Frame MCS_Request(int command, uint16_t hash, int dlc) {
  MCS_Frame f;
  f.command = uint16_t(command);
  f.hash = hash;
  f.dlc = uint16_t(dlc);
  return f;
}

void MCS_EncodeFrame(const MCS_Frame& f, uint8_t out[kMcsWireSize]) {
  std::memset(out, 0, kMcsWireSize);
  // Command bit 7 rides in bit 0 of byte 0 under the priority, and bits 0..6 fill byte 1 above the
  // response bit. Prio 0, command 0x18, response 1 gives 00 31.
  out[0] = uint8_t(((f.prio << 1) & 0xFF) | ((f.command >> 7) & 1));
  out[1] = uint8_t(((f.command & 0x7F) << 1) | (f.response & 1));
  out[2] = uint8_t(f.hash >> 8);
  out[3] = uint8_t(f.hash);
  out[4] = uint8_t(f.dlc);
  // out[4] keeps the stated dlc, but at most 8 data bytes are copied. Bytes past the dlc stay 0
  // from the memset.
  for (int i = 0; i < f.dlc && i < kMcsDataMax; i++) out[5 + i] = f.data[i];
}

std::string MCS_EncodeFrame(const MCS_Frame& f) {
  uint8_t b[kMcsWireSize];
  MCS_EncodeFrame(f, b);
  return std::string(reinterpret_cast<const char*>(b), kMcsWireSize);
}

int MCS_ParseFrame(const uint8_t bytes[kMcsWireSize], MCS_Frame& f) {
  MCS_Frame_Clear(f);
  // This is the inverse of the encoder: bytes 00 31 give prio 0, command 0x18, response 1.
  f.prio = uint16_t(bytes[0] >> 1);
  f.command = uint16_t(((bytes[0] & 1) << 7) | (bytes[1] >> 1));
  f.response = uint16_t(bytes[1] & 1);
  f.hash = uint16_t(bytes[2] << 8 | bytes[3]);
  f.dlc = bytes[4];
  // The eight data bytes on the wire are kept even for a dlc above 8, so that
  // the log line of the dropped frame shows what arrived.
  for (int i = 0; i < f.dlc && i < kMcsDataMax; i++) f.data[i] = bytes[5 + i];
  // A return of 1 means a dlc of 0 to 8.
  return f.dlc <= kMcsDataMax;
}

std::string MCS_FormatFrame(const MCS_Frame& f) {
  std::string s = "[P=" + to_string(f.prio) + " C=0x" + Str_Format("%.2X", {int(f.command)}) +
                  " R=" + to_string(f.response) + " H=0x" + Str_Format("%.4X", {int(f.hash)}) +
                  " L=" + to_string(f.dlc);
  if (f.dlc > 0) {
    s += " : ";
    for (int i = 0; i < f.dlc && i < kMcsDataMax; i++) {
      if (i > 0) s += ",";
      s += Str_Format("%.2X", {int(f.data[i])});
    }
  }
  return s + "]";
}

// Receive buffer --------------------------------------------------------------------

void MCS_RxClear(McsRxBuffer& rx) {
  rx.length = 0;
  rx.offset = 0;
  rx.pending = 0;
}

// Moves the unread tail to the front, so the next read appends behind a split frame's start.
uint8_t* MCS_RxReadPos(McsRxBuffer& rx) {
  // Only a split frame's start (fewer than 13 bytes) is held between reads.
  if (rx.offset > 0) {
    std::memmove(rx.bytes, rx.bytes + rx.offset, size_t(rx.length - rx.offset));
    rx.length -= rx.offset;
    rx.offset = 0;
  }
  return rx.bytes + rx.length;
}

int MCS_RxRoom(const McsRxBuffer& rx) {
  // Only unread bytes count as held. With fewer than 13 held, the room exceeds kMcsReadMax and is
  // capped to it.
  int room = int(sizeof rx.bytes) - (rx.length - rx.offset);
  return room < kMcsReadMax ? room : kMcsReadMax;
}

void MCS_RxAdded(McsRxBuffer& rx, int n) {
  // A failed or empty read (n of 0 or below) leaves the length unchanged.
  if (n > 0) rx.length += n;
}

int MCS_RxTake(McsRxBuffer& rx, uint8_t out[kMcsWireSize], int& first, std::string& log) {
  log.clear();
  first = 0;
  // A split start stays held. Clearing pending makes the next frame taken count as the first of a
  // new read.
  if (rx.length - rx.offset < kMcsWireSize) {
    rx.pending = 0;
    return 0;
  }
  std::memcpy(out, rx.bytes + rx.offset, kMcsWireSize);
  const int n = rx.length;
  // more is 1 when another whole frame follows this one. With 39 bytes, the takes log "[1] i=13",
  // "[2] i=26" and "DONE !", and the fourth take returns 0.
  const int more = rx.length - (rx.offset + kMcsWireSize) >= kMcsWireSize;
  if (!rx.pending) {
    first = 1;
    if (more) log = "MCS_ReadFrame [1] multi-packet-frame n=" + to_string(n) + " i=" + to_string(kMcsWireSize);
  } else if (more) {
    log = "MCS_ReadFrame [2] multi-packet-frame n=" + to_string(n) + " i=" + to_string(rx.offset + kMcsWireSize);
  } else {
    log = "MCS_ReadFrame [2] multi-packet-frame n=" + to_string(n) + " DONE !";
  }
  rx.offset += kMcsWireSize;
  rx.pending = more;
  return 1;
}

// Hash ------------------------------------------------------------------------------

uint16_t MCS_HashFromUid(uint32_t uid) {
  // For uid 0x12345678, h is 0x1234^0x5678 = 0x444C. (h<<3)&0xFF00 is 0x2200, OR 0x0300 gives
  // 0x2300, and adding h&0x7F = 0x4C gives 0x234C.
  uint32_t h = (uid >> 16) ^ (uid & 0xFFFF);
  return uint16_t((((h << 3) & 0xFF00) | 0x0300 | (h & 0x7F)) & 0xFFFF);
}

// The mask 0x0380 selects bits 7..9; bits 8 and 9 must be set and bit 7 clear.
int MCS_HashValid(uint16_t hash) { return (hash & 0x0380) == 0x0300; }

// 0xFC7F clears bits 7..9 before 0x0300 sets 8 and 9, so 0xFFFFFFFF gives 0xFF7F.
uint16_t MCS_HashFromRandom(uint32_t random) { return uint16_t((random & 0xFC7F) | 0x0300); }

// Answers ---------------------------------------------------------------------------

int MCS_AnswerMatches(const MCS_Frame& request, const MCS_Frame& got, uint16_t requestHash) {
  // A configuration query: a CS3 acknowledges it, a CS2 starts the stream at once.
  if (request.command == kMcsConfigQuery)
    return (got.command == kMcsConfigQuery && got.response == 1) ||
           (got.command == kMcsConfigStream && got.hash == requestHash);
  if (request.command == kMcsConfigStream || got.command == kMcsConfigStream)
    return request.command == got.command && got.hash == requestHash;
  if (got.command != request.command) return 0;
  // The request's data[4] is the sub-command; only the system branch uses it.
  const int sub = request.data[4];
  if (request.command == kMcsSystem) {
    // A track-state wait takes any stop or go report, with or without the response bit.
    if (sub == kMcsSubTrackState) return got.dlc >= 5 && (got.data[4] == kMcsSubStop || got.data[4] == kMcsSubGo);
    if (got.response != 1 || got.dlc < 5 || got.data[4] != sub) return 0;
    // The loco-protocol answer must also name the loco id of data[0..3].
    if (sub == kMcsSubLocoProtocol) return got.dlc >= 6 && MCS_GetU32(got, 0) == MCS_GetU32(request, 0);
    return 1;
  }
  if (got.response != 1) return 0;
  // sameId is false when the answer carries fewer than 4 bytes.
  const bool sameId = got.dlc >= 4 && MCS_GetU32(got, 0) == MCS_GetU32(request, 0);
  switch (request.command) {
    // A request that sets a state is answered with the state set: an answer with another
    // (a late one to an earlier drive) is not its answer. The station may round a speed, so a
    // speed's answer names it by standing or moving.
    case kMcsVelocity:
      // Request speed 500 answered 496 matches. Request 300 answered 0 does not. A request under 6
      // bytes matches any answer for the id.
      return sameId &&
             (request.dlc < 6 || (got.dlc >= 6 && (MCS_GetU16(got, 4) == 0) == (MCS_GetU16(request, 4) == 0)));
    case kMcsDirection: return sameId && (request.dlc < 5 || (got.dlc >= 5 && got.data[4] == request.data[4]));
    case kMcsAccSwitch: return sameId;
    case kMcsFunction:
      return sameId && got.dlc >= 5 && got.data[4] == request.data[4] &&
             (request.dlc < 6 || (got.dlc >= 6 && got.data[5] == request.data[5]));
    case kMcsReadConfig:
    case kMcsWriteConfig:
      // CV answers must repeat the id and the 16-bit CV number in data[4..5].
      return got.dlc >= 6 && MCS_GetU32(got, 0) == MCS_GetU32(request, 0) && MCS_GetU16(got, 4) == MCS_GetU16(request, 4);
    default:
      // Every other command matches on command and response bit alone, so any member's ping answer
      // matches a ping.
      return 1;
  }
}

// Speed steps -----------------------------------------------------------------------

int MCS_StepsByte(int stepsCode, int address) {
  // Addresses of 128 and above count as long.
  const int longAddress = address >= 128;
  switch (stepsCode) {
    // 14 steps (code 0) gives byte 1 on a short address; a long address has no 14-step byte and
    // gets 3.
    case 0: return longAddress ? 3 : 1;
    case 1:
    // Codes 1 (27 steps) and 2 (28 steps) both send 28 steps.
    case 2: return longAddress ? 3 : 0;
    // Code 3 and any unknown code send 126 steps.
    default: return longAddress ? 4 : 2;
  }
}

// Byte 1 gives 14 steps, bytes 0 and 3 give 28, and byte 2, 4 and any unknown byte give 128.
int MCS_StepsCodeFromByte(int byte) {
  switch (byte) {
    case 0: return 2;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return 3;
  }
}
