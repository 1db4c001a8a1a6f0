// The settings dialog, driven through its window as a user would.
#include <sys/stat.h>

#include <functional>

#include "frame/messages.h"
#include "app/settings_dialog.h"
#include "gui/testdriver/testdriver.h"
#include "station/z21/z21.h"
#include "frame_dialog_fixture.h"

namespace {

// An alias for kSettingsWindow, kept short because every Type, Choose and Press call below names
// the window first.
constexpr int W = kSettingsWindow;

// Fixture on top of FrameDialogTest whose helpers start each case from a fresh record with no
// settings file, so cases run in one loop do not leak into each other.
class SettingsDialog : public FrameDialogTest {
 protected:
  // Reads the settings file saved in the fixture's folder, so a test can check its exact lines.
  std::string Ini() { return Test_ReadFile(folder + "/wvt.ini"); }
  // A fresh record and no settings file; `user` queues what the user does; then OK.
  int OkAfter(const std::function<void()>& user) {
    // The user's steps are queued before OK because they replay in order once Settings_Dialog
    // opens the window; what Settings_Dialog returns is passed on, which the cases below expect to
    // be 1 only where a restart is needed.
    Settings = SettingsRecord{};
    ::unlink((folder + "/wvt.ini").c_str());
    // Cleared so a message left over from an earlier case cannot pass for this one's.
    Test_LastMessage.clear();
    user();
    Press(W, kSetOk);
    return Settings_Dialog();
  }
};

// Each case builds the record in `before`, edits fields in `user` and presses OK, then checks the
// stored record, the dialog's return, the saved file and the closed window. The Z21 bar stores its
// position times 1000 and holds a stored value between 3000 and 10000 by the thousand: 7 is stored
// as 7000, 4500 as 4000, 12000 as 10000 and 500 as 3000.
TEST_F(SettingsDialog, EditsAndTheirStoredValues) {
  // One row per edit: the record as it is set up, the user's steps, a check on the stored record
  // and the expected return.
  struct Case {
    const char* what;
    std::function<void()> before;          // the record as the dialog opens
    std::function<void()> user;            // what the user does before OK
    std::function<bool()> stored;          // the record afterwards
    // What Settings_Dialog returns: 1 in the rows that switch the language or an interface, 0 in
    // all the others.
    int result;
  } cases[] = {
      {"node id outside 1..254 opens as 1", [] { Settings.vk40_nid = 0; }, [] {},
       [] { return Settings.vk40_nid == 1; }, 0},
      {"a port's leading zeros", [] {}, [] { Type(W, kSetPortSend, "024871"); Type(W, kSetPortRecv, "007"); },
       [] { return Settings.vk40_port_send == 24871 && Settings.vk40_port_recv == 7; }, 0},
      {"a node id typed", [] { Settings.vk40_nid_auto = 0; Settings.vk40_nid = 5; },
       [] { Type(W, kSetNid, "077"); }, [] { return Settings.vk40_nid == 77; }, 0},
      {"a node id chosen automatically keeps the record's", [] { Settings.vk40_nid = 9; }, [] {},
       [] { return Settings.vk40_nid == 9; }, 0},
      {"speed 10 stored", [] {}, [] { Type(W, kSetSpeedSteps, "10"); },
       [] { return Settings.speed_steps == 10; }, 0},
      {"one trailing backslash dropped", [] {}, [] { Type(W, kSetFolder, "C:\\Tools\\WSP\\"); },
       [] { return Settings.wpath == "C:\\Tools\\WSP"; }, 0},
      {"third byte 200 accepted with the VK40 off", [] { Settings.vk40_use = 0; },
       [] { Type(W, kSetVk40Ip, "192.168.200.5"); }, [] { return Settings.vk40_lan == "192.168.200.5"; }, 0},
      {"wheel flag alone needs no restart", [] {}, [] { Choose(W, kSetMouseWheel, 0); },
       [] { return Settings.mousewheel == 0; }, 0},
      {"language needs a restart", [] {}, [] { Choose(W, kSetLanguage, 1); },
       [] { return Settings.language == 1; }, 1},
      {"an interface switch needs a restart", [] {}, [] { Choose(W, kSetZ21Use, 1); },
       [] { return Settings.z21_use == 1; }, 1},
      {"choosing a fixed page selects its option", [] {}, [] { Choose(W, kSetPageCombo, 4); },
       [] { return Settings.topic_mode == 1 && Settings.topic_fix == 4; }, 0},
      {"Z21 bar at 7", [] {}, [] { Choose(W, kSetZ21Track, 7); }, [] { return Settings.z21_prog_read == 7000; }, 0},
      {"Z21 4500 saved as 4000", [] { Settings.z21_prog_read = 4500; }, [] {},
       [] { return Settings.z21_prog_read == 4000; }, 0},
      {"Z21 above the bar", [] { Settings.z21_prog_read = 12000; }, [] {},
       [] { return Settings.z21_prog_read == 10000; }, 0},
      {"Z21 below the bar", [] { Settings.z21_prog_read = 500; }, [] {},
       [] { return Settings.z21_prog_read == 3000; }, 0},
      {"a device path in com survives", [] { Settings.com = "/dev/ttyUSB7"; }, [] {},
       [] { return Settings.com == "/dev/ttyUSB7"; }, 0},
      {"another entry replaces a device path", [] { Settings.com = "/dev/ttyUSB7"; },
       [] { Choose(W, kSetComPort, 2); }, [] { return Settings.com == "3"; }, 0},
      // A number beyond 32 bits is held, not wrapped to 1: it names no port, as 99 does.
      {"a COM number beyond 32 bits shows no port", [] { Settings.com = "4294967297"; },
       [] { gui::test::InputWhenShown(kSetComPort, [] { EXPECT_EQ(gui::GetGadgetState(kSetComPort), -1); }); },
       [] { return Settings.com == "0"; }, 0},
      // What an interface not in use holds is kept when usable, else left as it was.
      {"a switched-off VK40 keeps a part typed out", [] { Settings.vk40_use = 0; },
       [] { Type(W, kSetVk40Ip, "127.0.0"); Type(W, kSetPortSend, ""); Type(W, kSetPortRecv, "15000"); },
       [] { return Settings.vk40_lan == "192.168.1.145" && Settings.vk40_port_send == 14521 &&
                   Settings.vk40_port_recv == 15000; }, 0},
      {"a switched-off VK40 keeps an out-of-range port out", [] { Settings.vk40_use = 0; },
       [] { Type(W, kSetPortRecv, "70000"); Type(W, kSetVk40Ip, "10.0.0.7"); },
       [] { return Settings.vk40_port_recv == 14520 && Settings.vk40_lan == "10.0.0.7"; }, 0},
      {"a switched-off Z21 keeps 0.0.0.0 out", [] {}, [] { Type(W, kSetZ21Ip, "0.0.0.0"); },
       [] { return Settings.z21_lan == "192.168.0.111"; }, 0},
      {"no mail server: an empty mail port is left as it was", [] {}, [] { Type(W, kSetMailPort, ""); },
       [] { return Settings.smtp_port == 465; }, 0},
      {"an unreadable address in the file stays until replaced", [] { Settings.z21_lan = "z21.local"; }, [] {},
       [] { return Settings.z21_lan == "z21.local"; }, 0},
      {"the VK40 defaults", [] { Settings.vk40_lan = "10.0.0.9"; Settings.vk40_port_send = 1; },
       [] { Press(W, kSetVk40Default); },
       [] { return Settings.vk40_lan == "192.168.1.145" && Settings.vk40_port_send == 14521 &&
                   Settings.vk40_port_recv == 14520; }, 0},
  };
  // The rows run in order in one test, each reset by OkAfter before it starts.
  for (const auto& c : cases) {
    // `before` runs inside the lambda, after OkAfter has reset the record, so its changes reach
    // the dialog; run outside, they would be wiped by the reset to SettingsRecord{}.
    EXPECT_EQ(OkAfter([&] { c.before(); c.user(); }), c.result) << c.what;
    EXPECT_TRUE(c.stored()) << c.what;
    // The file is written even where nothing was edited, since OkAfter removed it before the
    // dialog opened.
    EXPECT_TRUE(Test_PathExists(folder + "/wvt.ini")) << c.what << ": OK saves the file";
    // OK closes the window in every row here, unlike the refused values further down.
    EXPECT_FALSE(gui::IsWindow(W)) << c.what;
  }
}

// Steps per notch outside 1..10, or none: the previous value stays and the message names
// the field, as it names any value that is not taken; a usable one is taken silently.
TEST_F(SettingsDialog, StepsPerNotchNotTakenAreNamed) {
  // `stored` 5 is the record's default speed_steps, so the first three rows show the old value
  // kept; `message` is a heading code and the field's label joined by "\r", and is empty when the
  // value is taken.
  const struct {
    const char* typed;
    int stored;
    const char* message;
  } cases[] = {{"300", 5, "T1966\rT1183"}, {"0", 5, "T1966\rT1183"}, {"", 5, "T1966\rT1183"}, {"7", 7, ""}};
  for (const auto& c : cases) {
    // OK still closes the dialog with 0 when the steps value is not taken.
    EXPECT_EQ(OkAfter([&] { Type(W, kSetSpeedSteps, c.typed); }), 0) << c.typed;
    EXPECT_EQ(Settings.speed_steps, c.stored) << c.typed;
    EXPECT_EQ(Test_LastMessage, c.message) << c.typed;
  }
}

// A refused value keeps the dialog open after OK with a message of the form "label: code"; Cancel
// then closes it, and neither the file nor the record may change.
TEST_F(SettingsDialog, RefusedValuesKeepTheDialogOpen) {
  struct Case {
    const char* what;
    std::function<void()> user;
    const char* message;
  } cases[] = {
      {"third byte 200 with the VK40 on", [] { Type(W, kSetVk40Ip, "192.168.200.5"); }, "T1164"},
      {"port 0", [] { Type(W, kSetPortSend, "0"); }, "VK40 -> PC Port: T1992"},
      {"port 70000", [] { Type(W, kSetPortRecv, "70000"); }, "PC -> VK40 Port: T1992"},
      {"mail port 0", [] { Settings.smtp_server = "mail.example.org"; Type(W, kSetMailPort, ""); }, "T1967 T1992"},
      {"address typed in part", [] { Type(W, kSetVk40Ip, "127.0.0"); }, "VK40 IP: T1955"},
      {"port 6 digits", [] { Type(W, kSetPortSend, "124871"); }, "VK40 -> PC Port: T1992"},
      {"node id 300", [] { Choose(W, kSetNidAuto, 0); Type(W, kSetNid, "300"); }, "WVT NID: T1643"},
      {"node id 0", [] { Choose(W, kSetNidAuto, 0); Type(W, kSetNid, "0"); }, "WVT NID: T1643"},
      {"node id empty", [] { Choose(W, kSetNidAuto, 0); Type(W, kSetNid, ""); }, "WVT NID: T1643"},
      {"address 0.0.0.0", [] { Type(W, kSetVk40Ip, "0.0.0.0"); }, "VK40 IP: T1955"},
      {"Z21 in use, its address typed in part", [] { Settings.z21_use = 1; Type(W, kSetZ21Ip, "10.1"); },
       "Z21 IP: T1955"},
  };
  for (const auto& c : cases) {
    // Reset here rather than through OkAfter, because OK must be followed by Cancel in these
    // cases.
    Settings = SettingsRecord{};
    ::unlink((folder + "/wvt.ini").c_str());
    Test_LastMessage.clear();
    c.user();
    // OK is queued first; the check on the window runs when the dialog is back, just before Cancel
    // is pressed.
    Press(W, kSetOk);
    bool stillOpen = false;
    // If OK had closed the window, IsWindow would report false at this point.
    WhenShown(W, kSetCancel, [&] { stillOpen = gui::IsWindow(W); });
    Press(W, kSetCancel);
    // Cancel makes Settings_Dialog return 0.
    EXPECT_EQ(Settings_Dialog(), 0) << c.what;
    EXPECT_EQ(Test_LastMessage, c.message) << c.what;
    EXPECT_TRUE(stillOpen) << c.what;
    EXPECT_FALSE(Test_PathExists(folder + "/wvt.ini")) << c.what << ": nothing saved";
    // The typed address and ports reach the record while the dialog is open (see the test buttons
    // below); Cancel must put the defaults back.
    EXPECT_EQ(Settings.vk40_lan, "192.168.1.145") << c.what << ": Cancel restores the record";
    EXPECT_EQ(Settings.vk40_port_send, 14521) << c.what;
  }
}

// A field of an interface not in use that holds something it cannot take does not block OK:
// the record keeps what it held, and one message names every such field.
TEST_F(SettingsDialog, ValuesNotTakenAreNamed) {
  // Fields of an interface not in use: OK still closes with 0 and saves, and the fields not taken
  // are listed under one heading, each by its label and separated by "\r".
  struct Case {
    const char* what;
    std::function<void()> user;
    const char* message;   // "" when no message shows
  } cases[] = {
      {"Z21 off, its address typed in part", [] { Type(W, kSetZ21Ip, "10.0"); }, "T1966\rZ21 IP"},
      {"Z21 off, its address 0.0.0.0", [] { Type(W, kSetZ21Ip, "0.0.0.0"); }, "T1966\rZ21 IP"},
      {"VK40 off, address and both ports",
       [] { Settings.vk40_use = 0; Type(W, kSetVk40Ip, "127.0.0"); Type(W, kSetPortSend, "0");
            Type(W, kSetPortRecv, "70000"); },
       "T1969\rVK40 IP\rVK40 -> PC Port\rPC -> VK40 Port"},
      {"no mail server, mail port 0", [] { Type(W, kSetMailPort, "0"); }, "T1966\rT1967"},
      {"VK40 off, node id 300 typed",
       [] { Settings.vk40_use = 0; Choose(W, kSetNidAuto, 0); Type(W, kSetNid, "300"); }, "T1966\rWVT NID"},
      {"empty fields are no value", [] { Type(W, kSetZ21Ip, ""); Type(W, kSetMailPort, ""); }, ""},
      {"usable values need no word", [] { Type(W, kSetZ21Ip, "10.0.0.21"); }, ""},
  };
  // OkAfter resets the record, so every row starts from the defaults checked below.
  for (const auto& c : cases) {
    EXPECT_EQ(OkAfter(c.user), 0) << c.what;
    EXPECT_EQ(Test_LastMessage, c.message) << c.what;
    EXPECT_FALSE(gui::IsWindow(W)) << c.what;
    EXPECT_TRUE(Test_PathExists(folder + "/wvt.ini")) << c.what << ": OK saves the rest";
    EXPECT_EQ(Settings.vk40_lan, "192.168.1.145") << c.what;
    EXPECT_EQ(Settings.vk40_port_recv, 14520) << c.what;
    EXPECT_EQ(Settings.smtp_port, 465) << c.what;
    EXPECT_EQ(Settings.vk40_nid, 1) << c.what;
    if (*c.message) { EXPECT_EQ(Settings.z21_lan, "192.168.0.111") << c.what; }
  }
}

// The message on fields not taken, as the user reads it: one field under a heading in the
// singular, two under the plural, each named by its label without the colon that leads to its
// field. The window is pictured in the build folder's screenshots.
TEST_F(SettingsDialog, ValuesNotTakenInTheSingularAndThePlural) {
  // `language` picks the texts loaded for the row, and `what` doubles as the screenshot's name.
  struct Case {
    int language;
    const char* what;
    std::function<void()> user;
    const char* message;
  } cases[] = {
      {0, "not_taken_one_de", [] { Type(W, kSetZ21Ip, "10.0"); }, "Nicht übernommen, alter Wert bleibt:\rZ21 IP"},
      {0, "not_taken_two_de", [] { Type(W, kSetZ21Ip, "10.0"); Type(W, kSetMailPort, "0"); },
       "Nicht übernommen, die alten Werte bleiben:\rZ21 IP\rMail-Server-Port"},
      {1, "not_taken_one_en", [] { Type(W, kSetMailPort, "70000"); },
       "Not taken, the previous value stays:\rMail server port"},
      {1, "not_taken_two_en",
       [] { Settings.vk40_use = 0; Type(W, kSetVk40Ip, "127.0.0"); Type(W, kSetPortSend, "0"); },
       "Not taken, the previous values stay:\rVK40 IP\rVK40 -> PC Port"},
  };
  // Message windows are no longer answered for the test, so it can read the text and press the
  // button itself.
  Test_AnswerMessages(false);
  for (const auto& c : cases) {
    // The real texts are loaded so that the message reads as words rather than codes; the record's
    // language is set to the same one.
    UseRealLanguage(c.language);
    Settings = SettingsRecord{};
    Settings.language = c.language;
    c.user();
    Press(W, kSetOk);
    std::string shown;
    // Reads the message text and takes its screenshot while the window is up, before its button is
    // pressed.
    WhenShown(kMessageWindow, kMessageButton1, [&] {
      shown = gui::GetGadgetText(kMessageText);
      Screenshot(kMessageWindow, c.what);
    });
    Press(kMessageWindow, kMessageButton1);
    EXPECT_EQ(Settings_Dialog(), 0) << c.what;
    EXPECT_EQ(shown, c.message) << c.what;
    EXPECT_FALSE(gui::IsWindow(W)) << c.what;
  }
  // No queued step may be left over; one left waiting would mean an expected window never
  // appeared.
  EXPECT_EQ(gui::test::PendingSteps(), 0);
}

// Each test button takes the typed address into the record before it tests. The VK40 one refuses a
// third byte of 200 as OK does while the VK40 is on; the Z21 one opens its window on the typed
// address. Cancel later restores both.
TEST_F(SettingsDialog, TestButtonsTakeTheAddressesFirst) {
  Type(W, kSetVk40Ip, "192.168.200.5");
  Press(W, kSetVk40Test);
  Type(W, kSetZ21Ip, "10.1.2.3");
  Press(W, kSetZ21Test);
  // The Z21's test window opens on the address typed; it is closed unused.
  std::string z21InWindow;
  // Reads the record while the Z21 test window is open, proving the typed address was taken before
  // the window showed.
  WhenShown(kZ21TestWindow, kZ21TestClose, [&] {
    z21InWindow = Settings.z21_lan;
    gui::test::Click(kZ21TestClose);
  });
  std::string z21Seen;
  // Back in the dialog the address is still in the record; only Cancel restores it.
  WhenShown(W, kSetCancel, [&] { z21Seen = Settings.z21_lan; });
  Press(W, kSetCancel);
  EXPECT_EQ(Settings_Dialog(), 0);
  EXPECT_EQ(Test_LastMessage, "T1164") << "the VK40 test refuses the address before it runs";
  EXPECT_EQ(z21Seen, "10.1.2.3");
  EXPECT_EQ(z21InWindow, "10.1.2.3");
  // After Cancel both addresses are back at their defaults.
  EXPECT_EQ(Settings.vk40_lan, "192.168.1.145");
  EXPECT_EQ(Settings.z21_lan, "192.168.0.111");
}

// A test button checks the fields it uses as OK does; refused, no test window opens and
// the record is untouched.
TEST_F(SettingsDialog, TestButtonsRefuseWhatOkRefuses) {
  // One row per field a test button checks, with the text typed and the message expected, which is
  // the same one OK gives.
  const struct {
    const char* what;
    int field;
    const char* text;
    int button;
    const char* message;
  } cases[] = {
      {"VK40 address typed in part", kSetVk40Ip, "127.0.0", kSetVk40Test, "VK40 IP: T1955"},
      {"VK40 address 0.0.0.0", kSetVk40Ip, "0.0.0.0", kSetVk40Test, "VK40 IP: T1955"},
      {"VK40 port empty", kSetPortRecv, "", kSetVk40Test, "PC -> VK40 Port: T1992"},
      {"VK40 port 70000, VK40 off", kSetPortSend, "70000", kSetVk40Test, "VK40 -> PC Port: T1992"},
      {"Z21 address typed in part", kSetZ21Ip, "127.0.0", kSetZ21Test, "Z21 IP: T1955"},
  };
  for (const auto& c : cases) {
    Settings = SettingsRecord{};
    // Only the port-70000 row runs with the VK40 off, showing that a test button refuses a field
    // that OK would let pass for an interface not in use.
    Settings.vk40_use = c.field == kSetPortSend ? 0 : 1;
    Test_LastMessage.clear();
    Type(W, c.field, c.text);
    Press(W, c.button);
    // A test window that opens anyway is noted and closed by its close box (message
    // windows are answered by the fixture).
    bool testWindowOpened = false;
    // Closes any other window that becomes active and notes that it opened; otherwise the step
    // returns true once a message has been recorded.
    gui::test::StepWhenShown(W, [&] {
      const int active = gui::GetActiveWindow();
      // `active >= 0` together with IsWindow skips the case where no window is active at all.
      if (active != W && active != kMessageWindow && active >= 0 && gui::IsWindow(active)) {
        testWindowOpened = true;
        return gui::test::CloseBox(active);
      }
      return !Test_LastMessage.empty();
    });
    // Cancel so that whatever the button took is rolled back before the record is checked.
    Press(W, kSetCancel);
    EXPECT_EQ(Settings_Dialog(), 0) << c.what;
    EXPECT_FALSE(testWindowOpened) << c.what;
    EXPECT_EQ(Test_LastMessage, c.message) << c.what;
    EXPECT_EQ(Settings.vk40_lan, "192.168.1.145") << c.what;
    EXPECT_EQ(Settings.vk40_port_recv, 14520) << c.what;
    EXPECT_EQ(Settings.z21_lan, "192.168.0.111") << c.what;
  }
}

// Cancel rolls back every edit except the node id written while the dialog was open, as a
// connection test writes it.
TEST_F(SettingsDialog, CancelRestoresAllButTheNodeIdOfATest) {
  Settings.vk40_nid_auto = 1;
  // With automatic node id on, the node id field starts disabled; the switch is turned off and its
  // event posted, as a click would do.
  WhenShown(W, kSetNidAuto, [] {
    EXPECT_TRUE(gui::IsGadgetDisabled(kSetNid));
    gui::SetGadgetState(kSetNidAuto, 0);
    gui::PostGadgetEvent(W, kSetNidAuto, 0);
  });
  // Runs after the switch's event, so the record already holds auto 0 and the field is enabled;
  // node id 77 and speed steps 9 are then written straight into the record.
  WhenShown(W, kSetNid, [] {
    EXPECT_EQ(Settings.vk40_nid_auto, 0) << "the switch takes effect at once";
    EXPECT_FALSE(gui::IsGadgetDisabled(kSetNid));
    Settings.vk40_nid = 77;   // as the connection test does when it picks a node id
    Settings.speed_steps = 9;
  });
  // A typed folder that Cancel must throw away.
  Type(W, kSetFolder, "/elsewhere");
  Press(W, kSetCancel);
  EXPECT_EQ(Settings_Dialog(), 0);
  // Node id 77 survives Cancel, while the auto switch goes back to 1, the speed steps to the
  // default 5 and the folder to its default, and no file is written.
  EXPECT_EQ(Settings.vk40_nid, 77);
  EXPECT_EQ(Settings.vk40_nid_auto, 1);
  EXPECT_EQ(Settings.speed_steps, 5);
  EXPECT_EQ(Settings.wpath, SettingsRecord{}.wpath);
  EXPECT_FALSE(Test_PathExists(folder + "/wvt.ini"));
}

// The first requester answer is empty, which leaves the field at the record's folder; the second
// gives a new folder, which OK then stores.
TEST_F(SettingsDialog, FolderRequesterCancelKeepsTheFolder) {
  Settings.wpath = "/opt/wsp";
  gui::test::QueueRequesterAnswer(0, "");
  gui::test::QueueRequesterAnswer(0, "/opt/other");
  Press(W, kSetFolderButton);
  WhenShown(W, kSetFolder, [] { EXPECT_EQ(gui::GetGadgetText(kSetFolder), "/opt/wsp"); });
  Press(W, kSetFolderButton);
  WhenShown(W, kSetFolder, [] { EXPECT_EQ(gui::GetGadgetText(kSetFolder), "/opt/other"); });
  Press(W, kSetOk);
  Settings_Dialog();
  EXPECT_EQ(Settings.wpath, "/opt/other");
}

// The sound tool's folder is chosen starting at the folder set; with none set (or one that is
// gone), at the folder last used for a document, as the document requesters start.
TEST_F(SettingsDialog, FolderRequesterStartsAtTheFolderLastUsed) {
  // Two real folders, each ending in a slash: one for the documents and one set as the tool
  // folder.
  const std::string documents = Test_MakeTempFolder() + "/", set = Test_MakeTempFolder() + "/";
  Settings.file_path = documents;
  std::vector<std::string> started;
  // An empty folder and a missing one both start the requester at the document folder, while an
  // existing one starts it at itself.
  for (const std::string& wpath : {std::string(), std::string("/gone/"), set}) {
    Settings.wpath = wpath;
    // Each requester is answered empty and the dialog cancelled, so the record's folder is the
    // same on every pass.
    gui::test::QueueRequesterAnswer(0, "");
    Press(W, kSetFolderButton);
    WhenShown(W, kSetFolder, [&] { started.push_back(gui::test::LastRequesterText()); });
    Press(W, kSetCancel);
    Settings_Dialog();
  }
  EXPECT_EQ(started, (std::vector<std::string>{documents, documents, set}));
}

// The port list holds COM1 to COM16, and com "3" selects item 2 because items are counted from 0.
// The Z21 bar opens at 4 and shows "4s" for the default. The MCS frame is hidden, the mail frame
// is shown and the mail port shows the default 465.
TEST_F(SettingsDialog, SixteenPortEntriesAndTheOpeningValues) {
  Settings.com = "3";
  Settings.smtp_server = "mail.example.org";
  WhenShown(W, kSetComPort, [] {
    EXPECT_EQ(gui::CountGadgetItems(kSetComPort), 16);
    EXPECT_EQ(gui::GetGadgetItemText(kSetComPort, 0).rfind("COM1", 0), 0u);
    EXPECT_EQ(gui::GetGadgetItemText(kSetComPort, 15).rfind("COM16", 0), 0u);
    EXPECT_EQ(gui::GetGadgetState(kSetComPort), 2);
    EXPECT_EQ(gui::GetGadgetText(kSetVk40Ip), "192.168.1.145");
    EXPECT_EQ(gui::GetGadgetState(kSetZ21Track), 4);
    EXPECT_EQ(gui::GetGadgetText(kSetZ21Seconds), "4s");
    EXPECT_TRUE(gui::IsGadgetHidden(kSetMcsFrame));
    EXPECT_FALSE(gui::IsGadgetHidden(kSetMailFrame));
    EXPECT_EQ(gui::GetGadgetText(kSetMailServer), "mail.example.org");
    EXPECT_EQ(gui::GetGadgetText(kSetMailPort), "465");
  });
  Press(W, kSetCancel);
  Settings_Dialog();
}

// The server name is saved without its spaces, and the file is readable by its owner only. The
// mail keys follow xflag1 in this order, and a password holding spaces, '=', '#' and ';' reads
// back unchanged through Settings_Load.
TEST_F(SettingsDialog, TheMailAccountRoundTripsInAnOwnerOnlyFile) {
  Type(W, kSetMailServer, " mail.example.org ");
  Type(W, kSetMailPort, "587");
  Type(W, kSetMailUser, "ann@example.org");
  Type(W, kSetMailPassword, "p a=ss#;word");
  Press(W, kSetOk);
  EXPECT_EQ(Settings_Dialog(), 0);
  struct stat st {};
  ASSERT_EQ(::stat((folder + "/wvt.ini").c_str(), &st), 0);
  // Only the permission bits are compared: read and write for the owner and nothing for group or
  // others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string ini = Ini();
  EXPECT_NE(ini.find("xflag1 = 0\nsmtp_server = mail.example.org\nsmtp_port = 587\nsmtp_user = ann@example.org\n"
                     "smtp_password = p a=ss#;word\n"), std::string::npos) << ini;
  // The record is reset before loading, so the values checked can only come from the file.
  Settings = SettingsRecord{};
  Settings_Load();
  EXPECT_EQ(Settings.smtp_server, "mail.example.org");
  EXPECT_EQ(Settings.smtp_port, 587);
  EXPECT_EQ(Settings.smtp_user, "ann@example.org");
  EXPECT_EQ(Settings.smtp_password, "p a=ss#;word");
}

// Opens the dialog in English, then German, checks that the listed fields are shown whole with
// their opening values, and saves a screenshot of each.
TEST_F(SettingsDialog, Screenshot) {
  UseRealLanguage(1);
  Settings.smtp_server = "mail.example.org";
  Settings.smtp_user = "ann@example.org";
  Settings.smtp_password = "secret";
  const auto look = [](const std::string& name) {
    ExpectShownWhole(W, {kSetOk, kSetCancel, kSetHelp, kSetLanguage, kSetFolder, kSetPageCombo, kSetFamily,
                         kSetComPort, kSetVk40Ip, kSetPortSend, kSetPortRecv, kSetZ21Ip, kSetZ21Track,
                         kSetMailServer, kSetMailPort, kSetMailUser, kSetMailPassword}, name);
    EXPECT_TRUE(gui::IsGadgetHidden(kSetMcsFrame)) << name;
    EXPECT_EQ(gui::GetGadgetText(kSetMailServer), "mail.example.org") << name;
    EXPECT_EQ(gui::GetGadgetText(kSetVk40Ip), "192.168.1.145") << name;
    Screenshot(W, name);
  };
  WhenShown(W, kSetOk, [&] { look("settings_en"); });
  Press(W, kSetCancel);
  Settings_Dialog();
  UseRealLanguage(0);
  WhenShown(W, kSetOk, [&] { look("settings_de"); });
  Press(W, kSetCancel);
  Settings_Dialog();
}

}  // namespace
