#include "update/update_link.h"

#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "station/transport/serial.h"
#include "station/transport/station_clock.h"
#include "station/wexabin/wexabin.h"
#include "update/update_state.h"

static PosixSerial g_port;
SerialTransport* Update_Transport = &g_port;

namespace {

std::string g_rx;   // bytes received and not yet taken by a reader
int g_open = 0;
std::string g_device;  // the device the port was opened on

// The port failed under the job (adapter unplugged, device switched off): no
// answer can come any more, so this is no silence of the decoder. The port is
// closed, the debug log names it, and the job ends early as after Cancel: every
// wait ends at once, the finish step sends nothing, says that the device is gone
// and what the decoder is left with, and the machine goes back to idle.
void PortLost() {
  const std::string why = Update_Transport->Error();
  Update_Transport->Close();
  g_open = 0;
  g_rx.clear();
  Log_Line("VKRB port " + WEXABIN_PortLabel(Settings.com) + " (" + g_device + ") lost (" + why + ") !");
  Update_EndEarly(kEndedPortLost);
}

// Moves waiting bytes into the buffer.
void Pull() {
  if (!g_open) return;
  uint8_t chunk[512];
  for (int rounds = 0; rounds < 64; ++rounds) {
    const int n = Update_Transport->Read(chunk, int(sizeof chunk));
    if (n < 0) PortLost();
    if (n <= 0) return;
    g_rx.append(reinterpret_cast<const char*>(chunk), size_t(n));
  }
}

// Waits until `done` holds or the time is up, polling Cancel every 10 ms (unless the wait
// must run to its end: Cancel is then taken by the next step).
template <typename Done>
int WaitFor(int timeoutMs, Done done, bool cancellable = true) {
  const int64_t start = Station_NowMs();
  int64_t lastPoll = start;
  for (;;) {
    Pull();
    if (done()) return 1;
    if (!g_open) return 0;
    const int64_t now = Station_NowMs();
    if (now - start > timeoutMs) return 0;
    if (now - lastPoll >= 10) {
      lastPoll = now;
      if (cancellable && Update_PollCancel()) return 0;
    }
    Station_SleepMs(1);
  }
}

std::string Bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(uint8_t(b));
  return s;
}

}  // namespace

std::string VKRB_DeviceLabel() { return "DIDAZ " + WEXABIN_PortLabel(Settings.com); }

int VKRB_OpenPort(int rts, const std::string& label) {
  VKRB_ClosePort();
  g_rx.clear();
  SerialParams p;
  p.baud = 38400;
  p.data_bits = 8;
  p.stop_bits = 2;
  p.parity = 'N';
  p.rtscts = 0;
  p.rts = rts;
  const std::string device = WEXABIN_DevicePath(Settings.com);
  if (device.empty() || !Update_Transport->Open(device, p)) {
    Update_Host->LogAdd(label + " " + Lang(1101), 2);
    return 0;
  }
  g_open = 1;
  g_device = device;
  Update_Host->LogAdd(label + " ok", 1);
  return 1;
}

void VKRB_ClosePort() {
  if (g_open) Update_Transport->Close();
  g_open = 0;
  g_rx.clear();
}

int VKRB_PortOpen() { return g_open; }

int VKRB_Send(const std::string& bytes) {
  if (!g_open || bytes.empty()) return 0;
  if (Update_Transport->Write(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()))) return 1;
  // A port that failed is closed by its transport; a full one merely missed these bytes.
  if (!Update_Transport->IsOpen()) PortLost();
  return 0;
}

void VKRB_SendSpaced(const std::string& bytes) {
  for (char c : bytes) {
    if (!VKRB_Send(std::string(1, c)) && !g_open) return;
    Update_Transport->Drain();
    Tools_DelayMicroseconds(kVkrbGapUs);
  }
}

void VKRB_FlushInput() {
  if (g_open) {
    Update_Transport->DiscardInput();
    if (!Update_Transport->IsOpen()) PortLost();
  }
  g_rx.clear();
}

int VKRB_ReadLine(int timeoutMs, std::string& line) {
  line.clear();
  size_t cut = std::string::npos;
  const int got = WaitFor(timeoutMs, [&] {
    cut = g_rx.find('\r');
    return cut != std::string::npos || g_rx.size() > size_t(kVkrbFrameMax);
  });
  if (!got) return kReplyNone;
  if (cut == std::string::npos) {
    line.swap(g_rx);   // too long for any answer: taken whole, it matches none
    return kReplyOk;
  }
  line = g_rx.substr(0, cut + 1);
  g_rx.erase(0, cut + 1);
  return kReplyOk;
}

int VKRB_ReadBytes(int timeoutMs, int n, std::string& bytes) {
  bytes.clear();
  if (n <= 0 || n > kVkrbFrameMax) return kReplyNone;
  if (!WaitFor(timeoutMs, [&] { return g_rx.size() >= size_t(n); })) return kReplyNone;
  bytes = g_rx.substr(0, size_t(n));
  g_rx.erase(0, size_t(n));
  return kReplyOk;
}

int VKRB_ReadByte(int timeoutMs) {
  std::string b;
  return VKRB_ReadBytes(timeoutMs, 1, b) ? uint8_t(b[0]) : -1;
}

int VKRB_ReadAnswer(int timeoutMs) {
  int byte = -1;
  WaitFor(timeoutMs, [&] {
    if (g_rx.empty()) return false;
    byte = uint8_t(g_rx[0]);
    g_rx.erase(0, 1);
    return true;
  }, false);
  return byte;
}

int Update_Wait(int ms) {
  const int64_t start = Station_NowMs();
  int64_t lastPoll = start;
  while (Station_NowMs() - start < ms) {
    const int64_t now = Station_NowMs();
    if (now - lastPoll >= 10) {
      lastPoll = now;
      Update_PollCancel();
    }
    Station_SleepMs(1);
  }
  return Update_PollCancel();
}

int VKRB_IsPositive(int byte) {
  return byte >= 0 && !Tools_BitTest(byte, 0) && Tools_BitTest(byte, 3) && !Tools_BitTest(byte, 6) ? 1 : 0;
}

uint8_t VKRB_Crc8(const std::string& bytes, uint8_t start) {
  return WEXABIN_Crc8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), start);
}

// SUSI frames: a five-byte head, then the body whose CRC-8 (start 0) closes the frame.
namespace {
std::string Susi(const std::string& head, const std::string& body) {
  return head + body + char(VKRB_Crc8(body, 0));
}
}  // namespace

std::string VKRB_SusiReadFrame(int cv0) {
  return Susi(Bytes({0, 0, 0, 2, 1}), Bytes({1, 0, 0, 0, (cv0 >> 8) & 0xFF, cv0 & 0xFF}));
}

std::string VKRB_SusiWriteFrame(int cv0, int value) {
  return Susi(Bytes({0, 0, 0, 0, 1}), Bytes({2, 0, 0, 0, (cv0 >> 8) & 0xFF, cv0 & 0xFF, value & 0xFF}));
}

std::string VKRB_SusiStartFrame() { return Susi(Bytes({0, 0, 0, 0, 1}), Bytes({4, 0x55, 0xAA})); }

std::string VKRB_SusiBlockFrame(int block, const std::string& data256) {
  const uint32_t address = uint32_t(block) * 256u;
  return Susi(Bytes({0, 0, 0, 0, 1}), Bytes({5, 0xFF, int(address >> 24), int(address >> 16) & 0xFF,
                                             int(address >> 8) & 0xFF, int(address & 0xFF)}) +
                                          data256);
}

std::string VKRB_SusiEndFrame() { return Susi(Bytes({0, 0, 0, 0, 0}), Bytes({7, 0x55, 0xAA, 0})); }

std::string VKRB_WriteFrame(int variant, int cv0, int value) {
  const int hi = (cv0 >> 8) & 0xFF, lo = cv0 & 0xFF, v = value & 0xFF;
  if (variant == 0) return Bytes({2, 0xAA, hi, lo, v});
  return Bytes({6, 0xAA, hi, lo, VKRB_Crc8(Bytes({hi, lo, v}), 0), v});
}

std::string VKRB_BlockFrame(int variant, int block, const std::string& data256) {
  const std::string number = Bytes({(block >> 8) & 0xFF, block & 0xFF});
  if (variant == 0) return Bytes({3, 0x55}) + number + data256 + char(VKRB_Crc8(data256, 0));
  return Bytes({5, 0x55}) + number + data256 + char(VKRB_Crc8(number + data256, 0x55));
}

std::string VKRB_SoftwareBlock(int block, const std::string& data) {
  std::string frame = char(uint8_t(block)) + data;
  uint8_t x = 0;
  for (char c : frame) x ^= uint8_t(c);
  return frame + char(x);
}
