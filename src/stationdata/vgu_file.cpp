// The station's GUI file (.vgu): one loco object as "key = value" lines.
#include "base/app_state.h"
#include "base/file_error.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/tools.h"
#include "documents/doc_text.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "platform/ini.h"
#include "platform/number_text.h"
#include "stationdata/loco_objects.h"

std::string VK40_GuiName;

namespace {

constexpr const char* kPattern = "VK40 GUI (*.vgu)|*.vgu";

// The numbers in file order, after nid.
struct NumberKey {
  const char* key;
  int32_t VK40_LocoObject::*field;
};
constexpr NumberKey kHead[] = {{"nid", &VK40_LocoObject::nid}, {"fzgr", &VK40_LocoObject::fzgr}};
constexpr NumberKey kTail[] = {{"fzpi", &VK40_LocoObject::fzpi},   {"fzta", &VK40_LocoObject::fzta},
                               {"vmaxf", &VK40_LocoObject::vmaxf}, {"vmaxb", &VK40_LocoObject::vmaxb},
                               {"rang", &VK40_LocoObject::rang},   {"trac", &VK40_LocoObject::trac},
                               {"epoc", &VK40_LocoObject::epoc},   {"count", &VK40_LocoObject::count}};

void Line(std::string& out, const std::string& key, const std::string& value) {
  out += key + " = " + value + "\r\n";
}

}  // namespace

std::string VK40_GuiFileText(const VK40_LocoObject& o) {
  std::string out = "\xEF\xBB\xBF\r\n; WVT " + App_State.version + " / VK40 GUI Data\r\n";
  for (const NumberKey& k : kHead) Line(out, k.key, std::to_string(o.*k.field));
  // A line break in the name would end its line early.
  Line(out, "fzna", Doc_OneLine(o.fzna, " "));
  for (const NumberKey& k : kTail) Line(out, k.key, std::to_string(o.*k.field));
  for (int i = 0; i < kLocoFunctionSymbols; ++i) Line(out, "fxid" + std::to_string(i), std::to_string(o.fxid[size_t(i)]));
  return out;
}

namespace {

// A number of the file as the station can hold it: 0..65535, a number beyond
// held at the nearest end (the editor shows what the station will get).
int32_t Number(const IniData& data, const std::string& key) {
  const std::string* text = Ini_Find(data, key);
  return text ? WEXACAN_HeldObjectNumber(Text_Val(*text)) : 0;
}

}  // namespace

void VK40_GuiFileRead(const std::string& text, VK40_LocoObject& o) {
  const IniData data = Ini_ParseAnyCase(text);
  for (const NumberKey& k : kHead) o.*k.field = Number(data, k.key);
  o.fzna = Ini_GetText(data, "fzna", "");
  for (const NumberKey& k : kTail) o.*k.field = Number(data, k.key);
  for (int i = 0; i < kLocoFunctionSymbols; ++i) o.fxid[size_t(i)] = Number(data, "fxid" + std::to_string(i));
}

namespace {

// Takes the requester's answer into the folder setting and the file's name, as chosen.
void TakeChoice(const std::string& chosen) {
  Settings.vk40_gui_path = Tools_GetPathPart(chosen);
  VK40_GuiName = Tools_GetFilePart(chosen);
}

}  // namespace

int VK40_Export_GuiFile(const VK40_LocoObject& o) {
  const std::string chosen = Gui_SaveFileRequester(LangTitle(965), Settings.vk40_gui_path + VK40_GuiName, kPattern,
                                                   [](const std::string& p) { return Doc_WithExtension(p, "vgu"); });
  if (chosen.empty()) return 0;
  const std::string& path = chosen;
  TakeChoice(chosen);
  if (!Doc_WriteFile(path, VK40_GuiFileText(o), "VK40_Export_GuiFile file=" + path + " failed !")) return 0;
  Log_Line("VK40_Export_GuiFile file=" + path + " ok !");
  return 1;
}

int VK40_Import_GuiFile(VK40_LocoObject& o) {
  const std::string remembered = VK40_GuiName;
  const std::string chosen = gui::OpenFileRequester(LangTitle(964), Settings.vk40_gui_path + VK40_GuiName, kPattern);
  if (chosen.empty()) return 0;
  const std::string& path = chosen;
  TakeChoice(chosen);
  std::string text;
  if (ReadFileUpTo(path, 1 << 20, text) != FileRead::Ok) {
    Log_Line("VK40_Import_GuiFile file=" + path + " failed !");
    Gui_MessageRequester("", File_NotLoadedText(path), 0);
    VK40_GuiName = remembered;
    return 0;
  }
  VK40_GuiFileRead(text, o);
  Log_Line("VK40_Import_GuiFile file=" + path + " ok !");
  return 1;
}
