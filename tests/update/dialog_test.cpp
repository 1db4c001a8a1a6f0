// The update dialog as a user drives it: the choices it shows and stores, the
// collection list and its sources, a job started and cancelled through its
// buttons, and the external update programs. Pictures go to the build folder.
#include "support/test_paths.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/http_sim.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "support/temp_folder.h"
#include "update/update.h"
#include "update/update_dialog.h"
#include "update/update_files.h"
#include "update_fixture.h"

namespace {

using namespace update_dialog;

class UpdateDialog : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    gui::test::Reset();
    char cwd[4096];
    saved_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    // The program started from a folder of its own, not its install folder.
    install = Test_MakeTempFolder();
    savedProgramFolder_ = App_State.program_folder;
    App_State.program_folder = install + "/";
    folder = Test_MakeTempFolder();
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    ::setenv("WVT_WSU_FOLDER", server.Url("/update/").c_str(), 1);
    gui::OpenWindow(0, 100, 100, 1200, 700, "main", gui::WindowSystemMenu);
    Test_AnswerMessages(true);
    Decoder_Typ = 0;
    Settings.wsu_vk = "VK_2024.wsu";
    Test_WriteFile(Update_WsuDir() + "VK_2024.wsu",
                   MakeWsu({{9, "VK 9", 2, 7, 2, ItemData(1, 9, 64)}, {3, "VK 3", 3, 5, 2, ItemData(1, 3, 4 * 64)}}));
    // The version file comes late, as from a busy server: the dialog stands meanwhile, and the
    // steps act once it waits for the user.
    server.Set("/update/VEZ_Version.txt",
               {200, "\"Version\",\"3\"\r\n\"Datum\",\"01.05.2024\"\r\n\"Location\",\"" + server.Url("/files/") +
                         "\"\r\n\"Datei\",\"VK_2024.wsu\"\r\n",
                300});
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    gui::test::Reset();
    ::unsetenv("WVT_WSU_FOLDER");
    if (::chdir(saved_.c_str()) != 0) ADD_FAILURE();
    App_State.program_folder = savedProgramFolder_;
    UpdateTest::TearDown();
  }
  static void Screenshot(const std::string& name) {
    const std::string dir = std::string(WVT_BUILD_DIR) + "/screenshots";
    ::mkdir(dir.c_str(), 0755);
    gui::test::Pump(50);
    EXPECT_TRUE(gui::test::GrabWindow(kUpdateWindow, dir + "/" + name + ".png")) << name;
  }
  // Once a job has run: Start and Close are back, Cancel gone, the log ends in `last`.
  static void AfterJob(const std::string& last, std::function<void()> check = {}) {
    gui::test::StepWhenShown(kUpdateWindow, [=] {
      const int n = gui::CountGadgetItems(kLog);
      if (Update_Phase != kUpdateIdle || n == 0) return false;
      if (gui::GetGadgetItemText(kLog, n - 1) != last) {
        ADD_FAILURE() << "last line: " << gui::GetGadgetItemText(kLog, n - 1);
        return true;
      }
      EXPECT_FALSE(gui::IsGadgetHidden(kStart));
      EXPECT_FALSE(gui::IsGadgetHidden(kClose));
      EXPECT_TRUE(gui::IsGadgetHidden(kCancel));
      EXPECT_FALSE(gui::IsGadgetDisabled(kOptDidaz));
      if (check) check();
      return true;
    });
  }
  // While the job runs only Cancel can be used.
  static void DuringJob(UpdatePhase phase) {
    gui::test::StepWhenShown(kUpdateWindow, [=] {
      if (Update_Phase != phase) return false;
      EXPECT_TRUE(gui::IsGadgetHidden(kStart));
      EXPECT_TRUE(gui::IsGadgetHidden(kClose));
      EXPECT_FALSE(gui::IsGadgetHidden(kCancel));
      for (int g : {kOptDidaz, kOptVk, kOptVs, kOptSoftware}) EXPECT_TRUE(gui::IsGadgetDisabled(g)) << g;
      if (gui::IsGadget(kDownload)) {
        EXPECT_TRUE(gui::IsGadgetDisabled(kDownload));
      }
      return true;
    });
  }

  // What the program knew of the decoder before a job: CV3 and CV268 sent, the second
  // bank selected. A job (finished or cancelled) may have changed all of it.
  static void KnowTheDecoder() {
    CV_LastWritten[3] = 21;
    CV_Bank2_LastWritten[268 - 257] = 60;
    System_Decoder.page31 = Wexa_ManufacturerID;
    System_Decoder.page32 = 0;
  }
  static void ExpectDecoderUnknown() {
    EXPECT_EQ(CV_LastWritten[3], kCvUnknown);
    EXPECT_EQ(CV_Bank2_LastWritten[268 - 257], kCvUnknown);
    EXPECT_EQ(System_DecoderBank(), -1) << "the next paged access selects its bank";
  }

  void StopDuringAJob(bool goesOut) {
    SoftCab_Create(0, 0, 800, 600);
    ASSERT_TRUE(SoftCab_IsOpen);
    ASSERT_EQ(Loco_State.stop, 0);
    LoadSound(40 * 256);
    Settings.loader_mode = 2;
    bool stopped = false;
    gui::test::ClickWhenShown(kStart);
    gui::test::StepWhenShown(kUpdateWindow, [] {
      if (Update_Phase != kUpdateTransfer || Update_State.block < 4) return false;
      return gui::test::Click(kCabStop);
    });
    gui::test::StepWhenShown(kUpdateWindow, [&stopped] {
      stopped = Loco_State.stop == 1;
      return stopped || Update_Phase == kUpdateIdle;
    });
    AfterJob("T1115");
    gui::test::ClickWhenShown(kClose);
    Update_Dialog(0);
    gui::test::ClearSteps();
    EXPECT_EQ(stopped, goesOut) << "the stop during the job";
    if (!goesOut) {
      EXPECT_EQ(CommLogText(1, 0).rfind("T" + std::to_string(kTextNotCarriedOut), 0), 0u) << CommLogText(1, 0);
    }
    EXPECT_EQ(Update_State.abort, 0);
    SoftCab_Close();
  }

  HttpSim server;
  std::string install;   // the program's install folder
  std::string folder;    // the current folder

 private:
  std::string saved_, savedProgramFolder_;
};

TEST_F(UpdateDialog, SoundDialogOfEachFamily) {
  for (int family : {0, 1}) {
    Decoder_Typ = family;
    Settings.loader_mode = 2;
    gui::test::StepWhenShown(kUpdateWindow, [=] {
      EXPECT_EQ(gui::GetWindowTitle(kUpdateWindow), family == 0 ? "T1117 VK" : "T1117 VS");
      EXPECT_EQ(gui::IsGadgetHidden(kOptVk), family == 1);
      EXPECT_TRUE(gui::IsGadgetHidden(kOptSoftware));
      EXPECT_TRUE(gui::IsGadgetHidden(kOptVk40));
      EXPECT_EQ(gui::GetGadgetState(kOptDidaz), 1);
      EXPECT_EQ(gui::GetGadgetState(family == 0 ? kOptVk : kOptVs), 1);
      EXPECT_EQ(gui::GetGadgetText(kOptDidaz), "DIDAZ (COM1)");
      EXPECT_FALSE(gui::IsGadget(kWsuList));
      return true;
    });
    gui::test::ClickWhenShown(kClose);
    Update_Dialog(0);
    EXPECT_EQ(Settings.loader_mode, family == 0 ? 2 : 4) << family;
    EXPECT_FALSE(gui::IsWindow(kUpdateWindow));
    EXPECT_FALSE(gui::IsWindowDisabled(0));
  }
}

// The port is named as the main window's title names it: "COM" + n for a number, a
// device path as it is. An adapter unplugged while the dialog stands open is found at
// Start, which opens the port anew: the log says it cannot be opened, nothing is sent.
TEST_F(UpdateDialog, StartNamesThePortAsTheTitleDoes) {
  const struct {
    const char* com;
    const char* label;
  } ports[] = {{"1", "COM1"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}};
  for (const auto& c : ports) {
    for (int use : {0, 1}) {
      SCOPED_TRACE(std::string(c.com) + " use " + std::to_string(use));
      Settings.com = c.com;
      Settings.loader_mode = 4;
      LoadSound(256);
      port->fail_open = 0;
      std::string option;
      gui::test::StepWhenShown(kUpdateWindow, [&] {
        option = gui::GetGadgetText(kOptDidaz);
        port->fail_open = 1;   // the adapter is gone
        return true;
      });
      gui::test::ClickWhenShown(kStart);
      AfterJob("DIDAZ " + std::string(use == 0 ? "SUSI " : "") + c.label + " T1101");
      gui::test::ClickWhenShown(kClose);
      Update_Dialog(use);
      EXPECT_EQ(option, "DIDAZ (" + std::string(c.label) + ")");
      EXPECT_TRUE(port->written.empty());
    }
  }
}

// The job frame holds its gadgets with the same margin on both sides.
TEST_F(UpdateDialog, TheStatusFieldStaysInsideItsFrame) {
  gui::test::StepWhenShown(kUpdateWindow, [] {
    const int inner = gui::GadgetX(kJobFrame) + gui::GadgetWidth(kJobFrame) - (gui::GadgetX(kProgress) - gui::GadgetX(kJobFrame));
    for (int g : {kProgress, kStatusLabel, kStatus}) EXPECT_LE(gui::GadgetX(g) + gui::GadgetWidth(g), inner) << g;
    return true;
  });
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(0);
}

TEST_F(UpdateDialog, PicturesInTheProgramsLanguage) {
  ASSERT_TRUE(Tools_LoadLanguage(0, std::string(WVT_BUILD_DIR) + "/"));
  for (int family : {0, 1}) {
    Decoder_Typ = family;
    gui::test::StepWhenShown(kUpdateWindow, [=] {
      Screenshot("update_sound_family" + std::to_string(family));
      return true;
    });
    gui::test::ClickWhenShown(kClose);
    Update_Dialog(0);
  }
  // The software dialog after a job whose third block was refused nine times.
  Decoder_Typ = 0;
  sim.software = 1;
  sim.nak_after_block = 2;
  sim.nak_count = 9;
  gui::test::ClickWhenShown(kStart);
  AfterJob(Lang(1954), [] {
    const int n = gui::CountGadgetItems(kLog);
    EXPECT_EQ(gui::GetGadgetItemText(kLog, n - 2), Lang(1118) + " - " + Lang(1102));
    Screenshot("update_software");
  });
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(1);
  // Start with no collection to load from.
  Settings.wsu_vk = "none_downloaded.wsu";
  gui::test::ClickWhenShown(kStart);
  AfterJob(Lang(1881), [] { Screenshot("update_software_no_collection"); });
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(1);
}

TEST_F(UpdateDialog, OnlyTheSoundDialogStoresItsChoice) {
  Settings.loader_mode = 2;
  Settings.loader_dsys = 2;   // an interface nobody serves: the DIDAZ is chosen all the same
  gui::test::ClickWhenShown(kOptVs);
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(0);
  EXPECT_EQ(Settings.loader_mode, 4);
  EXPECT_EQ(Settings.loader_dsys, 1);
  Settings.wsu_mode = 0;
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(1);
  EXPECT_EQ(Settings.loader_mode, 4);
  EXPECT_EQ(Settings.wsu_mode, 0);
}

TEST_F(UpdateDialog, SoftwareJobWithTheListAndTheLog) {
  sim.software = 1;
  sim.type_code = 3;   // a sound decoder's software: its family becomes the dialog's for a while
  gui::test::StepWhenShown(kUpdateWindow, [] {
    EXPECT_EQ(gui::GetWindowTitle(kUpdateWindow), "T1122 VK");
    EXPECT_EQ(gui::GetGadgetText(kWsuFrame), "T1122 VK_2024.wsu");
    EXPECT_EQ(gui::CountGadgetItems(kWsuList), 2);
    EXPECT_EQ(gui::GetGadgetItemText(kWsuList, 1, 0), "VK 3");
    EXPECT_EQ(gui::GetGadgetItemText(kWsuList, 0, 1), "2.07");
    EXPECT_EQ(gui::GetGadgetItemText(kWsuList, 1, 1), "3.05");
    EXPECT_EQ(gui::GetGadgetText(kWebStatus), "T1130 01.05.2024");
    EXPECT_EQ(gui::GetGadgetColor(kWebStatus, gui::ColorFront), 0x339900);
    EXPECT_EQ(gui::GetGadgetState(kOptWeb), 1);
    EXPECT_TRUE(gui::IsGadgetHidden(kOptVk));
    EXPECT_FALSE(gui::IsGadgetHidden(kSoftwareNote));
    return true;
  });
  gui::test::ClickWhenShown(kStart);
  AfterJob("T1115", [] {
    EXPECT_EQ(gui::GetGadgetState(kWsuList), 1);
    EXPECT_EQ(Decoder_Typ, 1);
    const int n = gui::CountGadgetItems(kLog);
    EXPECT_EQ(gui::GetGadgetItemText(kLog, n - 2), "T1118 ... ok Block:4/4");
    EXPECT_EQ(gui::test::ListLineColor(kLog, n - 1, gui::ColorBack), 0x00FF00);
    EXPECT_EQ(gui::test::ListLineColor(kLog, 0, gui::ColorBack), 0x00FF00);
  });
  gui::test::ClickWhenShown(kClose);
  KnowTheDecoder();
  Update_Dialog(1);
  ExpectDecoderUnknown();
  EXPECT_EQ(Decoder_Typ, 0) << "closing restores the family";
  EXPECT_TRUE(sim.image == Update_Data.substr(size_t(Update_Items[1].offset) + 2, 4 * 64));
  EXPECT_EQ(port->open_, 0);
}

TEST_F(UpdateDialog, OtherFamiliesRunTheGltUpdate) {
  for (int family : {2, 3}) {
    Decoder_Typ = family;
    sim.text_log.clear();
    sim.prep_lines = {"NODEC\r"};
    gui::test::ClickWhenShown(kStart);
    AfterJob("DIDAZ T1178");
    gui::test::ClickWhenShown(kClose);
    Update_Dialog(1);
    EXPECT_EQ(sim.text_log, "GLTFWPREP\nKIRAB_AUS") << family;
  }
}

TEST_F(UpdateDialog, CancelEndsTheJobAndLeavesUpdateMode) {
  LoadSound(4 * 256);
  sim.mute_start = 1;
  Settings.loader_mode = 2;
  gui::test::ClickWhenShown(kStart);
  DuringJob(kUpdateStart);
  gui::test::ClickWhenShown(kCancel);
  gui::test::StepWhenShown(kUpdateWindow, [] { return Update_Phase == kUpdateIdle && !gui::IsGadgetHidden(kClose); });
  gui::test::ClickWhenShown(kClose);
  KnowTheDecoder();
  Update_Dialog(0);
  ExpectDecoderUnknown();
  EXPECT_EQ(Update_State.abort, 1);
  EXPECT_EQ(sim.text_log, "KIRAB_EIN\nKIRAB_AUS");
  EXPECT_EQ(sim.starts, 1);
  EXPECT_EQ(port->open_, 0);
}

// Cancel while the decoder erases its memory or takes the blocks: once the job has ended, the
// last line (red) says that it was cancelled and that the decoder's sound is incomplete, and
// the status field no longer counts the time. In both languages.
TEST_F(UpdateDialog, ACancelledJobSaysWhatItLeavesInTheDecoder) {
  for (int language : {0, 1}) {
    for (int phase : {3, 4}) {
      ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
      LoadSound(40 * 256);
      sim.mute_start = phase == 3 ? 1 : 0;
      port->answer_delay_ms = 15;
      Settings.loader_mode = 2;
      gui::test::ClickWhenShown(kStart);
      gui::test::StepWhenShown(kUpdateWindow, [=] { return Update_Phase == phase && (phase == 3 || Update_State.block >= 4); });
      gui::test::ClickWhenShown(kCancel);
      AfterJob(Lang(1953) + " " + Lang(1961), [=] {
        const int n = gui::CountGadgetItems(kLog);
        EXPECT_EQ(gui::test::ListLineColor(kLog, n - 1, gui::ColorBack), 0xFF0000);
        EXPECT_EQ(gui::GetGadgetText(kStatus), Lang(1953));
        Screenshot(std::string("update_cancelled_") + (phase == 3 ? "erase_" : "blocks_") + (language == 0 ? "de" : "en"));
      });
      gui::test::ClickWhenShown(kClose);
      Update_Dialog(0);
      EXPECT_EQ(port->open_, 0);
      EXPECT_NE(sim.text_log.find("KIRAB_AUS"), std::string::npos);
    }
  }
}

bool IsMainClose(const gui::Event& e) { return e.kind == gui::EventKind::CloseWindow && e.window == 0; }

// The main window's close box during a job asks first whether to break it off. No: the close
// is dropped and the job goes on to its end. Yes: the job ends as by Cancel, a message says what
// the decoder is left with, and the dialog closes with the main window's close waiting for the
// main loop (which then asks about unsaved changes and ends).
TEST_F(UpdateDialog, TheMainCloseBoxDuringAJobAsksFirst) {
  for (bool breakOff : {false, true}) {
    SCOPED_TRACE(breakOff ? "break off" : "go on");
    LoadSound(40 * 256);
    port->answer_delay_ms = 15;
    Settings.loader_mode = 2;
    Test_LastMessage.clear();
    Test_AnswerButton(breakOff ? kMessageButton1 : kMessageButton2);
    gui::test::ClickWhenShown(kStart);
    gui::test::StepWhenShown(kUpdateWindow, [] {
      if (Update_Phase != kUpdateTransfer || Update_State.block < 4) return false;
      return gui::test::CloseBox(0);
    });
    if (!breakOff) {
      AfterJob("T1115", [] { EXPECT_EQ(Test_LastMessage, "T1931"); });
      gui::test::ClickWhenShown(kClose);
    }
    Update_Dialog(0);
    gui::test::ClearSteps();
    EXPECT_FALSE(gui::IsWindow(kUpdateWindow));
    EXPECT_EQ(port->open_, 0);
    if (breakOff) {
      EXPECT_EQ(Update_State.abort, 1);
      EXPECT_EQ(Test_LastMessage, "T1953 T1961") << "what the decoder is left with";
      EXPECT_EQ(gui::TakeMatchingEvent(IsMainClose).kind, gui::EventKind::CloseWindow);
    } else {
      EXPECT_EQ(sim.image.size(), SoundRegion().size()) << "the whole sound went in";
      EXPECT_FALSE(gui::IsEventQueued(IsMainClose));
    }
  }
  Test_AnswerMessages(true);
}

// The cab's STOP during a job goes out to the station the cab drives with, between two of the
// job's steps; where that station is the DIDAZ, whose port the job holds, it is refused with its
// line. Either way the job goes on to its end: a stop never breaks off a decoder's update.
TEST_F(UpdateDialog, TheCabsStopDuringAJobGoesOutAndTheJobGoesOn) {
  FakeVk40 station;   // sets up the station anew, the settings with it
  Settings.com = "1";
  ASSERT_EQ(station.Connect(), 1);
  StopDuringAJob(true);
  EXPECT_EQ(sim.image.size(), SoundRegion().size()) << "the whole sound went in";
}

TEST_F(UpdateDialog, TheCabsStopDuringAJobIsRefusedWhereTheStationIsTheUpdatePort) {
  FakeDidaz station;
  ASSERT_EQ(station.Connect(), 1);
  StopDuringAJob(false);
  EXPECT_EQ(sim.image.size(), SoundRegion().size()) << "the whole sound went in";
}

// Cancel while the CV set is written: the last lines (red) say up to which CV the decoder
// holds the project's CVs and what to do, each whole in the log's width. In both languages.
TEST_F(UpdateDialog, ACancelDuringTheCvSetSaysUpToWhichCv) {
  for (int language : {0, 1}) {
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    LoadSound(256);
    CV_Values.assign(1025, "5");
    port->answer_delay_ms = 15;
    Settings.loader_mode = 2;
    gui::test::ClickWhenShown(kStart);
    gui::test::StepWhenShown(kUpdateWindow, [] { return Update_Phase == kUpdateWriteCVs && Update_State.cv >= 20; });
    gui::test::ClickWhenShown(kCancel);
    gui::test::StepWhenShown(kUpdateWindow, [=] {
      const int n = gui::CountGadgetItems(kLog);
      if (Update_Phase != kUpdateIdle || n == 0) return false;
      EXPECT_GE(Update_State.cvsWritten, 19);
      EXPECT_EQ(gui::GetGadgetItemText(kLog, n - 3), Lang(1953));
      EXPECT_EQ(gui::GetGadgetItemText(kLog, n - 2),
                Lang(1963) + " CV" + std::to_string(Update_State.cvsWritten) + ".");
      EXPECT_EQ(gui::GetGadgetItemText(kLog, n - 1), Lang(1964));
      for (int line = n - 3; line < n; ++line) {
        EXPECT_EQ(gui::test::ListLineColor(kLog, line, gui::ColorBack), 0xFF0000);
        EXPECT_LE(gui::MeasureTextWidth(kLogFont, gui::GetGadgetItemText(kLog, line)), gui::GadgetWidth(kLog) - 20)
            << gui::GetGadgetItemText(kLog, line);
      }
      EXPECT_EQ(gui::GetGadgetText(kStatus), Lang(1953));
      Screenshot(std::string("update_cancelled_cvs_") + (language == 0 ? "de" : "en"));
      return true;
    });
    gui::test::ClickWhenShown(kClose);
    Update_Dialog(0);
    EXPECT_EQ(port->open_, 0);
  }
}

// The adapter pulled while the decoder erases its memory: the job ends at once with
// red lines that the device is gone and that the sound is incomplete, the status field
// says the device is gone, and Start and Close are back. In both languages.
TEST_F(UpdateDialog, APulledAdapterEndsTheJobWithTheDeviceGone) {
  for (int language : {0, 1}) {
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    LoadSound(4 * 256);
    sim.mute_start = 1;
    port->unplugged = 0;
    Settings.loader_mode = 2;
    gui::test::ClickWhenShown(kStart);
    gui::test::StepWhenShown(kUpdateWindow, [this] {
      if (Update_Phase != kUpdateStart || !Update_State.started) return false;
      port->unplugged = 1;
      return true;
    });
    AfterJob(Lang(1961), [=] {
      const int n = gui::CountGadgetItems(kLog);
      EXPECT_EQ(gui::GetGadgetItemText(kLog, n - 2), "DIDAZ COM1 " + Lang(1981));
      EXPECT_EQ(gui::test::ListLineColor(kLog, n - 2, gui::ColorBack), 0xFF0000);
      EXPECT_EQ(gui::test::ListLineColor(kLog, n - 1, gui::ColorBack), 0xFF0000);
      EXPECT_EQ(gui::GetGadgetText(kStatus), "DIDAZ COM1 " + Lang(1981));
      Screenshot(language == 0 ? "update_device_gone_de" : "update_device_gone_en");
    });
    gui::test::ClickWhenShown(kClose);
    Update_Dialog(0);
    EXPECT_EQ(port->open_, 0);
  }
}

TEST_F(UpdateDialog, StartWithoutSoundOpensNothing) {
  gui::test::ClickWhenShown(kStart);
  AfterJob("T1175");
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(0);
  EXPECT_TRUE(port->written.empty());
}

// A software update with no collection entries to choose from: neither the web's
// collection (none downloaded) nor a file of the user's own (none chosen).
TEST_F(UpdateDialog, StartWithoutCollectionEntriesOpensNothing) {
  const struct {
    int family, source;
  } cases[] = {{0, 0}, {1, 1}, {0, 1}};
  for (const auto& c : cases) {
    Decoder_Typ = c.family;
    Settings.wsu_mode = c.source;
    Settings.wsu_user.clear();
    Settings.wsu_vk = "none_downloaded.wsu";
    gui::test::StepWhenShown(kUpdateWindow, [] { return gui::GetGadgetItemText(kWsuList, 0, 0) == "T1123"; });
    gui::test::ClickWhenShown(kStart);
    AfterJob("T1881");
    gui::test::ClickWhenShown(kClose);
    Update_Dialog(1);
    EXPECT_EQ(port->device, "") << c.family << " " << c.source;
    EXPECT_TRUE(port->written.empty()) << c.family << " " << c.source;
  }
}

TEST_F(UpdateDialog, VersionStatusesAndTheDownload) {
  const std::string fresh = MakeWsu({{5, "VK 5", 4, 1, 2, ItemData(1, 5, 64)}});
  server.Set("/update/VEZ_Version.txt",
             {200, "\"Datum\",\"02.06.2024\"\r\n\"Location\",\"" + server.Url("/files/") +
                       "\"\r\n\"Datei\",\"VK_2025.wsu\"\r\n"});
  server.Set("/files/VK_2025.wsu", {404, ""});
  gui::test::StepWhenShown(kUpdateWindow, [] {
    EXPECT_EQ(gui::GetGadgetText(kWebStatus), "T1131");
    EXPECT_EQ(gui::GetGadgetColor(kWebStatus, gui::ColorFront), 0xFF00CC);
    return true;
  });
  gui::test::ClickWhenShown(kDownload);
  gui::test::StepWhenShown(kUpdateWindow, [&] {
    const int n = gui::CountGadgetItems(kLog);
    if (n == 0 || gui::GetGadgetItemText(kLog, n - 1) != "T1129 T1102") return false;
    EXPECT_EQ(gui::test::ListLineColor(kLog, n - 1, gui::ColorBack), 0xFF0000);
    server.Set("/files/VK_2025.wsu", {200, fresh});
    return true;
  });
  gui::test::ClickWhenShown(kDownload);
  gui::test::StepWhenShown(kUpdateWindow, [] {
    const int n = gui::CountGadgetItems(kLog);
    if (gui::GetGadgetItemText(kLog, n - 1) != "T1129 ok !") return false;
    EXPECT_EQ(gui::GetGadgetText(kWebStatus), "T1130 02.06.2024");
    EXPECT_EQ(gui::GetGadgetItemText(kWsuList, 0, 0), "VK 5");
    EXPECT_EQ(gui::GetGadgetText(kWsuFrame), "T1122 VK_2025.wsu");
    return true;
  });
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(1);
  EXPECT_EQ(Settings.wsu_vk, "VK_2025.wsu");
  // Without a version file.
  server.Set("/update/VEZ_Version.txt", {404, ""});
  gui::test::StepWhenShown(kUpdateWindow, [] {
    EXPECT_EQ(gui::GetGadgetText(kWebStatus), "T1132");
    EXPECT_EQ(gui::GetGadgetColor(kWebStatus, gui::ColorFront), 0xFF0000);
    return true;
  });
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(1);
}

// While a collection comes (answered after 1.5 s) nothing of the dialog's own can begin: its
// buttons and choices stand unavailable. The main window's close box ends the download as a
// Cancel does (nothing of the new collection is kept) and then the dialog.
TEST_F(UpdateDialog, TheMainCloseBoxEndsACollectionsDownload) {
  server.Set("/update/VEZ_Version.txt",
             {200, "\"Datum\",\"02.06.2024\"\r\n\"Location\",\"" + server.Url("/files/") +
                       "\"\r\n\"Datei\",\"VK_2025.wsu\"\r\n"});
  server.Set("/files/VK_2025.wsu", {200, MakeWsu({{5, "VK 5", 4, 1, 2, ItemData(1, 5, 64)}}), 1500});
  gui::test::ClickWhenShown(kDownload);
  bool locked = false;
  gui::test::StepWhenShown(kUpdateWindow, [&] {
    if (server.Count("/files/VK_2025.wsu") == 0) return false;
    locked = true;
    for (int g : {kStart, kClose, kDownload, kChoose, kOptFile}) locked = locked && gui::IsGadgetDisabled(g);
    EXPECT_TRUE(gui::test::CloseBox(0));
    return true;
  });
  Update_Dialog(1);
  gui::test::ClearSteps();
  EXPECT_TRUE(locked) << "the dialog's own buttons stood available during the download";
  EXPECT_FALSE(gui::IsWindow(kUpdateWindow));
  EXPECT_EQ(Settings.wsu_vk, "VK_2024.wsu");
  EXPECT_EQ(Test_ListFolder(install + "/wsu"), "VEZ_Version.txt VK_2024.wsu");
}

// The collections and the maker's version file lie in the install folder's "wsu", as
// every file the program keeps, whatever folder the program was started from.
TEST_F(UpdateDialog, TheCollectionsLieInTheInstallFolder) {
  Test_WriteFile(install + "/wsu/VK_2024.wsu", MakeWsu({{4, "Installed", 1, 2, 2, ItemData(1, 4, 64)}}));
  server.Set("/update/VEZ_Version.txt",
             {200, "\"Datum\",\"02.06.2024\"\r\n\"Location\",\"" + server.Url("/files/") +
                       "\"\r\n\"Datei\",\"VK_2025.wsu\"\r\n"});
  server.Set("/files/VK_2025.wsu", {200, MakeWsu({{5, "VK 5", 4, 1, 2, ItemData(1, 5, 64)}})});
  gui::test::StepWhenShown(kUpdateWindow, [] {
    EXPECT_EQ(gui::GetGadgetItemText(kWsuList, 0, 0), "Installed");
    return true;
  });
  gui::test::ClickWhenShown(kDownload);
  gui::test::StepWhenShown(kUpdateWindow, [] {
    const int n = gui::CountGadgetItems(kLog);
    return n > 0 && gui::GetGadgetItemText(kLog, n - 1) == "T1129 ok !";
  });
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(1);
  EXPECT_FALSE(Test_PathExists(folder + "/wsu")) << "a wsu folder in the current folder";
  EXPECT_TRUE(Test_PathExists(install + "/wsu/VEZ_Version.txt"));
  EXPECT_TRUE(Test_PathExists(install + "/wsu/VK_2025.wsu"));
}

// A file of the user's own is read when chosen; a damaged one is refused with its reason and
// changes nothing: the source chosen, its file and the list stay as they were, and Start takes
// the collection the list shows.
TEST_F(UpdateDialog, TheUsersOwnCollection) {
  const std::string good = folder + "/mine.wsu", bad = folder + "/bad.wsu";
  Test_WriteFile(good, MakeWsu({{7, "Mine", 1, 0, 2, ItemData(1, 7, 64)}}));
  Test_WriteFile(bad, "DF\t3;1\t1\t9");
  // What the dialog shows after each file chosen: the source chosen, its file, the list's first row.
  const struct {
    const std::string& chosen;
    int source;
    std::string file, row;
  } cases[] = {
      {bad, kOptWeb, "", "VK 9"},
      {good, kOptFile, good, "Mine"},
      {bad, kOptFile, good, "Mine"},
  };
  // The file requester's answers and the OK on each refusal's message, queued at once: each
  // case is seen once its answers are taken.
  std::vector<int> left;
  for (const auto& c : cases) {
    gui::test::QueueRequesterAnswer(gui::ResultOk, c.chosen);
    if (&c.chosen == &bad) gui::test::QueueRequesterAnswer(gui::ResultOk);
    left.push_back(gui::test::PendingRequesterAnswers());
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const int pending = left.back() - left[i];
    gui::test::ClickWhenShown(kChoose);
    gui::test::StepWhenShown(kUpdateWindow, [&c, &bad, pending] {
      if (gui::test::PendingRequesterAnswers() != pending) return false;
      if (&c.chosen == &bad) { EXPECT_EQ(gui::test::LastRequesterText(), "T1133"); }
      EXPECT_EQ(gui::GetGadgetState(c.source), 1) << c.chosen;
      EXPECT_EQ(gui::GetGadgetText(kFileText), c.file) << c.chosen;
      EXPECT_EQ(gui::GetGadgetItemText(kWsuList, 0, 0), c.row) << c.chosen;
      EXPECT_EQ(gui::GetGadgetText(kWsuFrame), std::string("T1122 ") + (c.source == kOptWeb ? "VK_2024.wsu" : "mine.wsu"));
      return true;
    });
  }
  sim.software = 1;
  sim.type_code = 7;
  gui::test::ClickWhenShown(kStart);
  AfterJob("T1115");
  gui::test::ClickWhenShown(kOptWeb);
  gui::test::StepWhenShown(kUpdateWindow, [] { return gui::GetGadgetItemText(kWsuList, 0, 0) == "VK 9"; });
  gui::test::ClickWhenShown(kOptFile);
  gui::test::StepWhenShown(kUpdateWindow, [] { return gui::GetGadgetItemText(kWsuList, 0, 0) == "Mine"; });
  gui::test::ClickWhenShown(kClose);
  Update_Dialog(1);
  EXPECT_EQ(Settings.wsu_user, good);
  EXPECT_EQ(Settings.wsu_mode, 1);
  EXPECT_TRUE(sim.image == Update_Data.substr(size_t(Update_Items[0].offset) + 2, 64)) << "Mine's software went out";
}

TEST_F(UpdateDialog, ExternalUpdatePrograms) {
  Settings.wpath = folder + "/tools";
  ::mkdir(Settings.wpath.c_str(), 0755);
  // None there: the message names the program looked for.
  Update_StartExternalTool();
  EXPECT_EQ(Test_LastMessage, "T1980\r" + Settings.wpath + "/WEXA_Firmware_Flasher.exe");
  // One that may not be run is not started: what the program knew of the decoder holds.
  KnowTheDecoder();
  const std::string marker = folder + "/started";
  const std::string second = Settings.wpath + "/WEXA_Decoder_Update.exe";
  Test_WriteFile(Settings.wpath + "/WEXA_Firmware_Flasher.exe", "#!/bin/sh\ntouch " + marker + "\n");
  Test_LastMessage.clear();
  Update_StartExternalTool();
  EXPECT_FALSE(Test_PathExists(marker));
  EXPECT_FALSE(Test_LastMessage.empty());
  EXPECT_EQ(CV_LastWritten[3], 21);
  // The second program when it is the one that may be run.
  Test_WriteFile(second, "#!/bin/sh\necho second > " + marker + "\n");
  ::chmod(second.c_str(), 0755);
  Update_StartExternalTool();
  for (int i = 0; i < 200 && !Test_PathExists(marker); ++i) ::usleep(10000);
  EXPECT_EQ(Test_ReadFile(marker), "second\n");
  // It may load the decoder anew at any time from now on.
  ExpectDecoderUnknown();
}

}  // namespace
