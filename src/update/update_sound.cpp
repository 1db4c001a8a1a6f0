// Sound loading through the update device: detection, the start command, the
// block transfer of the sound region and the CV writes, on the pass-through link
// (type 2) and on the device's SUSI link (type 4).
#include <cmath>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "documents/wpp_file.h"
#include "station/transport/station_clock.h"
#include "station/wexabin/wexabin.h"
#include "update/update_link.h"
#include "update/update_state.h"
#include "update/update_steps.h"
#include "update/wsu_file.h"

namespace {

// Each block frame carries 256 bytes of the sound region; Block pads the last one with 0xFF.
constexpr int kSoundBlock = 256;
// Each pass that does not move past the previous pass's block adds one to noProgress; the pass
// that lifts it above 30 ends the job.
constexpr int kNoProgressLimit = 30;
constexpr int kTextNoCollection = 1881;  // Start of a software job without collection items

UpdateHost& Host() { return *Update_Host; }

void Fail(const std::string& text) {
  Host().LogAdd(text, 2);
  Update_EndOnFailure();
}
void FailReplace(const std::string& text) {
  Host().LogReplace(text, 2);
  Update_EndOnFailure();
}

// Type 4 picks the SUSI frames, the 0x06 answer checks and the SUSI timeouts everywhere in this
// file; any other type uses the pass-through frames.
bool Susi() { return Update_State.type == 4; }

// Whole seconds, cut down: 2999 ms since the start gives "2s".
std::string Seconds(int64_t sinceMs) { return std::to_string((Station_NowMs() - sinceMs) / 1000) + "s"; }

// Memory class and flash size, logged; then the sound must fit the flash.
bool CheckMemory() {
  // Class 0 means the type code is in none of Update_MemoryClass's lists, so the job is refused
  // before anything is erased.
  Update_State.memoryClass = Update_MemoryClass(Update_State.typeCode);
  if (Update_State.memoryClass == 0) {
    Fail(Lang(1106));
    return false;
  }
  Update_State.flashSize = Update_FlashSize(Update_State.memoryClass);
  // Rounded to whole MB: class 2 gives 4194304 bytes, logged as "4MB".
  const int64_t mb = std::llround(double(Update_State.flashSize) / 1048576.0);
  Host().LogAdd(Lang(1107) + ": " + std::to_string(mb) + "MB", 1);
  int64_t start = 0, length = 0;
  if (!Update_SoundRegion(&start, &length) || length > Update_State.flashSize) {
    Fail(Lang(1176));
    return false;
  }
  return true;
}

// Bytes k*256 up to k*256+255 of the sound region, with the gap filled with 0xFF. For a 1000-byte
// region, block 3 takes 232 bytes from offset 768 plus 24 bytes of 0xFF, and any later block is
// all 0xFF.
std::string Block(int k) {
  int64_t start = 0, length = 0;
  Update_SoundRegion(&start, &length);
  const int64_t from = int64_t(k) * kSoundBlock;
  std::string data;
  if (from < length) data = WPP_Data.substr(size_t(start + from), size_t(std::min<int64_t>(kSoundBlock, length - from)));
  data.resize(kSoundBlock, char(0xFF));
  return data;
}

// Empties the input, then sends sixteen 0xFF bytes and pauses 30 ms. A Cancel during the pause is
// not acted on here.
void SendResync() {
  VKRB_FlushInput();
  VKRB_Send(std::string(16, char(0xFF)));
  Update_Wait(30);
}

// The block is shown counting from 1. On SUSI the line also carries the count of passes without
// progress.
std::string ProgressLine(const std::string& prefix, int k, int total) {
  std::string line = prefix + "Block:" + std::to_string(k + 1) + "/" + std::to_string(total);
  if (Susi()) line += " [resync=" + std::to_string(Update_State.noProgress) + "]";
  return line;
}

// Runs once per step call. The first call sends the start command and stamps startMs; each later
// call only waits 20 ms for an answer and refreshes the log.
void SoundStart() {
  const bool susi = Susi();
  if (!Update_State.started) {
    VKRB_FlushInput();
    VKRB_Send(susi ? VKRB_SusiStartFrame() : std::string("\x03\x55\xFF\xFF", 4));
    if (Update_State.abort) return;   // the port was lost: nothing is being erased
    Update_State.started = 1;
    // The decoder's memory is taken to be changing from here on, even before it answers.
    Update_State.changed = 1;
    Update_State.startMs = Update_State.lastLineMs = Station_NowMs();
    Host().LogAdd(Lang(1107) + " " + Lang(1111) + " ... ", 0);
  }
  const int answer = VKRB_ReadByte(20);
  if (answer >= 0) {
    // On the pass-through link any answer byte counts as success. On SUSI only 0x06 does, and any
    // other byte fails the job.
    if (susi && answer != 0x06) {
      FailReplace(Lang(1107) + " " + Lang(1109));
      return;
    }
    Host().LogReplace(Lang(1107) + " " + Lang(1108) + " " + Seconds(Update_State.startMs), 1);
    // Cleared so that SoundBlocks runs its own first pass.
    Update_State.started = 0;
    Update_Phase = kUpdateTransfer;
    return;
  }
  if (Update_PollCancel()) return;
  const int64_t now = Station_NowMs();
  // The timeout is measured from the start command: 30 s on SUSI, 60 s otherwise.
  if (now - Update_State.startMs > (susi ? 30000 : 60000)) {
    FailReplace(Lang(1107) + " " + Lang(1110));
    return;
  }
  // Refreshes the waiting line at most every 250 ms.
  if (now - Update_State.lastLineMs > 250) {
    Host().LogReplace(Lang(1107) + " " + Lang(1111) + " ... " + Seconds(Update_State.startMs), 0);
    Update_State.lastLineMs = now;
  }
}

// Sends one block per call; s.block and s.prevBlock carry the position from one call to the next.
void SoundBlocks() {
  const bool susi = Susi();
  const std::string prefix = Lang(1107) + " " + Lang(1112) + " ... ";
  UpdateStateRecord& s = Update_State;
  if (!s.started) {
    int64_t start = 0, length = 0;
    Update_SoundRegion(&start, &length);
    // Rounded up: a 1000-byte region gives (1000+255)/256 = 4 blocks.
    s.totalBlocks = int((length + kSoundBlock - 1) / kSoundBlock);
    s.block = s.prevBlock = s.noProgress = 0;
    s.started = 1;
    Host().LogAdd(prefix, 0);
    Host().ProgressRange(0, s.totalBlocks - 1);
    s.startMs = Station_NowMs();
  }
  int k = s.block;
  Host().LogReplace(ProgressLine(prefix, k, s.totalBlocks), 0);
  Host().Progress(k);
  Host().Status(Update_TimeText(s.startMs, k, s.totalBlocks, k + 1));
  const std::string frame = susi ? VKRB_SusiBlockFrame(k, Block(k)) : VKRB_BlockFrame(s.frameVariant, k, Block(k));
  if (Update_PollCancel()) return;
  VKRB_FlushInput();
  VKRB_Send(frame);
  const int answer = VKRB_ReadByte(susi ? 4000 : 200);
  // After a lost port or a Cancel, the counters are left as they were.
  if (s.abort) return;
  // On the 8th, 16th and 23rd stalled pass in a row, the block steps back by one.
  const bool stepBack = s.noProgress == 7 || s.noProgress == 15 || s.noProgress == 22;
  if (answer >= 0) {
    if (susi ? answer == 0x06 : VKRB_IsPositive(answer)) {
      k++;
    } else if (k == (susi ? 10 : 8)) {
      FailReplace(prefix + "Block:" + std::to_string(k + 1) + "/" + std::to_string(s.totalBlocks) + " - " +
                  Lang(1113));
      return;
    } else if (stepBack) {
      if (!susi) SendResync();
      k--;
    }
  } else {
    if (stepBack) k--;
    // On the pass-through link, a missing answer after at least one stalled pass resyncs. The
    // check uses k after any step back, so a step back to block 0 skips the resync.
    if (!susi && k >= 1 && s.noProgress >= 1) SendResync();
  }
  // A step back from block 0 stays at 0.
  if (k < 0) k = 0;
  s.block = k;
  // A repeat and a step back both count as no progress, because only a block beyond the previous
  // pass's block resets the count.
  if (k > s.prevBlock) {
    s.noProgress = 0;
  } else if (++s.noProgress > kNoProgressLimit) {
    FailReplace(ProgressLine(prefix, k, s.totalBlocks) + " - Timeout !");
    return;
  }
  s.prevBlock = k;
  // All blocks are acknowledged once k passes the last index. The job moves on to writing the CVs
  // with started cleared.
  if (k > s.totalBlocks - 1) {
    Host().LogReplace(prefix + "Block:" + std::to_string(s.totalBlocks) + "/" + std::to_string(s.totalBlocks) +
                          " - ok !",
                      1);
    s.started = 0;
    Update_Phase = kUpdateWriteCVs;
  }
}

}  // namespace

int Update_MemoryClass(int code) {
  // Codes 0 and 2..7 get class 3 (16 MiB), 208 gets class 1, the listed codes get class 2, and any
  // other code gets 0, which CheckMemory refuses.
  if (code == 0 || (code >= 2 && code <= 7)) return 3;
  if (code == 208) return 1;
  static const int kClass2[] = {160, 165, 176, 189, 190, 210, 214, 215, 216, 217, 221, 222, 224,
                                225, 227, 230, 245, 246, 249, 250, 251, 253, 254};
  for (int c : kClass2)
    if (c == code) return 2;
  return 0;
}

int64_t Update_FlashSize(int memoryClass) {
  switch (memoryClass) {
    case 3: return 16777216;
    case 2: return 4194304;
    case 1: return 2097152;
    default: return 0;
  }
}

// Both outputs are written even when the region is refused. A region counts only with a sound
// project open and when it lies within both WPP_DataSize and the bytes actually held.
int Update_SoundRegion(int64_t* start, int64_t* length) {
  *start = WPP_Info.tableOffset;
  *length = WPP_Info.number9;
  return App_State.soundproject_open && *start >= 0 && *length > 0 &&
                 *start + *length <= int64_t(std::min(WPP_DataSize, WPP_Data.size()))
             ? 1
             : 0;
}

// Only types 0, 1, 2 and 4 have checks; any other type passes.
int Update_CheckJob(int type) {
  int64_t start = 0, length = 0;
  if ((type == 2 || type == 4) && !Update_SoundRegion(&start, &length)) {
    Update_Host->LogAdd(Lang(1175), 2);
    return 0;
  }
  // Software comes from the collection's items: without any there is nothing
  // to load, and the device is neither opened nor woken.
  if ((type == 0 || type == 1) && Update_Items.empty()) {
    Update_Host->LogAdd(Lang(kTextNoCollection), 2);
    return 0;
  }
  return 1;
}

void VKRB_SusiConnect() {
  const std::string label = "DIDAZ SUSI " + WEXABIN_PortLabel(Settings.com);
  // RTS stays low on the SUSI link.
  if (!VKRB_OpenPort(0, label)) {
    Update_Phase = kUpdateIdle;
    return;
  }
  VKRB_Send("SUSIV2\r");
  if (Update_Wait(400)) return;
  std::string line;
  if (!VKRB_ReadLine(500, line)) {
    if (!Update_State.abort) Fail("DIDAZ SUSI timeout !");
    return;
  }
  // Any reply line ending in "OK" and CR is taken, whatever comes before it.
  if (line.size() >= 3 && line.compare(line.size() - 3, 3, "OK\r") == 0) {
    Host().LogAdd("DIDAZ SUSI " + Lang(1103), 1);
    Update_Phase = kUpdatePrepare;
    return;
  }
  Fail("DIDAZ SUSI " + Lang(1102));
}

// Reads the value bit by bit: after the command, read i returning 0x1C sets bit i, and any other
// byte or none leaves it clear. Of the passes whose eighth read answered, the first is dropped and
// the second and third must agree. A timed-out pass gets eight zero bytes and is retried, but only
// while fewer than five passes have been made.
int VKRB_ReadCVBits(int cv0, int& value) {
  value = 0;
  VKRB_FlushInput();
  int attempts = 5;
  std::vector<int> stored;
  for (;;) {
    // CV 1124 and CV 1125 have one-byte commands. Any other CV is 0x01 followed by the high and
    // low byte of its zero-based number, so CV8 becomes 01 00 07.
    if (cv0 == 1123) VKRB_Send("\x04");
    else if (cv0 == 1124) VKRB_Send("\x07");
    else VKRB_Send(std::string{'\x01', char(uint8_t(cv0 >> 8)), char(uint8_t(cv0))});
    int pass = 0;
    bool timedOut = false;
    for (int i = 0; i < 8; ++i) {
      // Each bit after the first is clocked out by one 0xFF byte.
      if (i > 0) VKRB_Send("\xFF");
      const int b = VKRB_ReadByte(100);
      if (b == 0x1C) pass |= 1 << i;
      if (i == 7 && b < 0) timedOut = true;
    }
    if (Update_PollCancel()) return 0;
    --attempts;
    if (timedOut) {
      if (attempts <= 0) return 0;
      VKRB_Send(std::string(8, '\0'));
      Station_SleepMs(1);
      continue;
    }
    stored.push_back(pass);
    if (stored.size() == 3) {
      if (stored[1] != stored[2]) return 0;
      value = stored[2];
      return 1;
    }
  }
}

int VKRB_WriteCV(int cv0, int value) {
  if (Update_PollCancel()) return 0;
  VKRB_FlushInput();
  int got = 0;
  // The frame goes out twice. The result is whether the second send got any answer byte at all,
  // whatever its value.
  for (int i = 0; i < 2; ++i) {
    VKRB_Send(VKRB_WriteFrame(Update_State.frameVariant, cv0, value));
    got = VKRB_ReadAnswer(100) >= 0;
  }
  return got;
}

int VKRB_SusiReadCV(int cv0, int& value) {
  VKRB_FlushInput();
  VKRB_Send(VKRB_SusiReadFrame(cv0));
  Station_SleepMs(2);
  std::string reply;
  if (!VKRB_ReadBytes(200, 3, reply)) return 0;
  // A valid reply is 0x06, the value, then the CRC-8 of the value alone from start 0.
  if (uint8_t(reply[0]) != 0x06 || uint8_t(reply[2]) != VKRB_Crc8(reply.substr(1, 1), 0)) return 0;
  value = uint8_t(reply[1]);
  return 1;
}

int VKRB_SusiWriteCV(int cv0, int value) {
  if (Update_PollCancel()) return 0;
  VKRB_FlushInput();
  VKRB_Send(VKRB_SusiWriteFrame(cv0, value));
  return VKRB_ReadAnswer(500) == 0x06 ? 1 : 0;
}

int Update_ReadCV(int tries, int cv, int& value) {
  // CV numbers count from 1 and the link takes them zero-based. At least one try is made, and
  // Cancel is checked before each one.
  for (int t = 0; t < std::max(1, tries); ++t) {
    if (Update_PollCancel()) return 0;
    if (Susi() ? VKRB_SusiReadCV(cv - 1, value) : VKRB_ReadCVBits(cv - 1, value)) return 1;
  }
  return 0;
}

int Update_WriteCV(int cv, int value) {
  // A CV holds one byte: a larger value is refused, never cut.
  if (value < 0 || value > 255) return 0;
  return Susi() ? VKRB_SusiWriteCV(cv - 1, value) : VKRB_WriteCV(cv - 1, value);
}

void VKRB_SoundPrepare() {
  Host().LogAdd(Lang(1120) + " ... ", 0);
  std::string pattern;
  // A wake-up of 120 bytes, each followed by the 500 microsecond pause: at least 60 ms on the
  // line.
  for (int i = 0; i < 40; ++i) pattern += "\xBF\xEF\xEF";
  VKRB_SendSpaced(pattern);
  if (Update_Wait(10)) return;
  Update_State.started = 0;
  Update_State.frameVariant = 0;
  int v = 0;
  if (!Update_ReadCV(1, 8, v)) {
    if (!Update_State.abort) FailReplace(Lang(1104) + " (CV8)");
    else Update_Phase = kUpdateFinish;
    return;
  }
  Update_State.manufacturer = v;
  if (v != Wexa_ManufacturerID) {
    FailReplace(Lang(1106) + " (" + Decoder_MakerName(v) + ")");
    return;
  }
  Host().LogReplace(Lang(634) + " " + Lang(635) + ": " + Decoder_MakerName(v), 1);
  if (!Update_ReadCV(1, 1124, v)) {
    if (!Update_State.abort) Fail(Lang(1104));
    Update_Phase = kUpdateFinish;
    return;
  }
  Update_State.typeCode = v;
  Decoder_TypeName(v, 1);
  Update_State.name = Decoder_ModelName;
  Host().LogAdd(Lang(634) + ": " + Update_State.name, 1);
  if (!CheckMemory()) return;
  if (!Update_ReadCV(1, 1125, v)) {
    if (!Update_State.abort) Fail(Lang(1104));
    Update_Phase = kUpdateFinish;
    return;
  }
  Update_State.loaderVariant = v;
  // Loader variant 1 or above switches the block and CV write frames to variant 1.
  if (v >= 1) Update_State.frameVariant = 1;
  Host().LogAdd(Lang(1116) + ":" + std::to_string(v), 1);
  if (!Update_ReadCV(1, 7, v)) {
    if (!Update_State.abort) Fail(Lang(1104) + " (CV7)");
    Update_Phase = kUpdateFinish;
    return;
  }
  Update_State.version = v;
  Host().LogAdd(Lang(932) + ":" + std::to_string(v), 1);
  Update_Phase = kUpdateStart;
}

void Update_DetectDecoder() {
  Host().LogAdd(Lang(1120) + " ... ", 0);
  int v = 0;
  // Unlike the single tries of VKRB_SoundPrepare, each read here gets ten tries.
  if (!Update_ReadCV(10, 8, v)) {
    if (!Update_State.abort) FailReplace(Lang(1104) + " (CV8)");
    Update_Phase = kUpdateFinish;
    return;
  }
  Update_State.manufacturer = v;
  const std::string maker = Decoder_MakerName(v);
  if (v != Wexa_ManufacturerID) {
    FailReplace(Lang(634) + " " + Lang(635) + " " + Lang(1105) + " (" + maker + ")");
    return;
  }
  Host().LogReplace(Lang(634) + " " + Lang(635) + ": " + maker, 1);
  if (!Update_ReadCV(10, 250, v)) {
    if (!Update_State.abort) Fail(Lang(1104) + " (CV250)");
    Update_Phase = kUpdateFinish;
    return;
  }
  Update_State.typeCode = v;
  Decoder_TypeName(v, 1);
  // Type code 0 has a fixed name instead of a looked-up one.
  Update_State.name = v == 0 ? "VS-Decoder" : Decoder_ModelName;
  Host().LogAdd(Lang(634) + ": " + Update_State.name, 1);
  if (!CheckMemory()) return;
  Update_Phase = kUpdateStart;
}

void VKRB_SoundStart() { SoundStart(); }
void VKRB_SusiSoundStart() { SoundStart(); }
void VKRB_SoundBlocks() { SoundBlocks(); }
void VKRB_SusiSoundBlocks() { SoundBlocks(); }

// Writes one CV per call, from CV1 to kCvMax. The value comes from CV_Values, or is 0 past its
// end.
void Update_WriteCVSet() {
  UpdateStateRecord& s = Update_State;
  const std::string prefix = "CV " + Lang(1112) + " ... ";
  if (!s.started) {
    s.cv = 1;
    s.started = 1;
    Host().LogAdd(prefix, 0);
    Host().ProgressRange(1, kCvMax);
    s.startMs = Station_NowMs();
  }
  const int n = s.cv;
  const long value = n < int(CV_Values.size()) ? CV_TextValue(CV_Values[size_t(n)]) : 0;
  const std::string where = prefix + "CV" + std::to_string(n) + "/" + std::to_string(kCvMax);
  Host().LogReplace(where, 0);
  // The progress bar moves only on every tenth CV and on the last one.
  if (n % 10 == 0 || n == kCvMax) Host().Progress(n);
  Host().Status(Tools_TimeText((Station_NowMs() - s.startMs) / 1000));
  // CV7 and CV8 name the decoder (CV8 would reset it) and CV260..263 hold its serial:
  // the decoder's own.
  const bool skip = !CV_IsBulkWritable(n) || (n >= 260 && n <= 263);
  // The value is bounded to -1..256 before the call. Update_WriteCV then refuses anything outside
  // 0..255, so such a value fails the job with the CV's line.
  if (!skip && !Update_WriteCV(n, int(std::max(-1L, std::min(value, 256L))))) {
    if (s.abort) {
      Update_Phase = kUpdateFinish;
      return;
    }
    FailReplace(where + " " + Lang(1102));
    return;
  }
  // Skipped CVs are counted here as well, so cvsWritten is the last CV that was either
  // acknowledged or skipped.
  s.cvsWritten = n;   // acknowledged by the decoder, or the decoder's own
  if (++s.cv > kCvMax) {
    Host().LogReplace(prefix + "ok !", 1);
    Host().LogAdd(Lang(1115), 1);
    Update_Phase = kUpdateFinish;
  }
}

void VKRB_SusiLeave() {
  VKRB_Send(VKRB_SusiEndFrame());
  // One answer byte to the end frame is awaited for up to 500 ms; its value is not used.
  VKRB_ReadByte(500);
  if (VKRB_PortOpen()) Update_Wait(500);
  VKRB_ClosePort();
  Update_Phase = kUpdateIdle;
}
