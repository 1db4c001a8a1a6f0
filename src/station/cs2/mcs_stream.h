#pragma once
// Configuration streams of the CS2/3 (the answers to a configuration query) and
// the two files the program reads through them: "loknamen", the list of loco
// names, and "lokinfo", the data of one loco. Pure functions without I/O.
//
// A stream is a header packet (data length and CRC) and packets of eight bytes.
// The first `len` bytes are the file: plain text, or in the compressed form (a
// 4-byte big-endian length and a zlib stream) that is inflated first. Zero bytes
// are dropped and the text is split at line feeds; text after the last line
// feed is not a line.

#include <cstdint>
#include <string>
#include <vector>

#include "station/cs2/mcs_frame.h"

inline constexpr int kMcsLocoMax = 200;
inline constexpr int kMcsStreamLinesMax = 2001;
inline constexpr uint32_t kMcsStreamBytesMax = 1u << 20;  // raw and inflated

struct MCS_LocoEntry {
  std::string name;        // as shown (UTF-8)
  std::string name_bytes;  // as the station sent it: a "lokinfo" request names these
  int32_t nr = 0;
  int64_t uid = 0;
  int32_t adresse = 0;
  int32_t typ = 0;         // 1 DCC, 2 mfx, 0 any other protocol
  int64_t mfxuid = 0;
  int32_t symbol = 0;
  int32_t volume = 0;
  int32_t vmax = 0;
};

// CRC-16/CCITT, start 0xFFFF, most significant bit first, no final XOR.
uint16_t MCS_StreamCRC(uint16_t crc, uint8_t byte);
uint16_t MCS_CRC16(const uint8_t* data, size_t count);

// One stream being received.
struct McsStream {
  int have_header = 0;
  uint32_t len = 0;       // data bytes announced
  uint16_t crc = 0;       // CRC announced
  uint16_t running = 0xFFFF;  // CRC of the data packets received
  std::string bytes;      // the first len bytes of the packets
  int packets = 0;        // data packets taken
};
enum McsStreamStep { kMcsStreamMore = 0, kMcsStreamComplete = 1, kMcsStreamBroken = -1 };
// Takes one stream frame: the first is the header (dlc 6 or 7), the others data
// packets of dlc 8. Broken: a header without its length, a length above the cap,
// a data packet of another length.
int MCS_StreamFeed(McsStream& s, const MCS_Frame& f, std::string& why);

// The file's lines from the stream's bytes (inflated when compressed). 0 with
// the reason when the compressed form does not inflate or passes the cap;
// lines beyond kMcsStreamLinesMax are dropped and counted in `dropped`.
int MCS_StreamLines(const std::string& bytes, std::vector<std::string>& lines, int& dropped, std::string& why);
// 1 when the bytes are in the compressed form.
int MCS_StreamIsCompressed(const std::string& bytes);

// A text from the station: kept when it is UTF-8, else each byte the character of that code.
std::string MCS_TextFromStation(const std::string& bytes);

// "loknamen": an entry for every line "lok"; the next two lines give " .name="
// and " .nr=" where present. At most kMcsLocoMax entries (dropped counts the rest).
void MCS_ParseLoknamen(const std::vector<std::string>& lines, std::vector<MCS_LocoEntry>& list, int& dropped);
// "lokinfo": uid, adresse, typ, mfxuid, symbol, volume, vmax of one entry.
void MCS_ParseLokinfo(const std::vector<std::string>& lines, MCS_LocoEntry& e);
// "DCC" for 1, "MFX" for 2, "??" otherwise.
std::string MCS_ProtocolText(int typ);
