#pragma once
// The update dialog's state machine: phase, job record, and what the steps need
// of their surroundings (log list, progress, status, list selection, Cancel).
// The steps never touch a gadget themselves, so they run in tests without one.

#include <cstdint>
#include <string>

class SerialTransport;

// The phases of a job, in their order. Every failure and Cancel lead to the finish,
// which closes the link and goes back to idle.
enum UpdatePhase : int {
  kUpdateIdle = 0,
  kUpdateConnect = 1,
  kUpdatePrepare = 2,
  kUpdateStart = 3,
  kUpdateTransfer = 4,
  kUpdateWriteCVs = 5,
  kUpdateFinish = 6,
};
extern UpdatePhase Update_Phase;

// How a job ended before its own end.
enum UpdateEnding : int {
  kEndedOwnWay = 0,   // it ran to its end
  kEndedByCancel,     // the user's Cancel
  kEndedPortLost,     // the port failed under it (adapter pulled, device switched off)
  kEndedOnFailure,    // a step failed (no answer, a refusal) and logged why
};

// What a job that ended early leaves in the decoder.
enum UpdateLeft : int {
  kLeftNothingIncomplete = 0,  // nothing sent yet, or the job had ended its transfer
  kLeftSoftwareIncomplete,     // an incomplete software image
  kLeftSoundIncomplete,        // an incomplete sound
  kLeftSoundComplete,          // the sound is complete; its CV set was being written (cvsWritten)
  kLeftSoftwareMaybeUnchanged, // only the upload's first byte went out, unanswered
};

struct UpdateStateRecord {
  int interface_ = 1;  // 1 the update device, 2 the VK40 (no step serves it)
  int type = 0;        // 0 VK software, 1 other software, 2 sound (VK - WPP), 4 sound over SUSI
  int abort = 0;       // the job stops: set by Cancel or by a port that failed, cleared at Start
  // Why the job ended early and what that left in the decoder, said once it has ended.
  UpdateEnding ending = kEndedOwnWay;
  UpdateLeft left = kLeftNothingIncomplete;
  // With kLeftSoundComplete: the project's CVs 1..cvsWritten had been written (those the
  // set writes, each acknowledged by the decoder; the others stay the decoder's own), the
  // ones above not.
  int cvsWritten = 0;
  // What the steps found out about the decoder.
  int manufacturer = 0, typeCode = 0, memoryClass = 0, loaderVariant = 0, version = 0;
  std::string name;
  int64_t flashSize = 0;
  int decoderId = -1;  // the id the device reported for a type-1 update (-1 none)
  // Sound transfer.
  int totalBlocks = 0, block = 0, prevBlock = 0, noProgress = 0, frameVariant = 0, cv = 0;
  // Software transfer.
  int item = -1, firstByte = 0, failures = 0, rememberedBlock = 0;
  int misses = 0;  // block answers missing in a row
  int started = 0;
  int changed = 0;  // the job has begun to change the decoder (start command, erase, an answered upload byte)
  int unanswered = 0;  // the upload's first byte went out and the decoder has not answered it
  int64_t startMs = 0, lastLineMs = 0;
};
extern UpdateStateRecord Update_State;

// What the steps show and ask. The dialog fills it; tests put a recorder in.
class UpdateHost {
 public:
  virtual ~UpdateHost() = default;
  // Colours: 0 neutral, 1 success (green), 2 failure (red).
  virtual void LogAdd(const std::string& text, int colour) = 0;
  virtual void LogReplace(const std::string& text, int colour) = 0;
  virtual void ProgressRange(int min, int max) { (void)min, (void)max; }
  virtual void Progress(int value) { (void)value; }
  virtual void Status(const std::string& text) { (void)text; }
  // Marks a row of the collection list (-1 clears the mark).
  virtual void SelectItem(int index) { (void)index; }
  // Takes the pending window events; 1 when one of them was a click on Cancel.
  virtual int CancelClicked() { return 0; }
};
extern UpdateHost* Update_Host;

// The update device's port; tests put a fake or a pseudo-terminal in its place.
extern SerialTransport* Update_Transport;

// Runs the step of the current phase (nothing in phase 0).
void Update_Step();
// Takes the pending events: 1 when Cancel is (or was, since Start) pressed; the
// first click cancels the job (Update_Cancel).
int Update_PollCancel();
// The job ends early (the user's Cancel, a port lost under it): sets the abort flag and
// phase 6 and notes why and what the job has left in the decoder so far; once the finish
// step has ended the job, the log's last lines and the status field say why it ended and
// what that leaves. The first reason stays; a Cancel after the job had ended its own way
// (a failure) changes nothing, a lost port is still said.
void Update_EndEarly(UpdateEnding why);
// A step failed and has logged why: the job goes to phase 6 like an early end, and once
// it has ended the log says what the decoder is left with.
void Update_EndOnFailure();
void Update_Cancel();
// Clears the job's values and sets phase 1 (the dialog's Start); 0 (with a red
// line, phase 0) when a sound job has no sound to send.
int Update_StartJob(int type);
// Runs the job to phase 0 (tests and the benchmark).
void Update_RunJob(int type);
