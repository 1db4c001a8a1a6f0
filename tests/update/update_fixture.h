// Shared set-up of the update tests: the fake clock, the simulated DIDAZ in
// update mode on the in-process port, a host that records the log list, and
// builders for collections and sound projects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/app_state.h"
#include "base/settings.h"
#include "documents/wpp_file.h"
#include "sim/didaz_sim.h"
#include "sim/didaz_update_sim.h"
#include "sim/vk40_fixture.h"
#include "station/transport/net.h"
#include "update/update_link.h"
#include "update/update_state.h"
#include "update/update_steps.h"
#include "update/wsu_file.h"

struct RecordingHost : UpdateHost {
  std::vector<std::pair<std::string, int>> log;   // the log list as it stands
  std::vector<std::string> history;                // every line as written, in order
  int progress = -1, progressMin = 0, progressMax = 0, selected = -2;
  std::string status;
  int cancelAtPhase = -1;   // Cancel is pressed once the machine is in this phase
  void LogAdd(const std::string& text, int colour) override {
    log.push_back({text, colour});
    history.push_back(text);
  }
  void LogReplace(const std::string& text, int colour) override {
    if (log.empty()) log.push_back({text, colour});
    else log.back() = {text, colour};
    history.push_back(text);
  }
  void ProgressRange(int min, int max) override { progressMin = min, progressMax = max; }
  void Progress(int value) override { progress = value; }
  void Status(const std::string& text) override { status = text; }
  void SelectItem(int index) override { selected = index; }
  int CancelClicked() override { return Update_Phase == cancelAtPhase ? 1 : 0; }
  std::string Last() const { return log.empty() ? "" : log.back().first; }
  // The last `n` lines of the log list (fewer when it holds fewer).
  std::vector<std::string> LastLines(size_t n) const {
    std::vector<std::string> lines;
    for (size_t i = log.size() > n ? log.size() - n : 0; i < log.size(); ++i) lines.push_back(log[i].first);
    return lines;
  }
  bool Has(const std::string& text, int colour) const {
    for (const auto& l : log)
      if (l.first == text && l.second == colour) return true;
    return false;
  }
};

// One collection item: its id, name, version, kind and data (two header bytes first).
struct TestItem {
  int id;
  std::string name;
  int major, minor, kind;
  std::string data;
};

// "DF" TAB "3", junk, the entry list ended by ":", padding, then the items' data.
inline std::string MakeWsu(const std::vector<TestItem>& items, const std::string& junk = "junk") {
  const size_t kTable = items.size() < 40 ? 2048 : 65536;
  std::string table = "DF\t3" + junk;
  size_t position = kTable + 1;
  for (size_t i = 0; i < items.size(); ++i) {
    const TestItem& t = items[i];
    table += ";" + std::to_string(t.id) + "\t" + std::to_string(position) + "\t" + std::to_string(t.data.size()) +
             "\t" + t.name + "\t" + std::to_string(t.major) + "\t" + std::to_string(t.minor) + "\t" +
             std::to_string(t.kind);
    position += t.data.size();
  }
  table += ":";
  table.resize(kTable, ' ');
  for (const TestItem& t : items) table += t.data;
  return table;
}

// An item's data: first command value, type code, n payload bytes (a pattern).
inline std::string ItemData(int first, int type, size_t n) {
  std::string d{char(first), char(type)};
  for (size_t i = 0; i < n; ++i) d += char((i * 7 + 3) & 0xFF);
  return d;
}

// A sound project of which only the header fields the transfer reads matter:
// the sound region starts at T (offset 5) and is L bytes long (offset 9).
inline void LoadSound(size_t length, size_t start = 64) {
  WPP_Data.assign(start, '\0');
  WPP_Data[0] = 'S';
  WPP_Data[1] = 'P';
  for (size_t i = 0; i < length; ++i) WPP_Data += char((i * 13 + 1) & 0xFF);
  WPP_DataSize = WPP_Data.size();
  WPP_Info = WppInfo{};
  WPP_Info.tableOffset = long(start);
  WPP_Info.number9 = long(length);
  App_State.soundproject_open = 1;
}

inline std::string SoundRegion() { return WPP_Data.substr(size_t(WPP_Info.tableOffset), size_t(WPP_Info.number9)); }

class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Station_TestReset();
    FakeClock::Install();
    ComPort_TestDevices = &devices_;
    Settings.com = "1";
    sim.Attach(device);
    port = new DidazFakeSerial(device);
    savedPort_ = Update_Transport;
    Update_Transport = port;
    savedHost_ = Update_Host;
    Update_Host = &host;
    Update_Phase = kUpdateIdle;
    Update_State = UpdateStateRecord{};
    Update_Items.clear();
    Update_Data.clear();
    sim.cvs = {{8, 13}, {7, 42}, {250, 3}};
  }
  void TearDown() override {
    VKRB_ClosePort();
    Update_Transport = savedPort_;
    Update_Host = savedHost_;
    ComPort_TestDevices = nullptr;
    FakeClock::Remove();
    delete port;
    App_State.soundproject_open = 0;
    WPP_Data.clear();
    WPP_DataSize = 0;
    WPP_Info = WppInfo{};
  }
  void UseCollection(const std::vector<TestItem>& items) {
    UpdateCollection c;
    std::string why;
    ASSERT_TRUE(Update_ParseWSU(MakeWsu(items), &c, &why)) << why;
    Update_Data = c.data;
    Update_Items = c.items;
  }
  // Runs a job to its end (back to idle).
  void Run(int type) {
    Update_RunJob(type);
    EXPECT_EQ(Update_Phase, kUpdateIdle);
    EXPECT_EQ(port->open_, 0) << "the port stays open";
  }
  // The device left update mode last.
  bool LeftUpdateMode(int type) {
    const std::string& t = sim.text_log;
    const std::string end = type == 4 ? "SUSI end" : "KIRAB_AUS";
    return t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0;
  }

  DidazSim device;
  DidazUpdateSim sim;
  DidazFakeSerial* port = nullptr;
  RecordingHost host;

 private:
  std::vector<std::string> devices_ = {"/dev/ttyFAKE0"};
  SerialTransport* savedPort_ = nullptr;
  UpdateHost* savedHost_ = nullptr;
};
