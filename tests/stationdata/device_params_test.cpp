// CAN device parameters: the walk fed entry by entry, and the chooser and the
// parameter window against the simulated station on loopback UDP.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "base/app_state.h"
#include "base/lang.h"
#include "base/settings.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "stationdata/device_params.h"
#include "support/debug_log.h"
#include "support/temp_folder.h"

namespace {

WEXACAN_ParamEntry Entry(uint32_t tag, uint16_t flags, const std::string& name, uint16_t min = 0, uint16_t max = 0,
                         const std::string& unit = "") {
  WEXACAN_ParamEntry e;
  e.tag = tag;
  e.flags = flags;
  e.name = name;
  e.minimum = min;
  e.maximum = max;
  e.unit = unit;
  return e;
}

// Feeds the entries, then silence; returns the number of requests the walk made.
int Walk(VK40_ParamWalk& w, const std::vector<WEXACAN_ParamEntry>& entries) {
  VK40_ParamWalk_Begin(w, 0);
  int asked = 0;
  for (size_t i = 0;; ++i) {
    ++asked;
    if (!VK40_ParamWalk_Step(w, i < entries.size() ? &entries[i] : nullptr, [](uint32_t tag) { return int(tag % 7); }))
      break;
  }
  return asked;
}

TEST(ParamWalk, GroupsParametersOptionsAndTheDump) {
  Test_DebugLog log;
  VK40_ParamWalk w;
  const int asked = Walk(w, {Entry(0x10, kParamOption, "Stray"), Entry(0x100, kParamGroupHeader, "Fahren"),
                             Entry(0x101, 0, "VMax", 0, 255, "km/h"), Entry(0x102, kParamInactive, "Aus", 0, 9, "s"),
                             Entry(0x103, kParamReadOnly, "Modus", 0, 2), Entry(0x104, kParamOption, "Aus"),
                             Entry(0x105, kParamOption, "Ein"), Entry(0x200, kParamGroupHeader, "Licht"),
                             Entry(0x201, kParamOption, "Nach Kopf"), Entry(0xFFFFFFFF, 0, "")});
  EXPECT_EQ(asked, 10);
  ASSERT_EQ(VK40_ParaGroups.size(), 2u);
  EXPECT_EQ(VK40_ParaGroups[1].name, "Licht");
  ASSERT_EQ(VK40_Params.size(), 3u);
  EXPECT_EQ(VK40_Params[0].group, 0);
  EXPECT_EQ(VK40_Params[0].value, 0x101 % 7);
  EXPECT_EQ(VK40_Params[1].inactive, 1);
  EXPECT_EQ(VK40_Params[1].value, 0);
  // An option right after a group header belongs to the last parameter before it.
  EXPECT_EQ(VK40_Params[2].options, (std::vector<std::string>{"Aus", "Ein", "Nach Kopf"}));
  EXPECT_NE(log.Text().find("option 'Stray' before any parameter dropped"), std::string::npos);
  EXPECT_EQ(w.dump, "VK40 Parameter nid=0x0000\r\nFahren\r\n  VMax;5;km/h\r\n  Aus;0;s\r\n  Modus;0;\r\nLicht\r\n");
  // Row texts: an inactive parameter shows no value or unit; a value beyond the options its number.
  EXPECT_EQ(VK40_Para_RowText(1), "Aus\n\n\n0\n9\n");
  EXPECT_EQ(VK40_Para_RowText(2), "Modus\nAus\n\n0\n2\nReadOnly");
  VK40_Params[2].value = 4;
  EXPECT_EQ(VK40_Para_RowText(2), "Modus\n4\n\n0\n2\nReadOnly");
  VK40_Params[2].value = 1;
  EXPECT_EQ(VK40_Para_RowText(2), "Modus\nEin\n\n0\n2\nReadOnly");
}

// A value the device did not give is no value: not 0 in the table, the dump or the list.
TEST(ParamWalk, AValueNotReadStaysNotRead) {
  VK40_ParamWalk w;
  VK40_ParamWalk_Begin(w, 0);
  const std::vector<WEXACAN_ParamEntry> entries = {Entry(0x100, kParamGroupHeader, "Strom"),
                                                   Entry(0x101, 0, "Currentlimit", 100, 2000, "mA"),
                                                   Entry(0x102, kParamReadOnly, "Modus", 0, 1),
                                                   Entry(0x103, kParamOption, "Aus"), Entry(0x104, 0, "Takt", 0, 9)};
  const auto read = [](uint32_t tag) { return tag == 0x104 ? std::optional<int>(0) : std::nullopt; };
  for (const WEXACAN_ParamEntry& e : entries) ASSERT_EQ(VK40_ParamWalk_Step(w, &e, read), 1);
  ASSERT_EQ(VK40_Params.size(), 3u);
  EXPECT_EQ(VK40_Params[0].value, std::nullopt);
  EXPECT_EQ(VK40_Params[2].value, 0);
  EXPECT_EQ(VK40_Para_RowText(0), "Currentlimit\n?\nmA\n100\n2000\n");
  EXPECT_EQ(VK40_Para_RowText(1), "Modus\n?\n\n0\n1\nReadOnly");
  EXPECT_EQ(VK40_Para_RowText(2), "Takt\n0\n\n0\n9\n");
  EXPECT_EQ(w.dump, "VK40 Parameter nid=0x0000\r\nStrom\r\n  Currentlimit;;mA\r\n  Modus;;\r\n  Takt;0;\r\n");
}

// A repeated entry (a late or duplicated answer) is skipped and the walk goes on; a walk that
// ends before the table's end says it was cut short.
TEST(ParamWalk, SkipsRepeatedTagsAndSaysWhenItEndsEarly) {
  Test_DebugLog log;
  VK40_ParamWalk w;
  const WEXACAN_ParamEntry a = Entry(1, 0, "a"), b = Entry(2, 0, "b"), c = Entry(3, 0, "c");
  const WEXACAN_ParamEntry end = Entry(0xFFFFFFFF, 0, "");
  struct Row {
    const char* what;
    std::vector<WEXACAN_ParamEntry> answers;  // then silence
    int asked;
    size_t params;
    ReadEnd end;
  } rows[] = {
      {"the end tag", {a, end}, 2, 1, ReadEnd::Complete},
      // Silence is no end of the table.
      {"silence", {a}, 2, 1, ReadEnd::NoAnswer},
      {"the entry asked after, again", {a, a, b, end}, 4, 2, ReadEnd::Complete},
      {"an earlier entry, late", {a, b, a, c, end}, 5, 3, ReadEnd::Complete},
      {"a table that comes round again", {a, b, a, b, a, b}, 6, 2, ReadEnd::NoAnswer},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Walk(w, row.answers), row.asked) << row.what;
    EXPECT_EQ(VK40_Params.size(), row.params) << row.what;
    EXPECT_EQ(w.end, row.end) << row.what;
  }
  EXPECT_NE(log.Text().find("tout"), std::string::npos);
  EXPECT_NE(log.Text().find("came twice, skipped"), std::string::npos);
  EXPECT_NE(log.Text().find("came twice again, walk cut short"), std::string::npos);
  std::vector<WEXACAN_ParamEntry> many;
  for (uint32_t t = 1; t <= 70000; ++t) many.push_back(Entry(t, t % 100 == 1 ? kParamGroupHeader : 0, "p"));
  EXPECT_EQ(Walk(w, many), kParamWalkMaxEntries + 1);
  EXPECT_EQ(int(VK40_Params.size() + VK40_ParaGroups.size()), kParamWalkMaxEntries);
  EXPECT_EQ(w.end, ReadEnd::NoAnswer);
  EXPECT_NE(log.Text().find("more than 65536 entries, walk cut short"), std::string::npos);
}

// The simulated station on loopback UDP, connected.
struct UdpStation {
  UdpVk40 st;
  Vk40Sim& sim = st.sim;
  std::string folder = Test_MakeTempFolder() + "/";
  UdpStation() {
    App_State.program_folder = folder;
    EXPECT_EQ(st.Connect(), 1);
  }
  // The station's own parameter table, followed by the end of the walk.
  void Params(std::vector<Vk40Sim::Param> table) {
    table.push_back({0xFFFFFFFF, 0, 0, 0, 0, "", ""});
    sim.params[0xC001] = std::move(table);
  }
  void Devices(int deviceClass, int n, uint32_t firmware) {
    std::lock_guard<std::mutex> lock(sim.mu);
    for (int i = 1; i <= n; ++i) {
      sim.classes[deviceClass].push_back({uint16_t(deviceClass + i), 0, 0});
      sim.device_firmware[deviceClass + i] = firmware;
    }
  }
};

std::string Shot(const std::string& name) { return std::string(WVT_PICTURE_DIR) + "/vk40_" + name + ".png"; }

TEST(DeviceParamsUdp, NoDevicesAndAVersionBelowTheMinimum) {
  UdpStation s;
  s.Devices(0xC300, 2, 0x011E0002);
  struct Case {
    const char* what;
    int deviceClass;
    std::function<void(Vk40Sim&)> spoil;
  } cases[] = {
      {"no device of the class", 0xD000, [](Vk40Sim&) {}},
      {"the count unanswered", 0xC300, [](Vk40Sim& sim) { sim.drop_next[0x0700] = 1; }},
      {"a list that ends before the count", 0xC300, [](Vk40Sim& sim) { sim.count_answer[0xC300] = 3; }},
      {"a list answer lost", 0xC300, [](Vk40Sim& sim) { sim.drop_next[0x0702] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard<std::mutex> lock(s.sim.mu);
      c.spoil(s.sim);
    }
    const int versionReads = s.sim.Count(0x08, 0x08);
    Test_LastMessage.clear();
    EXPECT_EQ(VK40_Device_Choose(c.deviceClass, 0), -1);
    EXPECT_EQ(Test_LastMessageTitle, "T926");
    EXPECT_EQ(Test_LastMessage, "T927");
    EXPECT_EQ(s.sim.Count(0x08, 0x08), versionReads);  // the chooser never opened
    std::lock_guard<std::mutex> lock(s.sim.mu);
    s.sim.count_answer.clear();
  }
  s.Devices(0xD000, 2, 0x07010060);
  gui::test::StepWhenShown(kParamWindow, [] {
    if (!gui::IsGadget(kChooserOk)) return false;
    return gui::test::Click(kChooserOk);
  });
  EXPECT_EQ(VK40_Device_Choose(0xD000, 0x07010061), -1);
  EXPECT_NE(Test_LastMessage.find("T933"), std::string::npos);
  EXPECT_EQ(Test_LastMessageTitle, "");
}

TEST(DeviceParamsUdp, SixtyDevicesAreListedWithTheirVersions) {
  UdpStation s;
  s.Devices(0xC300, 60, 0x011E0002);
  s.sim.device_firmware[0xC300 + 60] = 0;
  int rows = 0;
  std::string last;
  gui::test::StepWhenShown(kParamWindow, [&] {
    if (!gui::IsGadget(kChooserCancel)) return false;
    rows = gui::CountGadgetItems(kChooserList);
    last = gui::GetGadgetItemText(kChooserList, 59, 0) + "|" + gui::GetGadgetItemText(kChooserList, 59, 2) + "|" +
           gui::GetGadgetItemText(kChooserList, 0, 1);
    gui::test::GrabWindow(kParamWindow, Shot("device_chooser"));
    return gui::test::Click(kChooserCancel);
  });
  EXPECT_EQ(VK40_Device_Choose(0xC300, 0x011E0002), -1);
  EXPECT_EQ(rows, 60);
  EXPECT_EQ(last, "60|C33C|01.30.0002");
  EXPECT_EQ(VK40_Devices[59].version, 0u);
}

TEST(DeviceParamsUdp, StationParametersReadWrittenAndDumped) {
  UdpStation s;
  auto& t = s.sim.params[0xC001];
  t.push_back({0x100, kParamGroupHeader, 0, 0, 0, "", "Allgemein"});
  t.push_back({0x101, 0, 1, 100, 42, "ms", "Takt"});
  t.push_back({0x102, kParamReadOnly, 0, 1, 1, "", "Modus"});
  t.push_back({0x103, kParamOption, 0, 0, 0, "", "Aus"});
  t.push_back({0x104, kParamOption, 0, 0, 0, "", "Ein"});
  t.push_back({0x105, kParamInactive, 0, 5, 0, "V", "Reserve"});
  t.push_back({0x200, kParamGroupHeader, 0, 0, 0, "", "Bus"});
  t.push_back({0x201, 0, 0, 3, 2, "", "Tempo"});
  t.push_back({0x202, kParamOption, 0, 0, 0, "", "langsam"});
  t.push_back({0x203, kParamOption, 0, 0, 0, "", "mittel"});
  t.push_back({0x204, kParamOption, 0, 0, 0, "", "schnell"});
  t.push_back({0xFFFFFFFF, 0, 0, 0, 0, "", ""});
  std::vector<std::string> seen;
  auto step = [&](std::function<bool()> f) {
    gui::test::StepWhenShown(kParamWindow, [f] { return !System_TransferHolds() && f(); });
  };
  step([&] {
    if (!gui::IsGadget(kParamClose)) return false;
    seen.push_back(std::to_string(gui::CountGadgetItems(kParamGroupList)) + " groups, " +
                   std::to_string(gui::CountGadgetItems(kParamList)) + " rows, " + gui::GetGadgetText(kParamName));
    gui::test::GrabWindow(kParamWindow, Shot("parameters"));
    return gui::test::ReplaceText(kParamValue, "007") && gui::test::Click(kParamWrite);
  });
  step([&] {
    if (gui::GetGadgetText(kParamStatusLine).find("ok !") == std::string::npos) return false;
    // Once written, the field shows the number the device holds.
    seen.push_back(gui::GetGadgetText(kParamStatusLine) + " | " + gui::GetGadgetText(kParamValue));
    return gui::test::ReplaceText(kParamValue, "0") && gui::test::Click(kParamWrite);
  });
  step([&] {
    seen.push_back(gui::GetGadgetText(kParamStatusLine));
    return gui::test::ClickListLine(kParamList, 1);
  });
  step([&] {
    if (gui::GetGadgetText(kParamName) != "Modus") return false;
    seen.push_back(std::string(gui::IsGadgetHidden(kParamWrite) ? "no write" : "write") + ", " +
                   gui::GetGadgetText(kParamValue));
    return gui::test::ClickListLine(kParamGroupList, 1);
  });
  step([&] {
    if (gui::GetGadgetText(kParamName) != "Tempo") return false;
    seen.push_back(std::to_string(gui::GetGadgetState(kParamValue)));
    gui::test::GrabWindow(kParamWindow, Shot("parameters_options"));
    return gui::test::Click(kParamClose);
  });
  VK40_ParameterWindow(0, 0);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], "2 groups, 3 rows, Takt");
  EXPECT_EQ(seen[1], "T924 (tag=257,v=7) ... ok ! | 7");
  EXPECT_EQ(seen[2], "T925");
  EXPECT_EQ(seen[3], "no write, Ein");
  EXPECT_EQ(seen[4], "2");
  EXPECT_EQ(s.sim.params[0xC001][1].value, 7);
  EXPECT_EQ(Test_ReadFile(s.folder + "VK40_para_0x0000.txt"),
            "VK40 Parameter nid=0x0000\r\nAllgemein\r\n  Takt;42;ms\r\n  Modus;1;\r\n  Reserve;0;V\r\nBus\r\n  Tempo;2;\r\n");
}

// A user at the parameter window of the station: the steps run in order, each noting
// what row 0 of the list, the value field and the status line show.
struct ParamUser {
  UdpStation& s;
  std::vector<std::string> seen = {};
  void Note() {
    seen.push_back(gui::GetGadgetItemText(kParamList, 0, 1) + " | " + gui::GetGadgetText(kParamValue) + " | " +
                   gui::GetGadgetText(kParamStatusLine));
  }
  // The user acts once the window waits for them: what is clicked while the window's read or
  // write still holds the station is refused, as it would be for anyone.
  void Step(std::function<bool()> f) {
    gui::test::StepWhenShown(kParamWindow, [f = std::move(f)] { return !System_TransferHolds() && f(); });
  }
  static bool StatusHas(const char* text) {
    return gui::GetGadgetText(kParamStatusLine).find(text) != std::string::npos;
  }
  // The next parameter request goes unanswered.
  void DropNext() {
    std::lock_guard<std::mutex> lock(s.sim.mu);
    s.sim.drop_next[0x180A] = 1;
  }
};

// The list shows what the device holds: a value refused before sending, or sent and not
// acknowledged, stays in the value field as typed, never in the list.
TEST(DeviceParamsUdp, TheListShowsWhatTheDeviceHolds) {
  UdpStation s;
  s.Params({{0x100, kParamGroupHeader, 0, 0, 0, "", "Allgemein"},
            {0x101, 0, 0, 255, 42, "ms", "Takt"},
            {0x102, 0, 0, 255, 7, "", "Tempo"}});
  ParamUser u{s};
  u.Step([&] {
    if (!gui::IsGadget(kParamClose)) return false;
    return gui::test::ReplaceText(kParamValue, "300") && gui::test::Click(kParamWrite);
  });
  u.Step([&] {
    u.Note();   // refused before sending
    return gui::test::ClickListLine(kParamList, 1);
  });
  u.Step([&] {
    if (gui::GetGadgetText(kParamName) != "Tempo") return false;
    return gui::test::ClickListLine(kParamList, 0);
  });
  u.Step([&] {
    if (gui::GetGadgetText(kParamName) != "Takt") return false;
    u.Note();   // back on the row: the edit is still in the field
    u.DropNext();
    return gui::test::ReplaceText(kParamValue, "77") && gui::test::Click(kParamWrite);
  });
  u.Step([&] {
    if (!u.StatusHas("Timeout")) return false;
    u.Note();   // sent, not acknowledged
    return gui::test::Click(kParamWrite);
  });
  u.Step([&] {
    if (!u.StatusHas("ok !")) return false;
    u.Note();
    return gui::test::Click(kParamClose);
  });
  VK40_ParameterWindow(0, 0);
  EXPECT_EQ(u.seen, (std::vector<std::string>{"42 | 300 | T925", "42 | 300 | ",
                                               "42 | 77 | T924 (tag=257,v=77) ... Timeout !",
                                               "77 | 77 | T924 (tag=257,v=77) ... ok !"}));
  EXPECT_EQ(VK40_Params[0].value, 77);
}

// A read the device leaves unanswered, in the walk or by the Read button, shows as not
// read: the list says "?", the field keeps what it held, the status line says why, and an
// empty field sends nothing. Value, Min and Max stand at the right of their cells.
TEST(DeviceParamsUdp, AReadWithoutAnswerIsShownAsNotRead) {
  UdpStation s;
  s.Params({{0x100, kParamGroupHeader, 0, 0, 0, "", "Strom"}, {0x101, 0, 100, 2000, 500, "mA", "Currentlimit"}});
  ParamUser u{s};
  u.DropNext();   // the walk's read of the value
  std::string sides;
  u.Step([&] {
    if (!gui::IsGadget(kParamClose)) return false;
    u.Note();
    return gui::test::Click(kParamWrite);   // the empty field holds no value to send
  });
  u.Step([&] {
    u.Note();
    u.DropNext();
    return gui::test::ReplaceText(kParamValue, "150") && gui::test::Click(kParamRead);
  });
  u.Step([&] {
    if (!u.StatusHas("Timeout")) return false;
    u.Note();
    return gui::test::Click(kParamRead);
  });
  u.Step([&] {
    if (!u.StatusHas("ok !")) return false;
    u.Note();
    for (int column = 0; column < 5; ++column)
      sides += (column ? " " : "") + gui::test::ShownCellTextSide(kParamList, 0, column);
    gui::test::GrabWindow(kParamWindow, Shot("parameters_read"));
    return gui::test::Click(kParamClose);
  });
  VK40_ParameterWindow(0, 0);
  EXPECT_EQ(u.seen, (std::vector<std::string>{"? |  | T1947", "? |  | T1968", "? | 150 | T923 (tag=257) ... Timeout !",
                                               "500 | 500 | T923 (tag=257) ... ok ! (v=500)"}));
  EXPECT_EQ(sides, "left right left right right");
  EXPECT_EQ(s.sim.Count(0x18, 0x0A), 3);   // three reads, nothing written
  EXPECT_EQ(Test_ReadFile(s.folder + "VK40_para_0x0000.txt"),
            "VK40 Parameter nid=0x0000\r\nStrom\r\n  Currentlimit;;mA\r\n");
}

// The station stops answering in the middle of the walk, or the user presses Esc or the main
// window's close box while it runs: nothing more is asked, the table holds what was read, and the window's title and the
// dump's last line say that it is incomplete and why. The parameter read last lacks its
// value texts (its value shows as a number), which is why the word matters.
TEST(DeviceParamsUdp, AWalkCutShortSaysSoInTheWindowAndTheDump) {
  const std::vector<Vk40Sim::Param> table = {{0x100, kParamGroupHeader, 0, 0, 0, "", "Allgemein"},
                                             {0x101, 0, 1, 100, 42, "ms", "Takt"},
                                             {0x102, 0, 0, 1, 1, "", "Modus"},
                                             {0x103, kParamOption, 0, 0, 0, "", "Aus"},
                                             {0x104, kParamOption, 0, 0, 0, "", "Ein"},
                                             {0x105, 0, 0, 9, 3, "", "Tempo"},
                                             {0x106, 0, 0, 9, 4, "", "Stufe"}};
  enum Stop { kSilence, kEsc, kMainCloseBox };
  const struct {
    const char* what;
    Stop stop;
    const char* word;
  } cases[] = {{"station_silent", kSilence, "T1553"}, {"esc", kEsc, "T1544"}, {"main_close_box", kMainCloseBox, "T1544"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UdpStation s;
    s.Params(table);
    {
      std::lock_guard<std::mutex> lock(s.sim.mu);
      // Three entries answered (the group, Takt and Modus), then silence; or each entry late,
      // so that the user's stop comes while the walk runs.
      if (c.stop == kSilence) s.sim.silent_after[0x180C] = 3;
      else s.sim.late_ms[0x180C] = 40;
    }
    const auto asked = [&] { return s.sim.Count(0x18, 0x0C) + s.sim.Count(0x18, 0x0A); };
    int askedAtStop = -1;
    if (!gui::IsWindow(kMainWindow)) gui::OpenWindow(kMainWindow, 0, 0, 400, 300, "main", gui::WindowSystemMenu);
    if (c.stop != kSilence)
      gui::test::StepWhenShown(kParamWindow, [&] {
        if (s.sim.Count(0x18, 0x0C) < 3) return false;
        if (gui::IsGadget(kParamClose)) return true;   // too late: the checks below fail
        askedAtStop = asked();
        return c.stop == kEsc ? gui::test::PressKey(kParamWindow, gui::KeyEscape) : gui::test::CloseBox(kMainWindow);
      });
    std::string title, modus;
    ParamUser u{s};
    u.Step([&] {
      if (!gui::IsGadget(kParamClose)) return false;
      title = gui::GetWindowTitle(kParamWindow) + " | " + gui::GetGadgetText(kParamCutShortNote);
      modus = gui::GetGadgetItemText(kParamList, 1, 0) + " " + gui::GetGadgetItemText(kParamList, 1, 1);
      gui::test::GrabWindow(kParamWindow, Shot(std::string("parameters_cut_") + c.what));
      return gui::test::Click(kParamClose);
    });
    VK40_ParameterWindow(0, 0);
    gui::test::ClearSteps();
    gui::TakeMatchingEvent([](const gui::Event& e) { return e.kind == gui::EventKind::CloseWindow; });
    // Where the window stays open after the main window's close box, it says what the stop left.
    if (c.stop != kMainCloseBox || !title.empty()) { EXPECT_EQ(title, "T888 (" + std::string(c.word) + ") | " + c.word); }
    const std::string dump = Test_ReadFile(s.folder + "VK40_para_0x0000.txt");
    EXPECT_TRUE(dump.ends_with("\r\n" + std::string(c.word) + "\r\n")) << dump;
    EXPECT_LT(VK40_Params.size(), 4u);
    if (c.stop != kSilence) {
      ASSERT_GE(askedAtStop, 0) << "the stop came after the walk";
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_LE(asked(), askedAtStop + 1);
    } else {
      EXPECT_EQ(modus, "Modus 1");
      EXPECT_EQ(dump, "VK40 Parameter nid=0x0000\r\nAllgemein\r\n  Takt;42;ms\r\n  Modus;1;\r\nT1553\r\n");
    }
  }
}

// Write with no value to send - a field emptied or never filled, a list with no entry
// chosen - says that no value is given, not that one is out of range, and sends nothing.
// The window is pictured in the language of the case.
TEST(DeviceParamsUdp, WriteWithoutAValueSaysSoAndSendsNothing) {
  const std::vector<Vk40Sim::Param> number = {{0x100, kParamGroupHeader, 0, 0, 0, "", "Strom"},
                                              {0x101, 0, 100, 2000, 500, "mA", "Currentlimit"}};
  const std::vector<Vk40Sim::Param> list = {{0x100, kParamGroupHeader, 0, 0, 0, "", "Bus"},
                                            {0x101, 0, 0, 2, 1, "", "Tempo"},
                                            {0x102, kParamOption, 0, 0, 0, "", "langsam"},
                                            {0x103, kParamOption, 0, 0, 0, "", "mittel"},
                                            {0x104, kParamOption, 0, 0, 0, "", "schnell"}};
  const struct {
    const char* what;
    int language;
    const std::vector<Vk40Sim::Param>& table;
    bool valueRead;   // the walk's read of the value is answered
    const char* status;
  } cases[] = {
      {"emptied_field_de", 0, number, true, "Kein Wert angegeben, nichts gesendet !"},
      {"field_not_read_en", 1, number, false, "No value given, nothing sent !"},
      {"no_entry_chosen_de", 0, list, false, "Kein Wert angegeben, nichts gesendet !"},
      {"no_entry_chosen_en", 1, list, false, "No value given, nothing sent !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UdpStation s;
    ASSERT_TRUE(Tools_LoadLanguage(c.language, std::string(WVT_BUILD_DIR) + "/"));
    s.Params(c.table);
    ParamUser u{s};
    if (!c.valueRead) u.DropNext();
    std::string status, field;
    int chosen = -2;
    u.Step([&] {
      if (!gui::IsGadget(kParamClose)) return false;
      // A user empties the field that shows a value before writing.
      if (c.valueRead && !gui::test::ReplaceText(kParamValue, "")) return false;
      return gui::test::Click(kParamWrite);
    });
    u.Step([&] {
      status = gui::GetGadgetText(kParamStatusLine);
      field = gui::GetGadgetText(kParamValue);
      if (gui::GadgetKind(kParamValue) == gui::KindComboBox) chosen = gui::GetGadgetState(kParamValue);
      gui::test::GrabWindow(kParamWindow, Shot(std::string("parameters_no_value_") + c.what));
      return gui::test::Click(kParamClose);
    });
    VK40_ParameterWindow(0, 0);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(s.sim.Count(0x18, 0x0A), 1);   // the walk's read, nothing written
    if (&c.table == &list) EXPECT_EQ(chosen, -1) << "the list shows no entry chosen";
    else EXPECT_EQ(field, "");
    EXPECT_EQ(VK40_Params[0].value, c.valueRead ? std::optional<int32_t>(500) : std::nullopt);
  }
}

// A number too long for the device is refused as out of range, never cut to one that
// fits: 4294967396 would wrap to 100, the minimum.
TEST(DeviceParamsUdp, ANumberBeyondTheRangeIsRefusedNotWrapped) {
  UdpStation s;
  s.Params({{0x100, kParamGroupHeader, 0, 0, 0, "", "Strom"}, {0x101, 0, 100, 2000, 500, "mA", "Currentlimit"}});
  ParamUser u{s};
  u.Step([&] {
    if (!gui::IsGadget(kParamClose)) return false;
    return gui::test::ReplaceText(kParamValue, "4294967396") && gui::test::Click(kParamWrite);
  });
  u.Step([&] {
    u.Note();
    return gui::test::Click(kParamClose);
  });
  VK40_ParameterWindow(0, 0);
  EXPECT_EQ(u.seen, std::vector<std::string>{"500 | 4294967396 | T925"});
  EXPECT_EQ(s.sim.Count(0x18, 0x0A), 1);   // the walk's read, nothing written
  EXPECT_EQ(VK40_Params[0].value, 500);
}

}  // namespace
