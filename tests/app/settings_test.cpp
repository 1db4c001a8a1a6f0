/*
 * Tests for the settings file wvt.ini. Settings_Load fills the global Settings record and also
 * Loco_State.address, CS_PoM, Gui_WarningOff and Gui_Info1Off. Settings_Save writes every key in
 * one fixed order under a "[wvt]" line and returns 1 on success and 0 on failure. The SettingsFile
 * fixture points App_State.program_folder at a fresh temporary folder and resets the record before
 * each test, and tests that change the other globals set them back at the end. The cases cover
 * defaults on first start, which keys are kept or dropped, failed or refused saves reported once
 * per file, numbers held at the ends of their range, and line breaks cut from values, along with
 * the recent-files list.
 */
#include <gtest/gtest.h>

#include "support/when_shown.h"
#include "support/test_paths.h"

#include <sys/stat.h>

#include <memory>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "frame/messages.h"
#include "gui/testdriver/testdriver.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "support/temp_folder.h"

namespace {

// Every key of wvt.ini in the order it is written.
std::vector<std::string> ExpectedKeys() {
  // The whole vector is compared, so a key written out of this order or missing fails the test.
  std::vector<std::string> keys = {
      "language", "wpath", "com_use", "com", "address", "warning", "info1", "PoM", "console", "mousewheel",
      "mousewheelspeed", "use_small_font", "speed_steps", "win_restore", "win_resize", "mleft", "mright", "mtop",
      "mbottom", "topic_mode", "topic_fix", "topic", "dec_type_start", "cab_mode", "cleft", "cright", "ctop",
      "cbottom", "vk40_use", "vk40_lan", "vk40_port_send", "vk40_port_recv", "vk40_nid_auto", "vk40_nid",
      "z21_use", "z21_lan", "z21_prog_read", "z21_pom_write_verify", "mcs_use", "mcs_lan", "support_name",
      "support_email", "file_path", "usb_lan", "cv_max", "cv_min", "weichen_mode", "wleft", "wright", "wtop",
      "wbottom", "vk40_gui_path", "vk40_export_path", "vk40_export_path2", "vk40_export_opt",
      "vk40_export_opt_path", "vk40_lpic_path", "vk40_lpic_opt", "vk40_wsc_path", "vk40_obj_path",
      "vk40_lpic_wexa", "susi_cv", "detect_cv", "vk40_cv_prog_read_retry", "vk40_cv_prog_read_t",
      "vk40_cv_prog_write_retry", "vk40_cv_prog_write_t", "vk40_cv_pom_read_retry", "vk40_cv_pom_read_t",
      "vk40_cv_pom_write_retry", "vk40_cv_pom_write_t", "vkrb_cv_prog_read_retry", "vkrb_cv_prog_read_t",
      "vkrb_cv_prog_write_retry", "vkrb_cv_prog_write_t", "vkrb_cv_pom_read_retry", "vkrb_cv_pom_read_t",
      "vkrb_cv_pom_write_retry", "vkrb_cv_pom_write_t", "loader_dsys", "loader_mode", "wsu_mode", "wsu_vs",
      "wsu_vk", "wsu_user", "vk40test_mode", "vk40test", "pic_path"};
  // Thirty recent-file keys, ten for each kind with indexes 0 to 9, written after pic_path.
  for (const char* kind : {"WVT", "WPR", "WPP"}) {
    for (int i = 0; i < 10; ++i) keys.push_back(std::string("lastfile_") + kind + "_" + std::to_string(i));
  }
  // These seven keys close the file, after the recent files.
  for (const char* k : {"test1", "test2", "xflag1", "smtp_server", "smtp_port", "smtp_user", "smtp_password"})
    keys.push_back(k);
  return keys;
}

// The "key = value" lines of a saved file, group line checked.
std::vector<std::pair<std::string, std::string>> SavedEntries(const std::string& path) {
  // Expects the "[wvt]" line first and lines ending in "\n", with no byte-order mark and no "\r".
  const std::string text = Test_ReadFile(path);
  EXPECT_EQ(text.substr(0, 6), "[wvt]\n");
  std::vector<std::pair<std::string, std::string>> entries;
  // Starts after the six characters of the group line.
  size_t pos = 6;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Split at the first " = ", so a value that itself holds " = " stays whole.
    const size_t eq = line.find(" = ");
    EXPECT_NE(eq, std::string::npos) << line;
    entries.emplace_back(line.substr(0, eq), line.substr(eq + 3));
  }
  return entries;
}

std::string ValueOf(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& key) {
  for (const auto& e : entries) {
    if (e.first == key) return e.second;
  }
  // A marker that tells a missing key apart from one saved with an empty value.
  return "<missing>";
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ends in a slash, so files are named folder_ + "wvt.ini".
    folder_ = Test_MakeTempFolder() + "/";
    App_State.program_folder = folder_;
    Settings = SettingsRecord{};
  }
  // Some tests open a log, so its state is reset after each one.
  void TearDown() override { Log_ResetState(); }
  std::string folder_;
};

// Without a file, Settings_Load puts defaults in place even over values set beforehand: language 1
// goes back to 0, the address 77 back to 3 and CS_PoM back to 0.
TEST_F(SettingsFile, FirstStartGivesDefaultsAndWritesEveryKeyInOrder) {
  Loco_State.address = 77;
  CS_PoM = 1;
  Settings.language = 1;
  Settings_Load();
  EXPECT_EQ(Settings.language, 0);
  EXPECT_EQ(Settings.topic, 2);
  EXPECT_EQ(Settings.com_use, 1);
  EXPECT_EQ(Settings.com, "1");
  EXPECT_EQ(Settings.vk40_lan, "192.168.1.145");
  EXPECT_EQ(Settings.win_restore, 1);
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_EQ(CS_PoM, 0);
  EXPECT_EQ(Settings.main_placement.show_cmd, 1);
  EXPECT_EQ(Settings.main_placement.min_x, -1);

  // A first save must succeed, and its keys must match ExpectedKeys one for one.
  ASSERT_EQ(Settings_Save(), 1);
  const auto entries = SavedEntries(folder_ + "wvt.ini");
  std::vector<std::string> keys;
  for (const auto& e : entries) keys.push_back(e.first);
  EXPECT_EQ(keys, ExpectedKeys());
  EXPECT_EQ(ValueOf(entries, "wpath"), "");   // no sound tool folder is known on Linux
  EXPECT_EQ(ValueOf(entries, "win_restore"), "1");
  EXPECT_EQ(ValueOf(entries, "mleft"), "100");
  EXPECT_EQ(ValueOf(entries, "mbottom"), "745");
  EXPECT_EQ(ValueOf(entries, "wtop"), "76");
  EXPECT_EQ(ValueOf(entries, "vk40_cv_pom_write_retry"), "1");
  EXPECT_EQ(ValueOf(entries, "lastfile_WPP_9"), "");
}

// The file has a byte-order mark, CRLF line ends, an empty value and an unknown key. Known keys
// are read and written back verbatim, including test keys such as vk40test = abc. The file's
// win_restore 0 still loads as 1 and the empty mcs_lan as its default, cright 999 leaves cleft at
// its default 1315, and foo is dropped.
TEST_F(SettingsFile, KeptKeysSurviveAndUnknownKeysAreDropped) {
  Test_WriteFile(folder_ + "wvt.ini",
                 "\xEF\xBB\xBF[wvt]\r\nlanguage = 1\r\nwin_restore = 0\r\nmcs_lan =\r\ntest1 = 7\r\n"
                 "vk40test = abc\r\nusb_lan = 0\r\nvk40_cv_prog_read_t = 9\r\nfoo = 1\r\naddress = 1234\r\n"
                 "PoM = 1\r\nwarning = 1\r\ninfo1 = 1\r\nmousewheel = 0\r\ncright = 999\r\n"
                 "lastfile_WPR_3 = /home/u/a b.wpr\r\nlastfile_WVT_0 = /x.wvt\r\n");
  Settings_Load();
  EXPECT_EQ(Settings.language, 1);
  EXPECT_EQ(Settings.win_restore, 1);
  EXPECT_EQ(Settings.mcs_lan, "192.168.0.99");
  EXPECT_EQ(Settings.mousewheel, 0);
  EXPECT_EQ(Settings.cab_placement.right, 999);
  EXPECT_EQ(Settings.cab_placement.left, 1315);
  EXPECT_EQ(Loco_State.address, 1234);
  EXPECT_EQ(CS_PoM, 1);
  EXPECT_EQ(Gui_WarningOff, 1);
  EXPECT_EQ(Gui_Info1Off, 1);
  EXPECT_EQ(Settings.lastfile_WPR[3], "/home/u/a b.wpr");
  EXPECT_EQ(Settings.lastfile_WVT[0], "/x.wvt");
  EXPECT_EQ(Settings.lastfile_WVT[1], "");

  ASSERT_EQ(Settings_Save(), 1);
  const auto entries = SavedEntries(folder_ + "wvt.ini");
  // The same count as ExpectedKeys: foo is not written and nothing is doubled.
  EXPECT_EQ(entries.size(), ExpectedKeys().size());
  EXPECT_EQ(ValueOf(entries, "foo"), "<missing>");
  EXPECT_EQ(ValueOf(entries, "win_restore"), "1");
  EXPECT_EQ(ValueOf(entries, "mcs_lan"), "192.168.0.99");
  EXPECT_EQ(ValueOf(entries, "test1"), "7");
  EXPECT_EQ(ValueOf(entries, "vk40test"), "abc");
  EXPECT_EQ(ValueOf(entries, "usb_lan"), "0");
  EXPECT_EQ(ValueOf(entries, "vk40_cv_prog_read_t"), "9");
  EXPECT_EQ(ValueOf(entries, "address"), "1234");
  EXPECT_EQ(ValueOf(entries, "info1"), "1");
  EXPECT_EQ(ValueOf(entries, "lastfile_WPR_3"), "/home/u/a b.wpr");
  // Puts the globals outside the record back to their defaults so later tests start clean.
  Loco_State.address = 3;
  CS_PoM = 0;
  Gui_WarningOff = Gui_Info1Off = 0;
}

// The texts of the message windows shown while `act` runs, each answered with OK.
std::vector<std::string> MessagesDuring(const std::function<void()>& act) { return Test_MessagesDuring(3, act); }

// With a file size limit of 1000 bytes, Settings_Save returns 0 and shows one message naming the
// path. The old file stays byte for byte, no other file is left in the folder, and the log records
// the failure.
TEST_F(SettingsFile, AFailedSaveKeepsTheOldFileAndIsReported) {
  Test_WriteFile(folder_ + "wvt.ini", "[wvt]\nlanguage = 1\n");
  Log_ResetState();
  Log_Open("", folder_ + "wvtdebug.log");
  // The test language is loaded before the message text is built.
  ASSERT_TRUE(Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/"));
  {
    Test_FileSizeLimit limit(1000);  // below the settings file, above the log
    EXPECT_EQ(MessagesDuring([] { EXPECT_EQ(Settings_Save(), 0); }),
              std::vector<std::string>{"T1563\r" + folder_ + "wvt.ini\rT1702"});
  }
  EXPECT_EQ(Test_ReadFile(folder_ + "wvt.ini"), "[wvt]\nlanguage = 1\n");
  EXPECT_EQ(Test_ListFolder(folder_), "wvt.ini wvtdebug.log");
  EXPECT_NE(Test_ReadFile(folder_ + "wvtdebug.log").find("Settings_Save failed: "), std::string::npos);
}

// Settings are kept where the files allow it, a write-protected file is never
// replaced, and when they cannot be kept the user hears of each file once per run.
TEST_F(SettingsFile, SettingsThatCannotBeKeptAreToldOnceAndProtectedFilesStay) {
  ASSERT_TRUE(Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/"));
  const struct Case {
    const char* name;
    // File permission bits; 0 means the file is not created.
    unsigned iniMode, turnoutMode;   // 0: no such file
    bool folderReadOnly;
    bool kept;
  } cases[] = {
      {"read-only folder, writable files", 0640, 0604, true, true},
      {"write-protected wvt.ini and weichen.ini", 0444, 0400, false, false},
      {"read-only folder without the files", 0, 0, true, false},
  };
  for (const Case& c : cases) {
    const std::string folder = Test_MakeTempFolder() + "/";
    App_State.program_folder = folder;
    const std::string ini = folder + "wvt.ini", turnouts = folder + "weichen.ini";
    const std::string oldIni = "[wvt]\nmleft = 40\n", oldTurnouts = "[wvt_weichen]\nwe_adr1 = 7\n";
    if (c.iniMode) {
      Test_WriteFile(ini, oldIni);
      Test_WriteFile(turnouts, oldTurnouts);
      ::chmod(ini.c_str(), c.iniMode);
      ::chmod(turnouts.c_str(), c.turnoutMode);
    }
    // An empty path asks for no read-only folder; if one is asked for but cannot be made, the test
    // is skipped.
    Test_ReadOnlyFolder readOnly(c.folderReadOnly ? folder : std::string());
    if (c.folderReadOnly && !readOnly.Active()) GTEST_SKIP() << "no read-only folder can be made here";
    Settings_Load();
    // The window position is changed, so a save that works leaves something new to check in mleft.
    Settings.main_placement.left = 123;   // the window was moved
    const std::vector<std::string> shown = MessagesDuring([&] {
      EXPECT_EQ(Settings_Save(), c.kept ? 1 : 0) << c.name;
      // The turnout file follows the same rules as the settings file.
      EXPECT_EQ(Weichen_SaveFile(turnouts), c.kept ? 1 : 0) << c.name;
      EXPECT_EQ(Settings_Save(), c.kept ? 1 : 0) << c.name;
    });
    if (c.kept) {
      EXPECT_TRUE(shown.empty()) << c.name;
      EXPECT_EQ(ValueOf(SavedEntries(ini), "mleft"), "123") << c.name;
      EXPECT_NE(Test_ReadFile(turnouts).find("we_adr50 = "), std::string::npos) << c.name;
    } else {
      // Each file once, however often it is saved.
      ASSERT_EQ(shown.size(), 2u) << c.name;
      EXPECT_EQ(shown[0], "T1563\r" + ini + "\rT1564") << c.name;
      EXPECT_EQ(shown[1], "T1563\r" + turnouts + "\rT1564") << c.name;
      // In the setup without files, nothing is created, so both reads give "".
      EXPECT_EQ(Test_ReadFile(ini), c.iniMode ? oldIni : "") << c.name;
      EXPECT_EQ(Test_ReadFile(turnouts), c.iniMode ? oldTurnouts : "") << c.name;
    }
    // Each file's permission bits must be exactly as they were set; a save may not change them.
    for (const auto& [path, mode] : {std::pair{ini, c.iniMode}, std::pair{turnouts, c.turnoutMode}}) {
      struct stat st {};
      // No file was made for mode 0, so there is nothing to check.
      if (mode == 0) continue;
      EXPECT_EQ(::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0, mode) << c.name << " " << path;
    }
  }
}

// A folder or a FIFO under the name of wvt.ini and weichen.ini is left as it stands,
// never replaced by a file nor opened; the user hears once for each why it cannot be
// kept, in the program's language.
TEST_F(SettingsFile, AFolderOrAFifoUnderTheSettingsNameStays) {
  ASSERT_TRUE(Tools_LoadLanguage(1, WVT_TEST_FIXTURES + "/lang/"));
  // One pass with a folder under each name, one with a FIFO.
  for (const bool fifo : {false, true}) {
    const std::string folder = Test_MakeTempFolder() + "/";
    App_State.program_folder = folder;
    const std::string ini = folder + "wvt.ini", turnouts = folder + "weichen.ini";
    // Each watch notes whether anything opened its FIFO for reading, so an open is caught even
    // though no data is read.
    std::vector<std::unique_ptr<Test_FifoWatch>> watches;
    for (const std::string& path : {ini, turnouts}) {
      if (fifo)
        watches.push_back(std::make_unique<Test_FifoWatch>(path));
      else
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    }
    Settings_Load();
    const std::vector<std::string> shown = MessagesDuring([&] {
      EXPECT_EQ(Settings_Save(), 0);
      EXPECT_EQ(Weichen_SaveFile(turnouts), 0);
    });
    // The reason code differs for a folder and for a FIFO.
    const std::string reason = fifo ? "\rT1701" : "\rT1700";
    EXPECT_EQ(shown, (std::vector<std::string>{"T1563\r" + ini + reason, "T1563\r" + turnouts + reason}));
    for (const std::string& path : {ini, turnouts}) {
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
      EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode)) << path;
    }
    for (const auto& watch : watches) EXPECT_FALSE(watch->ReaderCame());
    // Nothing new appears in the folder, neither a file beside the names nor one in their place.
    EXPECT_EQ(Test_ListFolder(folder), "weichen.ini wvt.ini");
  }
}

// A number too large for its key is held at the end of the key's range, never
// cut to its low bits.
TEST_F(SettingsFile, ANumberBeyondItsKeysRangeIsHeld) {
  Test_WriteFile(folder_ + "wvt.ini",
                 "[wvt]\naddress = 99999999999\nmleft = -99999999999\ncv_max = 4294967297\n"
                 "mousewheelspeed = 300\nmousewheel = -129\nsmtp_port = 12abc\n"
                 "speed_steps = abc\nvk40_nid = -7\ncv_min =\n");
  Settings_Load();
  EXPECT_EQ(Loco_State.address, 2147483647);
  EXPECT_EQ(Settings.main_placement.left, -2147483647 - 1);
  EXPECT_EQ(Settings.cv_max, 2147483647);
  EXPECT_EQ(Settings.mousewheelspeed, 127);
  EXPECT_EQ(Settings.mousewheel, -128);
  EXPECT_EQ(Settings.smtp_port, 12);
  // The same reader for every number key: no digits read as 0, a sign is kept, and a
  // key that is not there keeps its default.
  EXPECT_EQ(Settings.speed_steps, 0);
  EXPECT_EQ(Settings.vk40_nid, -7);
  EXPECT_EQ(Settings.cv_min, 0);
  EXPECT_EQ(Settings.vk40_port_send, SettingsRecord{}.vk40_port_send);
  // Puts the address back so later tests start from the default.
  Loco_State.address = 3;
}

// A recent file whose name carries a line break must not become a key of its own
// (here the folder tools are started from) at the next start.
TEST_F(SettingsFile, ALineBreakInAValueInjectsNoKey) {
  Log_ResetState();
  Log_Open("", folder_ + "wvtdebug.log");
  Settings_Load();
  const std::string wpath = Settings.wpath;
  // Without the cut, the text after the break would be read back as a wpath line at the next load.
  Settings.lastfile_WVT[0] = "/tmp/a.wvt\nwpath = /tmp/evil";
  Settings.support_name = "Max\r\ninfo1 = 0";
  ASSERT_EQ(Settings_Save(), 1);
  const auto entries = SavedEntries(folder_ + "wvt.ini");
  EXPECT_EQ(entries.size(), ExpectedKeys().size());
  EXPECT_EQ(ValueOf(entries, "lastfile_WVT_0"), "/tmp/a.wvt");
  EXPECT_EQ(ValueOf(entries, "support_name"), "Max");
  Settings_Load();
  EXPECT_EQ(Settings.wpath, wpath);
  // The log records each key whose value was cut.
  const std::string log = Test_ReadFile(folder_ + "wvtdebug.log");
  EXPECT_NE(log.find("Settings_Save key lastfile_WVT_0: line break in the value, cut there !"), std::string::npos);
  EXPECT_NE(log.find("Settings_Save key support_name: line break in the value, cut there !"), std::string::npos);
}

// Recent_Insert moves a name already in the list to the front and shifts only the names that were
// before it down by one. A new name shifts every name down, and the one at index 9 drops out.
TEST(RecentList, Insert) {
  // Fills the list from `names` in order and clears the slots after them.
  auto list10 = [](std::initializer_list<const char*> names, std::string (&list)[10]) {
    int i = 0;
    for (auto n : names) list[i++] = n;
    for (; i < 10; ++i) list[i].clear();
  };
  std::string list[10], expected[10];
  list10({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, list);

  Recent_Insert("4", list);  // from index 4 to the front, 5..9 kept
  list10({"4", "0", "1", "2", "3", "5", "6", "7", "8", "9"}, expected);
  EXPECT_TRUE(std::equal(list, list + 10, expected));

  Recent_Insert("4", list);  // already in front: nothing changes
  EXPECT_TRUE(std::equal(list, list + 10, expected));

  Recent_Insert("9", list);  // from the last place
  list10({"9", "4", "0", "1", "2", "3", "5", "6", "7", "8"}, expected);
  EXPECT_TRUE(std::equal(list, list + 10, expected));

  Recent_Insert("new", list);  // the oldest drops out
  list10({"new", "9", "4", "0", "1", "2", "3", "5", "6", "7"}, expected);
  EXPECT_TRUE(std::equal(list, list + 10, expected));

  // In a short list the new name goes in front, the old one moves to slot 1, and the empty slots
  // stay empty.
  list10({"a"}, list);
  Recent_Insert("b", list);
  list10({"b", "a"}, expected);
  EXPECT_TRUE(std::equal(list, list + 10, expected));
}

// The menu text is the number, ": " and the name, with "-" shown for an empty slot.
TEST(RecentList, MenuText) {
  EXPECT_EQ(Recent_MenuText(10, ""), "10: -");
  EXPECT_EQ(Recent_MenuText(1, "/home/u/a.wvt"), "1: /home/u/a.wvt");
}

}  // namespace
