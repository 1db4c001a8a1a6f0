#pragma once
// The Roco Z21 over LAN: UDP datagrams to port 21105 of the station, each
// carrying one or more packets. Link (open, detect, keep alive, receive and
// dispatch), loco, CV, programming-track and turnout operations, test window.

#include <cstdint>
#include <string>

#include "station/core/loco_state.h"
#include "station/z21/z21_packet.h"

class UdpTransport;

// The datagram last taken: its bytes, and where its next packet starts while
// more than one packet was in it.
inline constexpr int kZ21DatagramMax = 2048;
struct Z21RxBuffer {
  int count = 0;
  uint8_t bytes[kZ21DatagramMax] = {};
  int pending = 0;
  int offset = 0;
};
extern Z21RxBuffer RocoZ21_RxBuffer;

extern int64_t RocoZ21_LastSend;
extern int RocoZ21_DriveBusy;
extern int RocoZ21_ProgUse;
extern int64_t RocoZ21_ProgUseTick;
// The station answered the keep-alive's question for this client's broadcast flags with others
// than it was given: it restarted (or dropped the client). The next poll step takes it up.
extern int RocoZ21_Restarted;
// The link's transport; a test may put a fake in before connecting.
extern UdpTransport* RocoZ21_Transport;

inline constexpr uint32_t kZ21BroadcastFlags = 0x00040105;
inline constexpr int kZ21KeepAliveMs = 2000;
inline constexpr int kZ21ProgLeaveMs = 4000;
inline constexpr int kZ21TurnoutPulseMs = 10;

// Link.
int RocoZ21_Connect();
int RocoZ21_Open_Interface();
int RocoZ21_DetectSys();
int RocoZ21_Ping();
void RocoZ21_Close();
void RocoZ21_Poll();
int RocoZ21_E_Stop(int output, int& abort);
int RocoZ21_TrackPwr(int output, int on, int& abort);
void RocoZ21_SendFrame(const RocoZ21_Packet& p);
int RocoZ21_ReadFrame(RocoZ21_Packet& p);
// Compares header, for LAN_X the X-header and (but for LOCO_INFO) DB0.
int RocoZ21_Matches(const RocoZ21_Packet& got, const RocoZ21_Packet& expected);
int RocoZ21_WaitReply(int timeoutMs, const RocoZ21_Packet& expected, RocoZ21_Packet& reply, int& abort);
void RocoZ21_DrainInput();
void RocoZ21_Dispatch(const RocoZ21_Packet& p);
void RocoZ21_LogLine(const std::string& text);
void RocoZ21_LogAppend(const std::string& text);

// Loco, CV, programming-track and turnout operations.
// Enters (1) or leaves (0) the program's programming-track mode. Leaving sends nothing: the
// station leaves its service mode when the user switches its track power.
int RocoZ21_ProgTrack(int on);
void RocoZ21_GetLoco(LocoStateRecord& loco);
// The cab's drive: `command` is sent as taken (drive byte and every function group); what
// went out reaches `cab`.
void RocoZ21_LocoControl(const LocoStateRecord& command, LocoStateRecord& cab);
void RocoZ21_SetLoco(const LocoStateRecord& command, LocoStateRecord& cab);
int RocoZ21_ReadCV(int address, int cv, int& value, int& abort);
int RocoZ21_WriteCV(int address, int cv, int value, int& abort);
void RocoZ21_Switch(int address, int state);

// Connection test window of the interface settings.
void RocoZ21_TestDialog();

// Fills the core's dispatch table with the Z21 operations (at start-up).
void RocoZ21_RegisterOps();

// The test window and its gadgets (cancel is kGadgetCancel). The gadgets have numbers of
// their own: 11741 and up are the bit editor's labels.
inline constexpr int kZ21TestWindow = 11740;
inline constexpr int kZ21TestList = 12903;
inline constexpr int kZ21TestStart = 12904;
inline constexpr int kZ21TestClose = 12905;
