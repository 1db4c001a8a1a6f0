// The DIDAZ pulled in the middle of a range transfer, over a pseudo-terminal with the
// real clock: the CV under way fails, the link is let go, and no second try of that
// CV nor any later CV is sent or logged.

#include <gtest/gtest.h>

#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "station/core/commlog.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/wexabin/wexabin.h"
#include "support/debug_log.h"
#include "support/temp_folder.h"

namespace {

constexpr int kStart = 11718, kClose = 11720, kStatus = 11851;
constexpr int kPulledCv = 3;

// The program's port: once the request of the pulled CV went out the plug is
// pulled (the device never answers it); writes tried after that are counted.
class PullingPort : public SerialTransport {
 public:
  PullingPort(SerialTransport& inner, DidazSim& sim, DidazPtySim& pty) : inner_(inner), sim_(sim), pty_(pty) {}
  int Open(const std::string& device, const SerialParams& params) override { return inner_.Open(device, params); }
  int Read(uint8_t* buffer, int capacity) override { return inner_.Read(buffer, capacity); }
  int Write(const uint8_t* data, int count) override {
    if (pulled) writesAfter++;
    WEXABIN_Answer request;
    const bool cvRequest = WEXABIN_DecodeFrame(data, size_t(count), request) == kWexabinFrameOk &&
                           request.Holds(6) && request.data[1] == 0x13;
    if (cvRequest) cvs.push_back(request.data[4] * 256 + request.data[5]);
    const bool pull = !pulled && cvRequest && cvs.back() == kPulledCv;
    if (pull) {
      std::lock_guard<std::mutex> lock(sim_.mu);
      sim_.mute.insert(0x13);
    }
    const int ok = inner_.Write(data, count);
    if (pull) {
      pty_.Unplug();
      pulled = true;
    }
    return ok;
  }
  void Close() override { inner_.Close(); }
  int IsOpen() const override { return inner_.IsOpen(); }
  std::string Error() const override { return inner_.Error(); }
  int Waiting() override { return inner_.Waiting(); }
  void DiscardInput() override { inner_.DiscardInput(); }

  bool pulled = false;
  int writesAfter = 0;
  std::vector<int> cvs;   // the CV of each CV request written

 private:
  SerialTransport& inner_;
  DidazSim& sim_;
  DidazPtySim& pty_;
};

TEST(RangePortLost, NoTryAfterTheLinkIsLost) {
  for (int write : {0, 1}) {
    SCOPED_TRACE(write ? "write" : "read");
    Station_TestReset();
    Test_AnswerMessages(true);
    Test_DebugLog debug;
    const std::string folder = Test_MakeTempFolder() + "/";
    gui::OpenWindow(0, 100, 100, 800, 400, "main", gui::WindowSystemMenu);
    gui::UseGadgetList(0);
    CommLog_On = 0;
    CommLog_Create(11097, 11098, 10, 200, 700, 150, 45, "wvt.log", folder, "WVT test");
    DidazSim sim;
    DidazPtySim pty(sim);
    ASSERT_FALSE(pty.slave_path().empty());
    const std::vector<std::string> devices = {pty.slave_path()};
    ComPort_TestDevices = &devices;
    Settings.com = "1";
    PullingPort port(*pty.PaceProgramClock(), sim, pty);
    SerialTransport* saved = WEXABIN_Transport;
    WEXABIN_Transport = &port;
    open_com(1);
    ASSERT_EQ(CS_Interface.online, 1) << CommLogText(1, 0);

    Settings.cv_min = 1;
    Settings.cv_max = 6;
    for (int cv = 1; cv <= 6; cv++) CV_Values[size_t(cv)] = "7";
    // What the dialog says when the run is over, read as Close is clicked.
    std::string status;
    gui::BindGadgetEvent(kClose, [&](const gui::Event&) { status = gui::GetGadgetText(kStatus); });
    gui::test::ClickWhenShown(kStart);
    gui::test::ClickWhenShown(kClose);
    CV_RangeDialog(write);
    gui::UnbindGadgetEvent(kClose);

    EXPECT_TRUE(port.pulled);
    EXPECT_EQ(port.writesAfter, 0) << "written to the lost port";
    EXPECT_EQ(port.cvs, (std::vector<int>{1, 2, kPulledCv})) << "each CV once, none after the pulled one";
    EXPECT_EQ(CS_Interface.online, 0);
    EXPECT_EQ(status, "T1444");
    // The communication log ends with the loss; the pulled CV's line came before it.
    const std::string file = Test_ReadFile(folder + "wvt.log");
    const std::string lostLine = "\tDIDAZ COM1 lost !\r\n";
    const size_t lost = file.find(lostLine);
    ASSERT_NE(lost, std::string::npos) << file;
    EXPECT_EQ(file.substr(lost + lostLine.size()), "") << file;
    const std::string cvLine = std::string(write ? "Write" : "Read ") + " CV=  3";
    EXPECT_EQ(file.find(cvLine), file.rfind(cvLine)) << file;
    EXPECT_LT(file.find(cvLine), lost) << file;
    // The debug log tries nothing after the port was lost.
    const std::string text = debug.Text();
    const size_t portLost = text.find("WEXABIN port COM1 lost (");
    ASSERT_NE(portLost, std::string::npos) << text;
    const std::string rest = text.substr(portLost);
    for (const char* tried : {"WEXABIN_ReadCV", "WEXABIN_WriteCV", " ->[", "timeout"})
      EXPECT_EQ(rest.find(tried), std::string::npos) << tried << "\n" << text;

    CommLog_Close();
    WEXABIN_Transport = saved;
    ComPort_TestDevices = nullptr;
    Test_AnswerMessages(false);
    gui::test::Reset();
  }
}

}  // namespace
