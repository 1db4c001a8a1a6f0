// The update device's answers: a whole job (the first byte picks the update
// type) on a port whose every write is answered by the next piece of the input.
// The readers, the step handlers and the state machine must end the job, with
// the port closed, whatever comes back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/settings.h"
#include "documents/wpp_file.h"
#include "fuzz/fuzz_support.h"
#include "sim/vk40_sim.h"
#include "station/transport/net.h"
#include "station/transport/serial.h"
#include "update/update_state.h"
#include "update/wsu_file.h"

namespace {

class ScriptedPort : public SerialTransport {
 public:
  std::deque<std::string> answers;
  std::string pending;
  int open = 0;
  int Open(const std::string&, const SerialParams&) override { return open = 1; }
  int Read(uint8_t* buffer, int capacity) override {
    const int n = std::min(int(pending.size()), capacity);
    std::copy(pending.begin(), pending.begin() + n, buffer);
    pending.erase(0, size_t(n));
    return n;
  }
  int Write(const uint8_t*, int) override {
    if (!answers.empty()) {
      pending += answers.front();
      answers.pop_front();
    }
    return 1;
  }
  void Close() override { open = 0; }
  int IsOpen() const override { return open; }
  std::string Error() const override { return ""; }
};

const std::vector<std::string> kDevices = {"/dev/ttyFUZZ0"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const int kTypes[4] = {0, 1, 2, 4};
  const int type = kTypes[data[0] % 4];
  ScriptedPort port;
  for (const std::string& d : Fuzz_Datagrams(data + 1, size - 1)) port.answers.push_back(d);
  FakeClock::Install();
  ComPort_TestDevices = &kDevices;
  Settings.com = "1";
  SerialTransport* savedPort = Update_Transport;
  Update_Transport = &port;
  // A collection with one item of each kind and a small sound project.
  std::string item(2 + 128, '\x11');
  item[1] = 3;
  std::string table = "DF\t3;3\t65\t130\tVK\t1\t0\t2;0\t65\t130\tGLT\t1\t0\t2:";
  table.resize(64, ' ');
  UpdateCollection c;
  if (!Update_ParseWSU(table + item, &c, nullptr) || c.items.size() != 2) Fuzz_Fail("the target's collection");
  Update_Data = c.data;
  Update_Items = c.items;
  WPP_Data = std::string(16, '\0') + std::string(300, '\x22');
  WPP_DataSize = WPP_Data.size();
  WPP_Info = WppInfo{};
  WPP_Info.tableOffset = 16;
  WPP_Info.number9 = 300;
  App_State.soundproject_open = 1;
  Update_State = UpdateStateRecord{};
  Update_RunJob(type);
  if (Update_Phase != kUpdateIdle || port.open) Fuzz_Fail("the job did not end with the port closed");
  Update_Transport = savedPort;
  ComPort_TestDevices = nullptr;
  FakeClock::Remove();
  App_State.soundproject_open = 0;
  return 0;
}
