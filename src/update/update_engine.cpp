// The state machine's table: which step serves each phase for each update type.
#include "base/lang.h"
#include "base/tools.h"
#include "station/transport/station_clock.h"
#include "update/update_link.h"
#include "update/update_state.h"
#include "update/update_steps.h"

int Update_Phase = 0;
UpdateStateRecord Update_State;

namespace {
class SilentHost : public UpdateHost {
 public:
  void LogAdd(const std::string&, int) override {}
  void LogReplace(const std::string&, int) override {}
};
SilentHost g_none;
}  // namespace

UpdateHost* Update_Host = &g_none;

namespace {

constexpr int kTextCancelled = 1953;
constexpr int kTextSoftwareIncomplete = 1954;
constexpr int kTextSoundIncomplete = 1961;

// What the job has written into the decoder when it stops in `phase`: the start step
// (phase 3) changes the decoder once its first frame is sent, the transfer (phase 4) always
// has; the sound is complete while its CV set is written (phase 5).
int LeftInDecoder(int phase) {
  const bool software = Update_State.type == 0 || Update_State.type == 1;
  if (phase == 5) return software ? 1 : 4;
  if (phase == 4 || (phase == 3 && Update_State.started)) return software ? 2 : 3;
  return 1;
}

void SayCancelled() {
  std::string text = Lang(kTextCancelled);
  if (Update_State.cancelled == 2) text += " " + Lang(kTextSoftwareIncomplete);
  if (Update_State.cancelled == 3) text += " " + Lang(kTextSoundIncomplete);
  Update_Host->LogAdd(text, 2);
  Update_Host->Status(Lang(kTextCancelled));
}

}  // namespace

void Update_Cancel() {
  if (Update_Phase == 0) return;
  // A job that is already ending (a failure, a lost port) was not cancelled by the user.
  if (!Update_State.abort && Update_Phase != 6) Update_State.cancelled = LeftInDecoder(Update_Phase);
  Update_State.abort = 1;
  Update_Phase = 6;
}

int Update_PollCancel() {
  if (Update_State.abort) return 1;
  if (Update_Host->CancelClicked()) Update_Cancel();
  return Update_State.abort;
}

int Update_StartJob(int type) {
  const int iface = Update_State.interface_;
  Update_State = UpdateStateRecord{};
  Update_State.interface_ = iface;
  Update_State.type = type;
  Update_Phase = 0;
  if (!Update_CheckJob(type)) return 0;
  Update_Phase = 1;
  return 1;
}

void Update_RunJob(int type) {
  Update_StartJob(type);
  while (Update_Phase != 0) Update_Step();
}

void Update_Step() {
  if (Update_State.interface_ != 1) {
    // Nothing serves another interface: the job ends at once.
    Update_Phase = 0;
    return;
  }
  const int type = Update_State.type;
  switch (Update_Phase) {
    case 1:
      Update_Host->Progress(0);
      if (type == 1) VKRB_ConnectPlain();
      else if (type == 4) VKRB_SusiConnect();
      else VKRB_Connect();
      break;
    case 2:
      if (type == 0) VKRB_SelectItem();
      else if (type == 1) VKRB_FirmwarePrepare();
      else if (type == 2) VKRB_SoundPrepare();
      else Update_DetectDecoder();
      Update_State.started = 0;
      break;
    case 3:
      if (type == 1) VKRB_FirmwareStart();
      else if (type == 2) VKRB_SoundStart();
      else if (type == 4) VKRB_SusiSoundStart();
      else Update_Phase = 6;
      break;
    case 4:
      if (type == 0) VKRB_UploadBlocks();
      else if (type == 1) VKRB_FirmwareBlocks();
      else if (type == 2) VKRB_SoundBlocks();
      else VKRB_SusiSoundBlocks();
      break;
    case 5:
      if (type == 2 || type == 4) Update_WriteCVSet();
      else Update_Phase = 6;
      break;
    case 6:
      if (type == 4) VKRB_SusiLeave();
      else VKRB_Leave();
      if (Update_Phase == 0 && Update_State.cancelled) SayCancelled();
      break;
    default:
      break;
  }
}

std::string Update_TimeText(int64_t startMs, int k, int total, int divisor) {
  const int64_t elapsed = (Station_NowMs() - startMs) / 1000;
  std::string text = Tools_TimeText(elapsed);
  if (k > 10 && divisor > 0) text += " / " + Tools_TimeText(int64_t(total) * elapsed / divisor);
  return text;
}
