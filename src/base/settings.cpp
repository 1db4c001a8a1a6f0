// The preferences file wvt.ini: loading, saving and the recent-file lists.
#include "base/settings.h"

#include "base/app_state.h"
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <set>

#include "base/base_hooks.h"
#include "base/field_number.h"
#include "base/file_error.h"
#include "base/lang.h"
#include "base/log.h"
#include "platform/atomic_file.h"
#include "platform/ini.h"

SettingsRecord Settings;
int Gui_WarningOff = 0;
int Gui_Info1Off = 0;

namespace {

const char* const kGroup = "wvt";
const char* const kMcsLanDefault = "192.168.0.99";
constexpr int kTextSettingsNotKept = 1563;
constexpr int kTextSettingsNotRead = 1555;
// The files the user was told of this run: each is named once.
std::set<std::string> g_notKeptTold;
// The files that stood at their place but could not be read this run: the program runs on
// its defaults and never writes them, so the user's own file survives until it can be read.
std::set<std::string> g_notRead;

std::string SettingsPath() { return App_State.program_folder + "wvt.ini"; }

// Every key in file order, handed to v(key, field, default). Load and save both
// walk this one list, so the order and the defaults live in one place.
template <class Visitor>
void Settings_EachKey(SettingsRecord& s, const SettingsRecord& d, Visitor&& v) {
#define WVT_KEY(field) v(#field, s.field, d.field)
  static const int32_t kAddress = 3, kZero = 0;
  WVT_KEY(language);
  WVT_KEY(wpath);
  WVT_KEY(com_use);
  WVT_KEY(com);
  v("address", Base_Hooks.loco_address(), kAddress);
  v("warning", Gui_WarningOff, kZero);
  v("info1", Gui_Info1Off, kZero);
  v("PoM", Base_Hooks.pom(), kZero);
  WVT_KEY(console);
  WVT_KEY(mousewheel);
  WVT_KEY(mousewheelspeed);
  WVT_KEY(use_small_font);
  WVT_KEY(speed_steps);
  WVT_KEY(win_restore);
  WVT_KEY(win_resize);
  v("mleft", s.main_placement.left, d.main_placement.left);
  v("mright", s.main_placement.right, d.main_placement.right);
  v("mtop", s.main_placement.top, d.main_placement.top);
  v("mbottom", s.main_placement.bottom, d.main_placement.bottom);
  WVT_KEY(topic_mode);
  WVT_KEY(topic_fix);
  WVT_KEY(topic);
  WVT_KEY(dec_type_start);
  WVT_KEY(cab_mode);
  v("cleft", s.cab_placement.left, d.cab_placement.left);
  v("cright", s.cab_placement.right, d.cab_placement.right);
  v("ctop", s.cab_placement.top, d.cab_placement.top);
  v("cbottom", s.cab_placement.bottom, d.cab_placement.bottom);
  WVT_KEY(vk40_use);
  WVT_KEY(vk40_lan);
  WVT_KEY(vk40_port_send);
  WVT_KEY(vk40_port_recv);
  WVT_KEY(vk40_nid_auto);
  WVT_KEY(vk40_nid);
  WVT_KEY(z21_use);
  WVT_KEY(z21_lan);
  WVT_KEY(z21_prog_read);
  WVT_KEY(z21_pom_write_verify);
  WVT_KEY(mcs_use);
  WVT_KEY(mcs_lan);
  WVT_KEY(support_name);
  WVT_KEY(support_email);
  WVT_KEY(file_path);
  WVT_KEY(usb_lan);
  WVT_KEY(cv_max);
  WVT_KEY(cv_min);
  WVT_KEY(weichen_mode);
  v("wleft", s.turnout_placement.left, d.turnout_placement.left);
  v("wright", s.turnout_placement.right, d.turnout_placement.right);
  v("wtop", s.turnout_placement.top, d.turnout_placement.top);
  v("wbottom", s.turnout_placement.bottom, d.turnout_placement.bottom);
  WVT_KEY(vk40_gui_path);
  WVT_KEY(vk40_export_path);
  WVT_KEY(vk40_export_path2);
  WVT_KEY(vk40_export_opt);
  WVT_KEY(vk40_export_opt_path);
  WVT_KEY(vk40_lpic_path);
  WVT_KEY(vk40_lpic_opt);
  WVT_KEY(vk40_wsc_path);
  WVT_KEY(vk40_obj_path);
  WVT_KEY(vk40_lpic_wexa);
  WVT_KEY(susi_cv);
  WVT_KEY(detect_cv);
  WVT_KEY(vk40_cv_prog_read_retry);
  WVT_KEY(vk40_cv_prog_read_t);
  WVT_KEY(vk40_cv_prog_write_retry);
  WVT_KEY(vk40_cv_prog_write_t);
  WVT_KEY(vk40_cv_pom_read_retry);
  WVT_KEY(vk40_cv_pom_read_t);
  WVT_KEY(vk40_cv_pom_write_retry);
  WVT_KEY(vk40_cv_pom_write_t);
  WVT_KEY(vkrb_cv_prog_read_retry);
  WVT_KEY(vkrb_cv_prog_read_t);
  WVT_KEY(vkrb_cv_prog_write_retry);
  WVT_KEY(vkrb_cv_prog_write_t);
  WVT_KEY(vkrb_cv_pom_read_retry);
  WVT_KEY(vkrb_cv_pom_read_t);
  WVT_KEY(vkrb_cv_pom_write_retry);
  WVT_KEY(vkrb_cv_pom_write_t);
  WVT_KEY(loader_dsys);
  WVT_KEY(loader_mode);
  WVT_KEY(wsu_mode);
  WVT_KEY(wsu_vs);
  WVT_KEY(wsu_vk);
  WVT_KEY(wsu_user);
  WVT_KEY(vk40test_mode);
  WVT_KEY(vk40test);
  WVT_KEY(pic_path);
  v.Recent("WVT", s.lastfile_WVT);
  v.Recent("WPR", s.lastfile_WPR);
  v.Recent("WPP", s.lastfile_WPP);
  WVT_KEY(test1);
  WVT_KEY(test2);
  WVT_KEY(xflag1);
  WVT_KEY(smtp_server);
  WVT_KEY(smtp_port);
  WVT_KEY(smtp_user);
  WVT_KEY(smtp_password);
#undef WVT_KEY
}

std::string RecentKey(const std::string& kind, int i) { return "lastfile_" + kind + "_" + std::to_string(i); }

// Reads "lastfile_<kind>_0..9"; a missing key gives an empty entry.
void Settings_ReadRecent(const IniData& ini, const std::string& kind, std::string (&list)[10]) {
  for (int i = 0; i < 10; ++i) list[i] = Ini_GetText(ini, RecentKey(kind, i), "");
}

// A value with a line break is written up to it, never beyond: the rest would
// be read back as a key of its own.
void Settings_Set(IniData& ini, const std::string& key, const std::string& value) {
  if (!Ini_Set(ini, key, value)) Log_Line("Settings_Save key " + key + ": line break in the value, cut there !");
}

void Settings_WriteRecent(IniData& ini, const std::string& kind, const std::string (&list)[10]) {
  for (int i = 0; i < 10; ++i) Settings_Set(ini, RecentKey(kind, i), list[i]);
}

// A number key read as every typed number is (Text_Number), held within the
// field's type: a value too large for it is never cut to its low bits.
template <class Int>
Int NumberKey(const IniData& ini, const char* key, Int def) {
  const std::string* text = Ini_Find(ini, key);
  if (!text) return def;
  const long v = Text_Number(*text);
  return static_cast<Int>(std::clamp<long>(v, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

struct LoadVisitor {
  const IniData& ini;
  void operator()(const char* key, int32_t& field, int32_t def) const { field = NumberKey(ini, key, def); }
  void operator()(const char* key, int8_t& field, int8_t def) const { field = NumberKey(ini, key, def); }
  void operator()(const char* key, std::string& field, const std::string& def) const {
    field = Ini_GetText(ini, key, def);
  }
  void Recent(const char* kind, std::string (&list)[10]) const { Settings_ReadRecent(ini, kind, list); }
};

struct SaveVisitor {
  IniData& ini;
  void operator()(const char* key, int32_t field, int32_t) const { Ini_Set(ini, key, std::to_string(field)); }
  void operator()(const char* key, int8_t field, int8_t) const { Ini_Set(ini, key, std::to_string(field)); }
  void operator()(const char* key, const std::string& field, const std::string&) const {
    Settings_Set(ini, key, field);
  }
  void Recent(const char* kind, const std::string (&list)[10]) const { Settings_WriteRecent(ini, kind, list); }
};

}  // namespace

int Settings_ReadFile(const std::string& path, const std::string& group, IniData& data) {
  if (Ini_Load(path, group, data)) return 1;
  const int problem = FileReadProblem(path);
  if (problem == ENOENT || problem == ENOTDIR) return 0;   // missing: made by the first save
  // A folder or a FIFO in its place is never written over (WriteFileAtomic leaves it): the
  // check before the first save names it as a file that cannot be kept.
  if (problem == EISDIR || problem == kErrorNotRegularFile) return 0;
  g_notRead.insert(path);
  Log_Line("Settings '" + path + "' cannot be read: error " + std::to_string(problem) + ", defaults used, not written");
  return 0;
}

int Settings_WriteFile(const std::string& path, const std::string& group, const IniData& data, unsigned mode) {
  if (g_notRead.count(path)) {
    Log_Line("Settings '" + path + "' not written: it could not be read");
    return 0;
  }
  std::string error;
  int errorNumber = 0;
  if (Ini_Save(path, group, data, &error, mode, &errorNumber)) return 1;
  Log_Line("Settings_Save failed: " + path + ": " + error);
  Settings_ReportNotKept(path, errorNumber);
  return 0;
}

void Settings_Load() {
  g_notKeptTold.clear();
  g_notRead.clear();
  // A missing file gives every default; so does one that cannot be read, which is then kept.
  IniData ini;
  Settings_ReadFile(SettingsPath(), kGroup, ini);
  static const SettingsRecord kDefaults;
  // The placements start as a normal window with unknown minimised/maximised spots.
  Settings.main_placement = kDefaults.main_placement;
  Settings.cab_placement = kDefaults.cab_placement;
  Settings.turnout_placement = kDefaults.turnout_placement;
  Settings_EachKey(Settings, kDefaults, LoadVisitor{ini});
  // The main window's placement is always restored at start.
  Settings.win_restore = 1;
  if (Settings.mcs_lan.empty()) Settings.mcs_lan = kMcsLanDefault;
}

void Settings_TakeMainPlacement() {
  int left, top, right, bottom;
  if (Base_Hooks.main_normal_rect(left, top, right, bottom)) {
    Settings.main_placement.left = left;
    Settings.main_placement.top = top;
    Settings.main_placement.right = right;
    Settings.main_placement.bottom = bottom;
  }
}

int Settings_Save() {
  Settings_TakeMainPlacement();
  IniData ini;
  static const SettingsRecord kDefaults;
  Settings_EachKey(Settings, kDefaults, SaveVisitor{ini});
  // Owner-only when it is made: the file holds the mail account's password.
  return Settings_WriteFile(SettingsPath(), kGroup, ini, 0600);
}

void Settings_ReportNotKept(const std::string& path, int errorNumber) {
  if (!g_notKeptTold.insert(path).second) return;
  if (Base_Hooks.tell_user)
    Base_Hooks.tell_user(Lang(kTextSettingsNotKept) + "\r" + path + "\r" + File_ReasonText(errorNumber));
}

void Settings_ReportIfNotKept(const std::string& path) {
  if (g_notRead.count(path)) {
    if (g_notKeptTold.insert(path).second && Base_Hooks.tell_user)
      Base_Hooks.tell_user(Lang(kTextSettingsNotRead) + "\r" + path + "\r" + File_ReadReasonText(path));
    return;
  }
  if (App_State.viewer) return;   // a viewer writes neither file
  if (const int problem = FileWriteProblem(path, InPlace::WhenFolderRefuses)) {
    Log_Line("Settings '" + path + "' cannot be kept: error " + std::to_string(problem));
    Settings_ReportNotKept(path, problem);
  }
}

void Settings_CheckKept() { Settings_ReportIfNotKept(SettingsPath()); }

void Recent_Insert(const std::string& name, std::string (&list)[10]) {
  if (list[0] == name) return;
  for (int k = 0; k < 9; ++k) {
    if (list[k] == name) {
      for (int j = k + 1; j <= 9; ++j) list[j - 1] = list[j];
      list[9].clear();
      break;
    }
  }
  for (int i = 8; i >= 0; --i) list[i + 1] = list[i];
  list[0] = name;
}

std::string Recent_MenuText(int n, const std::string& name) {
  return std::to_string(n) + ": " + (name.empty() ? "-" : name);
}
