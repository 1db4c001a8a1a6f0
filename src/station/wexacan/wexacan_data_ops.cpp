// The data-object and device-parameter exchanges with the VK40.
#include "base/lang.h"
#include "base/log.h"
#include "gui/gui.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "station/wexacan/wexacan_data.h"

using std::to_string;

namespace {

// Sends, waits for the answer that names what the request asked and holds it to `need`
// bytes.
int Exchange(WEXACAN_Message& request, int timeoutMs, int need, WEXACAN_Message& answer) {
  int abort = 0;
  if (!WEXACAN_SendAndWaitReply(request, timeoutMs, answer, abort)) return 0;
  // A matched answer shorter than `need` counts as none, so callers read fixed offsets only after
  // a 1. The write requests pass 0, which takes any matched answer as the acknowledgement.
  if (answer.len >= need) return 1;
  WEXACAN_Log("WEXACAN answer too short, taken as none " + WEXACAN_FormatFrame(answer) + " (needs " +
              to_string(need) + ")");
  return 0;
}

void Request(WEXACAN_Message& m, int group, int cmd, int mode, int len) {
  WEXACAN_InitFrame(m, group, cmd, mode, len);
}

void ShowParamStatus(int show, const std::string& text) {
  // Only show 1 touches the screen, and only when the status gadget exists; show 0 keeps the call
  // silent.
  if (show == 1 && gui::IsGadget(kParamStatusLine)) gui::SetGadgetText(kParamStatusLine, text);
}

// 0 stands for the station itself: DeviceNid(0) gives WEXACAN_StationNID, while DeviceNid(0x5040)
// gives 0x5040.
uint16_t DeviceNid(int nid) { return nid == 0 ? WEXACAN_StationNID : uint16_t(nid); }

}  // namespace

int WEXACAN_DataCount(int objectClass) {
  WEXACAN_Message m, a;
  Request(m, 0x07, 0x00, 0, 4);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  WEXACAN_PutU16(m, 2, uint32_t(objectClass));
  // -1 rather than 0 tells a missing or short answer apart from a class with no objects; the count
  // is the answer's second 16-bit word.
  if (!Exchange(m, kDataWaitMs, 4, a)) return -1;
  return WEXACAN_GetU16(a, 2);
}

int WEXACAN_DataListIndex(int objectClass, int index, WEXACAN_DataEntry& entry) {
  entry = WEXACAN_DataEntry{};
  WEXACAN_Message m, a;
  Request(m, 0x07, 0x01, 0, 6);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  WEXACAN_PutU16(m, 2, uint32_t(objectClass));
  WEXACAN_PutU16(m, 4, uint32_t(index));
  if (Exchange(m, kDataWaitMs, 8, a)) {
    entry.index = WEXACAN_GetU16(a, 0);
    entry.id = WEXACAN_GetU16(a, 2);
    entry.s = WEXACAN_GetU16(a, 4);
    entry.t = WEXACAN_GetU16(a, 6);
  }
  // This answer runs index, id, s, t; an id of 0xFFFF marks an index past the end of the list and
  // gives 0.
  return entry.id != 0xFFFF ? 1 : 0;
}

int WEXACAN_DataListNext(int id, WEXACAN_DataEntry& entry) {
  entry = WEXACAN_DataEntry{};
  WEXACAN_Message m, a;
  Request(m, 0x07, 0x02, 0, 4);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  WEXACAN_PutU16(m, 2, uint32_t(id));
  // No answer is no end of the list: the objects after `id` are not known.
  if (!Exchange(m, kDataWaitMs, 8, a)) return -1;
  // Here the answer holds the id first and the index second, the reverse of the index request's
  // answer; 1 is the next object, 0 (id 0xFFFF) the end of the list.
  entry.id = WEXACAN_GetU16(a, 0);
  entry.index = WEXACAN_GetU16(a, 2);
  entry.s = WEXACAN_GetU16(a, 4);
  entry.t = WEXACAN_GetU16(a, 6);
  return entry.id != 0xFFFF ? 1 : 0;
}

int WEXACAN_DataClear(int nid) {
  WEXACAN_Message m, a;
  // The command depends on the firmware read while connecting: below kWexacanClear1F it is 0x04,
  // otherwise 0x1F.
  Request(m, 0x07, CS_Interface.firmware < kWexacanClear1F ? 0x04 : 0x1F, 1, 4);
  WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
  WEXACAN_PutU16(m, 2, uint32_t(nid));
  if (!Exchange(m, kDataWaitMs, 4, a)) {
    WEXACAN_LogAdd("WEXACAN_DataClear nid=" + to_string(nid) + " => Timeout !");
    return 0;
  }
  // The state word at offset 2 is only logged, so any 4-byte answer returns 1.
  WEXACAN_LogAdd("WEXACAN_DataClear nid=" + to_string(nid) + " state=" + to_string(WEXACAN_GetU16(a, 2)));
  return 1;
}

int WEXACAN_LocoName(int mode, LocoStateRecord& loco) {
  WEXACAN_Message m, a;
  // Mode 0 reads the name and any other mode writes it; the read carries the own NID before the
  // loco address, the write puts the address first.
  if (mode == 0) {
    loco.name.clear();
    Request(m, 0x07, 0x21, 0, 14);
    WEXACAN_PutU16(m, 0, WEXACAN_OwnNID);
    WEXACAN_PutU16(m, 2, uint32_t(loco.address));
    int ok = Exchange(m, kObjectWaitMs, 12, a);
    if (ok) {
      // At most 30 characters, zero bytes adding nothing.
      int chars = 0;
      // Name bytes start at offset 12, and a 0 byte is skipped, not taken as the end: bytes 'A',
      // 0, 'B' give "AB".
      for (int i = 12; i < a.len && chars < kLocoNameMax; ++i) {
        if (a.data[i] == 0) continue;
        loco.name += WEXACAN_CharToUnicode(a.data[i]);
        ++chars;
      }
    } else {
      WEXACAN_Log("WEXACAN_LocoName Read => tout");
    }
    WEXACAN_Log(loco.name.empty() ? "WEXACAN_LocoName Read name EMPTY" : "WEXACAN_LocoName Read name=" + loco.name);
    return ok;
  }
  // The first 30 characters in the station's code page, then a 0 byte.
  const std::string bytes = WEXACAN_TextToBytes(loco.name, kLocoNameMax);
  // Twelve leading bytes, the text, and one byte more for the trailing 0, so a 6-byte text gives
  // length 19; on a timeout loco.name keeps the caller's text.
  Request(m, 0x07, 0x21, 1, 12 + int(bytes.size()) + 1);
  WEXACAN_PutU16(m, 0, uint32_t(loco.address));
  for (size_t i = 0; i < bytes.size(); ++i) m.data[12 + i] = uint8_t(bytes[i]);
  if (!Exchange(m, kObjectWaitMs, 0, a)) {
    WEXACAN_LogAdd("WEXACAN_LocoName Write => tout");
    return 0;
  }
  WEXACAN_LogAdd("WEXACAN_LocoName Write " + loco.name);
  // The name is now what the station holds: what it lacks became blanks.
  loco.name = WEXACAN_StationText(loco.name, kLocoNameMax).held;
  return 1;
}

int WEXACAN_ObjectWrite(int mode, VK40_LocoObject& o) {
  WEXACAN_Message m, a;
  if (mode == 0) {
    // Mode 0 reads object o.nid. Decoding keeps o.nid and runs only once a full kLocoObjectBytes
    // answer came, so a partial object never overwrites o.
    Request(m, 0x17, 0x27, 0, 6);
    WEXACAN_PutU16(m, 0, WEXACAN_StationNID);
    WEXACAN_PutU16(m, 2, uint32_t(o.nid));
    if (!Exchange(m, kObjectWaitMs, kLocoObjectBytes, a)) return 0;
    WEXACAN_DecodeLocoObject(a.data, o);
    return 1;
  }
  if (o.placeholder) {
    WEXACAN_LogAdd("WEXACAN_ObjectWrite nid=" + to_string(o.nid) + " not read: nothing sent !");
    return 0;
  }
  Request(m, 0x17, 0x27, 1, kLocoObjectBytes);
  WEXACAN_EncodeLocoObject(o, m.data);
  if (!Exchange(m, kObjectWaitMs, 0, a)) return 0;
  // The record is now what the station holds: its name as the object carries it.
  o.fzna = WEXACAN_StationText(o.fzna, kLocoObjectNameBytes - 1).held;
  return 1;
}

std::optional<int> WEXACAN_GetFunction(int address, int f) {
  WEXACAN_Message m, a;
  Request(m, 0x02, 0x04, 0, 4);
  WEXACAN_PutU16(m, 0, uint32_t(address));
  WEXACAN_PutU16(m, 2, uint32_t(f));
  // nullopt lets the caller tell an unknown state from an off one; otherwise any nonzero byte 4
  // gives 1.
  if (!Exchange(m, kDataWaitMs, 5, a)) return std::nullopt;
  return a.data[4] != 0 ? 1 : 0;
}

void WEXACAN_SetFunction(int address, int f, int value) {
  WEXACAN_Message m;
  Request(m, 0x02, 0x04, 1, 6);
  WEXACAN_PutU16(m, 0, uint32_t(address));
  WEXACAN_PutU16(m, 2, uint32_t(f));
  WEXACAN_PutU16(m, 4, uint32_t(value));
  // Sends without waiting; an answer is handled later by the dispatcher, like any unasked message
  // of this group and command.
  WEXACAN_SendFrame(m);
}

std::optional<int> WEXACAN_ReadParameter(int nid, uint32_t tag, int show) {
  std::string text = Lang(923) + " (tag=" + to_string(tag) + ") ... ";
  // The status line first shows the request with "... " before the wait, then the same text with
  // the result appended.
  ShowParamStatus(show, text);
  WEXACAN_Message m, a;
  Request(m, 0x18, 0x0A, 0, 6);
  WEXACAN_PutU16(m, 0, DeviceNid(nid));
  WEXACAN_PutU32(m, 2, tag);
  std::optional<int> value;
  if (Exchange(m, kDataWaitMs, 8, a)) {
    // The value is the 16-bit word at offset 6 of the answer.
    value = WEXACAN_GetU16(a, 6);
    text += "ok ! (v=" + to_string(*value) + ")";
  } else {
    text += "Timeout !";
  }
  ShowParamStatus(show, text);
  return value;
}

int WEXACAN_WriteParameter(int nid, uint32_t tag, int value, int show) {
  std::string text = Lang(924) + " (tag=" + to_string(tag) + ",v=" + to_string(value) + ") ... ";
  ShowParamStatus(show, text);
  WEXACAN_Message m, a;
  Request(m, 0x18, 0x0A, 1, 8);
  WEXACAN_PutU16(m, 0, DeviceNid(nid));
  WEXACAN_PutU32(m, 2, tag);
  WEXACAN_PutU16(m, 6, uint32_t(value));
  // Any matched answer counts as success; its content is not read.
  const int ok = Exchange(m, kDataWaitMs, 0, a) ? 1 : 0;
  text += ok ? "ok !" : "Timeout !";
  ShowParamStatus(show, text);
  return ok;
}

int WEXACAN_ParameterWalk(int nid, uint32_t previousTag, WEXACAN_ParamEntry& e) {
  // Reset first, so a failed step leaves a default entry and returns 0.
  e = WEXACAN_ParamEntry{};
  WEXACAN_Message m, a;
  Request(m, 0x18, 0x0C, 0, 8);
  WEXACAN_PutU16(m, 0, DeviceNid(nid));
  // Bytes 2 and 3 are 1 and 0, then the tag the walk continues from goes at offset 4.
  m.data[2] = 1;
  m.data[3] = 0;
  WEXACAN_PutU32(m, 4, previousTag);
  if (!Exchange(m, kDataWaitMs, kParamEntryHead, a)) return 0;
  return WEXACAN_ParseParamEntry(a.data, a.len, e);
}

std::string WEXACAN_DeviceTypeName(int objectClass) {
  switch (objectClass) {
    case 0x0000: return Lang(1031);
    case 0x2F00: return Lang(1032);
    case 0x3000: return Lang(1033);
    case 0x3200: return Lang(1034);
    case 0x5040: return "VK28";
    case 0x5080: return "VK29";
    case 0xD000: return "Kolvi";
    default: return "";
  }
}

int WEXACAN_LocoObjectToCab(int number, LocoStateRecord& loco) {
  VK40_LocoObject o;
  o.nid = number;
  // On a failed read loco stays untouched; only name, picture and function symbols are copied.
  if (!WEXACAN_ObjectWrite(0, o)) return 0;
  loco.name = o.fzna;
  loco.picture = o.fzpi;
  for (int i = 0; i < kLocoFunctionSymbols; ++i) loco.fn_symbol[i] = o.fxid[size_t(i)];
  return 1;
}
