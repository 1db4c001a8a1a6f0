// Showing identification texts: the cab's decoder frame and the general page.

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "config/pages/identify_gui.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "station/core/system.h"

namespace {

constexpr int kFrame = 11870;
constexpr int kMakerField = 11859, kModelField = 11861, kVersionField = 11863;
constexpr int kIdentifyButton = 11864;
constexpr int kReadAddressButton = 11160, kWriteAddressButton = 11161;

void ShowField(int gadget, const std::string& text) {
  gui::SetGadgetText(gadget, text);
  gui::GadgetToolTip(gadget, text);
}

}  // namespace

void Decoder_IdGui_Begin(int identify) {
  if (identify) {
    for (int g : {kMakerField, kModelField, kVersionField}) gui::SetGadgetText(g, "");
  }
  gui::HideGadget(kIdentifyButton, true);
  gui::DisableGadget(kReadAddressButton, true);
  gui::DisableGadget(kWriteAddressButton, true);
}

void Decoder_IdGui_ShowFrame(const std::string& maker, const std::string& model,
                             const std::string& version) {
  gui::SetGadgetText(kFrame, Lang(634));
  ShowField(kMakerField, maker);
  ShowField(kModelField, model);
  ShowField(kVersionField, version);
}

void Decoder_IdGui_End() {
  gui::HideGadget(kIdentifyButton, false);
  gui::DisableGadget(kReadAddressButton, false);
  gui::DisableGadget(kWriteAddressButton, false);
}

void Decoder_Show_IdOnPage() {
  const DecoderIdTexts t = Decoder_IdTexts();
  gui::SetGadgetText(11344, t.maker);
  gui::SetGadgetText(11346, t.model);
  gui::SetGadgetText(11348, t.version);
  gui::SetGadgetText(11350, t.typeRow);
}

void Decoder_Show_Id() {
  const DecoderIdTexts t = Decoder_IdTexts();
  Decoder_Show_IdOnPage();
  gui::SetGadgetState(kFamilyCombo, Decoder_Typ);
  if (CS_Interface.online != 1) return;
  gui::SetGadgetText(kFrame, Lang(634) + " (" + Lang(1169) + ")");
  ShowField(kMakerField, t.maker);
  ShowField(kModelField, t.model);
  ShowField(kVersionField, t.version);
}
