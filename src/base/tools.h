#pragma once
// Small stateless utilities used everywhere: file-name parts, existence tests,
// text and bit conversions, limits and the project-version comparison.
// Paths use "/"; the path helpers accept "\" as a separator too.

#include <cstdint>
#include <string>

#include "platform/clock.h"  // Tools_DelayMicroseconds

// The sound-tool version text of the open project ("a.b.c"; empty when none).
extern std::string WPR_InfoVersion;

// Files and file names.
int Tools_FileExists(const std::string& path);
int Tools_DirExists(const std::string& path);
std::string Tools_GetFilePart(const std::string& path);
std::string Tools_GetPathPart(const std::string& path);
std::string Tools_SetExtension(const std::string& name, const std::string& extension);
std::string Tools_SafeFileName(const std::string& text);
// Appends the text in the command station's 8-bit code (CP850, a blank for a
// character it lacks) and CR LF to out.
void Tools_WriteLineCP(std::string& out, const std::string& text);

// Texts and numbers.
// The text without blanks and tabs at its start and end.
std::string Tools_TrimBlanks(const std::string& text);
std::string Tools_TextAfterComma(const std::string& text);
// A number written as "0x" and hexadecimal digits, or as decimal digits; read by
// Text_Val (64 bits, saturating), so the caller holds it to its field's range.
int64_t Tools_HexVal(const std::string& text);
std::string Tools_DecimalDigits(int count, int64_t value);
std::string Tools_ByteToBinText(int64_t value);
std::string Tools_TimeText(int64_t seconds);
std::string Tools_Umlauts_ToAscii(const std::string& text);
std::string Tools_Umlauts_ToAsciiKeepSz(const std::string& text);
// The text in the OEM code page (CP850), one byte per character.
std::string Tools_ToOem(const std::string& text);
// 1 when the version is at least the reference ("a.b.c"), compared in order of
// significance. The one-argument form checks WPR_InfoVersion.
int Tools_VersionCheck(const std::string& reference, const std::string& version);
int Tools_VersionCheck(const std::string& reference);

// Bits and limits.
int Tools_BitTest(int64_t value, int bit);
int Tools_TestBit(int64_t value, int bit);
int32_t Tools_ClampLocoAddress(int64_t address);
