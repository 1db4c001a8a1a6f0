// The station's loco list from its configuration files: "loknamen" (names and
// numbers) and "lokinfo" per loco (id, address, protocol), each read as a
// configuration stream; the name suffix of a list loco.

#include "base/lang.h"
#include "base/log.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/station_clock.h"

using std::to_string;

std::vector<MCS_LocoEntry> MCS_LocoList;

namespace {

constexpr int kTextReading = 1267;
constexpr int kTextReadingStopped = 1544, kTextStationSilent = 1553;   // "incomplete: ..." and why

// How the last reading of the list ended: 0 read whole, else the text that says why not.
int g_listCutShort = 0;

// A stream the list did not get whole: the user's stop, else the station's silence.
void CutShort(int abort) {
  if (g_listCutShort == 0) g_listCutShort = abort ? kTextReadingStopped : kTextStationSilent;
}

enum StreamResult { kStreamFailed = 0, kStreamRead = 1, kStreamShort = 2 };

struct StreamQuery {
  std::vector<std::string> texts;  // one query frame each
  std::string who;                 // "MCS_Locnames_Get", "MCS_Loc_Get_Data"
  std::string ack_timeout;         // log line without an acknowledgement
  std::string stream_timeout;      // log line for a missing packet; the byte count follows
};

// Sends the query and receives its stream. kStreamRead with every line; a
// stream cut short (a packet of another length, or longer than its 4000 ms)
// gives what arrived and kStreamShort, which the readers take as read (with the
// log line saying what was missing); kStreamFailed without lines.
int ReadStream(const StreamQuery& q, std::vector<std::string>& lines, McsStream& s) {
  lines.clear();
  s = McsStream{};
  const uint16_t hash = uint16_t(MCS_Link.own_hash);
  MCS_Frame query = MCS_Request(kMcsConfigQuery, hash, 8);
  for (const std::string& t : q.texts) {
    MCS_PutText8(query, t);
    MCS_SendFrame(query);
  }
  MCS_Frame f;
  int abort = 0;
  if (!MCS_ReadFrameToutHash(kMcsAnswerMs, query, hash, f, abort)) {
    MCS_LogLine(q.ack_timeout);
    CutShort(abort);
    return kStreamFailed;
  }
  const int64_t start = Station_NowMs();
  const MCS_Frame streamRequest = MCS_Request(kMcsConfigStream, hash, 0);
  // A station that sends no acknowledgement starts with the stream itself.
  int have = f.command == kMcsConfigStream;
  int step = kMcsStreamMore, stale = 0;
  std::string why;
  while (true) {
    if (!have && !MCS_ReadFrameToutHash(kMcsAnswerMs, streamRequest, hash, f, abort)) {
      MCS_LogLine(q.stream_timeout + to_string(s.bytes.size()));
      CutShort(abort);
      return kStreamFailed;
    }
    have = 0;
    if (!s.have_header && f.dlc == kMcsDataMax) {
      // A data packet before any header: the rest of an earlier stream that was
      // cut short still coming in. It is no part of this one.
      if (stale++ == 0) MCS_LogLine(q.who + " CMD_CFGDAT_STREAM packets of an earlier stream skipped");
    } else {
      const int header = !s.have_header;
      step = MCS_StreamFeed(s, f, why);
      if (header && s.have_header)
        MCS_LogLine(q.who + " 0x21 len=" + to_string(s.len) + " crc=" + Str_Format("%.4X", {int(s.crc)}));
      if (step != kMcsStreamMore) break;
    }
    if (Station_NowMs() - start > kMcsStreamMs) {
      why = "longer than " + to_string(kMcsStreamMs) + "ms";
      break;
    }
  }
  if (!s.have_header) {
    if (step != kMcsStreamBroken) why = "no header within " + to_string(kMcsStreamMs) + "ms";
    MCS_LogLine(q.who + " CMD_CFGDAT_STREAM " + why + " !");
    CutShort(abort);
    return kStreamFailed;
  }
  int dropped = 0;
  std::string error;
  if (!MCS_StreamLines(s.bytes, lines, dropped, error)) {
    MCS_LogLine(q.who + " CMD_CFGDAT_STREAM " + error + " !");
    CutShort(abort);
    return kStreamFailed;
  }
  if (dropped > 0) MCS_LogLine(q.who + " more than " + to_string(kMcsStreamLinesMax) + " lines: " + to_string(dropped) + " dropped !");
  if (step != kMcsStreamComplete) {
    MCS_LogLine(q.who + " CMD_CFGDAT_STREAM short (" + why + "): " + to_string(s.bytes.size()) + " of " +
                to_string(s.len) + " bytes !");
    CutShort(abort);
    return kStreamShort;
  }
  return kStreamRead;
}

std::string Part(const std::string& bytes, size_t from) { return from < bytes.size() ? bytes.substr(from, 8) : ""; }

}  // namespace

int MCS_Locnames_Get() {
  MCS_LocoList.clear();
  StreamQuery q{{"loknamen", "0 9999"},
                "MCS_Locnames_Get",
                "MCS_Locnames_Get CMD_CONFIG_QUERY 'loknamen' TIMEOUT !",
                "MCS_Locnames_Get CMD_CFGDAT_STREAM 'loknamen' TIMEOUT ! n="};
  std::vector<std::string> lines;
  McsStream s;
  const int r = ReadStream(q, lines, s);
  if (r == kStreamFailed) return 0;
  if (r == kStreamRead)
    MCS_LogLine("MCS_Locs_Get_Name crc=" + Str_Format("%4X", {int(s.running)}) + "/" +
                Str_Format("%4X", {int(s.crc)}) + " len=" + to_string(s.len) + "/" + to_string(s.bytes.size()));
  int dropped = 0;
  MCS_ParseLoknamen(lines, MCS_LocoList, dropped);
  if (dropped > 0) MCS_LogLine("MCS_Locnames_Get more than " + to_string(kMcsLocoMax) + " locos: " + to_string(dropped) + " dropped !");
  for (size_t i = 0; i < MCS_LocoList.size(); i++)
    MCS_LogLine("Lok i=" + to_string(i) + " nr=" + to_string(MCS_LocoList[i].nr) + " name=" + MCS_LocoList[i].name);
  return 1;
}

int MCS_Loc_Get_Data(int i) {
  if (i < 0 || i >= int(MCS_LocoList.size())) return 0;
  MCS_LogLine("MCS_Loc_Get_Data loco=" + to_string(i));
  MCS_Receive_All();
  MCS_LocoEntry& e = MCS_LocoList[size_t(i)];
  MCS_ParseLokinfo({}, e);
  StreamQuery q{{"lokinfo", Part(e.name_bytes, 0), Part(e.name_bytes, 8)},
                "MCS_Loc_Get_Data",
                "MCS_Loc_Get_Data CMD_CONFIG_QUERY 'lokinfo' loco=" + e.name + " TIMEOUT !",
                "MCS_Loc_Get_Data CMD_CFGDAT_STREAM 'lokinfo' loco=" + e.name + " TIMEOUT ! j="};
  std::vector<std::string> lines;
  McsStream s;
  const int r = ReadStream(q, lines, s);
  if (r == kStreamFailed) return 0;
  for (const std::string& l : lines) MCS_LogLine(l);
  MCS_ParseLokinfo(lines, e);
  MCS_LogLine("Lok i=" + to_string(i) + " nr=" + to_string(e.nr) + " name=" + e.name + " adr=" + to_string(e.adresse) +
              " typ=" + to_string(e.typ) + " uid=0x" + Str_Format("%4X", {e.uid}) + " mfxuid=0x" +
              Str_Format("%8X", {int64_t(uint32_t(e.mfxuid))}));
  return 1;
}

int MCS_ReadLocoList() {
  g_listCutShort = 0;
  if (!MCS_Locnames_Get()) return 0;
  const int count = int(MCS_LocoList.size());
  if (count == 0) return 1;
  const int main = gui::IsWindow(kMainWindow) ? kMainWindow : -1;
  // Read from the loco list dialog the main window is blocked already and must
  // stay so until the dialog closes.
  const bool mainWasBlocked = main >= 0 && gui::IsWindowDisabled(main);
  if (main >= 0) gui::DisableWindow(main, true);
  gui::OpenWindow(kMcsProgressWindow, 0, 0, 300, 70, Lang(kTextReading) + " ...",
                  gui::WindowTitleBar | (main >= 0 ? gui::WindowParentCentered : gui::WindowScreenCentered), main);
  gui::ProgressBarGadget(kMcsProgressBar, 20, 20, 260, 20, 0, count - 1);
  gui::SetGadgetColor(kMcsProgressBar, gui::ColorBack, 0xEEEEEE);
  for (int i = 0; i < count; i++) {
    // A stop given while the station answered the loco before ends the reading here too.
    if (i > 0 && !System_CheckAbort()) {
      MCS_LogLine("MCS_ReadLocoList user abort ! i=" + to_string(i));
      CutShort(1);
      break;
    }
    if (!MCS_Loc_Get_Data(i)) break;
    if (gui::IsGadget(kMcsProgressBar)) gui::SetGadgetState(kMcsProgressBar, i);
  }
  if (main >= 0 && !mainWasBlocked) gui::DisableWindow(main, false);
  gui::CloseWindow(kMcsProgressWindow);
  return 1;
}

std::string MCS_LocoListCutShort() { return g_listCutShort ? Lang(g_listCutShort) : std::string(); }

void MCS_NameSuffix(LocoStateRecord& loco) {
  for (const MCS_LocoEntry& e : MCS_LocoList) {
    if (e.typ == 1 && loco.protocol == 1 && loco.address == e.adresse) {
      loco.name = e.name + " (DCC)";
      return;
    }
    if (e.typ == 2 && loco.protocol == 2 && int64_t(uint32_t(loco.cs_uid)) == e.uid) {
      loco.name = e.name + " (mfx)";
      return;
    }
  }
  loco.name = "";
}

bool MCS_CanDrive(const MCS_LocoEntry& e) {
  if (e.typ == 1) return Loco_IsAddress(e.adresse);
  return e.typ == 2 && e.uid >= kMcsMfxFirst && e.uid <= kMcsMfxLast;
}

int MCS_TakeLoco(int r) {
  if (r < 0 || r >= int(MCS_LocoList.size())) return 0;
  const MCS_LocoEntry& e = MCS_LocoList[size_t(r)];
  if (!MCS_CanDrive(e)) return 0;
  MCS_Link.list_row = r;
  Loco_ChooseListLoco(int32_t(e.adresse), e.typ, e.typ == 2 ? int32_t(uint32_t(e.uid)) : 0);
  return 1;
}
