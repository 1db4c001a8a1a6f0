#pragma once
// The DIDAZ (the maker's update and programming device) over a serial port:
// link (port, detection, poll, send, receive, wait) and operations (track power,
// emergency stop, track query, loco read and drive, CV read and write on the
// programming track and on the main). Strictly request and answer: one request
// outstanding, the port's input drained before each request, and a frame taken as the
// answer only where it names the request (WEXABIN_Answers).
//
// The port is reached only through WEXABIN_Transport (a SerialTransport), which
// tests replace. Waits run in 1 ms steps on the station clock through
// System_Wait; received bytes go through the bounded accumulator WexabinRx.

#include <cstdint>
#include <string>

#include "station/core/loco_state.h"
#include "station/wexabin/wexabin_frame.h"

class SerialTransport;
struct SerialParams;

// The link's transport; a test may put a fake in before connecting.
extern SerialTransport* WEXABIN_Transport;
extern int WEXABIN_Seq;            // sequence number of the next frame
extern int WEXABIN_RestorePower;   // 1 after a CV request: the next loco access sends the power state first
extern int64_t WEXABIN_LastQuery;  // clock of the last track query
extern WexabinRx WEXABIN_RxBuffer;

inline constexpr int kWexabinMinFirmware = 0x4019;     // older devices are refused
inline constexpr int kWexabinF12Firmware = 0x3D05;     // at or below: F0..F12, stop as speed 0
inline constexpr int kWexabinMainReadFirmware = 0x4051; // CV reads on the main
inline constexpr int kWexabinQueryMs = 5000;            // track query period of the poll step
inline constexpr int kWexabinPowerPauseMs = 2000;       // after detection, before track on
inline constexpr int kWexabinDeviceVkrb = 4;

// The port settings of the DIDAZ: 57600 baud, 8N1, RTS/CTS.
SerialParams WEXABIN_PortParams();
// The port as the texts show it: "COM" + n for a number in `com`, or the device
// path itself when `com` starts with "/".
std::string WEXABIN_PortLabel(const std::string& com);
// The device to open for `com`: the path itself, or serial port n of the device
// list; "" when there is none.
std::string WEXABIN_DevicePath(const std::string& com);

// Link.
// Fills the core's dispatch table with these operations (at start-up).
void WEXABIN_RegisterOps();
int WEXABIN_Connect();
int WEXABIN_Open();
void WEXABIN_Close();
int WEXABIN_DetectSys();
void WEXABIN_Poll();
void WEXABIN_SendFrame(const WEXABIN_Request& request);
int WEXABIN_ReadFrame(WEXABIN_Answer& answer);
// Waits for the answer to `asked` (its `stage`, WEXABIN_Answers): any other frame is logged
// as not the answer and the wait goes on. 1 with the answer.
int WEXABIN_WaitReply(int timeoutMs, const WEXABIN_Request& asked, int stage, WEXABIN_Answer& answer, int& abort,
                      int abortAllowed);
void WEXABIN_DrainInput();

// Operations.
// The track's state (status word, volts, power on) from the device: 1 when it answered the
// query (or no device is connected), 0 when it did not or answered something else.
int WEXABIN_TrackPwrQuery(int& abort);
int WEXABIN_TrackPwr(int on, int& abort);
int WEXABIN_E_Stop(int& abort);
int WEXABIN_GetLoco(LocoStateRecord& loco);
// The cab's drive: `command` is sent as taken; what the device acknowledged reaches `cab`
// (1), else the cab keeps what the device held (0). The request carries the drive and
// F0..F12, and F13..F28 too where the device takes them (functions not 12) and the command
// knows them all; a request that would carry a state nobody knows is not sent (0), except a
// stop, which carries a function nobody knows off. The cab asks the device first
// (System_AskLoco).
int WEXABIN_LocoControl(const LocoStateRecord& command, LocoStateRecord& cab);
// The device's drive request carries F13..F28 only all together.
inline constexpr int kWexabinFirstUpper = 13, kWexabinLastUpper = 28;
// How many states nobody knows a drive request for a press of function `pressed` (-1: a
// drive control) would carry: the drive (whole: a control sets only its part of it), F0..F12,
// and F13..F28 for a press on one of them. The function pressed is the user's choice.
int WEXABIN_UnknownCarried(const LocoStateRecord& loco, int pressed);
// The poll step heard the device: after a drive it did not acknowledge, the cab's loco is read
// again, so that the cab shows what a device that resumed carried out.
void WEXABIN_DeviceHeard();
// A press on one of F13..F28 of a loco whose answer the device gave without them (it never
// tells them): those nobody knows (the one pressed too) are taken as off, as the keys then
// show them, so that the user's next press sends them so. 1 when any was taken; 0 where the
// device tells them, or where a state below F13 or the drive is unknown too.
int WEXABIN_TakeUntoldUpper(LocoStateRecord& loco, int pressed);
int WEXABIN_ReadCV(int address, int cv, int& value, int& abort);
int WEXABIN_WriteCV(int address, int cv, int value, int& abort);
// The pause between CV tries: track queries one after another for `ms`. 1 when the user
// aborted it (the access ends).
int WEXABIN_WaitPolling(int ms);
