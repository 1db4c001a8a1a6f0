#pragma once
// The VK40 command station over LAN: one WEXACAN message per UDP datagram.
// Link (open, identify, detect, keep alive, receive and dispatch) and the
// loco, track and programming operations.

#include <cstdint>
#include <string>

#include "station/core/loco_state.h"
#include "station/wexacan/wexacan_message.h"

class UdpTransport;

// Link state.
extern uint16_t WEXACAN_OwnNID;
extern uint16_t WEXACAN_StationNID;
extern uint32_t WEXACAN_SysUID;
extern uint16_t WEXACAN_AppCode;
extern int WEXACAN_PortOpen;
extern int WEXACAN_IdentityRead;
extern int WEXACAN_LocoBusy;
extern int64_t WEXACAN_LastSend;
extern int64_t WEXACAN_InfoTime;
// The link's transport; a test may put a fake in before connecting.
extern UdpTransport* WEXACAN_Transport;

inline constexpr uint32_t kWexacanMinFirmware = 0x011C0001;     // 01.28.0001
inline constexpr uint32_t kWexacanLocoDataFirmware = 0x011D027B; // 01.29.0635
inline constexpr int kWexacanKeepAliveMs = 3000;
// Closing leaves programming mode only when the station was heard this recently.
inline constexpr int kWexacanCloseHeardMs = 2 * kWexacanKeepAliveMs;
inline constexpr const char* kWexacanProgramName = "WVT 4.19";

// Link.
int WEXACAN_Connect();
int WEXACAN_Open();
int WEXACAN_Ping();
int WEXACAN_DetectSys();
void WEXACAN_Close();
void WEXACAN_Poll();
// Sends the keep-alive when it is due (System_KeepAliveDue): from the poll step and from
// every wait for the station.
void WEXACAN_KeepAlive();
void WEXACAN_SendFrame(WEXACAN_Message& m);
int WEXACAN_ReadFrame(WEXACAN_Message& m);
// An answer counts only for the request it names: 1 when m has the request's group, command
// and mode and its fields name what the request asked (the loco, function, object, index,
// tag, device, port or CV). A message that names nothing of it is another request's answer
// (a late one, a repeated one, another participant's) or a report.
int WEXACAN_IsAnswer(const WEXACAN_Message& request, const WEXACAN_Message& m);
// 1 when m is the station's programming information on the CV access `request`.
int WEXACAN_IsCvInfo(const WEXACAN_Message& request, const WEXACAN_Message& m);
// 1 when m is the identity message of a command station (not another device of its bus).
int WEXACAN_IsStationIdentity(const WEXACAN_Message& m);
// Waits for the answer to `request` (WEXACAN_IsAnswer); every message that arrives meanwhile
// is dispatched, the answer too.
int WEXACAN_WaitReply(int timeoutMs, const WEXACAN_Message& request, WEXACAN_Message& answer, int& abort);
// Takes in what is waiting (an earlier request's late answers, dispatched as reports), sends
// the request at the start of the wait's first step and waits for its answer.
int WEXACAN_SendAndWaitReply(WEXACAN_Message& request, int timeoutMs, WEXACAN_Message& answer, int& abort);
// The same for the programming information on a CV access (WEXACAN_IsCvInfo).
int WEXACAN_SendAndWaitCvInfo(WEXACAN_Message& request, int timeoutMs, WEXACAN_Message& info, int& abort);
void WEXACAN_DrainInput();
void WEXACAN_ProcessMessage(const WEXACAN_Message& m);
int WEXACAN_ReadValue(int objectId, int tag, uint32_t& value);
uint32_t WEXACAN_StationUID();
// Own network id from the settings and the own address ("" = none known).
uint16_t WEXACAN_ComputeOwnNID(int nidAuto, int nid, const std::string& ownIp);

// Loco report handlers (applied to the given record).
// A speed word the station answered when asked.
int WEXACAN_ParseVehicleSpeed(const WEXACAN_Message& m, LocoStateRecord& loco);
// A speed word the station reported of itself: the echo of the cab's own drive changes
// nothing (Loco_DriveReported). 1 when the record changed.
int WEXACAN_VehicleSpeedReported(const WEXACAN_Message& m, LocoStateRecord& loco);
void WEXACAN_Convert_FAHRZEUG_FUNKTION_SCHALTEN(const WEXACAN_Message& m, LocoStateRecord& loco);
void WEXACAN_Convert_FAHRZEUG_Sonder_FUNKTION_SCHALTEN(const WEXACAN_Message& m, LocoStateRecord& loco);
void WEXACAN_BiDi_Report(const WEXACAN_Message& m);

// The station's debug log (wvtdebug_vk40.log), beside the program's debug log and only while
// that one is open.
void WEXACAN_OpenDebugLog();
void WEXACAN_CloseDebugLog();
int WEXACAN_DebugLogIsOpen();
void WEXACAN_LogStationText(const WEXACAN_Message& m);
// The station's texts carry its clock (data 0) and their sender (data 4): a clock of the
// station's own that goes back is a station that started again while connected
// (System_StationRestarted). A new link knows no clock yet.
void WEXACAN_StationClock(const WEXACAN_Message& m);
void WEXACAN_ForgetStationClock();

void WEXACAN_Log(const std::string& text);
void WEXACAN_LogAdd(const std::string& text);

// Loco, track and programming operations.
int WEXACAN_ProgTrack(int on);
int WEXACAN_TrackPwr(int track, int on, int& abort);
int WEXACAN_E_Stop(int track, int& abort);
void WEXACAN_Switch(int address, int state);
void WEXACAN_SetLoco(LocoStateRecord& loco);
// The cab's drive: `command` is sent as taken (its speed word and each function it holds
// otherwise than the station as far as known); what went out reaches `cab` (the cab's record).
void WEXACAN_LocoControl(const LocoStateRecord& command, LocoStateRecord& cab);
void WEXACAN_ManRg(LocoStateRecord& loco, int which);
void WEXACAN_Get_Fahrzeug(LocoStateRecord& loco);
void WEXACAN_QueryLocoData(int address, LocoStateRecord& loco);
void WEXACAN_ParseLocoData(const WEXACAN_Message& m, LocoStateRecord& loco);
int WEXACAN_ReadCV(int address, int cv, int& value, int& abort);
int WEXACAN_WriteCV(int address, int cv, int value, int& abort);

// Connection test window of the interface settings.
void WEXACAN_TestDialog();

// Fills the core's dispatch table with the WEXACAN operations (at start-up).
void WEXACAN_RegisterOps();
