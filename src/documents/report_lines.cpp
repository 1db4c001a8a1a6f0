// The data report's line list and its command: what is written, in which order,
// into whichever form is current.

#include <string>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/log.h"
#include "config/binding/binding.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "config/model/sound_slots.h"
#include "config/pages/effekt.h"
#include "config/pages/function_overview.h"
#include "config/pages/mapping.h"
#include "config/pages/pages.h"
#include "config/pages/sound.h"
#include "config/pages/vehicle_info_data.h"
#include "frame/messages.h"
#include "documents/doc_text.h"
#include "documents/doc_texts.h"
#include "documents/documents.h"
#include "documents/report.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "platform/pdf_kit.h"

using std::to_string;

namespace {


ReportForm* g_form = nullptr;   // the form being written; none outside a report

// Makes a form current for the length of a walk.
class CurrentForm {
 public:
  explicit CurrentForm(ReportForm& form) { g_form = &form; }
  ~CurrentForm() { g_form = nullptr; }
  CurrentForm(const CurrentForm&) = delete;
  CurrentForm& operator=(const CurrentForm&) = delete;
};

// Lines of one group; the group ends with an empty line only when it wrote one.
class Group {
 public:
  void Line(const std::string& label, const std::string& value) {
    PDF_Export_Line(label, value);
    ++written_;
  }
  void LineIfValue(const std::string& label, const std::string& value) {
    if (!value.empty()) Line(label, value);
  }
  void End() {
    if (written_ > 0) PDF_Export_EmptyLine();
    written_ = 0;
  }

 private:
  int written_ = 0;
};

std::string Text(int number) { return Lang(number); }
std::string Texts(int a, int b) { return Lang(a) + " " + Lang(b); }

// The entry of a combo box; "" for a missing combo or entry.
std::string ComboItem(int combo, long index) {
  if (index < 0 || index >= gui::CountGadgetItems(combo)) return "";
  return gui::GetGadgetItemText(combo, int(index));
}

// The output of a mapping CV as its combo shows it: the low four bits 14 and 15
// are the first two entries, every other code follows them.
std::string MappingOutputText(int cv) {
  const long code = CV_Value(cv) & 15;
  const long entry = code == 14 ? 1 : code == 15 ? 2 : code + 2;
  return ComboItem(cv * 10, entry);
}

std::string MappingBlockText(int n) {
  const int b = Mapping_BlockBaseCV(n);
  const long m = CV_Value(b);
  if (m == 0 || !gui::IsGadget(b * 10)) return "";
  return ComboItem(b * 10, m) + " (" + Lang(768) + ":" + MappingOutputText(b + 2) + "/" + MappingOutputText(b + 3) +
         " " + Lang(769) + ":" + MappingOutputText(b + 4) + "/" + MappingOutputText(b + 5) + ")";
}

void IdentificationLines() {
  const DecoderIdTexts id = Decoder_IdTexts();
  PDF_Export_Line(Text(636), Decoder_FamilyName(Decoder_Typ));
  PDF_Export_Line(Text(1217), to_string(CV_GetLocoAddress()));
  PDF_Export_Line(Text(635), id.maker);
  PDF_Export_Line(Text(634), id.model);
  PDF_Export_Line(Text(637), id.version);
  if (Decoder_Typ != 3)
    PDF_Export_Line(Text(835), CV_Values[250] + "." + CV_Values[251] + "." + CV_Values[252] + "." + CV_Values[253]);
  PDF_Export_EmptyLine();
}

void DocumentLines() {
  Group group;
  if (App_State.cvset_open) group.Line("WVT-" + Text(1169), App_State.cvset_path);
  if (App_State.project_open) group.Line("WPR-" + Text(1169), App_State.project_path);
  if (App_State.soundproject_open) group.Line("WPP-" + Text(1169), App_State.soundproject_path);
  group.End();
}

void VehicleLines(ReportForm& form) {
  // The picture is read, not taken: a report is no save and leaves its modified flag.
  if (VehicleInfo_PictureIsEmpty() == 0 && form.Picture(VehicleInfo.picture)) PDF_Export_EmptyLine();
  const std::string description = VehicleInfo_Description(1);
  if (!description.empty()) {
    if (g_form) g_form->StoredLine(Text(1227), description);
    PDF_Export_EmptyLine();
  }
  Group outputs;
  for (int n = 0; n < kVehicleOutputs; ++n)
    outputs.LineIfValue(VehicleInfo_OutputLabel(n), FunctionOverview_GetOutputName(n, 1));
  outputs.End();
  Group keys;
  for (int n = 0; n < kVehicleKeys; ++n) keys.LineIfValue(VehicleInfo_KeyLabel(n), VehicleInfo_KeyName(n, 1));
  keys.End();
}

void MappingAndEffectLines() {
  Group mapping;
  for (int n = 1; n <= 17; ++n) mapping.LineIfValue(Texts(416, 1221) + " " + to_string(n), MappingBlockText(n));
  mapping.End();
  Group effects;
  for (int n = 0; n < kEffectOutputs; ++n)
    effects.LineIfValue(Text(24) + " " + VehicleInfo_OutputLabel(n),
                        Effekt_OutputEffectText(Effekt_OutputEffectCV(n)));
  effects.End();
}

struct SampleRow {
  int cv, text;
};

void SoundLines() {
  PDF_Export_Line(Text(305), CV_Values[266]);
  PDF_Export_Line(Text(388), CV_Values[376]);
  const struct { int text, combo, cv; } keyRows[] = {{486, 3100, 310}, {476, 3120, 312}, {487, 3110, 311}, {915, 3080, 308}};
  for (const auto& row : keyRows)
    if (gui::IsGadget(row.combo)) PDF_Export_Line(Texts(row.text, 107), ComboItem(row.combo, CV_Value(row.cv)));
  PDF_Export_EmptyLine();

  Group keys;
  for (int n = 0; n <= 28; ++n) keys.LineIfValue(Texts(48, 13) + " " + to_string(n), Sound_FuncSampleName(n));
  keys.End();
  Group random;
  for (int n = 1; n <= 8; ++n) random.LineIfValue(Text(1218) + " " + to_string(n), Sound_CVSampleName(Sound_RandomSlotCV(n)));
  random.End();
  Group inputs;
  for (int n = 1; n <= 4; ++n)
    inputs.LineIfValue(Texts(48, 1219) + " " + to_string(n), Sound_CVSampleName(Sound_InputSoundCV(n)));
  inputs.End();
  Group pairs;
  for (int n = 1; n <= 6; ++n) pairs.LineIfValue(Text(1220) + " " + to_string(n), Sound_GetSlotText(n, 1));
  pairs.End();
  const SampleRow fixed[] = {{573, 474}, {575, 478}, {577, 475}, {579, 479}, {581, 477}, {583, 476}, {585, 480},
                             {587, 489}, {589, 481}, {591, 483}, {599, 484}, {601, 485}, {724, 482}};
  Group events;
  for (const SampleRow& row : fixed) events.LineIfValue(Texts(466, row.text), Sound_CVSampleName(row.cv));
  events.End();
  const SampleRow more[] = {{593, 911}, {595, 912}, {597, 913}};
  Group moreEvents;
  for (const SampleRow& row : more) moreEvents.LineIfValue(Texts(490, row.text), Sound_CVSampleName(row.cv));
  moreEvents.End();
}

}  // namespace

void PDF_Export_Line(const std::string& label, const std::string& value) {
  if (g_form) g_form->Line(label, value);
}

void PDF_Export_EmptyLine() { PDF_Export_Line("", ""); }

void PDF_Export_CVTable(int first, int last, int secondBank) {
  if (g_form) g_form->CVTable(first, last, secondBank);
}

std::string Report_CVTableTitle(int first, int last, int secondBank) {
  const std::string range = "CV" + to_string(first) + "-" + to_string(last);
  return secondBank ? Lang(1203) + " " + range : range;
}

std::string Report_CVTableValue(int cv, int secondBank) {
  if (secondBank) {
    const int index = cv - kBank2First;
    return index >= 0 && index < int(CV_Bank2_Values.size()) ? to_string(CV_Bank2_Values[size_t(index)]) : "";
  }
  return cv >= 1 && cv < int(CV_Values.size()) ? CV_Values[size_t(cv)] : "";
}

void Report_Write(ReportForm& form) {
  CurrentForm current(form);
  IdentificationLines();
  DocumentLines();
  VehicleLines(form);
  FunctionOverview_ReportText(ReportLineSink{PDF_Export_Line, PDF_Export_EmptyLine});
  if (Decoder_Typ != 3) MappingAndEffectLines();
  if (Decoder_Typ == 0 || Decoder_Typ == 1) SoundLines();
  PDF_Export_CVTable(1, 480, 0);
  PDF_Export_CVTable(481, 889, 0);
  // The second bank is CV257..512: 256 values.
  if (Decoder_Typ == 1) PDF_Export_CVTable(kBank2First, kBank2First + kBank2Count - 1, 1);
}

int PDF_Export_Data(int format, const std::string& path) {
  // The one collect: with the CV list shown it takes the list's fields.
  Pages_CollectTyped();
  const std::string failed = "PDF_Export_Data failed ! f=" + path;
  std::string bytes;
  if (format == 1) {
    PdfDocument doc(Pdf_FontMeasure());
    ReportPdfForm form(doc);
    Report_Write(form);
    doc.Close();
    std::string error;
    if (!Pdf_Render(doc, Lang(1216), &bytes, &error)) {
      Log_Line(failed + " (" + error + ")");
      Gui_MessageRequester("", Lang(kTextWriteFailed) + "\r" + path, 0);
      return 0;
    }
  } else {
    ReportCsvForm form;
    Report_Write(form);
    form.Finish();
    bytes = form.Text();
  }
  return Doc_WriteFile(path, bytes, failed);
}
