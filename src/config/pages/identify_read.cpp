// Reading a decoder's identity (or only its address) from the programming track.

#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "config/pages/identify_gui.h"
#include "config/binding/binding.h"
#include "config/pages/pages_hooks.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

std::string Decoder_IdMaker;
std::string Decoder_IdVersion;

namespace {

constexpr int kIdCount = 12;
// The twelfth CV is 12 for a sound decoder, 144 for every other model.
const int kIdList[kIdCount] = {1, 17, 18, 29, 7, 8, 65, 250, 251, 252, 253, 12};
constexpr int kIdxCV29 = 3;
constexpr int kIdxCV8 = 5;
constexpr int kIdxCV253 = 10;

}  // namespace

void Decoder_Identify(int mode) {
  const SystemTransfer transfer(mode == 1 ? "Decoder_Identify" : "Decoder_Identify address");
  if (transfer.Refused()) return;
  const int identify = (mode == 1);
  // The decoder read may be another than the one the program wrote to before.
  System_DecoderMayHaveChanged();
  Decoder_IdGui_Begin(identify);
  const int rememberedAddress = Loco_State.address;

  int cvs[kIdCount];
  long values[kIdCount];
  int states[kIdCount];
  for (int i = 0; i < kIdCount; ++i) {
    cvs[i] = kIdList[i];
    values[i] = CV_DefaultValue(cvs[i]);
    states[i] = CV_State[cvs[i]];
  }
  if (identify) {
    Decoder_IdMaker.clear();
    Decoder_ModelName.clear();
    Decoder_IdVersion.clear();
  }

  int last = kIdCount - 1;
  int complete = 0;
  for (int i = 0; i <= last; ++i) {
    int value = 0;
    if (System_ReadIdentityCV(Loco_State.address, cvs[i], value) != 1) break;
    values[i] = value;
    if (!identify && i == kIdxCV29) {
      last = i;
      complete = 1;
      break;
    }
    if (i == kIdxCV8 && value != Wexa_ManufacturerID) {
      last = i + 1;   // CV65 keeps its default value
      complete = 1;
      break;
    }
    if (i == kIdxCV253) {
      std::string model;
      int family = 0;
      Decoder_CatalogueEntry(int(values[7]), &model, &family);
      if (family != 1) {
        // The twelfth entry now stands for CV144: its default and its own
        // transfer state, which a reading without detect_cv restores.
        cvs[kIdCount - 1] = 144;
        values[kIdCount - 1] = CV_DefaultValue(144);
        states[kIdCount - 1] = CV_State[144];
      }
    }
    if (i == last) {
      complete = 1;
      break;
    }
    if (System_Poll(1, 1) == 0) break;
  }

  // A family switch refreshes the pages with the set's address and a switch to or from
  // another maker resets the set: the cab waits and selects once, the address this
  // identification ends with.
  Loco_HoldFollow();
  int cancelled = 0;
  if (complete && identify) {
    std::string maker = Decoder_MakerName(int(values[kIdxCV8])) + " (ID=" +
                        std::to_string(values[kIdxCV8]) + ")";
    std::string model;
    std::string version;
    int family = 3;
    if (values[kIdxCV8] == Wexa_ManufacturerID) {
      Decoder_CatalogueEntry(int(values[7]), &model, &family);
      version = std::to_string(values[4]) + "." + std::to_string(values[6]);
    } else {
      model = "?";
      version = std::to_string(values[4]);
    }
    Decoder_IdMaker = maker;
    Decoder_IdVersion = version;
    if (Pages_Hooks.set_family(0, 1, family) == 0) {
      cancelled = 1;
      complete = 0;
    }
    Decoder_ModelName = model;
  }

  int address = rememberedAddress;
  if (complete) {
    if (Settings.detect_cv == 1) {
      for (int i = 0; i <= last; ++i) CV_SetValue(cvs[i], values[i]);
      address = int(CV_GetLocoAddress());
    } else {
      for (int i = 0; i <= last; ++i) CV_State[cvs[i]] = states[i];
      address = int(Decoder_AddressFromValues(values[0], values[1], values[2], values[3]));
    }
  } else if (!cancelled) {
    // A failed reading leaves the CV set as it was; only the texts tell.
    Decoder_IdMaker = "-";
    Decoder_ModelName = "-";
    Decoder_IdVersion = "-";
  }
  Loco_FollowDecoder(address);
  if (identify) Decoder_IdGui_ShowFrame(Decoder_IdMaker, Decoder_ModelName, Decoder_IdVersion);
  Decoder_IdGui_End();
  if (complete && Settings.detect_cv == 1) Set_Gadgetes(1);
  Loco_ReleaseFollow();
}
