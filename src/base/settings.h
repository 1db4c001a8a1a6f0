#pragma once
// The preferences record and its file wvt.ini in the program folder.
// Every field bears the name of its key; the member initialisers are the defaults.

#include <cstdint>
#include <string>

struct IniData;

// A window's placement; only the normal rectangle is kept in the file.
struct WindowPlacement {
  int32_t length = 44;
  int32_t flags = 0;
  int32_t show_cmd = 1;  // normal
  int32_t min_x = -1, min_y = -1;
  int32_t max_x = -1, max_y = -1;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct SettingsRecord {
  int32_t language = 0;  // 1 English, otherwise German
  std::string wpath;   // the sound tool's folder: none is known on Linux until the user sets one
  int32_t com_use = 1;
  std::string com = "1";
  int32_t console = 0;
  int8_t mousewheel = 1;
  int8_t mousewheelspeed = 1;
  int32_t use_small_font = 0;
  int32_t speed_steps = 5;
  int8_t win_restore = 0;
  int32_t win_resize = 0;
  WindowPlacement main_placement{.left = 100, .top = 10, .right = 1258, .bottom = 745};  // mleft, mtop, mright, mbottom
  int32_t topic_mode = 0;
  int32_t topic_fix = 2;
  int32_t topic = 2;
  int32_t dec_type_start = 0;
  int32_t cab_mode = 2;
  WindowPlacement cab_placement{.left = 1315, .top = 76, .right = 1526, .bottom = 737};  // cleft, ctop, cright, cbottom
  int32_t vk40_use = 1;
  std::string vk40_lan = "192.168.1.145";
  int32_t vk40_port_send = 14521;
  int32_t vk40_port_recv = 14520;
  int32_t vk40_nid_auto = 1;
  int32_t vk40_nid = 1;
  int32_t z21_use = 0;
  std::string z21_lan = "192.168.0.111";
  int32_t z21_prog_read = 4000;
  int32_t z21_pom_write_verify = 0;
  int32_t mcs_use = 0;
  std::string mcs_lan = "192.168.0.99";
  std::string support_name;
  std::string support_email;
  std::string file_path;
  int32_t usb_lan = 1;
  int32_t cv_max = 512;
  int32_t cv_min = 1;
  int32_t weichen_mode = 2;
  WindowPlacement turnout_placement{.left = 1315, .top = 76, .right = 1526, .bottom = 737};  // wleft, wtop, wright, wbottom
  std::string vk40_gui_path;
  std::string vk40_export_path;
  std::string vk40_export_path2;
  int32_t vk40_export_opt = 0;
  int32_t vk40_export_opt_path = 0;
  std::string vk40_lpic_path;
  int32_t vk40_lpic_opt = 0;
  std::string vk40_wsc_path;
  std::string vk40_obj_path;
  int32_t vk40_lpic_wexa = 1;
  int32_t susi_cv = 0;
  int32_t detect_cv = 1;
  int32_t vk40_cv_prog_read_retry = 0;
  int32_t vk40_cv_prog_read_t = 50;
  int32_t vk40_cv_prog_write_retry = 0;
  int32_t vk40_cv_prog_write_t = 50;
  int32_t vk40_cv_pom_read_retry = 1;
  int32_t vk40_cv_pom_read_t = 50;
  int32_t vk40_cv_pom_write_retry = 1;
  int32_t vk40_cv_pom_write_t = 50;
  int32_t vkrb_cv_prog_read_retry = 0;
  int32_t vkrb_cv_prog_read_t = 50;
  int32_t vkrb_cv_prog_write_retry = 0;
  int32_t vkrb_cv_prog_write_t = 50;
  int32_t vkrb_cv_pom_read_retry = 0;
  int32_t vkrb_cv_pom_read_t = 50;
  int32_t vkrb_cv_pom_write_retry = 0;
  int32_t vkrb_cv_pom_write_t = 50;
  int32_t loader_dsys = 1;
  int32_t loader_mode = 0;
  int32_t wsu_mode = 0;
  std::string wsu_vs = "VS_Update_Collection.wsu";
  std::string wsu_vk = "VK_Update_Collection.wsu";
  std::string wsu_user;
  int32_t vk40test_mode = 0;
  std::string vk40test;
  std::string pic_path;
  std::string lastfile_WVT[10];  // recent CV sets, most recent first
  std::string lastfile_WPR[10];  // recent projects
  std::string lastfile_WPP[10];  // recent sound projects
  int32_t test1 = 0;
  int32_t test2 = 0;
  int32_t xflag1 = 0;
  // The mail account that sends the support message (port 465: TLS from the start).
  std::string smtp_server;
  int32_t smtp_port = 465;
  std::string smtp_user;
  std::string smtp_password;
};

extern SettingsRecord Settings;

// The "do not show again" states of the connect warning (key warning) and of the
// start-up notice (key info1); 1 = do not show again. The keys address and PoM
// live in Loco_State.address and CS_PoM.
extern int Gui_WarningOff;
extern int Gui_Info1Off;

// Fills Settings (and the four outside values) from wvt.ini; a missing file or
// key gives the default. Starts a run for the files read and told below.
void Settings_Load();
// Reads a settings file (wvt.ini, weichen.ini) into data; returns 0 when it was not read.
// A missing file is simply made by the first save. A file that stands at its place but
// cannot be read (no read permission, a folder, ...) is never written this run, and the
// program runs on its defaults; Settings_ReportIfNotKept tells the user which file and why.
int Settings_ReadFile(const std::string& path, const std::string& group, IniData& data);
// Writes a settings file through Ini_Save; returns 0 when it was not written: a file that
// could not be read is left as it is, a failed write is logged and told once per file.
int Settings_WriteFile(const std::string& path, const std::string& group, const IniData& data, unsigned mode);
// Takes the main window's normal rectangle into main_placement; without a main
// window the record keeps what it holds (a restart closes the window before it saves).
void Settings_TakeMainPlacement();
// Rewrites wvt.ini from Settings. Returns 0 when the file could not be written
// (logged, the user told once per file and run; the old file stays).
int Settings_Save();
// Tells the user that a settings file (wvt.ini, weichen.ini) could not be written
// and why, once per file and run (Settings_Load starts a run): every later save would
// fail the same way, and one message says that changes to it will not be kept.
void Settings_ReportNotKept(const std::string& path, int errorNumber);
// The same, found before any save: what stands at the path or a folder that refuses it
// (FileWriteProblem) is reported as a failed save would be (not by a viewer, which writes
// neither file), and a file Settings_ReadFile could not read is named with the reason. The
// start checks both files so the user hears of them once the main window stands, not
// first at the exit.
void Settings_ReportIfNotKept(const std::string& path);
// Settings_ReportIfNotKept for wvt.ini.
void Settings_CheckKept();

// Puts a file name at the front of a recent list of 10 (no duplicates).
void Recent_Insert(const std::string& name, std::string (&list)[10]);
// Menu text of recent entry n (1..10): "n: name", or "n: -" for an empty name.
std::string Recent_MenuText(int n, const std::string& name);
