// The state machine's table: which step serves each phase for each update type.
#include "base/lang.h"
#include "base/tools.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "update/update_link.h"
#include "update/update_state.h"
#include "update/update_steps.h"

UpdatePhase Update_Phase = kUpdateIdle;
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
constexpr int kTextSoftwareMaybeUnchanged = 1466;
constexpr int kTextSoundIncomplete = 1961;
// The sound is whole, the CV set the project's only up to a CV (1963 and the CV) or not yet
// written (1965); what to do (1964) follows on a line of its own.
constexpr int kTextCvSetUpTo = 1963, kTextCvSetWhatToDo = 1964, kTextCvSetNotWritten = 1965;
constexpr int kTextDeviceGone = 1981;  // after "DIDAZ " + port
constexpr int kTextFailed = 1102;

// What the job has written into the decoder when it stops in `phase`: once its start command
// or erase has gone out or the decoder answered the upload's first byte, the start step
// (phase 3) and the transfer (phase 4) leave it incomplete; the sound is complete while its
// CV set is written (phase 5).
UpdateLeft LeftInDecoder(int phase) {
  const bool software = Update_State.type == 0 || Update_State.type == 1;
  if (phase == kUpdateWriteCVs) return software ? kLeftNothingIncomplete : kLeftSoundComplete;
  if (phase != kUpdateStart && phase != kUpdateTransfer) return kLeftNothingIncomplete;
  if (Update_State.changed) return software ? kLeftSoftwareIncomplete : kLeftSoundIncomplete;
  // A first byte went out that the decoder never answered: whether its loader started is unknown.
  if (Update_State.unanswered) return kLeftSoftwareMaybeUnchanged;
  return kLeftNothingIncomplete;
}

// What a sound job that ended while writing its CV set leaves: which CVs are the project's.
std::string CvSetLeftText() {
  const int upTo = Update_State.cvsWritten;
  if (upTo < 1) return Lang(kTextCvSetNotWritten);
  return Lang(kTextCvSetUpTo) + " CV" + std::to_string(upTo) + ".";
}

std::string EndingText(UpdateEnding ending) {
  if (ending == kEndedByCancel) return Lang(kTextCancelled);
  if (ending == kEndedPortLost) return VKRB_DeviceLabel() + " " + Lang(kTextDeviceGone);
  return Lang(kTextFailed);
}

// Once the job has ended early: why, in red, and what the decoder is left with; the status
// field says why instead of the time it kept counting. A failed step has logged its own why.
void SayEnded() {
  const bool cancelled = Update_State.ending == kEndedByCancel;
  const std::string why = EndingText(Update_State.ending);
  std::string left;
  if (Update_State.left == kLeftSoftwareIncomplete) left = Lang(kTextSoftwareIncomplete);
  if (Update_State.left == kLeftSoftwareMaybeUnchanged) left = Lang(kTextSoftwareMaybeUnchanged);
  if (Update_State.left == kLeftSoundIncomplete) left = Lang(kTextSoundIncomplete);
  const bool cvSet = Update_State.left == kLeftSoundComplete;
  if (cvSet) left = CvSetLeftText();
  // A cancel's short line takes what it leaves; the device's line, with its port, is long
  // already, and a failed step's line is the step's own: what they leave gets a line of its
  // own, as does a CV set left half written, followed by what to do about it.
  if (cancelled && !left.empty() && !cvSet) {
    Update_Host->LogAdd(why + " " + left, 2);
  } else {
    if (Update_State.ending != kEndedOnFailure) Update_Host->LogAdd(why, 2);
    if (!left.empty()) Update_Host->LogAdd(left, 2);
    if (cvSet) Update_Host->LogAdd(Lang(kTextCvSetWhatToDo), 2);
  }
  Update_Host->Status(why);
}

}  // namespace

namespace {
// The first reason a job stops is the one said, with what it had left in the decoder then.
void NoteEnding(UpdateEnding why) {
  if (Update_Phase == kUpdateIdle) return;
  if (Update_State.ending == kEndedOwnWay && Update_Phase != kUpdateFinish) {
    Update_State.ending = why;
    Update_State.left = LeftInDecoder(Update_Phase);
  } else if (why == kEndedPortLost && Update_State.ending != kEndedByCancel) {
    // The job had ended its own way or at a failure it said; that the device is gone is news.
    Update_State.ending = why;
  }
  Update_Phase = kUpdateFinish;
}
}  // namespace

void Update_EndEarly(UpdateEnding why) {
  if (Update_Phase == kUpdateIdle) return;
  NoteEnding(why);
  Update_State.abort = 1;
}

void Update_EndOnFailure() { NoteEnding(kEndedOnFailure); }

void Update_Cancel() { Update_EndEarly(kEndedByCancel); }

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
  Update_Phase = kUpdateIdle;
  if (!Update_CheckJob(type)) return 0;
  // New software or sound may change any CV, and a job may end half done.
  System_DecoderMayHaveChanged();
  Update_Phase = kUpdateConnect;
  return 1;
}

void Update_RunJob(int type) {
  Update_StartJob(type);
  while (Update_Phase != kUpdateIdle) Update_Step();
}

void Update_Step() {
  if (Update_State.interface_ != 1) {
    // Nothing serves another interface: the job ends at once.
    Update_Phase = kUpdateIdle;
    return;
  }
  const int type = Update_State.type;
  switch (Update_Phase) {
    case kUpdateConnect:
      Update_Host->Progress(0);
      if (type == 1) VKRB_ConnectPlain();
      else if (type == 4) VKRB_SusiConnect();
      else VKRB_Connect();
      break;
    case kUpdatePrepare:
      if (type == 0) VKRB_SelectItem();
      else if (type == 1) VKRB_FirmwarePrepare();
      else if (type == 2) VKRB_SoundPrepare();
      else Update_DetectDecoder();
      Update_State.started = 0;
      break;
    case kUpdateStart:
      if (type == 1) VKRB_FirmwareStart();
      else if (type == 2) VKRB_SoundStart();
      else if (type == 4) VKRB_SusiSoundStart();
      else Update_Phase = kUpdateFinish;
      break;
    case kUpdateTransfer:
      if (type == 0) VKRB_UploadBlocks();
      else if (type == 1) VKRB_FirmwareBlocks();
      else if (type == 2) VKRB_SoundBlocks();
      else VKRB_SusiSoundBlocks();
      break;
    case kUpdateWriteCVs:
      if (type == 2 || type == 4) Update_WriteCVSet();
      else Update_Phase = kUpdateFinish;
      break;
    case kUpdateFinish:
      if (type == 4) VKRB_SusiLeave();
      else VKRB_Leave();
      if (Update_Phase == kUpdateIdle && Update_State.ending != kEndedOwnWay) SayEnded();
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
