// A CS2/3 configuration stream as the station sends it (header and packets of
// eight bytes) through the stream assembly, the inflate of the compressed form,
// the line split and both file parsers. The first byte: bit 0 the input is the
// file itself (its packets are made here), else the input is frames of 9 bytes
// each (dlc and eight data bytes). Every limit must hold.

#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "station/cs2/mcs_stream.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<MCS_Frame> frames;
  if (data[0] & 1) {
    MCS_Frame h = MCS_Request(kMcsConfigStream, 0x8312, 6);
    MCS_PutU32(h, 0, uint32_t(size - 1));
    frames.push_back(h);
    for (size_t at = 1; at < size; at += 8) {
      MCS_Frame p = MCS_Request(kMcsConfigStream, 0x8312, 8);
      for (size_t i = 0; i < 8 && at + i < size; i++) p.data[i] = data[at + i];
      frames.push_back(p);
    }
  } else {
    for (size_t at = 1; at + 9 <= size; at += 9) {
      MCS_Frame f = MCS_Request(kMcsConfigStream, 0x8312, data[at] & 0x0F);
      for (int i = 0; i < 8; i++) f.data[i] = data[at + 1 + size_t(i)];
      frames.push_back(f);
    }
  }
  McsStream s;
  std::string why;
  for (const MCS_Frame& f : frames)
    if (MCS_StreamFeed(s, f, why) != kMcsStreamMore) break;
  if (s.bytes.size() > kMcsStreamBytesMax) Fuzz_Fail("stream bytes beyond the cap");
  std::vector<std::string> lines;
  int dropped = 0;
  MCS_StreamLines(s.bytes, lines, dropped, why);
  if (int(lines.size()) > kMcsStreamLinesMax) Fuzz_Fail("more lines than the cap");
  std::vector<MCS_LocoEntry> list;
  MCS_ParseLoknamen(lines, list, dropped);
  if (int(list.size()) > kMcsLocoMax) Fuzz_Fail("more locos than the cap");
  MCS_LocoEntry e;
  MCS_ParseLokinfo(lines, e);
  // 32-bit fields of the station are held, never wrapped into a small number.
  if (e.uid < 0 || e.uid > 0xFFFFFFFFLL || e.mfxuid < 0 || e.mfxuid > 0xFFFFFFFFLL || e.adresse < 0)
    Fuzz_Fail("a station number beyond its field's range");
  for (const MCS_LocoEntry& l : list) MCS_TextFromStation(l.name_bytes);
  return 0;
}
