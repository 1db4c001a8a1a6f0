// Single CVs through the active system, the second bank through CV31/CV32, the
// live write of an edited CV, the address write and the focused CV-list field.

#include "base/app_state.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "gui/gui.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"
#include "station/core/system_protocol.h"
#include "station/core/system_seam.h"
#include "station/transport/station_clock.h"

SystemTestBackend* System_TestBackend = nullptr;
DecoderMemory System_Decoder;
int System_CvTimedOut = 0;

namespace {

constexpr int kBankPauseMs = 30;
constexpr int kTextNoMainAddress = 1521;
constexpr int kZ21WritePauseMs = 50;
constexpr int kCVListField = 14025;       // + CV
constexpr int kCVListBank2Field = 15307;  // + (CV - 257)

std::string Suffix(int address) { return CS_PoM == 1 ? " [" + Str_Format("%l", {address}) + "]" : ""; }

int ReadBySystem(int address, int cv, int& value) {
  System_CvTimedOut = 0;
  if (System_TestBackend) {
    System_UserAbort = 0;
    return System_TestBackend->read(address, cv, value);
  }
  switch (CS_Interface.system) {
    case 1: return System_WexabinOps.read_cv(address, cv, value, System_UserAbort);
    case 2: return System_WexacanOps.read_cv(address, cv, value, System_UserAbort);
    case 3: return System_Z21Ops.read_cv(address, cv, value, System_UserAbort);
    case 4: return System_McsOps.read_cv(address, cv, value, System_UserAbort);
    default: System_UserAbort = 0; return 0;
  }
}

int WriteBySystem(int address, int cv, int value) {
  System_CvTimedOut = 0;
  if (System_TestBackend) {
    System_UserAbort = 0;
    return System_TestBackend->write(address, cv, value);
  }
  switch (CS_Interface.system) {
    case 1: return System_WexabinOps.write_cv(address, cv, value, System_UserAbort);
    case 2: return System_WexacanOps.write_cv(address, cv, value, System_UserAbort);
    case 3: return System_Z21Ops.write_cv(address, cv, value, System_UserAbort);
    case 4: return System_McsOps.write_cv(address, cv, value, System_UserAbort);
    default: System_UserAbort = 0; return 0;
  }
}

// The CV number is one the tables of its bank hold.
int InBank(int cv, int bank) {
  return bank == 1 ? (cv >= kBank2First && cv < kBank2First + kBank2Count) : (cv >= 1 && cv <= kCvMax);
}

// CV31/CV32 are the page registers themselves: they are reached whatever bank is
// selected, and selecting one first would overwrite the register to be read or written.
int IsPageRegister(int cv, int bank) { return bank == 0 && (cv == 31 || cv == 32); }

// Whether the decoder's family is known: the VS family's rule holds for a decoder the
// open document stands for, not for one whose family an identification is reading.
enum class Family { Known, Unknown };

// Whether what an access reaches depends on the decoder's page: CV257..512 of either
// bank (the window the page registers move), and for the VS family every CV. A decoder
// of another family answers CV1..256 and CV513..1024 on whatever page it stands, also
// one that has no page registers at all; so does any decoder while its family is unknown.
int NeedsPage(int cv, int bank, Family family) {
  if (IsPageRegister(cv, bank)) return 0;
  return (family == Family::Known && Decoder_Typ == 1) || (cv >= kBank2First && cv < kBank2First + kBank2Count);
}

// CV31/CV32 for the bank unless the decoder is known to stand on it. Only what the
// decoder acknowledged counts (System_WriteCV keeps it), so a failed write leaves the
// page unknown and the next access that needs it selects it again. A decoder that does
// not take the page registers is told of (System_PageNotTaken); a selection the station left
// unanswered says nothing of the decoder.
int NoMainAddress(int address);

int SelectBank(int& address, int bank) {
  if (System_DecoderBank() == bank) return 1;
  if (NoMainAddress(address)) return 0;   // the decoder is not asked
  int ok = System_WriteCV(address, 31, bank == 1 ? Wexa_ManufacturerID : 0);
  if (ok) Station_SleepMs(kBankPauseMs);
  ok = ok && System_WriteCV(address, 32, bank == 1 ? 0 : 1);
  if (ok) {
    Station_SleepMs(kBankPauseMs);
    return 1;
  }
  // Offline, aborted or unanswered, the decoder was not asked or did not say.
  if (CS_Interface.online == 1 && System_UserAbort == 0 && System_CvTimedOut == 0) System_PageNotTaken();
  return 0;
}

int& StateOf(int cv, int bank) {
  return bank == 1 ? CV_Bank2_State[size_t(cv - kBank2First)] : CV_State[size_t(cv)];
}

// The transfer may go out and the decoder's page is the one the CV needs. A page that
// could not be selected fails the CV's transfer (its value stays as it was).
int PrepareAccess(int& address, int cv, int bank, Family family = Family::Known) {
  if (!InBank(cv, bank) || System_CVAccessBlocked()) return 0;
  if (!NeedsPage(cv, bank, family) || SelectBank(address, bank)) return 1;
  StateOf(cv, bank) = kCvStateFailed;
  return 0;
}

// What the decoder now holds as far as the program knows.
void NoteKnown(int cv, int bank, int ok, int value) {
  int known = ok ? value : kCvUnknown;
  if (bank == 1)
    CV_Bank2_LastWritten[size_t(cv - kBank2First)] = known;
  else
    CV_LastWritten[size_t(cv)] = known;
}

// On the main a transfer needs the loco's address: address 0 would reach the
// station as a programming-track request. Refused with a line in view 2.
int NoMainAddress(int address) {
  if (CS_PoM != 1 || address > 0) return 0;
  Log_Line("System CV access on the main without a loco address (" + std::to_string(address) + ") refused !");
  CommLog_Line(2, 2, Lang(kTextNoMainAddress));
  CommLog_Led(2, 0);
  return 1;
}

}  // namespace

int System_ReadCV(int& address, int cv, int& value) {
  Station_Hooks.prog_mode();
  if (NoMainAddress(address)) return 0;
  CommLog_Line(2, 2, "Read  CV=" + Str_Format("%3l", {cv}) + Suffix(address) + " ... ");
  int64_t t0 = Station_NowMs();
  int r = ReadBySystem(address, cv, value);
  if (r == 1 && (value < 0 || value > 255)) {
    // A CV holds one byte: a larger answer is not the decoder's value.
    Log_Line("System_ReadCV cv=" + std::to_string(cv) + " answer " + std::to_string(value) + " is no byte: failed !");
    r = 0;
  }
  if (r == 1)
    CommLog_Append(2, 2, "V=" + Str_Format("%3l", {value}) + " (" + std::to_string(Station_NowMs() - t0) + "ms) ");
  CommLog_Result(r, System_UserAbort);
  return r;
}

int System_WriteCV(int& address, int cv, int value) {
  if (cv == 1 && value == 0) {
    CommLog_Line(2, 2, Lang(1418));
    CommLog_Led(2, 0);
    return 0;
  }
  Station_Hooks.prog_mode();
  if (NoMainAddress(address)) return 0;
  int64_t t0 = Station_NowMs();
  CommLog_Line(2, 2,
               "Write CV=" + Str_Format("%3l", {cv}) + Suffix(address) + " V=" + Str_Format("%3l", {value}) + " ... ");
  int r = WriteBySystem(address, cv, value);
  // Whether the decoder took the value: the station's acknowledgement says so, except the
  // Z21's on the main, which comes without the decoder's word.
  int acknowledged = r;
  if (CS_Interface.system == 3) {
    // When asked to, the value is read back and must match: then the decoder has taken it.
    Station_SleepMs(kZ21WritePauseMs);
    if (r == 1 && CS_PoM == 1) {
      acknowledged = 0;
      if (Settings.z21_pom_write_verify == 1) {
        int back = 0;
        r = ReadBySystem(address, cv, back);
        if (r == 1 && back != value) r = 0;
        acknowledged = r;
      }
    }
  }
  // CV31/CV32 select the decoder's page: what the decoder took of them is its page,
  // after a write it did not acknowledge the register is unknown.
  if (cv == 31) System_Decoder.page31 = acknowledged == 1 ? value : -1;
  if (cv == 32) System_Decoder.page32 = acknowledged == 1 ? value : -1;
  // CV8 resets the decoder (or a part of it), whatever value: nothing it held is
  // known afterwards, CV8 itself included (it reads back as the maker's id).
  if (cv == 8) System_DecoderMayHaveChanged();
  CommLog_Append(2, 2, " (" + std::to_string(Station_NowMs() - t0) + "ms) ");
  CommLog_Result(r, System_UserAbort);
  return r;
}

int System_WriteCVPaged(int& address, int cv, int value, int bank) {
  System_NoteTransferCv(cv);
  if (!PrepareAccess(address, cv, bank)) return 0;
  int r = System_WriteCV(address, cv, value);
  if (bank == 1)
    CV_Bank2_Values[size_t(cv - kBank2First)] = value;
  else
    CV_Values[size_t(cv)] = std::to_string(value);
  StateOf(cv, bank) = r == 1 ? kCvStateWritten : kCvStateFailed;
  if (!(bank == 0 && cv == 8)) NoteKnown(cv, bank, r, value);
  return r;
}

namespace {

int ReadPaged(int& address, int cv, int& value, int bank, int store, Family family) {
  System_NoteTransferCv(cv);
  if (!PrepareAccess(address, cv, bank, family)) return 0;
  value = 0;
  int r = System_ReadCV(address, cv, value);
  if (r == 1 && store == 1) {
    if (bank == 1)
      CV_Bank2_Values[size_t(cv - kBank2First)] = value;
    else
      CV_Values[size_t(cv)] = std::to_string(value);
  }
  StateOf(cv, bank) = r == 1 ? kCvStateRead : kCvStateFailed;
  NoteKnown(cv, bank, r, value);
  return r;
}

}  // namespace

int System_ReadCVPaged(int& address, int cv, int& value, int bank, int store) {
  return ReadPaged(address, cv, value, bank, store, Family::Known);
}

int System_ReadIdentityCV(int& address, int cv, int& value) {
  return ReadPaged(address, cv, value, 0, 0, Family::Unknown);
}

int System_CVAccessBlocked() {
  if (!Loco_IsListLoco(Loco_State)) return 0;
  CommLog_Line(2, 2, Lang(1268));
  CommLog_Led(2, 0);
  return 1;
}

void System_DecoderMayHaveChanged() {
  for (size_t cv = 1; cv < CV_LastWritten.size(); cv++) CV_LastWritten[cv] = kCvUnknown;
  for (int& v : CV_Bank2_LastWritten) v = kCvUnknown;
  System_Decoder.page31 = System_Decoder.page32 = -1;
}

int System_DecoderBank() {
  const int p31 = System_Decoder.page31, p32 = System_Decoder.page32;
  if (p31 == 0 && p32 == 1) return 0;
  if (p31 == Wexa_ManufacturerID && p32 == 0) return 1;
  return -1;
}

void WPR_AfterLoad() {
  // A load or a family switch leaves the decoder as it is, so a page not known stays
  // unknown; the VS family's documents have their first access select the bank anew.
  if (Decoder_Typ == 1) System_Decoder.page31 = System_Decoder.page32 = -1;
}

void CV_LiveWrite(int force, int cv, long number, int bank) {
  if (CS_Interface.online == 0 || !InBank(cv, bank)) return;
  // Limited while it is still the wide number, so nothing wraps into a byte.
  const int value = int(CV_Byte(number));
  int last = bank == 1 ? CV_Bank2_LastWritten[size_t(cv - kBank2First)] : CV_LastWritten[size_t(cv)];
  if (force == 0 && last == value) return;
  // The paged write records the value as known in the decoder only when it went
  // through, so an edit after a failure is sent again.
  const SystemTransfer transfer("Live write", false);
  int address = Loco_State.address;
  System_WriteCVPaged(address, cv, value, bank);
}

int System_WriteAddressCVs() {
  const SystemTransfer transfer("Address write");
  if (transfer.Refused()) return 0;
  Station_Hooks.page_get_cvs();
  long a = CV_GetLocoAddress();
  if (a == 0) {
    System_TellAfterTransfer("", Lang(1158));
    return 0;
  }
  for (int cv : {1, 17, 18, 29}) Station_Hooks.cvlist_refresh_cv(cv);
  for (int g : {11160, 11161})
    if (gui::IsGadget(g)) gui::DisableGadget(g, true);
  int ok = 1;
  for (int cv : {1, 17, 18, 29}) {
    int address = Loco_State.address;
    if (!System_WriteCVPaged(address, cv, int(CV_Value(cv)), 0) || !System_Poll(1, 1)) {
      ok = 0;
      break;
    }
  }
  for (int g : {11160, 11161})
    if (gui::IsGadget(g)) gui::DisableGadget(g, false);
  if (!ok) {
    System_TellAfterTransfer("", Lang(641));
    return 0;
  }
  System_ProgTrackOff();
  Loco_FollowDecoder(a);
  return 1;
}

void CVList_ReadFocusedCV() {
  if (CS_Interface.online != 1 || App_State.page != kPageCVList || Station_Hooks.cv_focus_gadget() == -1) return;
  int g = Station_Hooks.cv_focus_gadget(), cv, bank;
  if (g >= kCVListBank2Field && g < kCVListBank2Field + kBank2Count) {
    cv = g - kCVListBank2Field + kBank2First;
    bank = 1;
  } else if (g > kCVListField && g <= kCVListField + kCvMax) {
    cv = g - kCVListField;
    bank = 0;
  } else {
    return;
  }
  const SystemTransfer transfer("CV list read");
  if (transfer.Refused()) return;
  int value = 0, address = Loco_State.address;
  if (System_ReadCVPaged(address, cv, value, bank, 1)) {
    if (gui::IsGadget(g)) gui::SetGadgetText(g, std::to_string(value));
    if (bank == 0 && (cv == 1 || cv == 17 || cv == 18 || cv == 29)) Loco_FollowDecoder(CV_GetLocoAddress());
  }
  Station_Hooks.cvlist_mark_changed(bank, cv);
  Station_Hooks.cvlist_color_field(bank, cv);
}
