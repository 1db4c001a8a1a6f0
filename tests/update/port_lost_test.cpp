// A port that fails under a job (the adapter pulled, the device switched off) is
// no silence of the decoder: the job ends at once with a line that the device is
// gone, the debug log names the port, and nothing more goes out. On the
// in-process port and the fake clock, at each stage of the jobs.
#include <cctype>
#include <functional>
#include <ostream>

#include "config/model/cv_set.h"
#include "support/debug_log.h"
#include "update_fixture.h"

namespace {

// Pulls the plug when a log line starts with the given text.
struct PullingHost : RecordingHost {
  std::function<void()> pull;
  std::string at;
  size_t pulledAt = 0;   // history lines before the plug was pulled
  bool pulled = false;
  void Check(const std::string& text) {
    if (pulled || text.compare(0, at.size(), at) != 0) return;
    pulled = true;
    pulledAt = history.size();
    pull();
  }
  void LogAdd(const std::string& text, int colour) override {
    RecordingHost::LogAdd(text, colour);
    Check(text);
  }
  void LogReplace(const std::string& text, int colour) override {
    RecordingHost::LogReplace(text, colour);
    Check(text);
  }
};

struct Stage {
  const char* name;
  int type;
  const char* at;   // the log line at which the plug is pulled
  const char* left; // the line that says what the decoder is left with ("" none)
  int pauseMs = 0;  // the step's own pause before it next touches the port
};
void PrintTo(const Stage& s, std::ostream* os) { *os << s.name; }

class PortLost : public UpdateTest, public ::testing::WithParamInterface<Stage> {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    Update_Host = &pulling;
  }
  PullingHost pulling;
};

TEST_P(PortLost, TheJobEndsAtOnceWithTheDeviceGone) {
  const Stage& c = GetParam();
  Test_DebugLog debug;
  sim.software = c.type == 0 ? 1 : 0;
  sim.mute_start = std::string(c.name).starts_with("erase wait") ? 1 : 0;
  UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 4 * 64)}});
  LoadSound(4 * 256);
  CV_Values.assign(1025, "7");
  pulling.at = c.at;
  size_t writtenBefore = 0;
  int64_t pulledMs = 0;
  pulling.pull = [&] {
    port->unplugged = 1;
    writtenBefore = port->written.size();
    pulledMs = FakeClock::now_ms;
  };
  Run(c.type);
  ASSERT_TRUE(pulling.pulled);
  // After the plug was pulled, in red: the device is gone, and what the decoder is left with
  // once the job had begun to change it, as after Cancel. The status field says the device
  // is gone instead of the time it counted.
  const std::vector<std::string> after(pulling.history.begin() + long(pulling.pulledAt), pulling.history.end());
  std::vector<std::string> expected{"DIDAZ COM1 T1981"};
  // One line each.
  for (std::string left = c.left; !left.empty();) {
    const size_t end = left.find('\n');
    expected.push_back(left.substr(0, end));
    left = end == std::string::npos ? "" : left.substr(end + 1);
  }
  EXPECT_EQ(after, expected);
  EXPECT_EQ(pulling.log.back().second, 2);
  EXPECT_EQ(pulling.log[pulling.log.size() - expected.size()].second, 2);
  EXPECT_EQ(pulling.status, "DIDAZ COM1 T1981");
  EXPECT_LT(FakeClock::now_ms - pulledMs, c.pauseMs + 50) << "the job waited on a lost port";
  EXPECT_EQ(port->written.size(), writtenBefore) << "bytes went to a lost port";
  const std::string text = debug.Text();
  EXPECT_NE(text.find("VKRB port COM1 (/dev/ttyFAKE0) lost ("), std::string::npos) << text;
  EXPECT_NE(text.find(": Input/output error) !"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, PortLost,
    ::testing::Values(
        // Right after opening: the first write fails.
        Stage{"connect", 0, "DIDAZ COM1 ok", ""}, Stage{"item selection", 0, "T1120 ... ", "", 500},
        Stage{"software block", 0, "T1118 ... Block:2/", "T1954"}, Stage{"GLT preparation", 1, "DIDAZ COM1 ok", ""},
        // Before the start command of the erase: the erase is not shown as begun.
        Stage{"erase start", 2, "T932:", ""}, Stage{"erase start over SUSI", 4, "T1107: ", ""},
        Stage{"erase wait", 2, "T1107 T1111 ... ", "T1961"},
        Stage{"erase wait over SUSI", 4, "T1107 T1111 ... ", "T1961"},
        Stage{"sound block", 2, "T1107 T1112 ... Block:2/", "T1961"},
        Stage{"sound block over SUSI", 4, "T1107 T1112 ... Block:2/", "T1961"},
        // The sound is whole while its CV set is written: the CVs before are the project's.
        Stage{"CV set", 2, "CV T1112 ... CV5/", "T1963 CV4.\nT1964"}),
    [](const ::testing::TestParamInfo<Stage>& info) {
      std::string name;
      for (char ch : std::string(info.param.name)) name += std::isalnum(uint8_t(ch)) ? ch : '_';
      return name;
    });

}  // namespace
