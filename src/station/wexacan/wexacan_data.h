#pragma once
// The VK40's data objects and device parameters on the wire: counting, listing,
// reading, naming, writing and deleting objects (loco objects, accessories, the
// CAN devices on the station's bus), one loco function, and the configuration
// parameters of a CAN device.
//
// The record of a loco object lives here, with its 182-byte wire form and the
// parser of a parameter entry as pure functions; the loco database windows
// (stationdata) build on them. Every operation takes only the answer that names
// what it asked (WEXACAN_IsAnswer), so a late or repeated answer to one request,
// or another participant's, is never taken for the next; an answer shorter than
// the bytes read from it counts as none (with a log line).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/codepage.h"
#include "station/core/loco_state.h"
#include "station/wexacan/wexacan_message.h"

// The four 16-bit values of a list answer.
struct WEXACAN_DataEntry {
  uint16_t index = 0;   // position of the object in its class
  uint16_t id = 0xFFFF; // object id; 0xFFFF = no object (end of the list)
  uint16_t s = 0;       // status word (loco objects: bit 15 = deleted)
  uint16_t t = 0;       // a further word, shown by the object viewer
};

inline constexpr int kLocoFunctionSymbols = 64;

// One loco object of the station. Numbers are 16-bit on the wire.
struct VK40_LocoObject {
  int32_t nid = 0;    // object id = the loco's address
  int32_t fzgr = 0;   // group, carried through
  std::string fzna;   // name (at most 31 characters on the wire)
  int32_t fzpi = 0;   // loco-image number
  int32_t fzta = 0;   // speedometer symbol number
  int32_t vmaxf = 0;
  int32_t vmaxb = 0;
  int32_t rang = 0;
  int32_t trac = 1;   // traction code 0..3
  int32_t epoc = 2;   // era code 0..6
  int32_t count = 276;  // country number
  std::array<int32_t, kLocoFunctionSymbols> fxid{};  // symbol of F0..F63
  int32_t deleted = 0;  // set by the loco list from the status word
  // The fields are the placeholders of a read that did not come ("??", every number 0), not
  // the station's object: nothing of them is written, exported or shown as the station's.
  bool placeholder = false;

  bool operator==(const VK40_LocoObject&) const = default;
};

// Every field but nid to its default.
void VK40_LocoObject_Init(VK40_LocoObject& o);

inline constexpr int kLocoObjectBytes = 182;
inline constexpr int kLocoObjectNameBytes = 32;  // the last one always 0
inline constexpr int kLocoNameMax = 30;          // characters of a name message
inline constexpr int kObjectWaitMs = 200;        // objects and names
inline constexpr int kDataWaitMs = 1000;         // every other query
inline constexpr uint32_t kWexacanClear1F = 0x011E0002;  // delete command 0x1F from here on

// The first maxChars characters of a UTF-8 text in the station's code page
// (0x20 for a character it lacks), and the text the station holds of it.
CodePageText WEXACAN_StationText(const std::string& text, int maxChars);
std::string WEXACAN_TextToBytes(const std::string& text, int maxChars);

// Every number of the object travels as 16 bits: 0..65535.
inline constexpr int32_t kLocoObjectNumberMax = 65535;
// A number held within 0..65535 (its nearest end when beyond).
int32_t WEXACAN_HeldObjectNumber(int64_t v);

// The object's wire form (182 bytes into out); a number beyond 0..65535 is
// sent held at the range's nearest end, never cut to its low bits.
void WEXACAN_EncodeLocoObject(const VK40_LocoObject& o, uint8_t* out);
// Fills the record from an object answer of at least 182 bytes (offsets 0..3
// are not read; nid and deleted stay); it is no placeholder.
void WEXACAN_DecodeLocoObject(const uint8_t* data, VK40_LocoObject& o);
// The placeholders of a read that did not come: name "??", every number 0, marked so.
void WEXACAN_ResetLocoObject(VK40_LocoObject& o);

// One entry of a device's parameter table (answer of the parameter walk).
struct WEXACAN_ParamEntry {
  uint32_t tag = 0;
  uint16_t flags = 0;  // bit 15 inactive, 14 group header, 13 read-only, 12 option text
  uint16_t minimum = 0;
  uint16_t maximum = 0;
  std::string unit;
  std::string name;
};
inline constexpr int kParamEntryHead = 20;
// 1 when len holds an entry (at least 20 bytes); texts keep the bytes 0x21..0x7E.
int WEXACAN_ParseParamEntry(const uint8_t* data, int len, WEXACAN_ParamEntry& e);

// Operations (results 1 success, 0 failure unless stated).
int WEXACAN_DataCount(int objectClass);  // -1 without an answer
int WEXACAN_DataListIndex(int objectClass, int index, WEXACAN_DataEntry& entry);
// The object after `id`: 1 an entry (its id above `id`), 0 the end of the list, -1 no answer
// (entry.id 0xFFFF).
int WEXACAN_DataListNext(int id, WEXACAN_DataEntry& entry);
int WEXACAN_DataClear(int nid);
int WEXACAN_LocoName(int mode, LocoStateRecord& loco);
// Mode 0 reads object o.nid into o (1); a read that was not answered leaves o as it was (0).
// Mode 1 writes o (1 when the station answered); a placeholder is never sent (0).
int WEXACAN_ObjectWrite(int mode, VK40_LocoObject& o);
// The state (0 off, 1 on) of function f of the loco; none when the station did not answer.
std::optional<int> WEXACAN_GetFunction(int address, int f);
void WEXACAN_SetFunction(int address, int f, int value);
// The parameter's value; none when the device did not answer (no value stands in
// for the one that was not read).
std::optional<int> WEXACAN_ReadParameter(int nid, uint32_t tag, int show);
// 1 when the device acknowledged the value.
int WEXACAN_WriteParameter(int nid, uint32_t tag, int value, int show);
// The entry after the one tagged `previousTag` (0: the first); 1 when one came.
int WEXACAN_ParameterWalk(int nid, uint32_t previousTag, WEXACAN_ParamEntry& e);
std::string WEXACAN_DeviceTypeName(int objectClass);

// Reads loco object `number` and, when it was read, puts its name, picture and
// function symbols into the cab's record; 1 when read.
int WEXACAN_LocoObjectToCab(int number, LocoStateRecord& loco);

// Status line of the device-parameter window, where `show` sends the progress.
inline constexpr int kParamStatusLine = 12566;
