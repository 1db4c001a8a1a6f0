// Whole jobs through a pseudo-terminal: the program opens the slave side as its
// port, the simulated DIDAZ holds the master. The bytes the device rebuilds must
// be those of the collection item or the sound region, and no descriptor of the
// port may stay open after the job.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "config/model/cv_set.h"
#include "support/debug_log.h"
#include "update_fixture.h"

namespace {

// Descriptors of this process that lead to the path.
int OpenOn(const std::string& path) {
  int n = 0;
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return -1;
  while (dirent* e = ::readdir(d)) {
    char target[512] = {};
    const std::string link = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t len = ::readlink(link.c_str(), target, sizeof target - 1);
    if (len > 0 && path == std::string(target, size_t(len))) n++;
  }
  ::closedir(d);
  return n;
}

class UpdatePty : public ::testing::Test {
 protected:
  void SetUp() override {
    Station_TestReset();
    sim.Attach(device);
    pty = std::make_unique<DidazPtySim>(device);
    savedPort_ = Update_Transport;
    Update_Transport = pty->PaceProgramClock();
    Settings.com = pty->slave_path();
    savedHost_ = Update_Host;
    Update_Host = &host;
    Update_State = UpdateStateRecord{};
    sim.cvs = {{8, 13}, {7, 42}, {250, 3}};
    CV_Values.assign(1025, "7");
  }
  void TearDown() override {
    Update_Host = savedHost_;
    Update_Transport->Close();
    Update_Transport = savedPort_;
    pty.reset();
    App_State.soundproject_open = 0;
    WPP_Data.clear();
    WPP_DataSize = 0;
  }
  void Run(int type) {
    const int before = OpenOn(pty->slave_path());
    Update_RunJob(type);
    EXPECT_EQ(Update_Phase, kUpdateIdle);
    EXPECT_EQ(OpenOn(pty->slave_path()), before) << "a descriptor of the port stays open";
    EXPECT_EQ(host.Last(), "T1115") << host.Last();
  }
  DidazSim device;
  DidazUpdateSim sim;
  std::unique_ptr<DidazPtySim> pty;
  RecordingHost host;

 private:
  UpdateHost* savedHost_ = nullptr;
  SerialTransport* savedPort_ = nullptr;
};

TEST_F(UpdatePty, SoftwareOfAVkDecoder) {
  sim.software = 1;
  const std::string data = ItemData(0x0D, 3, 8 * 64);
  UpdateCollection c;
  ASSERT_TRUE(Update_ParseWSU(MakeWsu({{3, "VK", 1, 0, 2, data}}), &c, nullptr));
  Update_Data = c.data;
  Update_Items = c.items;
  Run(0);
  EXPECT_TRUE(sim.image == data.substr(2));
  EXPECT_EQ(sim.preamble, (std::vector<uint8_t>{0x0C, 0x55, 0xAA}));
  EXPECT_EQ(sim.text_log, "KIRAB_EIN\nKIRAB_AUS");
}

TEST_F(UpdatePty, SoundThroughTheDevice) {
  LoadSound(5 * 256 + 17);
  Run(2);
  EXPECT_TRUE(sim.image == SoundRegion() + std::string(256 - 17, '\xFF'));
  EXPECT_EQ(sim.bad_frames, 0);
  EXPECT_EQ(sim.writes.size(), 2u * 1018u);   // every CV but 7, 8 and 260..263, each frame twice
}

TEST_F(UpdatePty, SoundOverSusi) {
  LoadSound(3 * 256);
  Run(4);
  EXPECT_TRUE(sim.image == SoundRegion());
  EXPECT_EQ(sim.bad_frames, 0);
  EXPECT_EQ(sim.writes.size(), 1018u);   // every CV but 7, 8 and 260..263
  EXPECT_EQ(sim.text_log, "SUSIV2\nSUSI end");
}

// The adapter pulled while the decoder erases its memory over SUSI: the terminal
// reports the hang-up, and the job ends at once with the device gone and the sound
// incomplete, not after the erase wait's 30 s with the decoder blamed. The debug log
// names the port; the status field no longer counts the time.
TEST_F(UpdatePty, APulledPortEndsTheEraseWaitAtOnce) {
  struct PullingHost : RecordingHost {
    std::function<void()> pull;
    void LogAdd(const std::string& text, int colour) override {
      RecordingHost::LogAdd(text, colour);
      if (text == "T1107 T1111 ... ") pull();
    }
  } pulling;
  Update_Host = &pulling;
  Test_DebugLog debug;
  sim.mute_start = 1;   // the decoder is still erasing
  LoadSound(3 * 256);
  std::chrono::steady_clock::time_point pulled;
  pulling.pull = [&] {
    pty->Unplug();
    pulled = std::chrono::steady_clock::now();
  };
  Update_RunJob(4);
  const auto took = std::chrono::steady_clock::now() - pulled;
  EXPECT_EQ(Update_Phase, kUpdateIdle);
  EXPECT_LT(took, std::chrono::seconds(2));
  ASSERT_GE(pulling.log.size(), 2u);
  EXPECT_EQ(pulling.log[pulling.log.size() - 2].first, "DIDAZ " + pty->slave_path() + " T1981");
  EXPECT_EQ(pulling.Last(), "T1961");
  EXPECT_EQ(pulling.log.back().second, 2);
  EXPECT_EQ(pulling.status, "DIDAZ " + pty->slave_path() + " T1981");
  EXPECT_FALSE(pulling.Has("T1107 T1110", 2)) << "the decoder is blamed";
  EXPECT_EQ(OpenOn(pty->slave_path()), 0) << "a descriptor of the port stays open";
  const std::string text = debug.Text();
  EXPECT_NE(text.find("VKRB port " + pty->slave_path() + " (" + pty->slave_path() + ") lost (read: "),
            std::string::npos)
      << text;
}

}  // namespace
