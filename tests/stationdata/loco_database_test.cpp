// The VK40 loco database in its windows, driven as a user does, against the
// simulated station (in-process on the fake clock, and once over loopback UDP):
// the loco-object editor, the .vgu file, the loco list, the name dialog and the
// object viewer. Pictures of every window go to the build folder.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/app_state.h"
#include "base/tools.h"
#include "base/lang.h"
#include "base/settings.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "stationdata/catalogue_files.h"
#include "stationdata/catalogues.h"
#include "stationdata/locoimage_window.h"
#include "stationdata/loco_objects.h"
#include "stationdata/stationdata.h"
#include "support/temp_folder.h"

namespace {

// A step of a user; over UDP the window's loop also turns while it waits for the
// station, so a step after an exchange may wait for what the exchange shows.
struct Step {
  std::function<bool()> ready = [] { return true; };
  std::function<void()> act;
  template <class F>
  Step(F f) : act(std::move(f)) {}  // NOLINT: a bare step converts
  Step(std::function<bool()> r, std::function<void()> a) : ready(std::move(r)), act(std::move(a)) {}
};

// Steps a user takes one after the other while the window's loop runs: each
// step runs once the window's gadget is shown, the loop has taken the events
// of the step before and the step is ready.
void Steps(int window, int gadget, std::vector<Step> steps) {
  for (auto& step : steps)
    gui::test::StepWhenShown(window, [gadget, step] {
      // Not while a question of the step before is still open, nor while the window's read or
      // write still holds the station (a click then is refused, as it would be for anyone).
      if (!gui::IsGadget(gadget) || gui::IsGadgetHidden(gadget) || gui::IsWindow(kMessageWindow) ||
          System_TransferHolds())
        return false;
      if (!step.ready()) return false;
      step.act();
      return true;
    });
}

// Ready once the cell shows the text.
std::function<bool()> CellIs(int row, int column, const std::string& text) {
  return [=] { return gui::GetGadgetItemText(kListGrid, row, column) == text; };
}

// Ready unless the editor's status line ends in "... ", as it does while an exchange waits for
// its answer.
bool Answered() {
  const std::string t = gui::GetGadgetText(kEdStatus);
  return t.size() < 4 || t.compare(t.size() - 4, 4, "... ") != 0;
}

std::string Shot(const std::string& name) { return std::string(WVT_PICTURE_DIR) + "/vk40_" + name + ".png"; }

// A station with three locos (5 deleted) and a country table with Germany and Italy,
// in-process on the fake clock or on loopback UDP with the real clock.
struct Station {
  std::unique_ptr<FakeVk40> fake;
  std::unique_ptr<UdpVk40> net;
  Vk40Sim& sim;
  explicit Station(bool udp = false)
      : fake(udp ? nullptr : std::make_unique<FakeVk40>()),
        net(udp ? std::make_unique<UdpVk40>() : nullptr),
        sim(udp ? net->sim : fake->sim) {
    sim.AddLoco(3, "Lok drei", 0);
    sim.AddLoco(5, "Lok fuenf", 0, 0x8000);
    sim.AddLoco(7, "Lok sieben", 0);
    VK40_Catalogues_Reset();
    Countries.push_back({276, "Deutschland", "DE", "DEU"});
    Countries.push_back({380, "Italien", "IT", "ITA"});
    CountryCount = 3;
    App_State.version = "4.19";
    EXPECT_EQ(udp ? net->Connect() : fake->Connect(), 1);
  }
  ~Station() { VK40_Catalogues_Reset(); }
  VK40_LocoObject Stored(int id) {
    std::lock_guard<std::mutex> lock(sim.mu);
    VK40_LocoObject o;
    WEXACAN_DecodeLocoObject(sim.loco_data[id].data(), o);
    return o;
  }
  // The status word of a listed loco (the station's own, bit 15 = deleted).
  int Status(size_t index) {
    std::lock_guard<std::mutex> lock(sim.mu);
    return sim.classes[0][index].s;
  }
  // Whether the station comes to a state soon: a message sent without an answer
  // reaches the station over UDP a moment later.
  bool Eventually(const std::function<bool(Vk40Sim&)>& reached) {
    for (int i = 0; i < 400; ++i) {
      {
        std::lock_guard<std::mutex> lock(sim.mu);
        if (reached(sim)) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // How many datagrams of a command the station has received, once it has at least `least`
  // of them or after a while: over UDP they arrive a moment after they were sent, and a
  // loaded machine may run the station's thread only after the program gave up waiting.
  int CountSoon(int group, int cmd, int least) {
    for (int i = 0; i < 400 && sim.Count(group, cmd) < least; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return sim.Count(group, cmd);
  }
  // Changes the simulated station between the steps of a user.
  void Set(const std::function<void(Vk40Sim&)>& change) {
    std::lock_guard<std::mutex> lock(sim.mu);
    change(sim);
  }
};

TEST(LocoDatabase, CatalogueTablesStartWithTheirPlaceholders) {
  VK40_Catalogues_Reset();
  EXPECT_EQ(VK40_LocoImages.size(), 1u);
  EXPECT_EQ(VK40_GetLocoImage(42).width, 150);
  EXPECT_EQ(VK40_GetLocoImage(42).argb[0] & 0xFFFFFF, 0x707070u);
  EXPECT_EQ(VK40_TachoIndex[0].frame_image[0].get().width, 64);
  EXPECT_EQ(VK40_FxIndex[0].frame_image[0].get().height, 30);
  EXPECT_EQ(VK40_FxIndex_Find(99), 0);
  EXPECT_EQ(VK40_CountryIndex(380), 0);
  EXPECT_EQ(Countries[0].code3, "???");
}

// The catalogues' traction letters and the loco objects' codes name the same
// traction, in the shipped texts of both languages.
TEST(LocoDatabase, TractionLettersAndCodesShowTheirTexts) {
  struct Case {
    const char* letter;
    int code;
    const char* de;
    const char* en;
  } cases[] = {
      {"S", 1, "Dampf", "Steam"},  {"e", 2, "Elektro", "Electric"}, {"D", 3, "Diesel", "Diesel"},
      {"", 0, "Sonstige", "Other"}, {"X", 0, "Sonstige", "Other"},
  };
  for (int language : {0, 1}) {
    ASSERT_TRUE(Tools_LoadLanguage(language, std::string(WVT_BUILD_DIR) + "/"));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.letter) + " in language " + std::to_string(language));
      EXPECT_EQ(VK40_EngineCode(c.letter), c.code);
      EXPECT_EQ(VK40_TractionText(VK40_EngineCode(c.letter)), language == 0 ? c.de : c.en);
    }
  }
  EXPECT_EQ(VK40_TractionText(9), "Other");  // a code no letter gives
  Tools_LoadLanguage(0, std::string(WVT_TEST_FIXTURES) + "/lang/");
}

TEST(LocoDatabase, GuiFileExportMatchesTheFixtureAndReadsBack) {
  Station s;
  const std::string dirPath = Test_MakeTempFolder();
  VK40_LocoObject o;
  o.nid = 3;
  o.fzna = "Güterzuglok 3";
  o.fzpi = 12, o.fzta = 5, o.vmaxf = 120, o.vmaxb = 80, o.rang = 2, o.trac = 2, o.epoc = 4, o.count = 380;
  o.fxid[12] = 7;
  Settings.vk40_gui_path = "";
  gui::test::QueueRequesterAnswer(1, dirPath + "/x.txt");
  VK40_Export_GuiFile(o);
  std::string written, fixture;
  ASSERT_TRUE(ReadFileWhole(dirPath + "/x.vgu", written));
  ASSERT_TRUE(ReadFileWhole(std::string(WVT_TEST_FIXTURES) + "/vgu/lok3.vgu", fixture));
  EXPECT_EQ(written, fixture);
  EXPECT_EQ(VK40_GuiName, "x.vgu");

  struct Case {
    const char* what;
    std::string text;
    std::function<void(const VK40_LocoObject&)> check;
  } cases[] = {
      {"the fixture", fixture, [](const VK40_LocoObject& r) {
         EXPECT_EQ(r.fzna, "Güterzuglok 3");
         EXPECT_EQ(r.count, 380);
         EXPECT_EQ(r.fxid[12], 7);
       }},
      {"no count key", "nid = 4\r\n", [](const VK40_LocoObject& r) { EXPECT_EQ(r.count, 0); }},
      {"letters in fxid12", "FXID12 = abc\nFzNa=Lok\n", [](const VK40_LocoObject& r) {
         EXPECT_EQ(r.fxid[12], 0);
         EXPECT_EQ(r.fzna, "Lok");
       }},
      {"any order and case, deleted kept", "[x]\nCOUNT = 40\nNID = 9\n", [](const VK40_LocoObject& r) {
         EXPECT_EQ(r.nid, 9);
         EXPECT_EQ(r.count, 40);
         EXPECT_EQ(r.deleted, 1);
       }},
      // The station holds 16 bits: a number beyond is held at the range's end, never wrapped.
      {"numbers beyond 16 bits", "nid = 99999999999\nfzgr = -1\nvmaxf = 70000\nrang = 4294967297\nfxid3 = 65536\n",
       [](const VK40_LocoObject& r) {
         EXPECT_EQ(r.nid, 65535);
         EXPECT_EQ(r.fzgr, 0);
         EXPECT_EQ(r.vmaxf, 65535);
         EXPECT_EQ(r.rang, 65535);
         EXPECT_EQ(r.fxid[3], 65535);
       }},
  };
  for (const Case& c : cases) {
    VK40_LocoObject r;
    r.deleted = 1;
    VK40_GuiFileRead(c.text, r);
    SCOPED_TRACE(c.what);
    c.check(r);
  }
  // A line break in the name stays on its line.
  o.fzna = "a\r\nb";
  EXPECT_NE(VK40_GuiFileText(o).find("fzna = a b\r\n"), std::string::npos);
}

// A GUI file is opened under the name it was chosen by ("LOK.VGU"), and the next Import starts
// with that file: Return alone opens it again.
TEST(LocoDatabase, GuiFileIsOpenedAsChosenAndTheNextImportStartsWithIt) {
  Station s;
  const std::string folder = Test_MakeTempFolder();
  std::string fixture;
  ASSERT_TRUE(ReadFileWhole(std::string(WVT_TEST_FIXTURES) + "/vgu/lok3.vgu", fixture));
  Test_WriteFile(folder + "/LOK.VGU", fixture);
  Settings.vk40_gui_path = "";
  VK40_LocoObject chosen;
  gui::test::QueueRequesterAnswer(1, folder + "/LOK.VGU");
  EXPECT_EQ(VK40_Import_GuiFile(chosen), 1);
  EXPECT_EQ(chosen.nid, 3);

  VK40_LocoObject again;
  gui::test::OpenRequesters(true);
  gui::test::StepWhenRequesterShown([] { return gui::test::PressKeyInRequester(gui::KeyReturn); });
  // Should the requester not find the file, its own box and then the requester are left.
  gui::test::StepWhenRequesterShown([] { return gui::test::RequesterBoxShown() && gui::test::PressKeyInRequesterBox(gui::KeyEscape); });
  gui::test::StepWhenRequesterShown([] { return !gui::test::RequesterBoxShown() && gui::test::PressKeyInRequester(gui::KeyEscape); });
  EXPECT_EQ(VK40_Import_GuiFile(again), 1);
  gui::test::ClearSteps();
  gui::test::OpenRequesters(false);
  EXPECT_EQ(again.nid, 3);
}

TEST(LocoDatabase, GuiFileIntoAReadOnlyFolderSaysSo) {
  Station s;
  const std::string dirPath = Test_MakeTempFolder();
  ASSERT_EQ(::chmod(dirPath.c_str(), 0500), 0);
  VK40_LocoObject o;
  gui::test::QueueRequesterAnswer(1, dirPath + "/lok.vgu");
  {
    // Root writes into a read-only folder: there the write fails by its size.
    Test_FileSizeLimit limit(::geteuid() == 0 ? 10 : 1 << 20);
    VK40_Export_GuiFile(o);
  }
  ::chmod(dirPath.c_str(), 0700);
  struct stat st {};
  EXPECT_NE(::stat((dirPath + "/lok.vgu").c_str(), &st), 0);
  EXPECT_NE(Test_LastMessage.find("T1960"), std::string::npos);
  EXPECT_NE(Test_LastMessage.find(dirPath + "/lok.vgu"), std::string::npos);
}

TEST(LocoDatabase, EditorModeZeroChecksAndWritesBeforeHandingBack) {
  Station s;
  VK40_LocoObject rec = s.Stored(3);
  rec.nid = 3;
  rec.count = 380;  // a country the box shows by its code only when known
  rec.trac = 9;     // a traction code the box cannot show
  // A failed write keeps the editor open and says so in red, in the loco list's words.
  s.sim.silence[0x1727] = 1;
  Test_WhenShown(kLocoEditorWindow, kEdOk, [] {
    EXPECT_TRUE(gui::IsGadgetHidden(kEdRead));
    EXPECT_EQ(gui::test::Unreachable(kEdCancel), "");
    EXPECT_TRUE(gui::test::GrabWindow(kLocoEditorWindow, Shot("editor_mode0")));
    ASSERT_TRUE(gui::test::ReplaceText(kEdName, "Neuer Name"));
    ASSERT_TRUE(gui::test::Click(kEdOk));
  });
  // The window stays open: the next step waits until the write's outcome is shown.
  Steps(kLocoEditorWindow, kEdOk, {{[] { return !gui::GetGadgetText(kEdStatus).empty() && Answered(); }, [&] {
    EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... T1545");
    EXPECT_EQ(gui::GetGadgetColor(kEdStatus, gui::ColorFront), 0xFF0000);
    s.sim.silence.clear();
    ASSERT_TRUE(gui::test::Click(kEdOk));
  }}});
  ASSERT_EQ(VK40_LocoObject_Dialog(0, rec), 1);
  EXPECT_EQ(rec.fzna, "Neuer Name");
  const VK40_LocoObject stored = s.Stored(3);
  EXPECT_EQ(stored.fzna, "Neuer Name");
  EXPECT_EQ(stored.count, 380);
  EXPECT_EQ(stored.trac, 9);
}

TEST(LocoDatabase, EditorModeOneReadsTheCabLocoAndRefusesBadNumbers) {
  Station s;
  // The shipped symbol catalogue, for the pickers to offer its symbols.
  App_State.program_folder = std::string(WVT_BUILD_DIR) + "/";
  Settings.vk40_use = 1;
  VK40_LoadXML();
  Loco_State.address = 3;
  size_t before = 0;
  const int w = kLocoEditorWindow, g = kEdRead;
  Steps(w, g, {
      [] {
        EXPECT_EQ(gui::GetGadgetText(kEdName), "Lok drei");
        EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T943 ... OK");
        EXPECT_TRUE(gui::test::GrabWindow(kLocoEditorWindow, Shot("editor_mode1")));
      },
      [&] {
        before = s.sim.received.size();
        ASSERT_TRUE(gui::test::ReplaceText(kEdNumber, "0"));
        ASSERT_TRUE(gui::test::Click(kEdRead));
      },
      [] { EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T943 ... T902"); },
      [] {
        ASSERT_TRUE(gui::test::ReplaceText(kEdNumber, "16383"));
        ASSERT_TRUE(gui::test::Click(kEdWrite));
      },
      [&] {
        EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... T902");
        EXPECT_EQ(s.sim.received.size(), before);  // nothing was sent
        ASSERT_TRUE(gui::test::ReplaceText(kEdNumber, "7"));
        ASSERT_TRUE(gui::test::Click(kEdRead));
      },
      [] {
        EXPECT_EQ(gui::GetGadgetText(kEdName), "Lok sieben");
        // The defaults keep the number.
        ASSERT_TRUE(gui::test::Click(kEdDefaults));
      },
      [] {
        EXPECT_EQ(gui::GetGadgetText(kEdNumber), "7");
        EXPECT_EQ(gui::GetGadgetText(kEdTractionNumber), "1");
        EXPECT_EQ(gui::GetGadgetText(kEdEraNumber), "2");
        EXPECT_EQ(gui::GetGadgetText(kEdCountryNumber), "276");
        EXPECT_EQ(gui::GetGadgetState(kEdCountry), 1);
        ASSERT_TRUE(gui::test::Click(kEdFxImage + 4));
      },
  });
  Steps(kSymbolPickerWindow, kPickerOk, {
      [] { EXPECT_TRUE(gui::test::GrabWindow(kSymbolPickerWindow, Shot("picker_fx"))); },
      [] { ASSERT_TRUE(gui::test::Click(kPickerOk)); },
  });
  Steps(w, g, {[] { ASSERT_TRUE(gui::test::Click(kEdTachoFirst)); }});
  Steps(kSymbolPickerWindow, kPickerCancel, {
      [] { EXPECT_TRUE(gui::test::GrabWindow(kSymbolPickerWindow, Shot("picker_tacho"))); },
      [] { ASSERT_TRUE(gui::test::Click(kPickerCancel)); },
  });
  Steps(w, g, {[] { ASSERT_TRUE(gui::test::CloseBox(kLocoEditorWindow)); }});
  VK40_LocoObject unused;
  EXPECT_EQ(VK40_LocoObject_Dialog(1, unused), 0);
  VK40_Catalogues_Reset();
}

// Vmax forward, Vmax backward and the rank travel as 16 bits: a number beyond
// 0..65535 is refused with the field's name and nothing is sent or exported (the
// field keeps what was typed); 65535 itself goes out whole. A .vgu file's numbers
// beyond are shown held at 65535, and that is what a write sends. An emptied field
// sends 0 and shows it.
TEST(LocoDatabase, EditorNumbersBeyond16BitsAreRefusedOrHeldNeverCut) {
  Station s;
  Loco_State.address = 3;
  const std::string dirPath = Test_MakeTempFolder();
  Test_WriteFile(dirPath + "/big.vgu", "nid = 3\r\nfzna = Lok drei\r\nvmaxf = 70000\r\nvmaxb = 99999999999\r\n"
                                       "rang = 65536\r\n");
  const struct Case {
    int gadget, label;
    const char* typed;
  } cases[] = {{kEdVmaxF, 948, "70000"}, {kEdVmaxB, 949, "99999999999"}, {kEdRank, 950, "65536"}};
  size_t before = 0;
  std::vector<Step> steps;
  for (const Case& c : cases) {
    steps.push_back([&s, &before, c] {
      before = s.sim.received.size();
      ASSERT_TRUE(gui::test::ReplaceText(c.gadget, c.typed));
      ASSERT_TRUE(gui::test::Click(kEdWrite));
    });
    steps.push_back({Answered, [&s, &before, c] {
      SCOPED_TRACE(c.typed);
      EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... T" + std::to_string(c.label) + ": T1523");
      EXPECT_EQ(gui::GetGadgetColor(kEdStatus, gui::ColorFront), 0xFF0000);
      EXPECT_EQ(s.sim.received.size(), before) << "nothing was sent";
      EXPECT_EQ(gui::GetGadgetText(c.gadget), c.typed);
      if (c.label == 949) {
        EXPECT_TRUE(gui::test::GrabWindow(kLocoEditorWindow, Shot("editor_refused")));
      }
      // The export refuses what the write refuses: the file would hold a number no
      // write could send. No file requester opens.
      ASSERT_TRUE(gui::test::Click(kEdExport));
    }});
    steps.push_back([&dirPath, c] {
      SCOPED_TRACE(c.typed);
      EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T965 T" + std::to_string(c.label) + ": T1523");
      EXPECT_EQ(gui::GetGadgetColor(kEdStatus, gui::ColorFront), 0xFF0000);
      EXPECT_FALSE(Tools_FileExists(dirPath + "/refused.vgu"));
      ASSERT_TRUE(gui::test::ReplaceText(c.gadget, "65535"));
    });
  }
  steps.push_back([&dirPath] {
    gui::test::QueueRequesterAnswer(1, dirPath + "/refused.vgu");
    ASSERT_TRUE(gui::test::Click(kEdExport));
  });
  steps.push_back([&dirPath] {
    EXPECT_EQ(gui::test::PendingRequesterAnswers(), 0);
    EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T965 OK");
    EXPECT_NE(Test_ReadFile(dirPath + "/refused.vgu").find("rang = 65535\r\n"), std::string::npos);
  });
  steps.push_back([] { ASSERT_TRUE(gui::test::Click(kEdWrite)); });
  steps.push_back({Answered, [&s, &dirPath] {
    EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... OK");
    const VK40_LocoObject stored = s.Stored(3);
    EXPECT_EQ(stored.vmaxf, 65535);
    EXPECT_EQ(stored.vmaxb, 65535);
    EXPECT_EQ(stored.rang, 65535);
    // The file's numbers beyond 16 bits are shown held.
    s.Set([](Vk40Sim& sim) { sim.loco_data[3][42] = sim.loco_data[3][43] = 0; });
    ASSERT_TRUE(gui::test::ReplaceText(kEdVmaxF, "1"));
    ASSERT_TRUE(gui::test::ReplaceText(kEdVmaxB, "1"));
    ASSERT_TRUE(gui::test::ReplaceText(kEdRank, "1"));
    gui::test::QueueRequesterAnswer(1, dirPath + "/big.vgu");
    ASSERT_TRUE(gui::test::Click(kEdImport));
  }});
  steps.push_back([] {
    EXPECT_EQ(gui::GetGadgetText(kEdVmaxF), "65535");
    EXPECT_EQ(gui::GetGadgetText(kEdVmaxB), "65535");
    EXPECT_EQ(gui::GetGadgetText(kEdRank), "65535");
    ASSERT_TRUE(gui::test::Click(kEdWrite));
  });
  steps.push_back({Answered, [&s] {
    EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... OK");
    EXPECT_EQ(s.Stored(3).vmaxf, 65535);
    EXPECT_TRUE(gui::test::GrabWindow(kLocoEditorWindow, Shot("editor_held")));
    ASSERT_TRUE(gui::test::ReplaceText(kEdVmaxF, ""));
    ASSERT_TRUE(gui::test::Click(kEdWrite));
  }});
  steps.push_back({Answered, [&s] {
    EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... OK");
    EXPECT_EQ(s.Stored(3).vmaxf, 0);
    EXPECT_EQ(gui::GetGadgetText(kEdVmaxF), "0") << "the field shows what was sent";
    ASSERT_TRUE(gui::test::CloseBox(kLocoEditorWindow));
  }});
  Steps(kLocoEditorWindow, kEdRead, steps);
  VK40_LocoObject unused;
  EXPECT_EQ(VK40_LocoObject_Dialog(1, unused), 0);
}

// The windows of the loco database on both links: in-process on the fake clock and
// over loopback UDP.
// A failed read says so in the loco list's words, in red; the next read that
// succeeds, or an import, replaces it, so the status never describes fields that
// came from elsewhere.
TEST(LocoDatabase, EditorStatusOfAFailedReadLastsUntilTheFieldsChange) {
  Station s;
  Loco_State.address = 3;
  const std::string dirPath = Test_MakeTempFolder();
  Test_WriteFile(dirPath + "/lok.vgu", "nid = 3\r\nfzna = Aus der Datei\r\n");
  s.Set([](Vk40Sim& sim) { sim.silence[0x1727] = 1; });
  const auto failed = [] {
    EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T943 ... T1545");
    EXPECT_EQ(gui::GetGadgetColor(kEdStatus, gui::ColorFront), 0xFF0000);
  };
  Steps(kLocoEditorWindow, kEdRead, {
      {Answered, [&] {
         failed();
         gui::test::QueueRequesterAnswer(1, dirPath + "/lok.vgu");
         ASSERT_TRUE(gui::test::Click(kEdImport));
       }},
      [&] {
        EXPECT_EQ(gui::GetGadgetText(kEdName), "Aus der Datei");
        EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T964 OK");
        EXPECT_EQ(gui::GetGadgetColor(kEdStatus, gui::ColorFront), 0x000000);
        ASSERT_TRUE(gui::test::Click(kEdRead));
      },
      {Answered, [&] {
         failed();
         s.Set([](Vk40Sim& sim) { sim.silence.clear(); });
         ASSERT_TRUE(gui::test::Click(kEdRead));
       }},
      {Answered, [] {
         EXPECT_EQ(gui::GetGadgetText(kEdName), "Lok drei");
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T943 ... OK");
         EXPECT_EQ(gui::GetGadgetColor(kEdStatus, gui::ColorFront), 0x000000);
         ASSERT_TRUE(gui::test::CloseBox(kLocoEditorWindow));
       }},
  });
  VK40_LocoObject unused;
  EXPECT_EQ(VK40_LocoObject_Dialog(1, unused), 0);
}

// A read the station did not answer leaves nothing that could be sent: the editor's first
// read shows placeholders that Write and Export refuse, and a later failed read leaves the
// fields as the user had them; what the user typed goes out.
TEST(LocoDatabase, EditorWritesNoPlaceholderAndAFailedReadKeepsTheFields) {
  Station s;
  Loco_State.address = 3;
  s.Set([](Vk40Sim& sim) { sim.silence[0x1727] = 1; });
  int objects = 0;
  Steps(kLocoEditorWindow, kEdWrite, {
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdName), "??");
         objects = s.sim.Count(0x17, 0x27);
         ASSERT_TRUE(gui::test::Click(kEdWrite));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... T1744");
         EXPECT_EQ(s.sim.Count(0x17, 0x27), objects) << "a placeholder went out";
         ASSERT_TRUE(gui::test::Click(kEdExport));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T965 T1744");
         ASSERT_TRUE(gui::test::ReplaceText(kEdName, "Neu getippt"));
         ASSERT_TRUE(gui::test::Click(kEdRead));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T943 ... T1545");
         EXPECT_EQ(gui::GetGadgetText(kEdName), "Neu getippt");
         s.Set([](Vk40Sim& sim) { sim.silence.clear(); });
         ASSERT_TRUE(gui::test::Click(kEdWrite));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... OK");
         EXPECT_EQ(s.Stored(3).fzna, "Neu getippt");
         ASSERT_TRUE(gui::test::CloseBox(kLocoEditorWindow));
       }},
  });
  VK40_LocoObject unused;
  VK40_LocoObject_Dialog(1, unused);
}

// After a read of another number that the station did not answer, the fields still hold the
// loco read before: Write and Export refuse them rather than store that loco's record under the
// new number, until the user changes a field. Another number typed and written without a read
// is a copy the user chose, and goes out.
TEST(LocoDatabase, EditorWritesNoRecordUnderANumberWhoseReadFailed) {
  Station s;
  Loco_State.address = 3;
  Steps(kLocoEditorWindow, kEdWrite, {
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdName), "Lok drei");
         ASSERT_TRUE(gui::test::ReplaceText(kEdNumber, "7"));
         ASSERT_TRUE(gui::test::Click(kEdWrite));   // a copy of loco 3 as loco 7
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... OK");
         EXPECT_EQ(s.Stored(7).fzna, "Lok drei");
         ASSERT_TRUE(gui::test::ReplaceText(kEdNumber, "5"));
         s.Set([](Vk40Sim& sim) { sim.silence[0x1727] = 1; });
         ASSERT_TRUE(gui::test::Click(kEdRead));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T943 ... T1545");
         EXPECT_EQ(gui::GetGadgetText(kEdName), "Lok drei");
         s.Set([](Vk40Sim& sim) { sim.silence.clear(); });
         ASSERT_TRUE(gui::test::Click(kEdWrite));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... T1744");
         EXPECT_EQ(s.Stored(5).fzna, "Lok fuenf");
         ASSERT_TRUE(gui::test::Click(kEdExport));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T965 T1744");
         ASSERT_TRUE(gui::test::ReplaceText(kEdName, "Lok fuenf neu"));
         ASSERT_TRUE(gui::test::Click(kEdWrite));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T944 ... OK");
         EXPECT_EQ(s.Stored(5).fzna, "Lok fuenf neu");
         ASSERT_TRUE(gui::test::CloseBox(kLocoEditorWindow));
       }},
  });
  VK40_LocoObject unused;
  VK40_LocoObject_Dialog(1, unused);
}

// The name dialog likewise: the name kept after an unanswered read of another number is not
// written as that loco's name until the user changes it.
TEST(LocoDatabase, NameDialogWritesNoNameItDidNotReadForTheNumber) {
  Station s;
  Loco_State.address = 3;
  Steps(kLocoEditorWindow, kEdRead, {
      {Answered, [] { ASSERT_TRUE(gui::test::Click(kEdRead)); }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdName), "Lok drei");
         ASSERT_TRUE(gui::test::ReplaceText(kEdNumber, "7"));
         s.Set([](Vk40Sim& sim) { sim.silence[0x0721] = 1; });
         ASSERT_TRUE(gui::test::Click(kEdRead));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T903 ... T361");
         s.Set([](Vk40Sim& sim) { sim.silence.clear(); });
         ASSERT_TRUE(gui::test::Click(kEdWrite));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T904 ... T1744");
         ASSERT_TRUE(gui::test::ReplaceText(kEdName, "Lok sieben neu"));
         ASSERT_TRUE(gui::test::Click(kEdWrite));
       }},
      {Answered, [&] {
         EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T904 ... OK");
         ASSERT_TRUE(gui::test::Click(kEdOk));
       }},
  });
  VK40_LocoName_Dialog();
  s.Set([](Vk40Sim& m) {
    EXPECT_EQ(m.names[3], "Lok drei");
    EXPECT_EQ(m.names[7], "Lok sieben neu");
  });
}

// Restore sends F0 back as the station gives it; when the station does not answer the
// query, nothing is sent, the loco stays marked deleted and the message says why.
TEST(LocoDatabase, ListRestoreWithoutTheStationsF0SendsNothing) {
  Station s;
  Loco_State.address = 7;
  int functions = 0;
  Steps(kLocoListWindow, kListDelete, {
      [] { ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 1)); },
      [&] {
        ASSERT_EQ(gui::GetGadgetText(kListDelete), "T1037");
        s.Set([](Vk40Sim& sim) { sim.silence[0x0204] = 1; });
        functions = s.sim.Count(0x02, 0x04);
        Test_LastMessage.clear();
        ASSERT_TRUE(gui::test::Click(kListDelete));  // restore (answered Yes)
      },
      {[] { return !Test_LastMessage.empty() && Test_LastMessage != "T1043"; },
       [] {
         EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 1, 6), "T1035");  // still deleted
         ASSERT_TRUE(gui::test::Click(kListClose));
       }},
  });
  VK40_LocoList_Dialog();
  gui::test::ClearSteps();
  EXPECT_EQ(Test_LastMessage, "T1037 5: T1545");
  EXPECT_EQ(s.sim.Count(0x02, 0x04) - functions, 1) << "only the query, no F0 sent";
  EXPECT_NE(s.Status(1) & 0x8000, 0);
}

class LocoDatabaseLink : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Links, LocoDatabaseLink, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Udp" : "InProcess"; });

TEST_P(LocoDatabaseLink, ListMarksDeletesRestoresAndRereadsSilentObjects) {
  Station s(GetParam());
  s.sim.AddLoco(9, "Lok neun");
  s.Set([](Vk40Sim& m) { m.silent_objects = {9}; });
  Loco_State.address = 7;
  int reads = 0;
  Steps(kLocoListWindow, kListDelete, {
      [] {
        EXPECT_EQ(gui::GetGadgetState(kListGrid), 2);  // the cab's loco
        EXPECT_EQ(gui::CountGadgetItems(kListGrid), 4);
        EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 1, 6), "T1035");
        EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 3, 2), "??");
        EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 0, 5), "DEU");
        EXPECT_TRUE(gui::test::GrabWindow(kLocoListWindow, Shot("loco_list")));
        // The delete button follows the clicked row.
        ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 1));
      },
      [] {
        EXPECT_EQ(gui::GetGadgetText(kListDelete), "T1037");
        ASSERT_TRUE(gui::test::Click(kListDelete));  // restore (answered Yes)
      },
      {CellIs(1, 6, ""), [&] {
        EXPECT_EQ(gui::GetGadgetText(kListDelete), "T988");
        EXPECT_TRUE(s.Eventually([](Vk40Sim& m) { return (m.classes[0][1].s & 0x8000) == 0; }));
        ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 0));
      }},
      [] { ASSERT_TRUE(gui::test::Click(kListDelete)); },  // delete (answered Yes)
      {CellIs(0, 6, "T1035"), [&] {
        EXPECT_NE(s.Status(0) & 0x8000, 0);
        // The silent object is read again before the editor opens; it stays silent.
        ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 3));
      }},
      [&] {
        reads = s.sim.Count(0x17, 0x27);
        ASSERT_TRUE(gui::test::Click(kListEdit));
      },
      // The message says what failed, not only "Connection" (text 361, now its title).
      {[] { return Test_LastMessage == "T943 9: T1545"; }, [&] {
        EXPECT_EQ(s.CountSoon(0x17, 0x27, reads + 1), reads + 1);
        EXPECT_FALSE(gui::IsWindow(kLocoEditorWindow));
        ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 0));
      }},
      // A deleted loco is chosen only after the question (answered Yes).
      [] { ASSERT_TRUE(gui::test::Click(kListChoose)); },
  });
  VK40_LocoList_Dialog();
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_NE(Test_LastMessage.find("T1093"), std::string::npos);
}

// Delete once the station has fallen silent: with the link already given up nothing is
// sent, else the station does not answer; the message says which of the two failed.
TEST(LocoDatabase, ListDeleteThatFailedSaysWhatFailed) {
  struct Row {
    const char* what;
    int lost;  // the link watch gave the station up before the click
    const char* message;
  } rows[] = {{"link lost", 1, "T1603"}, {"no answer", 0, ": T1545"}};
  for (const Row& row : rows) {
    Station s;
    Loco_State.address = 7;
    int clears = 0;
    Steps(kLocoListWindow, kListDelete, {
        {[&] {
           s.sim.silent = 1;
           if (row.lost && CS_Interface.online == 1) FakeClock::now_ms += 1000;  // the window's loop polls
           return CS_Interface.online == (row.lost ? 0 : 1);
         },
         [&] {
           clears = s.sim.Count(0x07, 0x1F) + s.sim.Count(0x07, 0x04);
           ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 0));
         }},
        [] {
          Test_LastMessage.clear();
          ASSERT_TRUE(gui::test::Click(kListDelete));  // answered Yes
        },
        // The message after the question.
        {[] { return !Test_LastMessage.empty() && Test_LastMessage != "T1038"; },
         [] {
           EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 0, 6), "");  // not marked deleted
           ASSERT_TRUE(gui::test::Click(kListClose));
         }},
    });
    VK40_LocoList_Dialog();
    gui::test::ClearSteps();
    if (row.lost) {
      EXPECT_EQ(Test_LastMessage, row.message) << row.what;
    } else {
      // The action and the loco, then what failed.
      EXPECT_EQ(Test_LastMessage.rfind("T988 ", 0), 0u) << Test_LastMessage;
      EXPECT_TRUE(Test_LastMessage.ends_with(row.message)) << Test_LastMessage;
    }
    EXPECT_EQ(s.sim.Count(0x07, 0x1F) + s.sim.Count(0x07, 0x04) - clears, row.lost ? 0 : 1) << row.what;
  }
}

// An id repeated ahead of the next one is skipped and the walk goes on; a station that gives
// only the repeat has not listed the rest, and the list says it was cut short.
TEST_P(LocoDatabaseLink, ListWalkSkipsRepeatedIdsSaysWhenCutShortAndAnEmptyListDisablesItsButtons) {
  Station s(GetParam());
  struct Row {
    const char* what;
    std::function<void(Vk40Sim&)> fault;
    int rows;
    const char* title;
  } rows[] = {
      {"each answer repeated ahead of the next", [](Vk40Sim& m) { m.previous_first.insert(0x0702); }, 3,
       " T1021 (T1039=3)"},
      {"the next after 5 only repeats 5", [](Vk40Sim& m) { m.repeat_next_id = 5; }, 2, " T1021 (T1039=2, T1553)"},
  };
  for (const Row& row : rows) {
    s.Set([&row](Vk40Sim& m) {
      m.previous_first.clear();
      m.repeat_next_id = -1;
      row.fault(m);
    });
    Test_WhenShown(kLocoListWindow, kListClose, [&row] {
      EXPECT_EQ(gui::CountGadgetItems(kListGrid), row.rows) << row.what;
      EXPECT_EQ(gui::GetWindowTitle(kLocoListWindow), CS_Interface.name + row.title) << row.what;
      ASSERT_TRUE(gui::test::Click(kListClose));
    });
    VK40_LocoList_Dialog();
  }
  s.Set([](Vk40Sim& m) { m.repeat_next_id = -1; });
  s.Set([](Vk40Sim& m) { m.classes.clear(); });
  Test_WhenShown(kLocoListWindow, kListClose, [] {
    EXPECT_EQ(gui::CountGadgetItems(kListGrid), 0);
    EXPECT_NE(gui::test::Unreachable(kListEdit), "");
    EXPECT_NE(gui::test::Unreachable(kListDelete), "");
    ASSERT_TRUE(gui::test::Click(kListClose));
  });
  VK40_LocoList_Dialog();
}

// Once the list is read, Esc ends it without a choice, as Cancel and the close box do.
TEST_P(LocoDatabaseLink, EscEndsTheReadListAsCancelDoes) {
  Station s(GetParam());
  Loco_State.address = 3;
  Test_WhenShown(kLocoListWindow, kListClose, [] { EXPECT_TRUE(gui::test::PressKey(kLocoListWindow, gui::KeyEscape)); });
  // Should Esc be ignored, the user gives up after a while and clicks Cancel.
  bool ignored = false;
  int ticks = 0;
  gui::test::StepWhenShown(kLocoListWindow, [&] {
    if (++ticks < 500) return false;
    ignored = true;
    return gui::test::Click(kListClose);
  });
  VK40_LocoList_Dialog();
  gui::test::ClearSteps();
  EXPECT_FALSE(ignored);
  EXPECT_FALSE(gui::IsWindow(kLocoListWindow));
  EXPECT_EQ(Loco_State.address, 3);
}

TEST_P(LocoDatabaseLink, NameDialogReadsAndWritesTheCabLocosName) {
  Station s(GetParam());
  Loco_State.address = 3;
  const std::function<bool()> answered = Answered;
  Steps(kLocoEditorWindow, kEdRead, {
      {answered, [] { ASSERT_TRUE(gui::test::Click(kEdRead)); }},
      {answered, [] {
        EXPECT_EQ(gui::GetGadgetText(kEdName), "Lok drei");
        EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T903 ... OK");
        EXPECT_TRUE(gui::test::GrabWindow(kLocoEditorWindow, Shot("name_dialog")));
        ASSERT_TRUE(gui::test::ReplaceText(kEdName, "Neu"));
        ASSERT_TRUE(gui::test::Click(kEdWrite));
      }},
      {answered, [] {
        EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T904 ... OK");
        ASSERT_TRUE(gui::test::ReplaceText(kEdNumber, "16383"));
        ASSERT_TRUE(gui::test::Click(kEdWrite));
      }},
      [] {
        EXPECT_EQ(gui::GetGadgetText(kEdStatus), "T904 ... T902");
        ASSERT_TRUE(gui::test::Click(kEdOk));
      },
  });
  VK40_LocoName_Dialog();
  s.Set([](Vk40Sim& m) { EXPECT_EQ(m.names[3], "Neu"); });
  EXPECT_EQ(Loco_State.name, "Neu");
}

TEST_P(LocoDatabaseLink, ViewerShowsTheClassesAndWritesTheObjectFile) {
  Station s(GetParam());
  s.Set([](Vk40Sim& m) {
    m.classes[0x3000] = {{0x3001, 0, 0}};
    m.count_answer[0x2F00] = 0xFFFF;
  });
  const std::string dirPath = Test_MakeTempFolder();
  Settings.vk40_obj_path = "";
  Test_WhenShown(kObjectViewerWindow, kViewerSave, [&] {
    EXPECT_EQ(gui::GetGadgetItemText(kViewerTree, 0), "T1031 [0x0000 n=3]");
    EXPECT_EQ(gui::GetGadgetItemText(kViewerTree, 1), "0x0003 [i=   1/   1 s=0x0000 t=0x0000]");
    EXPECT_EQ(gui::GetGadgetItemText(kViewerTree, 4), "T1032 [0x2F00 n=65535]");
    EXPECT_EQ(gui::GetTreeItemLevel(kViewerTree, 6), 1);
    EXPECT_TRUE(gui::test::GrabWindow(kObjectViewerWindow, Shot("object_viewer")));
    gui::test::QueueRequesterAnswer(1, dirPath + "/objects.txt");
    ASSERT_TRUE(gui::test::Click(kViewerSave));
  });
  Test_WhenShown(kObjectViewerWindow, kViewerSave, [] { ASSERT_TRUE(gui::test::Click(kViewerClose)); });
  VK40_ObjectViewer();
  std::string text;
  ASSERT_TRUE(ReadFileWhole(dirPath + "/objects.csv", text));
  EXPECT_EQ(text.rfind("WVT 4.19 / VK40 Object Data / ", 0), 0u);
  EXPECT_NE(text.find(")\r\nT1031 [0x0000 n=3]\r\n;0x0003 [i=   1/   1"), std::string::npos);
  // A class whose count goes unanswered shows it as not read and why, with no children; the
  // next class is asked.
  s.Set([](Vk40Sim& m) { m.drop_next[0x0700] = 1; });
  Test_WhenShown(kObjectViewerWindow, kViewerClose, [] {
    EXPECT_EQ(gui::GetGadgetItemText(kViewerTree, 0), "T1031 [0x0000 n=?, T1553]");
    EXPECT_EQ(gui::GetGadgetItemText(kViewerTree, 1), "T1032 [0x2F00 n=65535]");
    EXPECT_EQ(gui::CountGadgetItems(kViewerTree), 8);
    ASSERT_TRUE(gui::test::Click(kViewerClose));
  });
  VK40_ObjectViewer();
}

// The viewer's tree as the object file has it: every line, a child's with ";" in front.
std::string ViewerLines() {
  std::string lines;
  for (int i = 0; i < gui::CountGadgetItems(kViewerTree); ++i)
    lines += (gui::GetTreeItemLevel(kViewerTree, i) == 0 ? "" : ";") + gui::GetGadgetItemText(kViewerTree, i) + "\n";
  return lines;
}

// The classes after the first, none of them read, each saying why.
std::string ClassesNotRead(const std::string& word) {
  std::string lines;
  for (const char* c : {"T1032 [0x2F00", "T1033 [0x3000", "T1034 [0x3200", "VK28 [0x5040", "VK29 [0x5080", "Kolvi [0xD000"})
    lines += std::string(c) + " n=?, " + word + "]\n";
  return lines;
}

// The station falls silent while the viewer reads: the class it was reading and every class
// after it show as not read, with the word that says why, in the window and in the object
// file. A walk cut short is no class with fewer objects.
TEST(LocoDatabase, ViewerShowsWhatTheSilentStationLeftUnread) {
  const struct {
    const char* what;
    int entries;   // list answers before the silence
    const char* first;
  } cases[] = {
      {"silent before the first object", 0, "T1031 [0x0000 n=3, T1553]\n"},
      {"silent after the first object", 1, "T1031 [0x0000 n=3, T1553]\n;0x0003 [i=   1/   1 s=0x0000 t=0x0000]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Station s;
    s.Set([&](Vk40Sim& m) { m.silent_after[0x0701] = c.entries; });
    const std::string dirPath = Test_MakeTempFolder();
    Settings.vk40_obj_path = "";
    std::string lines;
    Test_WhenShown(kObjectViewerWindow, kViewerSave, [&] {
      lines = ViewerLines();
      EXPECT_TRUE(gui::test::GrabWindow(kObjectViewerWindow, Shot("object_viewer_silent")));
      gui::test::QueueRequesterAnswer(1, dirPath + "/objects.csv");
      ASSERT_TRUE(gui::test::Click(kViewerSave));
    });
    Test_WhenShown(kObjectViewerWindow, kViewerSave, [] { ASSERT_TRUE(gui::test::Click(kViewerClose)); });
    VK40_ObjectViewer();
    EXPECT_EQ(lines, c.first + ClassesNotRead("T1553"));
    std::string text;
    ASSERT_TRUE(ReadFileWhole(dirPath + "/objects.csv", text));
    std::string expected = c.first + ClassesNotRead("T1553");
    for (size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.replace(at, 1, "\r\n");
    EXPECT_TRUE(text.ends_with(")\r\n" + expected)) << text;
  }
}

// Esc while the viewer reads stops it: nothing more is asked, and what was not read shows
// as not read, with the word the loco list uses for a reading stopped. Over loopback UDP,
// each list answer a little late so that Esc comes in the middle of the first class.
TEST(LocoDatabaseUdp, EscStopsTheViewersReadingAndNothingMoreIsAsked) {
  Station s(true);
  for (int id = 10; id < 20; ++id) s.sim.AddLoco(id, "Lok " + std::to_string(id));
  s.Set([](Vk40Sim& m) { m.late_ms[0x0701] = 30; });
  const auto asked = [&] { return s.sim.Count(0x07, 0x00) + s.sim.Count(0x07, 0x01); };
  int askedAtEsc = -1;
  gui::test::StepWhenShown(kObjectViewerWindow, [&] {
    if (gui::CountGadgetItems(kViewerTree) < 3) return false;   // the class and two objects
    if (gui::IsGadget(kViewerClose)) return true;                // too late: the check below fails
    askedAtEsc = asked();
    return gui::test::PressKey(kObjectViewerWindow, gui::KeyEscape);
  });
  std::string lines;
  Test_WhenShown(kObjectViewerWindow, kViewerClose, [&] {
    lines = ViewerLines();
    EXPECT_TRUE(gui::test::GrabWindow(kObjectViewerWindow, Shot("object_viewer_stopped")));
    ASSERT_TRUE(gui::test::Click(kViewerClose));
  });
  VK40_ObjectViewer();
  gui::test::ClearSteps();
  ASSERT_GE(askedAtEsc, 0) << "Esc came after the reading";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The request waited on when Esc came may reach the station after it; nothing later.
  EXPECT_LE(asked(), askedAtEsc + 1);
  EXPECT_EQ(lines.rfind("T1031 [0x0000 n=13, T1544]\n;0x0003 [i=   1/   1", 0), 0u) << lines;
  EXPECT_TRUE(lines.ends_with("]\n" + ClassesNotRead("T1544"))) << lines;
  EXPECT_LT(gui::CountGadgetItems(kViewerTree), 7 + 13);
}

// The main window's close box while the viewer reads is a stop that stays queued until the
// reading has ended: it ends the reading at once, and no request goes out for the classes
// left (each would be sent and given up a millisecond later).
TEST(LocoDatabaseUdp, TheMainWindowsCloseBoxStopsTheViewersReadingWithoutMoreRequests) {
  Station s(true);
  for (int id = 10; id < 20; ++id) s.sim.AddLoco(id, "Lok " + std::to_string(id));
  s.Set([](Vk40Sim& m) { m.late_ms[0x0701] = 30; });
  if (!gui::IsWindow(kMainWindow)) gui::OpenWindow(kMainWindow, 0, 0, 400, 300, "main", gui::WindowSystemMenu);
  const auto asked = [&] { return s.sim.Count(0x07, 0x00) + s.sim.Count(0x07, 0x01); };
  int askedAtClose = -1;
  gui::test::StepWhenShown(kObjectViewerWindow, [&] {
    if (gui::CountGadgetItems(kViewerTree) < 3) return false;
    if (gui::IsGadget(kViewerClose)) return true;   // too late: the check below fails
    askedAtClose = asked();
    return gui::test::CloseBox(kMainWindow);
  });
  gui::test::StepWhenShown(kObjectViewerWindow, [] { return gui::IsGadget(kViewerClose) && gui::test::Click(kViewerClose); });
  VK40_ObjectViewer();
  gui::test::ClearSteps();
  gui::TakeMatchingEvent([](const gui::Event& e) { return e.kind == gui::EventKind::CloseWindow; });
  ASSERT_GE(askedAtClose, 0) << "the close box came after the reading";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LE(asked(), askedAtClose + 1);
}

// 600 loco objects over UDP, each answer of the station preceded by a spoiled copy
// from another host: every row as the station holds it, the cab's loco current;
// questions answered No send nothing and change no row.
TEST(LocoDatabaseUdp, SixHundredLocosAndQuestionsAnsweredNo) {
  Station s(true);
  for (int id = 10; id < 607; ++id) s.sim.AddLoco(id, "Lok " + std::to_string(id));
  s.Set([](Vk40Sim& m) { m.forger_ip = "127.0.0.2"; });
  Loco_State.address = 500;
  const auto changes = [&] { return s.sim.Count(0x07, 0x04) + s.sim.Count(0x07, 0x1F) + s.sim.Count(0x02, 0x04); };
  Steps(kLocoListWindow, kListDelete, {
      [&] {
        ASSERT_EQ(gui::CountGadgetItems(kListGrid), 600);
        EXPECT_EQ(gui::GetGadgetState(kListGrid), 493);  // the cab's loco
        std::string wrong;
        for (int r = 0; r < 600; ++r) {
          const int id = r < 3 ? 3 + 2 * r : r + 7;
          const std::string name = r == 0 ? "Lok drei" : r == 1 ? "Lok fuenf" : r == 2 ? "Lok sieben" : "Lok " + std::to_string(id);
          if (gui::GetGadgetItemText(kListGrid, r, 1) != std::to_string(id) ||
              gui::GetGadgetItemText(kListGrid, r, 2) != name ||
              gui::GetGadgetItemText(kListGrid, r, 6) != (id == 5 ? "T1035" : ""))
            wrong += " " + std::to_string(r);
        }
        EXPECT_EQ(wrong, "");
        Test_AnswerButton(kMessageButton2);
        ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 0));
      },
      [] { ASSERT_TRUE(gui::test::Click(kListDelete)); },  // delete: No
      [&] {
        EXPECT_EQ(Test_LastMessage, "T1038");
        EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 0, 6), "");
        EXPECT_EQ(gui::GetGadgetText(kListDelete), "T988");
        ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 1));
      },
      [] { ASSERT_TRUE(gui::test::Click(kListDelete)); },  // restore: No
      [&] {
        EXPECT_EQ(Test_LastMessage, "T1043");
        EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 1, 6), "T1035");
        EXPECT_EQ(gui::GetGadgetText(kListDelete), "T1037");
        ASSERT_TRUE(gui::test::Click(kListChoose));  // the deleted loco: No
      },
      [&] {
        EXPECT_NE(Test_LastMessage.find("T1094"), std::string::npos);
        EXPECT_EQ(changes(), 0);
        ASSERT_TRUE(gui::test::Click(kListClose));
      },
  });
  VK40_LocoList_Dialog();
  EXPECT_EQ(Loco_State.address, 500);
  EXPECT_EQ(s.Status(0), 0);
  EXPECT_EQ(s.Status(1), 0x8000);
  EXPECT_EQ(changes(), 0);
}

// Esc while the list is read stops the reading: the title says the list is incomplete, and
// Edit on a row left unread reads it again and, when the station stays silent, says what
// failed. On loopback UDP, where every unanswered object read takes its 200 ms.
TEST(LocoDatabaseUdp, EscStopsTheReadingAndTheListSaysItIsIncomplete) {
  Station s(true);
  s.Set([](Vk40Sim& m) { m.silent_objects = {3, 5, 7}; });
  bool early = false;
  gui::test::StepWhenShown(kLocoListWindow, [&] {
    if (gui::CountGadgetItems(kListGrid) < 1) return false;   // a row first
    early = !gui::IsGadget(kListClose);                        // still reading
    return gui::test::PressKey(kLocoListWindow, gui::KeyEscape);
  });
  std::string title;
  Steps(kLocoListWindow, kListClose, {
      [&] {
        title = gui::GetWindowTitle(kLocoListWindow);
        ASSERT_GE(gui::CountGadgetItems(kListGrid), 1);
        EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 0, 2), "??");
        ASSERT_TRUE(gui::test::ClickListLine(kListGrid, 0));
      },
      [] { ASSERT_TRUE(gui::test::Click(kListEdit)); },
      {[] { return Test_LastMessage == "T943 3: T1545"; }, [] {
        EXPECT_EQ(Test_LastMessageTitle, "T361");
        ASSERT_TRUE(gui::test::Click(kListClose));
      }},
  });
  VK40_LocoList_Dialog();
  gui::test::ClearSteps();
  ASSERT_TRUE(early) << "Esc came after the reading";
  EXPECT_TRUE(title.starts_with(CS_Interface.name + " T1021 (T1039=")) << title;
  EXPECT_TRUE(title.ends_with(", T1544)")) << title;
  EXPECT_FALSE(gui::IsWindow(kLocoEditorWindow));
}

// A stop while the list is walked ends the list's exchange: the objects listed so far are not
// read afterwards (each shows as unread), and the title says the reading was stopped. Esc is
// taken by the wait it comes in; the main window's close box stays queued until the list's
// reading has ended.
TEST(LocoDatabaseUdp, AStopInTheWalkEndsTheExchangeWithoutAReadPass) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "the main window's close box" : "Esc");
    Station s(true);
    for (int id = 10; id < 20; ++id) s.sim.AddLoco(id, "Lok " + std::to_string(id));
    s.Set([](Vk40Sim& m) { m.late_ms[0x0702] = 30; });
    if (!gui::IsWindow(kMainWindow)) gui::OpenWindow(kMainWindow, 0, 0, 400, 300, "main", gui::WindowSystemMenu);
    int listedAtStop = -1;
    gui::test::StepWhenShown(kLocoListWindow, [&] {
      if (gui::CountGadgetItems(kListGrid) < 2) return false;
      if (s.sim.Count(0x17, 0x27) > 0) return true;   // too late: the read pass runs, the check below fails
      listedAtStop = s.sim.Count(0x07, 0x02);
      return closeBox ? gui::test::CloseBox(kMainWindow) : gui::test::PressKey(kLocoListWindow, gui::KeyEscape);
    });
    std::string title, name;
    Test_WhenShown(kLocoListWindow, kListClose, [&] {
      title = gui::GetWindowTitle(kLocoListWindow);
      name = gui::GetGadgetItemText(kListGrid, 0, 2);
      ASSERT_TRUE(gui::test::Click(kListClose));
    });
    VK40_LocoList_Dialog();
    gui::test::ClearSteps();
    gui::TakeMatchingEvent([](const gui::Event& e) { return e.kind == gui::EventKind::CloseWindow; });
    ASSERT_GE(listedAtStop, 0) << "the stop came after the walk";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(s.sim.Count(0x17, 0x27), 0) << "an object was read after the stop";
    EXPECT_LE(s.sim.Count(0x07, 0x02), listedAtStop + 1);
    // Where the list stays open after the close box, it says what the stop left.
    if (!closeBox || !title.empty()) {
      EXPECT_EQ(name, "??");
      EXPECT_TRUE(title.ends_with(", T1544)")) << title;
    }
  }
}

// The station stops answering in the middle of the walk: the objects listed so far stay as
// unread rows, and the title says that the list is incomplete and why.
TEST(LocoDatabase, AStationThatStopsAnsweringMidWalkMarksTheListIncomplete) {
  Station s;
  s.sim.silent_after[0x0702] = 2;   // two objects listed, then nothing more
  const std::string name = CS_Interface.name;
  std::string title;
  Test_WhenShown(kLocoListWindow, kListClose, [&] {
    title = gui::GetWindowTitle(kLocoListWindow);
    EXPECT_EQ(gui::CountGadgetItems(kListGrid), 2);
    EXPECT_EQ(gui::GetGadgetItemText(kListGrid, 1, 2), "??");
    ASSERT_TRUE(gui::test::Click(kListClose));
  });
  VK40_LocoList_Dialog();
  EXPECT_EQ(title, name + " T1021 (T1039=2, T1553)");
}

TEST(LocoDatabase, NothingOpensWhileOffline) {
  Station s;
  CS_Interface.online = 0;
  VK40_LocoObject o;
  EXPECT_EQ(VK40_LocoObject_Dialog(1, o), 0);
  VK40_LocoList_Dialog();
  VK40_ObjectViewer();
  VK40_LocoName_Dialog();
  EXPECT_FALSE(gui::IsWindow(kLocoListWindow));
  CS_Interface.online = 1;
}

}  // namespace

namespace {

// A name holding characters code page 850 lacks: before the write the user is told what
// the station will hold of it (a blank for each such character) and decides; No writes
// nothing. Once "write" says OK, the editor, the name dialog and the cab show the name as
// the station holds it, not as typed. A letter typed with a combining accent is the
// accented letter the station holds: nothing to ask.
TEST(LocoDatabase, AWrittenNameShowsAsTheStationHoldsIt) {
  const struct {
    std::string typed, held;
  } cases[] = {{"\xC5\x81ok 3 \xE2\x82\xAC", " ok 3  "},                  // Łok 3 €
               {"\xD0\x9B\xD0\xBE\xD0\xBA", "   "},                         // Лок
               {"G\xC3\xBCterzug", "G\xC3\xBCterzug"},                      // Güterzug: held as it is
               {"Gu\xCC\x88terzug", "G\xC3\xBCterzug"}};                    // u + combining diaeresis
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    Station s;
    Loco_State.address = 3;
    const bool asks = Text_Composed(c.typed) != c.held;
    // The user types the name, writes it, answers the question (when one comes) and closes
    // the window once the status is `status`.
    std::string shown, asked;
    const auto typeAndWrite = [&](const std::string& status, int answer) {
      Steps(kLocoEditorWindow, kEdWrite, {[&] {
              ASSERT_TRUE(gui::test::ReplaceText(kEdName, c.typed));
              ASSERT_TRUE(gui::test::Click(kEdWrite));
            }});
      if (asks)
        gui::test::StepWhenShown(kMessageWindow, [&asked, answer] {
          asked = gui::GetGadgetText(kMessageText);
          return gui::test::Click(answer);
        });
      Steps(kLocoEditorWindow, kEdWrite, {{Answered, [&, status] {
                                             EXPECT_EQ(gui::GetGadgetText(kEdStatus), status);
                                             shown = gui::GetGadgetText(kEdName);
                                             if (!status.empty()) {
                                               EXPECT_TRUE(gui::test::GrabWindow(
                                                   kLocoEditorWindow, Shot("name_held_" + status.substr(1, 3))));
                                             }
                                             ASSERT_TRUE(gui::test::Click(kEdOk));
                                           }}});
    };
    if (asks) {
      // No: nothing goes to the station, the name stays as typed.
      VK40_LocoObject rec;
      typeAndWrite("", kMessageButton2);
      ASSERT_EQ(VK40_LocoObject_Dialog(1, rec), 1);
      EXPECT_EQ(shown, c.typed);
      EXPECT_EQ(s.Stored(3).fzna, "Lok drei");
      EXPECT_EQ(asked, "T1771\r\rT149: \"" + c.typed + "\" \u2192 \"" + c.held + "\"\r\rT1772");
      typeAndWrite("", kMessageButton2);
      VK40_LocoName_Dialog();
      s.Set([&](Vk40Sim& m) { EXPECT_EQ(CodePage_ToUtf8(CodePage::Cp850, m.names[3]), "Lok drei"); });
      asked.clear();
    }
    typeAndWrite("T944 ... OK", kMessageButton1);
    VK40_LocoObject rec;
    ASSERT_EQ(VK40_LocoObject_Dialog(1, rec), 1);
    EXPECT_EQ(shown, c.held) << "the loco editor";
    EXPECT_EQ(s.Stored(3).fzna, c.held);
    EXPECT_EQ(Loco_State.name, c.held) << "the cab";

    typeAndWrite("T904 ... OK", kMessageButton1);
    Loco_State.name.clear();
    VK40_LocoName_Dialog();
    EXPECT_EQ(shown, c.held) << "the name dialog";
    s.Set([&](Vk40Sim& m) { EXPECT_EQ(CodePage_ToUtf8(CodePage::Cp850, m.names[3]), c.held); });
    EXPECT_EQ(Loco_State.name, c.held) << "the cab";
  }
}

}  // namespace
