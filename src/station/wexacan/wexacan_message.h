#pragma once
// One WEXACAN message and its UDP datagram form, plus the station's text
// conversions (code page 850) and version texts. Plain C++, no I/O.

#include <cstdint>
#include <string>

inline constexpr int kWexacanMaxData = 600;     // data bytes a message holds
inline constexpr int kWexacanHeader = 8;        // datagram header bytes
inline constexpr int kWexacanRecvBuffer = 1990; // largest datagram taken in

struct WEXACAN_Message {
  uint8_t group = 0;
  uint8_t cmd = 0;    // 0..63
  uint8_t mode = 0;   // 0..3
  uint16_t nid = 0;   // sender's network id
  uint16_t len = 0;   // data bytes that belong to the message
  uint8_t data[kWexacanMaxData] = {};
};

void WEXACAN_ClearFrame(WEXACAN_Message& m);
uint16_t WEXACAN_GetU16(const WEXACAN_Message& m, int pos);
uint32_t WEXACAN_GetU32(const WEXACAN_Message& m, int pos);
void WEXACAN_PutU16(WEXACAN_Message& m, int pos, uint32_t value);
void WEXACAN_PutU32(WEXACAN_Message& m, int pos, uint32_t value);
// A cleared message with the header fields set (nid stays 0 until sending).
void WEXACAN_InitFrame(WEXACAN_Message& m, int group, int cmd, int mode, int len);
// Copies an ASCII text into data[pos..] (no terminator written).
void WEXACAN_PutText(WEXACAN_Message& m, int pos, const std::string& text);

// Datagram bytes of a message (8 + len bytes).
std::string WEXACAN_EncodeDatagram(const WEXACAN_Message& m);

// Result of reading a datagram back.
enum WexacanDecode {
  kWexacanOk = 0,
  kWexacanShort,      // fewer bytes than the header
  kWexacanEmpty,      // length field 0
  kWexacanTruncated,  // length field above the bytes that arrived
  kWexacanTooLong,    // length field above what a message holds
};
// Fills m from a datagram (group mapping applied); m is untouched unless kWexacanOk.
WexacanDecode WEXACAN_DecodeDatagram(const uint8_t* bytes, int count, WEXACAN_Message& m);
// The receiver's group mapping: 0x06 -> 0x16; 0x18 -> 0x08 unless cmd is 0x00, 0x0A or 0x0C.
int WEXACAN_MapGroup(int group, int cmd);

// The bracketed log text of a message: [g=16 c=08 m=01 n=C201 l=  8 :01,C0,...].
std::string WEXACAN_FormatFrame(const WEXACAN_Message& m);

// Code page 850: one station byte -> UTF-8 character; first character of a
// UTF-8 text -> station byte (0x20 when the character has no CP850 code, 0 for "").
std::string WEXACAN_CharToUnicode(uint8_t byte);
uint8_t WEXACAN_UnicodeToChar(const std::string& text);
// Station bytes (zero bytes skipped) -> UTF-8 text, and back.
std::string WEXACAN_BytesToText(const uint8_t* bytes, int count);

std::string WEXACAN_VersionText(uint32_t v);   // 0x011C0001 -> 01.28.0001
std::string WEXACAN_VersionShort(uint32_t v);  // 0x07E70C1F -> 31.12.2023
