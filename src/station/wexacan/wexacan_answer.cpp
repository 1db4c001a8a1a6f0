// Which message answers which request. Every wait for the station takes only the
// answer that names what its request asked; the rest is dispatched as the station's
// reports and the wait goes on.

#include <initializer_list>

#include "station/wexacan/wexacan.h"

namespace {

// A field of the answer that names what was asked: `bytes` bytes at `at` in the
// answer hold what the request carries at `asked`.
struct Same {
  int at, asked, bytes;
};

uint32_t Field(const WEXACAN_Message& m, int pos, int bytes) {
  if (bytes == 1) return m.data[pos];
  return bytes == 2 ? WEXACAN_GetU16(m, pos) : WEXACAN_GetU32(m, pos);
}

int Holds(const WEXACAN_Message& m, int pos, int bytes) { return pos + bytes <= m.len ? 1 : 0; }

int AllSame(const WEXACAN_Message& request, const WEXACAN_Message& m, std::initializer_list<Same> fields) {
  for (const Same& f : fields)
    if (!Holds(m, f.at, f.bytes) || Field(m, f.at, f.bytes) != Field(request, f.asked, f.bytes)) return 0;
  return 1;
}

constexpr uint16_t kNoObject = 0xFFFF;

// A CV access (group 0x16, commands 0x08 and 0x09) asks for the CV at request data 4
// and, on the main, for the loco at 2 (on the programming track 0 goes out there and
// the station's address field is not compared). The message names them at adrAt and cvAt.
int NamesCvAccess(const WEXACAN_Message& request, const WEXACAN_Message& m, int adrAt, int cvAt) {
  if (!Holds(m, adrAt, 2) || !Holds(m, cvAt, 2)) return 0;
  const uint16_t address = WEXACAN_GetU16(request, 2);
  if (WEXACAN_GetU16(m, cvAt) != WEXACAN_GetU16(request, 4)) return 0;
  return address == 0 || WEXACAN_GetU16(m, adrAt) == address ? 1 : 0;
}

}  // namespace

int WEXACAN_IsStationIdentity(const WEXACAN_Message& m) {
  return m.group == 0x0A && m.cmd == 0x00 && m.len >= 6 && m.nid >= 0xC000 && m.nid <= 0xC0FF &&
                 (WEXACAN_GetU16(m, 4) >> 8) == 0x10
             ? 1
             : 0;
}

int WEXACAN_IsAnswer(const WEXACAN_Message& request, const WEXACAN_Message& m) {
  // A report the station sends of itself, or the answer to a set where a query was made
  // (and the other way round), is another message of the same kind.
  if (m.group != request.group || m.cmd != request.cmd || m.mode != request.mode) return 0;
  switch ((request.group << 8) | request.cmd) {
    case 0x0201:  // loco mode: the loco
    case 0x0202:  // speed word: the loco
      return AllSame(request, m, {{0, 0, 2}});
    case 0x0204:  // a function: the loco and the function
    case 0x0205:  // MAN or RG: the loco and the selector
      return AllSame(request, m, {{0, 0, 2}, {2, 2, 2}});
    case 0x0701:  // the object at an index: that index, or the end of the class
      return AllSame(request, m, {{0, 4, 2}}) || (Holds(m, 2, 2) && WEXACAN_GetU16(m, 2) == kNoObject);
    case 0x0702:  // the object after an id: one with a higher id, or the end of the list
      return Holds(m, 0, 2) &&
                     (WEXACAN_GetU16(m, 0) == kNoObject || WEXACAN_GetU16(m, 0) > WEXACAN_GetU16(request, 2))
                 ? 1
                 : 0;
    case 0x0721:  // a name read: the loco (a write's acknowledgement names nothing)
      return request.mode == 0 ? AllSame(request, m, {{2, 2, 2}}) : 1;
    case 0x0808:  // a value: the object and the tag
      return AllSame(request, m, {{0, 0, 2}, {2, 2, 2}});
    case 0x0A00:  // the ping: the station's own identity, not another device's
      return WEXACAN_IsStationIdentity(m);
    case 0x1600:  // programming-track mode: the station and the port
      return AllSame(request, m, {{0, 0, 2}, {2, 2, 1}});
    case 0x1608:  // CV read: the loco on the main and the CV
      return NamesCvAccess(request, m, 2, 4);
    case 0x1609:  // CV write: the same, in the short acknowledgement from byte 0 on
      return m.len == 7 ? NamesCvAccess(request, m, 0, 2) : NamesCvAccess(request, m, 2, 4);
    case 0x1708:  // loco data: the loco
      return AllSame(request, m, {{2, 2, 2}});
    case 0x1727:  // loco object: read names it at 0 as asked at 2, write as sent at 0
      return request.mode == 0 ? AllSame(request, m, {{0, 2, 2}}) : AllSame(request, m, {{0, 0, 2}});
    case 0x180A:  // device parameter: the device and the tag
      return AllSame(request, m, {{0, 0, 2}, {2, 2, 4}});
    case 0x180C:  // parameter walk: the device, and never the entry asked after
      return AllSame(request, m, {{0, 0, 2}}) && Holds(m, 4, 4) &&
                     WEXACAN_GetU32(m, 4) != WEXACAN_GetU32(request, 4)
                 ? 1
                 : 0;
    default:
      // The count of a class, the delete of an object and PORT OPEN name nothing of what
      // was asked: the wait drains what came before the request, and takes the first one.
      return 1;
  }
}

int WEXACAN_IsCvInfo(const WEXACAN_Message& request, const WEXACAN_Message& m) {
  return m.group == 0x16 && m.cmd == 0x02 && m.len >= 10 && NamesCvAccess(request, m, 2, 4) ? 1 : 0;
}
