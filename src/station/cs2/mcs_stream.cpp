#include "station/cs2/mcs_stream.h"

#include <zlib.h>

#include <algorithm>

#include "base/tools.h"
#include "platform/codepage.h"
#include "platform/number_text.h"

namespace {

uint16_t CrcStep(uint16_t crc, uint8_t byte) {
  crc = uint16_t(crc ^ (byte << 8));
  for (int i = 0; i < 8; i++) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
  return crc;
}

// Inflates a zlib stream into at most `limit` bytes. 0 when it is broken or larger.
int Inflate(const uint8_t* in, size_t count, size_t limit, std::string& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return 0;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = uInt(count);
  out.clear();
  char chunk[16384];
  int r = Z_OK;
  while (r == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) break;
    out.append(chunk, sizeof chunk - z.avail_out);
    if (out.size() > limit) {
      r = Z_MEM_ERROR;
      break;
    }
    if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      r = Z_DATA_ERROR;  // the input ended before the stream did
      break;
    }
  }
  inflateEnd(&z);
  return r == Z_STREAM_END ? 1 : 0;
}

// The text after the first "=".
std::string After(const std::string& line) {
  size_t at = line.find('=');
  return at == std::string::npos ? "" : line.substr(at + 1);
}

int Has(const std::string& line, const char* key) { return line.find(key) != std::string::npos; }

}  // namespace

uint16_t MCS_StreamCRC(uint16_t crc, uint8_t byte) { return CrcStep(crc, byte); }

uint16_t MCS_CRC16(const uint8_t* data, size_t count) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < count; i++) crc = CrcStep(crc, data[i]);
  return crc;
}

int MCS_StreamFeed(McsStream& s, const MCS_Frame& f, std::string& why) {
  if (!s.have_header) {
    if (f.dlc != 6 && f.dlc != 7) {
      why = "header of dlc " + std::to_string(f.dlc);
      return kMcsStreamBroken;
    }
    s.have_header = 1;
    s.len = MCS_GetU32(f, 0);
    s.crc = uint16_t(MCS_GetU16(f, 4));
    s.running = 0xFFFF;
    s.bytes.clear();
    if (s.len > kMcsStreamBytesMax) {
      why = "len=" + std::to_string(s.len) + " above the limit";
      return kMcsStreamBroken;
    }
    return s.len == 0 ? kMcsStreamComplete : kMcsStreamMore;
  }
  if (f.dlc != 8) {
    why = "packet " + std::to_string(s.packets + 1) + " of dlc " + std::to_string(f.dlc);
    return kMcsStreamBroken;
  }
  s.packets++;
  for (int i = 0; i < 8; i++) {
    s.running = CrcStep(s.running, f.data[i]);
    if (s.bytes.size() < s.len) s.bytes += char(f.data[i]);
  }
  return s.bytes.size() >= s.len ? kMcsStreamComplete : kMcsStreamMore;
}

int MCS_StreamIsCompressed(const std::string& b) {
  if (b.size() < 6) return 0;
  const unsigned cmf = uint8_t(b[4]), flg = uint8_t(b[5]);
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

int MCS_StreamLines(const std::string& bytes, std::vector<std::string>& lines, int& dropped, std::string& why) {
  lines.clear();
  dropped = 0;
  std::string text;
  const std::string* src = &bytes;
  if (MCS_StreamIsCompressed(bytes)) {
    const uint32_t size = uint32_t(uint8_t(bytes[0])) << 24 | uint32_t(uint8_t(bytes[1])) << 16 |
                          uint32_t(uint8_t(bytes[2])) << 8 | uint8_t(bytes[3]);
    if (size > kMcsStreamBytesMax) {
      why = "compressed size " + std::to_string(size) + " above the limit";
      return 0;
    }
    if (!Inflate(reinterpret_cast<const uint8_t*>(bytes.data()) + 4, bytes.size() - 4, kMcsStreamBytesMax, text)) {
      why = "compressed data broken";
      return 0;
    }
    src = &text;
  }
  std::string line;
  for (char c : *src) {
    if (c == 0) continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    if (int(lines.size()) < kMcsStreamLinesMax)
      lines.push_back(line);
    else
      dropped++;
    line.clear();
  }
  return 1;
}

std::string MCS_TextFromStation(const std::string& bytes) {
  bool ascii = true;
  for (char c : bytes) ascii = ascii && uint8_t(c) < 0x80;
  if (ascii) return bytes;
  // Valid UTF-8 when it decodes without a replacement character that was not there.
  std::u32string decoded = Utf8_Decode(bytes);
  bool valid = Utf8_Encode(decoded) == bytes;
  if (valid) return bytes;
  std::string out;
  for (char c : bytes) Utf8_Append(out, char32_t(uint8_t(c)));
  return out;
}

void MCS_ParseLoknamen(const std::vector<std::string>& lines, std::vector<MCS_LocoEntry>& list, int& dropped) {
  list.clear();
  dropped = 0;
  for (size_t j = 0; j < lines.size(); j++) {
    if (lines[j] != "lok") continue;
    if (int(list.size()) >= kMcsLocoMax) {
      dropped++;
      continue;
    }
    MCS_LocoEntry e;
    for (size_t k = j + 1; k <= j + 2 && k < lines.size(); k++) {
      if (Has(lines[k], " .name=")) {
        e.name_bytes = After(lines[k]);
        e.name = MCS_TextFromStation(e.name_bytes);
      } else if (Has(lines[k], " .nr=")) {
        e.nr = Text_LongValue(After(lines[k]));
      }
    }
    list.push_back(e);
  }
}

void MCS_ParseLokinfo(const std::vector<std::string>& lines, MCS_LocoEntry& e) {
  e.uid = e.adresse = e.typ = e.mfxuid = e.symbol = e.volume = e.vmax = 0;
  for (const std::string& l : lines) {
    const std::string v = After(l);
    if (Has(l, " .uid="))
      e.uid = std::clamp<int64_t>(Tools_HexVal(v), 0, UINT32_MAX);
    else if (Has(l, " .adresse="))
      e.adresse = int32_t(std::clamp<int64_t>(Tools_HexVal(v), 0, INT32_MAX));
    else if (Has(l, " .typ="))
      e.typ = v == "dcc" ? 1 : v == "mfx" ? 2 : 0;
    else if (Has(l, " .mfxuid="))
      e.mfxuid = std::clamp<int64_t>(Tools_HexVal(v), 0, UINT32_MAX);
    else if (Has(l, " .symbol="))
      e.symbol = Text_LongValue(v);
    else if (Has(l, " .volume="))
      e.volume = Text_LongValue(v);
    else if (Has(l, " .vmax="))
      e.vmax = Text_LongValue(v);
  }
}

std::string MCS_ProtocolText(int typ) { return typ == 1 ? "DCC" : typ == 2 ? "MFX" : "??"; }
