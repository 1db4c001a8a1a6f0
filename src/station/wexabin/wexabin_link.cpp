// The DIDAZ link: port, detection, poll step, send, receive and wait.

#include "base/app_state.h"
#include "base/log.h"
#include "base/settings.h"
#include "station/core/commlog.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/transport/serial.h"
#include "station/transport/station_clock.h"
#include "station/wexabin/wexabin.h"
#include "station/wexabin/wexabin_answers.h"

// The default transport is this module's POSIX serial port; tests replace the pointer, not the
// object.
static PosixSerial g_port;
SerialTransport* WEXABIN_Transport = &g_port;
int WEXABIN_Seq = 0;
int WEXABIN_RestorePower = 0;
int64_t WEXABIN_LastQuery = 0;
WexabinRx WEXABIN_RxBuffer;

namespace {

constexpr const char* kReadFrame = "WEXABIN_ReadFrame";

// A leading slash marks a device path; anything else is taken as a port number.
int IsPath(const std::string& com) { return !com.empty() && com[0] == '/'; }

// The port failed under us (adapter unplugged): it is closed, and every wait
// ends at once; the next poll step releases the connection.
void PortLost() {
  // link_open makes this run once per loss, although several nested reads may see the same
  // failure.
  if (CS_Interface.link_open == 0) return;
  CS_Interface.link_open = 0;
  WEXABIN_Transport->Close();
  WEXABIN_RxBuffer.Clear();
  Log_Line("WEXABIN port " + WEXABIN_PortLabel(Settings.com) + " lost (" + WEXABIN_Transport->Error() + ") !");
}

void LogRxTrouble() {
  if (int o = WEXABIN_RxBuffer.TakeOverflows())
    System_LogDropped(kReadFrame, std::string(kReadFrame) + " : " + std::to_string(o) +
                                      " frame(s) without end dropped, resync !");
  // Dropped noise is reset without being logged; only frames given up for length are reported.
  WEXABIN_RxBuffer.TakeDropped();
}

}  // namespace

SerialParams WEXABIN_PortParams() {
  SerialParams p;
  p.baud = 57600;
  p.data_bits = 8;
  p.stop_bits = 1;
  p.parity = 'N';
  p.rtscts = 1;
  return p;
}

std::string WEXABIN_PortLabel(const std::string& com) { return IsPath(com) ? com : "COM" + com; }

std::string WEXABIN_DevicePath(const std::string& com) {
  if (IsPath(com)) return com;
  // Only one to three digits pass, so std::stoi receives a plain small number. An empty, long or
  // non-numeric setting yields "" without any query.
  if (com.empty() || com.size() > 3 || com.find_first_not_of("0123456789") != std::string::npos) return "";
  // The query is held only around the single lookup and released before returning.
  ComPort_WMIQuery();
  std::string device = ComPort_DeviceName(std::stoi(com));
  ComPort_WMIRelease();
  return device;
}

int WEXABIN_Open() {
  const std::string com = Settings.com;
  Log_Add("WEXABIN_Open " + (IsPath(com) ? com : "com" + com) + " ... ");
  // Resetting the record keeps link_open at 0 until the port really opens. The sequence restarts
  // at 0 and stale received bytes are discarded.
  System_ResetRecord(CS_Interface);
  WEXABIN_Seq = 0;
  WEXABIN_RxBuffer.Clear();
  std::string device = WEXABIN_DevicePath(com);
  if (device.empty()) {
    Log_Line("failed ! (no serial port " + com + ")");
    return 0;
  }
  if (!WEXABIN_Transport->Open(device, WEXABIN_PortParams())) {
    Log_Line("failed ! (" + WEXABIN_Transport->Error() + ")");
    return 0;
  }
  Log_Line("ok");
  CS_Interface.link_open = 1;
  System_DropLogReset();
  return 1;
}

void WEXABIN_Close() {
  // The transport and buffer are cleared even when the link is not marked open. The record reset
  // and the log line happen only for a link that was open.
  int wasOpen = CS_Interface.link_open;
  WEXABIN_Transport->Close();
  WEXABIN_RxBuffer.Clear();
  if (!wasOpen) return;
  System_ResetRecord(CS_Interface);
  Log_Line("WEXABIN_Close");
}

void WEXABIN_DrainInput() {
  // Buffered bytes are discarded too, so a late answer to an earlier request cannot be mistaken
  // for the next one's.
  WEXABIN_RxBuffer.Clear();
  if (!CS_Interface.link_open) return;
  // What is waiting, within one receive budget: a flood waits for the next call.
  ReceiveBudget budget;
  uint8_t scratch[256];
  // Reads until the port has nothing, a read fails (which closes the link), or the budget runs
  // out.
  while (budget.Take()) {
    int n = WEXABIN_Transport->Read(scratch, int(sizeof scratch));
    if (n < 0) PortLost();
    if (n <= 0) return;
  }
}

void WEXABIN_SendFrame(const WEXABIN_Request& request) {
  if (!CS_Interface.link_open) return;
  // Draining may lose the port, hence the second link_open check before writing.
  WEXABIN_DrainInput();
  if (!CS_Interface.link_open) return;
  Log_Add(" ->" + WEXABIN_FormatFrame(request) + " ");
  std::vector<uint8_t> frame = WEXABIN_EncodeFrame(request, uint8_t(WEXABIN_Seq));
  // The sequence number advances even when the write fails.
  WEXABIN_Seq = WEXABIN_NextSeq(WEXABIN_Seq);
  if (WEXABIN_Transport->Write(frame.data(), int(frame.size()))) return;
  // A failed write on a port that is still open is only logged; a closed port counts as lost.
  if (!WEXABIN_Transport->IsOpen())
    PortLost();
  else
    Log_Add("(not sent: " + WEXABIN_Transport->Error() + ") ");
}

int WEXABIN_ReadFrame(WEXABIN_Answer& answer) {
  if (!CS_Interface.link_open) return 0;
  ReceiveBudget budget;
  std::vector<uint8_t> raw;
  uint8_t chunk[kWexabinRxCapacity];
  while (true) {
    // Frames already cut are decoded before more is read. Bad ones are logged and skipped, so one
    // call may consume several frames.
    while (WEXABIN_RxBuffer.Next(raw)) {
      switch (WEXABIN_DecodeFrame(raw.data(), raw.size(), answer)) {
        case kWexabinFrameOk:
          LogRxTrouble();
          System_LinkHeard();
          Log_Add(" <-" + WEXABIN_FormatFrame(answer) + " ");
          return 1;
        case kWexabinWrongCrc:
          System_LogDropped(kReadFrame, std::string(kReadFrame) + " <-" + WEXABIN_FormatFrame(answer) + " wrong crc");
          break;
        default:
          System_LogDropped(kReadFrame, std::string(kReadFrame) + " : malformed frame of " +
                                            std::to_string(raw.size()) + " bytes dropped !");
          break;
      }
    }
    LogRxTrouble();
    // The budget bounds how many port reads one call makes while looking for a good frame.
    if (!budget.Take()) return 0;
    // Asking for no more than Space() means Push accepts every byte read.
    int n = WEXABIN_Transport->Read(chunk, WEXABIN_RxBuffer.Space());
    if (n < 0) PortLost();
    // 0 with nothing waiting, so the wait step returns and is called again later.
    if (n <= 0) return 0;
    WEXABIN_RxBuffer.Push(chunk, n);
  }
}

int WEXABIN_WaitReply(int timeoutMs, const WEXABIN_Request& asked, int stage, WEXABIN_Answer& answer, int& abort,
                      int abortAllowed) {
  answer = WEXABIN_Answer{};
  int got = 0;
  const int pump = CS_PumpEvents;
  // Without abortAllowed, event pumping is turned off so the user cannot abort; the earlier
  // setting is restored afterwards.
  if (!abortAllowed) CS_PumpEvents = 0;
  System_Wait(
      timeoutMs,
      [&] {
        WEXABIN_Answer frame;
        while (WEXABIN_ReadFrame(frame)) {
          if (WEXABIN_Answers(frame, asked, stage)) {
            answer = frame;
            got = 1;
            return 1;
          }
          // A late answer to an earlier request, a repeated one or another request's: not
          // this request's answer, whatever its kind.
          Log_Add("(not the answer) ");
        }
        // A lost port ends the wait at once, with got still 0.
        return CS_Interface.link_open ? 0 : 1;  // a lost port brings no answer
      },
      abort);
  CS_PumpEvents = pump;
  return got;
}

void WEXABIN_Poll() {
  if (CS_Interface.link_open == 0) {
    // The loss is reported and the connection released only when the device had been found and was
    // online.
    if (CS_Interface.online == 1 && CS_Interface.system == 1) {
      CommLog_Line(1, 1, "DIDAZ " + WEXABIN_PortLabel(Settings.com) + " lost !");
      CommLog_Led(1, 0);
      System_Release();
    }
    return;
  }
  // The track query is the link's keep-alive: after a period, and more often while the
  // device is not heard.
  if (System_KeepAliveDue(kWexabinQueryMs, WEXABIN_LastQuery)) {
    int abort = 0;
    const int heard = WEXABIN_TrackPwrQuery(abort);
    // The time is taken after the query, so the period counts from its end, whether or not the
    // device answered.
    WEXABIN_LastQuery = Station_NowMs();
    // Only a successful query triggers the re-read of a drive the device did not acknowledge.
    if (heard) WEXABIN_DeviceHeard();
  }
}

namespace {

void DetectFailed(const std::string& debugText, const std::string& commText) {
  Log_Line(debugText);
  CommLog_Append(1, 2, commText);
  CommLog_Led(1, 0);
}

// Track on a moment after the device was found, and the first query at once.
void SwitchTrackOn() {
  Log_Line("WEXABIN_DetectSys: wait " + std::to_string(kWexabinPowerPauseMs / 1000) + "s before TrackPwr on");
  int abort = 0;
  // The step never ends the pause early, so only a user abort shortens it.
  System_Wait(kWexabinPowerPauseMs, [] { return 0; }, abort);
  // Track power is marked on before the request; it is set back to 0 if the request times out or
  // is aborted.
  CS_Interface.output_on[0] = 1;
  CS_Interface.status_dirty = 1;
  if (!abort && WEXABIN_TrackPwr(1, abort)) {
    Log_Line("WEXABIN_DetectSys: WEXABIN_TrackPwr ok");
  } else {
    CS_Interface.output_on[0] = 0;
    Log_Line(abort ? "WEXABIN_DetectSys: WEXABIN_TrackPwr user abort" : "WEXABIN_DetectSys: WEXABIN_TrackPwr timeout");
  }
  // Placing the last query more than one period in the past makes a query due at the next poll
  // step.
  WEXABIN_LastQuery = Station_NowMs() - kWexabinQueryMs - 1;
}

}  // namespace

int WEXABIN_DetectSys() {
  // Defaults before detection: 28 functions and one output. A firmware at or below
  // kWexabinF12Firmware later lowers the functions to 12.
  CS_Interface.prog_track_active = 0;
  CS_Interface.functions = 28;
  CS_Interface.outputs = 1;
  WEXABIN_RestorePower = 0;
  Log_Add("WEXABIN_DetectSys : ");
  CommLog_Line(1, 2, "Detect system ... ");
  const WEXABIN_Request detect = WEXABIN_MakeRequest({0x10, 0x0D, 0x00});
  WEXABIN_SendFrame(detect);
  WEXABIN_Answer a;
  int abort = 0;
  // Two seconds for the detect answer, with user abort allowed.
  if (!WEXABIN_WaitReply(2000, detect, kWexabinAck, a, abort, 1)) {
    DetectFailed(abort ? " user abort !" : " timeout !", abort ? "user abort !" : "timeout !");
    return 0;
  }
  WexabinDevice dev;
  switch (WEXABIN_ParseDetect(a, dev)) {
    case kDetectWrongAnswer:
      DetectFailed(" wrong answer !", "wrong answer !");
      return 0;
    case kDetectOtherDevice:
      DetectFailed(" device type " + std::to_string(dev.type) + " !", "device type " + std::to_string(dev.type) + " !");
      return 0;
    case kDetectVkrb:
      break;
  }
  const std::string name = dev.name;
  const int firmware = dev.firmware;
  CS_Interface.firmware = uint64_t(firmware);
  Log_Line(name + " " + std::to_string(firmware));
  // For a firmware that is too old, system stays 0 and 0 is returned, so Connect closes the port.
  if (firmware < kWexabinMinFirmware) {
    CommLog_Append(1, 2, name + " firmware too old ! Update firmware !");
    CommLog_Led(1, 0);
    return 0;
  }
  System_DeviceText = dev.description;
  CS_Interface.name = name;
  CS_Interface.system = 1;
  // online and system are set only here, after a supported device with adequate firmware has
  // answered.
  CS_Interface.link_open = 1;
  CS_Interface.online = 1;
  CommLog_Append(1, 2, name + " found");
  CommLog_Led(1, 1);
  if (firmware <= kWexabinF12Firmware) {
    CS_Interface.functions = 12;
    CommLog_Append(1, 2, " (only -F12)");
  }
  // The track query every few seconds is the link's keep-alive.
  System_LinkWatch(kWexabinQueryMs);
  SwitchTrackOn();
  return 1;
}

int WEXABIN_Connect() {
  // Nothing happens, and nothing is logged, when the serial link is not enabled.
  if (Settings.com_use == 0) return 0;
  const std::string port = WEXABIN_PortLabel(Settings.com);
  App_State.connection_text = "";
  CommLog_Line(1, 2, "DIDAZ " + port + " open ... ");
  if (!WEXABIN_Open()) {
    CommLog_Append(1, 2, "failed !");
    CommLog_Led(1, 0);
    System_RenewMainTitle();
    return 0;
  }
  CommLog_Append(1, 2, "ok");
  CommLog_Led(1, 1);
  if (!WEXABIN_DetectSys()) {
    // A port that opened but found no supported device is closed again before returning.
    WEXABIN_Close();
    CommLog_Line(1, 1, "DIDAZ not found !");
    CommLog_Led(1, 0);
    System_RenewMainTitle();
    return 0;
  }
  // The connection text is built from the description that DetectSys stored.
  App_State.connection_text = System_DeviceText + "  ONLINE  (" + port + ")";
  CommLog_Line(1, 1, App_State.connection_text);
  CommLog_Led(1, 1);
  System_RenewMainTitle();
  return 1;
}
