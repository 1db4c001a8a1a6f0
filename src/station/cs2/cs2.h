#pragma once
// The Maerklin Central Station 2/3 over LAN: TCP to port 15731, every CAN
// message one 13-byte frame (mcs_frame.h). The program is a bus member of its
// own (UID, hash, version, device id); it answers the station's pings and
// requests for its description.
//
// Link (open, send, receive, handler, wait, ping, power, stop, programming-track
// mode), connection and detection with the GFP's measurement channels, the poll
// step, loco, CV and accessory operations, the station's loco list from its
// configuration streams, and the station windows (information 30, loco list 31,
// progress 32, network test). The core reaches it through System_McsOps.

#include <cstdint>
#include <string>
#include <vector>

#include "station/core/loco_state.h"
#include "station/cs2/mcs_frame.h"
#include "station/cs2/mcs_stream.h"

class TcpTransport;

struct MCS_LinkRecord {
  uint64_t own_uid = 0x83120099;
  int32_t own_version = 1043;       // 4.19
  uint64_t own_serial = 0x32670452;
  int32_t cs_found = 0;
  int32_t own_hash = 0x8312;
  uint64_t cs_uid = 0;
  int32_t cs_version = 0;
  int32_t gfp_found = 0;
  uint64_t gfp_uid = 0;
  int32_t gfp_version = 0;
  int32_t slot_main = 0, slot_volt = 0, slot_prog = 0;
  int32_t list_row = 0;
};
extern MCS_LinkRecord MCS_Link;

struct MCS_DeviceRecord {
  int32_t measure_count = 0;
  int32_t config_count = 0;
  uint64_t serial = 0;
  std::string article;
  std::string name;
};
extern MCS_DeviceRecord MCS_Device;

struct MCS_Channel {
  int32_t number = 0;  // 0 = slot empty
  int32_t exponent = 0;
  float factor = 1.0f;
  int32_t colour1 = 0, colour2 = 0, colour3 = 0, colour4 = 0;
  int32_t zero = 0;
  int32_t range_end1 = 0, range_end2 = 0, range_end3 = 0, range_end4 = 0;
  std::string name, start_text;
  float start_value = 0;
  std::string end_text;
  float end_value = 0;
  std::string unit;
};
inline constexpr int kMcsChannelSlots = 10;  // slot 0 stays empty
extern MCS_Channel MCS_Channels[kMcsChannelSlots];

extern McsRxBuffer MCS_RxBuffer;
extern int64_t MCS_LastSend;
// Set when the station closed or reset the connection; the next poll step
// releases the connection.
extern int MCS_LinkLost;
// The link's transport; a test may put a fake in before connecting.
extern TcpTransport* MCS_Transport;

extern std::vector<MCS_LocoEntry> MCS_LocoList;

inline constexpr int kMcsPingMs = 1000;
inline constexpr int kMcsAnswerMs = 1000;
inline constexpr int kMcsCvMs = 4000;
inline constexpr int kMcsDescriptionMs = 3000;
inline constexpr int kMcsStreamMs = 4000;
inline constexpr int kMcsMeasureEveryMs = 2000;
inline constexpr int kMcsMinFirmware = 0x0204;

// Link.
int MCS_Open_Interface();
void MCS_SendFrame(const MCS_Frame& f);
void MCS_SendBytes(const uint8_t* bytes, int count);
int MCS_ReadFrame(MCS_Frame& f);
void MCS_Receive_All();
void MCS_HandleCommand(const MCS_Frame& f);
int MCS_LocoIdMatches(uint32_t id);
int MCS_ReadFrameTout(int timeoutMs, const MCS_Frame& request, MCS_Frame& answer, int& abort);
// The same for a request that went out with another hash (configuration streams).
int MCS_ReadFrameToutHash(int timeoutMs, const MCS_Frame& request, uint16_t requestHash, MCS_Frame& answer,
                          int& abort);
int MCS_Ping();
int MCS_TrackPwr(int output, int on, int& abort);
int MCS_E_Stop(int output, int& abort);
// Enters (1) or leaves (0) the program's programming-track mode; neither switches track power.
int MCS_PowerState(int mode);
// The physical value of a raw measured value; 0 when the channel's scale is empty
// (its end equals its zero), which is logged.
int MCS_Get_SystemStatus_Value(const MCS_Channel& c, int raw, double& value);
void MCS_LogLine(const std::string& text);
void MCS_LogAppend(const std::string& text);

// Connection, detection, poll.
int MCS_Connect();
void MCS_Close();
void MCS_Poll();
int MCS_DetectSys();
int MCS_Get_Configuration();
int MCS_Get_MessChannel(int slot, MCS_Channel& c);

// Loco, CV and accessory operations.
void MCS_GetLoco(LocoStateRecord& loco);
// 1 when every frame of the command was answered; a frame left unanswered ends the
// command there (logged), and what follows it was not sent.
// The cab's drive: `command` is sent as taken, part by part, each part awaiting its
// answer; each answered part reaches `cab`. 0 when a part went unanswered (the rest is not sent).
int MCS_SetLoco(const LocoStateRecord& command, LocoStateRecord& cab);
int MCS_LocoControl(const LocoStateRecord& command, LocoStateRecord& cab);
int MCS_ReadCV(int address, int cv, int& value, int& abort);
int MCS_WriteCV(int address, int cv, int value, int& abort);
void MCS_Switch(int address, int state);
uint32_t MCS_LocoId(const LocoStateRecord& loco);

// Loco list. Each read gives 1 also for a stream cut short: what arrived is parsed.
int MCS_Locnames_Get();
int MCS_Loc_Get_Data(int i);
int MCS_ReadLocoList();
// Why the last MCS_ReadLocoList did not get the whole list ("incomplete: ..." with the user's
// stop or the station's silence, as the VK40's tables say it); empty when it did.
std::string MCS_LocoListCutShort();
void MCS_NameSuffix(LocoStateRecord& loco);
// Whether the cab can drive a loco of the list: a DCC loco by its address, an mfx loco by its
// station id; a loco of another protocol has no id the cab could send.
bool MCS_CanDrive(const MCS_LocoEntry& e);
// Row r of the list becomes the cab's loco through the cab's selection (the station is asked
// for it); 0 and nothing changes for a loco the cab cannot drive.
int MCS_TakeLoco(int r);

// Windows.
void MCS_InfoWindow();
// 1 when the user chose a loco from the station's list.
int MCS_LocoListDialog();
void MCS_TestDialog();

// Fills the core's dispatch table with the CS2/3 operations (at start-up).
void MCS_RegisterOps();

inline constexpr int kMcsInfoWindow = 30;
inline constexpr int kMcsListWindow = 31;
inline constexpr int kMcsProgressWindow = 32;
inline constexpr int kMcsInfoGrid = 11164;
inline constexpr int kMcsListGrid = 11165;
inline constexpr int kMcsProgressBar = 11166;
inline constexpr int kMcsInfoClose = 11776;
inline constexpr int kMcsListTake = 11777;
inline constexpr int kMcsListCancel = 11778;
inline constexpr int kMcsListRead = 11779;
// The network test window and its gadgets (stop is kGadgetCancel).
inline constexpr int kMcsTestWindow = 11744;
inline constexpr int kMcsTestList = 12900;
inline constexpr int kMcsTestStart = 12901;
inline constexpr int kMcsTestClose = 12902;
