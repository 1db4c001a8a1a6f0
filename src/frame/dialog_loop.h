#pragma once
// The one home of every loop of the program's own beside the main loop: a dialog's and a
// message's. The loop acts on its own window's events only; everything else is decided here,
// once, for all of them:
// - What the user gives in the windows that live beside a dialog (the cab, the turnout panel,
//   the main window's place) is handled as the main loop handles it (Frame_Hooks.beside_event);
//   while the station is held (a transfer runs, the loop stands inside the program's own wait
//   work) or a dialog's own work holds (DialogWorkHolds), a command there is refused with its
//   line instead, and nothing begins an exchange.
// - A stop the work below acts on (the main window's close box, File > Exit, a transfer's
//   Cancel; a stop of the locos while the station is held) stays queued for the loop below.
// - The main window's close box and Exit end a dialog as its Cancel does, and a message as its
//   close box does: its own loop gets its close box's event, and the main loop then asks about
//   unsaved changes and ends.

#include "gui/gui.h"

// One turn of a dialog's loop: waits up to timeoutMs (< 0: without limit) for an event of
// `window` and returns it (kind None when none came, or when an event of another window was
// handled). When the main window's close box or Exit waits, the dialog gets `window`'s close
// box event instead: it ends as its Cancel does.
gui::Event Dialog_WaitEvent(int window, int timeoutMs);
// The same for a message. The main window's close box or Exit given while it stands ends it
// as its own close box does. One that was queued already when it opened (endQueuedAtOpen,
// Dialog_EndQueued before the message opens) ended the work the message tells about: the
// message stays to be read, and the loop below does what it says once it is answered.
gui::Event Dialog_WaitAnswer(int window, int timeoutMs, bool endQueuedAtOpen);

// The events queued while a requester of the toolkit stands (gui::SetBesideRequester): those
// of the windows beside the dialogs are handled as beside a dialog's loop; every other event
// stays queued for the loop that opened the requester.
void Dialog_BesideRequester();

// One step of a download the dialog `window` waits for (a download holds neither the station
// nor the dialog's work): the station's link is served and the dialog's loop turns once
// without waiting, so the windows beside it act at once as beside the idle dialog. false when
// the download is to end as by a Cancel: the dialog's close box, or the main window's close
// box or Exit (which stay queued for the loop below). Its own window need not stand (the check
// before it opens).
bool Dialog_DownloadStep(int window);
// The same step for a transfer whose dialog acts on its own buttons meanwhile (a Cancel that
// ends the transfer): the event of `window` the turn took (kind None when none; its close box
// when the main window's close box or Exit waits).
gui::Event Dialog_TransferStep(int window);

// Work of a dialog's own that runs across turns of its loop and must not be broken into by the
// windows beside it (an update's job): while one stands, their commands
// are refused with their line as while the station is held, and a stop of the locos stays
// queued for the dialog: it stops its work as its Cancel does (Dialog_StopQueued), or, for work
// that ends only by its own Cancel (an update job), runs the stop between two of its steps.
class DialogWorkHolds {
 public:
  DialogWorkHolds();
  ~DialogWorkHolds();
  DialogWorkHolds(const DialogWorkHolds&) = delete;
  DialogWorkHolds& operator=(const DialogWorkHolds&) = delete;
};
bool Dialog_WorkHolds();
// Whether a stop that the work of the dialog `window` acts on waits queued (the main window's
// close box or Exit, a stop of the locos, a transfer's Cancel): the work ends as by its Cancel.
bool Dialog_StopQueued(int window);
// Work that ends only by its own Cancel (an update job) asks instead: whether the main window's
// close box or Exit waits queued for the loop below, and, when the user chose to go on with
// the work, dropping them.
bool Dialog_EndQueued();
void Dialog_DropEnd();
