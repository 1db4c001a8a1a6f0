// The station's data doors against the simulated VK40 and CS2/3 (in-process, fake clock): a
// wait on the station that a user's command began (a loco list, the loco editor's Read and
// Write, the parameter window's Write, Connect) holds the station as a CV transfer does. A
// second click on the same command and another command given during the wait are refused at
// that moment, each with its line in the log, and never run afterwards.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app_fixture.h"
#include "app_stations.h"
#include "base/lang.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "stationdata/device_params.h"
#include "stationdata/loco_objects.h"

namespace {

constexpr int kVk40Button = 11762, kMcsButton = 11764;
constexpr int kLocoListItem = 11024, kEditCurrentLocoItem = 11029, kParametersItem = 11070, kMcsListItem = 11074;
constexpr int kSaveAsItem = 11036;
constexpr int kTextNotCarriedOut = 1536;

// The log lines (connection view) that say a command was not carried out.
int RefusalLines() {
  int n = 0;
  for (const CommLogRow& row : CommLog_Rows[0]) n += row.text.rfind(Lang(kTextNotCarriedOut), 0) == 0;
  return n;
}

// A VK40 request's group and command as the wire carries them.
bool IsVk40Request(const std::string& d, int group, int cmd) {
  return d.size() >= 6 && uint8_t(d[4]) == group && (uint8_t(d[5]) >> 2) == cmd;
}

// Against both LAN stations with their data (AppDataStationsTest).
using StationDoorsTest = AppDataStationsTest;

// Each door: the station it needs, how it is opened and its command given (a second click on
// the same command during the wait where a user can give one), what the station received of
// it. Each runs alone and then with the clicks during the wait: the station receives the same,
// each click given during the wait leaves its line in the log, and the other command (the
// cab's F1, or File > Save As) does not run afterwards.
TEST_F(StationDoorsTest, InputDuringADoorsWaitIsRefusedAtOnceAndNeverRunsLater) {
  struct Door {
    const char* name;
    int button;  // the station's interface button (connected before, except for Connect)
    // Opens the door and gives its command; with `more`, the second click where there is one and
    // `other` follow once the command's wait has begun (the station received its request).
    std::function<void(bool more, std::function<void()> other)> run;
    std::function<int()> sent;  // requests of the command the station received
    int refusals;               // lines the clicks during the wait leave in the log
  };
  // The act while the VK40 waits on its first request of a group and command from now on.
  const auto onVk40 = [this](int group, int cmd, std::function<void()> act) {
    udp().while_waiting = [group, cmd, act](const std::string& d) {
      if (IsVk40Request(d, group, cmd) && act) act();
    };
  };
  // Runs `act` once, inside the wait, and notes that it ran.
  auto ran = std::make_shared<bool>(false);
  const auto once = [ran](std::function<void()> act) {
    return [ran, act] {
      if (*ran) return;
      *ran = true;
      act();
    };
  };
  // Inside the wait: the command's button clicked `times` more (given more), then the other command.
  const auto during = [once](bool more, int button, int times, std::function<void()> other) {
    return once([=] {
      for (int i = 0; more && i < times; ++i) EXPECT_TRUE(gui::test::Click(button));
      other();
    });
  };
  // A window's button clicked once the act has run and the command's wait is over (a step may
  // run inside the wait, whose drop would take the click), and the button is there.
  const auto closeWith = [ran](int window, int button) {
    gui::test::StepWhenShown(window, [ran, button] {
      return *ran && !System_TransferHolds() && gui::IsGadget(button) && gui::test::Click(button);
    });
  };
  // The loco editor of the cab's loco, its `button` clicked.
  const auto editor = [=](int button) {
    return [=](bool more, std::function<void()> other) {
      gui::test::StepWhenShown(kLocoEditorWindow, [=] {
        onVk40(0x17, 0x27, during(more, button, 1, other));
        return gui::test::Click(button);
      });
      closeWith(kLocoEditorWindow, kEdOk);
      ASSERT_TRUE(gui::test::ChooseMenuItem(0, kEditCurrentLocoItem));
    };
  };
  const Door doors[] = {
      {"the VK40 loco list", kVk40Button,
       [=](bool more, std::function<void()> other) {
         onVk40(0x17, 0x27, during(more, 0, 0, other));
         closeWith(kLocoListWindow, kListClose);
         ASSERT_TRUE(gui::test::ChooseMenuItem(0, kLocoListItem));
       },
       [this] { return vk40.Count(0x07, 0x02) + vk40.Count(0x17, 0x27); }, 0},
      {"the VK40 loco editor's Read", kVk40Button, editor(kEdRead), [this] { return vk40.Count(0x17, 0x27); }, 1},
      {"the VK40 loco editor's Write", kVk40Button, editor(kEdWrite), [this] { return vk40.Count(0x17, 0x27); }, 1},
      {"the parameter window's Write, clicked three times", kVk40Button,
       [=](bool more, std::function<void()> other) {
         gui::test::StepWhenShown(kParamWindow, [=] {
           if (!gui::IsGadget(kParamClose)) return false;
           onVk40(0x18, 0x0A, during(more, kParamWrite, 2, other));
           return gui::test::ReplaceText(kParamValue, "7") && gui::test::Click(kParamWrite);
         });
         closeWith(kParamWindow, kParamClose);
         ASSERT_TRUE(gui::test::ChooseMenuItem(0, kParametersItem));
       },
       [this] { return vk40.Count(0x18, 0x0A); }, 2},
      {"the CS2/3 loco list's Read", kMcsButton,
       [=, this](bool more, std::function<void()> other) {
         gui::test::StepWhenShown(kMcsListWindow, [=, this] {
           tcp().while_waiting = [act = during(more, kMcsListRead, 1, other)](const std::string&) { act(); };
           return gui::test::Click(kMcsListRead);
         });
         closeWith(kMcsListWindow, kMcsListCancel);
         ASSERT_TRUE(gui::test::ChooseMenuItem(0, kMcsListItem));
       },
       [this] { return cs2.Count(kMcsConfigQuery); }, 1},
      {"Connect", 0,
       [=, this](bool more, std::function<void()> other) {
         udp().while_waiting = [act = during(more, 0, 0, other)](const std::string&) { act(); };
         ASSERT_TRUE(gui::test::Click(kVk40Button));
       },
       [] { return int(CS_Interface.online); }, 1},
  };
  // The cab is held while the station is: its F1 cannot be clicked, so it needs no refusal.
  const auto f1 = [] { EXPECT_TRUE(gui::IsGadgetDisabled(kCabF0 + 1)) << "the cab is not held"; };
  const auto saveAs = [] { EXPECT_TRUE(gui::test::ChooseMenuItem(0, kSaveAsItem)); };
  for (const Door& door : doors) {
    int alone = 0;   // what the command sent when given alone
    for (const bool more : {false, true}) {
      SCOPED_TRACE(std::string(door.name) + (more ? ", with input during the wait" : ", alone"));
      if (door.button) {
        if (CS_Interface.online == 1 && CS_Interface.system != (door.button == kMcsButton ? 4 : 2)) Disconnect();
        Connect(door.button);
      } else {
        Disconnect();
      }
      if (HasFatalFailure()) return;
      const std::string requester = gui::test::LastRequesterTitle();
      const int refusals = RefusalLines(), before = door.sent();
      const int functions = vk40.Count(0x02, 0x04);
      *ran = false;
      // The other command: the cab's F1 where the door's window blocks the main window (the cab
      // shows itself held instead), File > Save As where it does not.
      door.run(more, !more ? std::function<void()>([] {}) : door.button ? std::function<void()>(f1) : saveAs);
      Settle();
      udp().while_waiting = nullptr;
      tcp().while_waiting = nullptr;
      gui::test::ClearSteps();
      EXPECT_TRUE(*ran) << "the command's wait was not reached";
      const int sent = door.sent() - before;
      if (!more) {
        EXPECT_EQ(RefusalLines(), refusals);
        EXPECT_GT(sent, 0);
        alone = sent;
        continue;
      }
      EXPECT_EQ(sent, alone);
      EXPECT_EQ(RefusalLines(), refusals + door.refusals);
      EXPECT_EQ(gui::test::LastRequesterTitle(), requester) << "a requester opened afterwards";
      EXPECT_EQ(vk40.Count(0x02, 0x04), functions) << "F1 went out afterwards";
      EXPECT_EQ(Loco_State.fn[1], 0);
    }
  }
}

// A wait the user ends is no failure of the station. The station answers late; while Connect
// waits for its detection, or the loco list's Restore for the loco's F0, the user uses the
// main window's close box or File > Exit. The log says the user ended it, no message blames the
// station or its address, and then the program ends (nothing to save).
TEST_F(StationDoorsTest, AWaitTheUserEndsIsNotReportedAsTheStationsFailure) {
  constexpr int kExitItem = 11012, kTextFailed = 537, kTextRestore = 1037, kTextCancelled = 1953;
  constexpr int kPing = 0x0A << 8, kValueRead = (0x08 << 8) | 0x08, kFunction = (0x02 << 8) | 0x04;
  vk40.AddLoco(5, "Five", 0, 0x8000);   // deleted (the list's second row): its button restores it
  Test_AnswerMessages(true);            // the restore's question, answered Yes
  struct Wait {
    const char* name;
    int request;                  // the request the station answers late
    int portOpen;                 // the station answers the port's opening (with its identity)
    std::function<void()> start;  // begins the wait (the stop is armed by then)
    std::string logged;           // the newest line of the connection view afterwards
  };
  const auto connect = [this] {
    Disconnect();
    ASSERT_TRUE(gui::test::Click(kVk40Button));
  };
  const Wait waits[] = {
      {"Connect's ping", kPing, 1, connect, "VK40 ping ... user abort !"},
      // Without the identity the detection reads the station's release.
      {"Connect's detection", kValueRead, 0, connect, "Detect system ... user abort !"},
      {"the loco list's Restore", kFunction, 1,
       [] {
         gui::test::StepWhenShown(kLocoListWindow, [] {
           // Once the list is read: a click during the reading is refused.
           if (System_TransferHolds() || gui::CountGadgetItems(kListGrid) != 3) return false;
           return gui::test::ClickListLine(kListGrid, 1);
         });
         // Once the button follows the row chosen, it restores.
         gui::test::StepWhenShown(kLocoListWindow, [] {
           return gui::GetGadgetText(kListDelete) == Lang(kTextRestore) && gui::test::Click(kListDelete);
         });
         ASSERT_TRUE(gui::test::ChooseMenuItem(0, kLocoListItem));
       },
       Lang(kTextRestore) + " 5: " + Lang(kTextCancelled)},
  };
  const std::pair<const char*, std::function<void()>> stops[] = {
      {"the main window's close box", [] { EXPECT_TRUE(gui::test::CloseBox(0)); }},
      {"File > Exit", [] { EXPECT_TRUE(gui::test::ChooseMenuItem(0, kExitItem)); }},
  };
  for (const auto& [stopName, stop] : stops) {
    for (const Wait& w : waits) {
      SCOPED_TRACE(std::string(w.name) + ", " + stopName);
      App_Quit = 0;
      if (w.request == kFunction) { ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button)); }
      vk40.answer_port_open = w.portOpen;
      vk40.late_ms[w.request] = 400;
      auto given = std::make_shared<bool>(false);
      const int request = w.request;
      // A query, not the setting of the same group and command.
      udp().while_waiting = [given, request, act = stop](const std::string& d) {
        if (*given || !IsVk40Request(d, request >> 8, request & 0xFF) || (uint8_t(d[5]) & 3) == 1) return;
        *given = true;
        act();
      };
      Test_LastMessage.clear();
      w.start();
      Settle();
      udp().while_waiting = nullptr;
      vk40.late_ms.clear();
      vk40.answer_port_open = 1;
      gui::test::ClearSteps();
      EXPECT_TRUE(*given) << "the wait was not reached";
      EXPECT_EQ(CommLogText(1, 0), w.logged);
      EXPECT_EQ(CommLogLed(1, 0), 0);
      // Only the restore's question was asked: nothing said the station failed.
      EXPECT_EQ(Test_LastMessage, request == kFunction ? Lang(1043) : "");
      for (const CommLogRow& row : CommLog_Rows[0]) {
        EXPECT_NE(row.text, Lang(kTextFailed));
        EXPECT_EQ(row.text.find("not detected"), std::string::npos) << row.text;
      }
      EXPECT_FALSE(gui::IsWindow(kLocoListWindow));
      EXPECT_EQ(App_Quit, 1);
      {
        std::lock_guard<std::mutex> lock(vk40.mu);
        EXPECT_NE(vk40.classes[0][1].s & 0x8000, 0) << "the loco was restored";
      }
    }
  }
  App_Quit = 0;
}

}  // namespace
