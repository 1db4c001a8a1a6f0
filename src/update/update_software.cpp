// Decoder software through the update device: the device's update mode, the
// item selection of the VK decoders with its block upload, and the GLT commands
// of the other decoders with their packet upload.
#include <algorithm>
#include <cstdio>

#include "base/lang.h"
#include "config/model/family.h"
#include "station/transport/serial.h"
#include "station/transport/station_clock.h"
#include "update/update_link.h"
#include "update/update_state.h"
#include "update/update_steps.h"
#include "update/wsu_file.h"

namespace {

constexpr int kNakLimit = 9;        // the ninth negative block answer in a row ends the upload
constexpr int kMissLimit = 30;      // so does the thirtieth missing one
constexpr int kPacketNakLimit = 6;  // packets of the other decoders
constexpr int kRetryOffset[9] = {0, 0, 1, 0, 1, 0, 2, -2, 3};
constexpr int kPacket = 64;         // the other decoders take their software in packets of this size

UpdateHost& Host() { return *Update_Host; }

void Fail(const std::string& text) {
  Host().LogAdd(text, 2);
  Update_EndOnFailure();
}

const UpdateItem* SelectedItem() {
  const int i = Update_State.item;
  return i >= 0 && size_t(i) < Update_Items.size() ? &Update_Items[size_t(i)] : nullptr;
}

std::string Hex(uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

std::string Progress(int k, int total) { return "Block:" + std::to_string(k) + "/" + std::to_string(total); }

// Every check of the item, made before the job sends the decoder its first byte: an item that
// cannot be sent whole is refused while the decoder still holds its old software. Its payload
// must fill whole blocks.
bool ItemSendable(const UpdateItem& item, int bs) {
  const int64_t payload = int64_t(item.size) - 2;
  if (payload > 0 && payload % bs == 0) return true;
  Fail(Lang(1118) + " - " + Lang(1177));
  return false;
}

// The first pass of an upload, of an item ItemSendable took.
void StartUpload(const UpdateItem& item, int bs, const std::string& prefix) {
  const int64_t payload = int64_t(item.size) - 2;
  Host().LogAdd(prefix, 0);
  Update_State.totalBlocks = int(payload / bs);
  Update_State.block = 0;
  Update_State.failures = 0;
  Update_State.misses = 0;
  Host().ProgressRange(0, Update_State.totalBlocks - 1);
  Update_State.startMs = Station_NowMs();
  Update_State.started = 1;
}

void ShowProgress(const std::string& prefix) {
  const int k = Update_State.block, total = Update_State.totalBlocks;
  Host().LogReplace(prefix + Progress(k, total), 0);
  Host().Progress(k);
  Host().Status(Update_TimeText(Update_State.startMs, k, total, k));
}

// Shows the progress of the current block and gives the position of its first
// byte; -1 (and the end of the job) when the block would reach past the item.
int64_t BlockStart(const UpdateItem& item, int bs, const std::string& prefix) {
  ShowProgress(prefix);
  const int64_t first = int64_t(item.offset) + 2 + int64_t(Update_State.block) * bs;
  if (first + bs - 1 <= int64_t(item.offset) + item.size - 1) return first;
  Update_Wait(500);
  Host().LogAdd(Lang(1115), 1);
  Update_Phase = kUpdateFinish;
  return -1;
}

// A missing answer: a failure line that the next progress line replaces.
void Missing(const std::string& failText) {
  if (Update_State.abort) return;
  Host().LogAdd(failText, 2);
  if (++Update_State.misses >= kMissLimit) Update_EndOnFailure();
}

void Finished(const std::string& prefix) {
  Host().LogReplace(prefix + "ok " + Progress(Update_State.block, Update_State.totalBlocks), 1);
  Host().LogAdd(Lang(1115), 1);
  Update_Phase = kUpdateFinish;
}

}  // namespace

void VKRB_Connect() {
  if (!VKRB_OpenPort(1, VKRB_DeviceLabel())) {
    Update_Phase = kUpdateIdle;
    return;
  }
  VKRB_Send("\r");
  if (Update_Wait(10)) return;
  VKRB_FlushInput();
  VKRB_Send("KIRAB_EIN\r");
  if (Update_Wait(50)) return;
  std::string line;
  if (!VKRB_ReadLine(500, line)) {
    if (!Update_State.abort) Fail("DIDAZ timeout !");
    return;
  }
  if (line == "OK\r" || line == "\x15OK\r") {
    Host().LogAdd("DIDAZ ok !", 1);
    Update_State.started = 0;
    Update_Phase = kUpdatePrepare;
    return;
  }
  Fail("DIDAZ " + Lang(1102));
}

void VKRB_ConnectPlain() {
  if (!VKRB_OpenPort(1, VKRB_DeviceLabel())) {
    Update_Phase = kUpdateIdle;
    return;
  }
  VKRB_Send("\r");
  if (Update_Wait(10)) return;
  Update_Phase = kUpdatePrepare;
}

void VKRB_Leave() {
  VKRB_Send("\rKIRAB_AUS\r");
  // A port lost during the job has nothing left to wait for.
  if (VKRB_PortOpen()) {
    Update_Transport->Drain();
    Update_Transport->SetRts(0);
    Update_Wait(500);
  }
  VKRB_ClosePort();
  Update_Phase = kUpdateIdle;
}

void VKRB_SelectItem() {
  Host().SelectItem(-1);
  Host().LogAdd(Lang(1120) + " ... ", 0);
  Update_State.started = 0;
  if (Update_Wait(500)) return;
  std::string pattern;
  for (int i = 0; i < 40; ++i) pattern += "\xEF\xBF";
  VKRB_SendSpaced(pattern);
  if (Update_Wait(10)) return;
  for (size_t i = 0; i < Update_Items.size(); ++i) {
    if (Update_Wait(10)) return;
    const UpdateItem& item = Update_Items[i];
    VKRB_Send(std::string(1, char(uint8_t(item.id))));
    const int answer = VKRB_ReadByte(25);
    if (Update_State.abort) return;
    if (!VKRB_IsPositive(answer)) continue;
    Update_State.typeCode = item.id;
    Decoder_TypeName(item.id, 1);
    Update_State.name = Decoder_ModelName;
    Update_State.item = int(i);
    Host().SelectItem(int(i));
    Host().LogReplace(Lang(1120) + " - " + Update_State.name + " (" + std::to_string(item.id) + ")", 1);
    Update_Phase = kUpdateTransfer;
    return;
  }
  Host().LogReplace(Lang(1120) + " - " + Lang(1102), 2);
  Update_EndOnFailure();
}

void VKRB_UploadBlocks() {
  const UpdateItem* item = SelectedItem();
  if (!item) {
    Fail(Lang(1120) + " - " + Lang(1102));
    return;
  }
  const int bs = item->kind == 2 ? 64 : 32;
  const std::string prefix = Lang(1118) + " ... ";
  const auto at = [&](int64_t pos) { return uint8_t(Update_Data[size_t(pos)]); };
  if (!Update_State.started) {
    if (at(item->offset + 1) != Update_State.typeCode) {
      Fail(Lang(1120) + " - " + Lang(1124));
      return;
    }
    if (!ItemSendable(*item, bs)) return;
    StartUpload(*item, bs, prefix);
    Update_State.started = 0;   // set again once the preamble is answered
    Update_State.firstByte = at(item->offset);
    for (int b : {(Update_State.firstByte + 255) & 0xFF, 0x55, 0xAA}) {
      if (Update_PollCancel()) return;
      VKRB_Send(std::string(1, char(b)));
      if (!Update_State.changed) Update_State.unanswered = 1;
      if (VKRB_ReadByte(25) < 0) {
        if (!Update_State.abort) Fail(Lang(1120) + " - " + Lang(1102) + " (no ack)");
        return;
      }
      // An answered byte of the preamble has started the decoder's loader.
      Update_State.changed = 1;
      Update_State.unanswered = 0;
    }
    Update_State.startMs = Station_NowMs();
    Update_State.started = 1;
  }
  const int k = Update_State.block;
  const int64_t first = BlockStart(*item, bs, prefix);
  if (first < 0) return;
  VKRB_FlushInput();
  VKRB_Send(VKRB_SoftwareBlock(k, Update_Data.substr(size_t(first), size_t(bs))));
  const int answer = VKRB_ReadByte(50);
  if (answer < 0) {
    Missing(Lang(1118) + " - " + Lang(1102));
    return;
  }
  Update_State.misses = 0;
  if (VKRB_IsPositive(answer)) {
    Update_State.block = k + 1;
    Update_State.failures = 0;
    if (Update_PollCancel()) return;
  } else {
    if (Update_State.failures == 0) Update_State.rememberedBlock = k;
    if (++Update_State.failures >= kNakLimit) {
      Fail(Lang(1118) + " - " + Lang(1102));
      return;
    }
    // The retry block stays inside the item: beyond its last block the upload
    // would count as done with the refused block never taken.
    const int next = Update_State.rememberedBlock + kRetryOffset[Update_State.failures];
    Update_State.block = std::clamp(next, 0, Update_State.totalBlocks - 1);
  }
  if (Update_State.block >= Update_State.totalBlocks) Finished(prefix);
}

void VKRB_FirmwarePrepare() {
  VKRB_FlushInput();
  VKRB_Send("GLTFWPREP\r");
  if (Update_Wait(50)) return;
  Update_State.decoderId = -1;
  for (;;) {
    std::string line;
    if (!VKRB_ReadLine(8000, line)) {
      if (!Update_State.abort) Fail("GLTFWPREP timeout !");
      return;
    }
    if (line == "OK\r") {
      Host().LogAdd("DIDAZ ok !", 1);
    } else if (line == "NODEC\r") {
      Fail("DIDAZ " + Lang(1178));
      return;
    } else if (line == "FWPREPOK\r") {
      Host().LogAdd("DIDAZ " + Lang(1179), 1);
      break;
    } else if (line.size() == 9 && line.find_first_not_of("0123456789") == 8) {
      // The decoder's id: eight decimal digits.
      Update_State.decoderId = std::stoi(line.substr(0, 8));
      Host().LogAdd("ID=" + std::to_string(Update_State.decoderId), 1);
    } else {
      Fail("DIDAZ " + Lang(1102));
      return;
    }
  }
  for (size_t i = 0; Update_State.decoderId >= 0 && i < Update_Items.size(); ++i) {
    const UpdateItem& item = Update_Items[i];
    if (item.id != Update_State.decoderId) continue;
    Update_State.typeCode = item.id;
    Update_State.name = item.name;
    Update_State.item = int(i);
    Host().SelectItem(int(i));
    Host().LogAdd(Lang(1120) + " - " + item.name + " (" + std::to_string(item.id) + ")", 1);
    Update_Phase = kUpdateStart;
    return;
  }
  Fail(Lang(1120) + " - " + Lang(1102));
}

void VKRB_FirmwareStart() {
  const UpdateItem* item = SelectedItem();
  if (!item) {
    Fail(Lang(1120) + " - " + Lang(1102));
    return;
  }
  if (!ItemSendable(*item, kPacket)) return;
  VKRB_FlushInput();
  VKRB_Send("GLTFWSTART\r");
  Update_State.started = 1;   // the decoder takes its new software from here on
  Update_State.changed = 1;
  if (Update_Wait(50)) return;
  VKRB_Send(Hex(uint32_t(item->offset), 16) + "\r");
  if (Update_Wait(50)) return;
  VKRB_Send(Hex(uint32_t(item->size), 8) + "\r");
  if (Update_Wait(50)) return;
  std::string line;
  if (!VKRB_ReadLine(8000, line)) {
    if (!Update_State.abort) Fail("GLTFWPREP timeout !");
    return;
  }
  if (line == "FWSTARTOK\r") {
    Host().LogAdd("DIDAZ " + Lang(1180), 1);
    Update_State.started = 0;
    Update_Phase = kUpdateTransfer;
    return;
  }
  Fail("DIDAZ " + Lang(1102));
}

void VKRB_FirmwareBlocks() {
  const UpdateItem* item = SelectedItem();
  if (!item) {
    Fail(Lang(1120) + " - " + Lang(1102));
    return;
  }
  const std::string prefix = Lang(1181) + " ... ";
  if (!Update_State.started) StartUpload(*item, kPacket, prefix);
  const int k = Update_State.block;
  const int64_t first = BlockStart(*item, kPacket, prefix);
  if (first < 0) return;
  const uint32_t position = uint32_t(item->offset) + uint32_t(kPacket) * uint32_t(k) + 1;
  std::string head;
  for (int shift = 24; shift >= 0; shift -= 8) head += char(uint8_t(position >> shift));
  VKRB_FlushInput();
  VKRB_Send(head + "\r");
  VKRB_Send(Update_Data.substr(size_t(first), kPacket));
  std::string line;
  if (!VKRB_ReadLine(50, line)) {
    Missing(Lang(1118) + " - " + Lang(1102));
    return;
  }
  Update_State.misses = 0;
  if (line == "ACK\r") {
    Update_State.block = k + 1;
    Update_State.failures = 0;
    if (Update_PollCancel()) return;
  } else if (line == "NACK\r") {
    if (++Update_State.failures >= kPacketNakLimit) {
      Fail(Lang(1118) + " - " + Lang(1102));
      return;
    }
  }
  // "FWPKTEND", "FWUPDEND", "FWUPDOK", "FWUPDNOK" and other lines change nothing.
  if (Update_State.block >= Update_State.totalBlocks) Finished(prefix);
}
