// What the started program remembers of the decoder it talks to, against the simulated
// VK40: after every event that may put another decoder (or a changed one) at the other
// end, an edit of a CV goes out again though the same value was sent before, and the
// next second-bank access selects its bank again.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app_fixture.h"
#include "app_stations.h"
#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "config/pages/identify_gui.h"
#include "frame/messages.h"
#include "gui/testdriver/testdriver.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/wexabin/wexabin.h"

namespace {

constexpr int kVk40Button = 11762;
constexpr int kProgTrackOption = 11872, kMainTrackOption = 11873;
constexpr int kCabReadDecoder = 11864;
constexpr int kDrivingPage = 1, kCVListPage = 6;
constexpr int kCV3Field = 32;  // the driving page's start voltage
constexpr int kDontSaveButton = 11773;  // of the unsaved-changes question

class DecoderMemoryTest : public AppTest {
 protected:
  // The set the program starts with, and the decoder on the programming track.
  virtual int Family() const { return 1; }
  virtual void Decoder(Vk40Sim& sim) {
    sim.cvs[1] = 3;
    sim.cvs[8] = 13;
    sim.cvs[250] = 1;  // a sound decoder: identifying it keeps the family
  }
  void SetUp() override {
    AppTest::SetUp();
    // A sound decoder's set: the CV list shows its second bank.
    const std::string file = folder + "/start.wvt";
    Test_WriteFile(file, App_WvtText({{1, "3"}, {3, "5"}, {268, "21"}}, Family()));
    ASSERT_TRUE(Start({file}));
    Turns(20);
    station_ = std::make_unique<AppVk40>();
    Decoder(station_->sim);
    ASSERT_TRUE(gui::test::Click(kVk40Button));
    Turns(40);
    ASSERT_EQ(CS_Interface.online, 1);
  }
  void TearDown() override {
    AppTest::TearDown();
    station_.reset();
  }

 public:  // the cases' steps call them
  void Settle() {
    for (int i = 0; i < 400 && (i < 5 || gui::PendingEvents() > 0); ++i) App_LoopTurn();
  }
  void ShowPage(int page) {
    ASSERT_TRUE(gui::test::Click(11819 + page)) << page;
    Settle();
  }
  // CV3 typed on the driving page and the field left: the live write.
  void TypeCV3(const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(ShowPage(kDrivingPage));
    ASSERT_TRUE(gui::test::ReplaceText(kCV3Field, text));
    ASSERT_TRUE(gui::test::Leave(kCV3Field));
    Settle();
  }
  // The field of a CV in the CV list (bank -1: the second bank's for CV257..512), shown
  // and focused.
  int ListField(int cv, int bank) {
    ShowPage(kCVListPage);
    const bool bank2 = bank == 1 || (bank < 0 && cv >= 257 && cv <= 512);
    EXPECT_TRUE(gui::test::ChooseTab(kCVListPanel, bank2 ? 2 : 0));
    Settle();
    const int field = bank2 ? kCVListBank2Field + cv - 257 : kCVListField + cv;
    EXPECT_TRUE(gui::test::Focus(field));
    return field;
  }
  // W in a field of the CV list.
  void WriteInList(int cv, const std::string& text, int bank = -1) {
    const int field = ListField(cv, bank);
    ASSERT_TRUE(gui::test::ReplaceText(field, text));
    ASSERT_TRUE(gui::test::PressKeyInGadget(field, gui::KeyLetter('W')));
    Settle();
  }
  // R in a field of the CV list; the field's number.
  int ReadInList(int cv, int bank = -1) {
    const int field = ListField(cv, bank);
    EXPECT_TRUE(gui::test::PressKeyInGadget(field, gui::KeyLetter('R')));
    Settle();
    return field;
  }
  void Click(int gadget) {
    ASSERT_TRUE(gui::test::Click(gadget)) << gadget;
    Settle();
  }
  std::string Wire(size_t from) { return CvWire(station_->sim, from); }
  size_t Mark() {
    std::lock_guard<std::mutex> lock(station_->sim.mu);
    return station_->sim.received.size();
  }

  std::unique_ptr<AppVk40> station_;
};

// Each event: the decoder addressed may be another one or changed. Sent before it:
// CV3 = 21 as a live write and CV268 = 60 in the second bank; after it the same
// edits must reach the decoder, the second bank selected first.
TEST_F(DecoderMemoryTest, AfterEachEventTheSameEditsGoOutAgain) {
  const struct Case {
    const char* event;
    std::function<void(DecoderMemoryTest&)> before, act;
  } cases[] = {
      {"W on CV8 in the CV list", nullptr, [](DecoderMemoryTest& t) { t.WriteInList(8, "8"); }},
      {"the cab's Read decoder", nullptr,
       [](DecoderMemoryTest& t) {
         // The decoder's family is set anew: the set's changes are not kept.
         gui::test::ClickWhenShown(kDontSaveButton);
         t.Click(kCabReadDecoder);
       }},
      {"switch to the main track", nullptr, [](DecoderMemoryTest& t) { t.Click(kMainTrackOption); }},
      {"switch back to the programming track", [](DecoderMemoryTest& t) { t.Click(kMainTrackOption); },
       [](DecoderMemoryTest& t) { t.Click(kProgTrackOption); }},
      {"another loco in the cab on the main", [](DecoderMemoryTest& t) { t.Click(kMainTrackOption); },
       [](DecoderMemoryTest& t) {
         ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, "10"));
         ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyReturn));
         t.Settle();
         ASSERT_EQ(Loco_State.address, 10);
       }},
      {"a new connection",
       nullptr,
       [](DecoderMemoryTest& t) {
         t.Click(kVk40Button);
         ASSERT_EQ(CS_Interface.online, 0);
         t.Click(kVk40Button);
         ASSERT_EQ(CS_Interface.online, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    {
      std::lock_guard<std::mutex> lock(station_->sim.mu);
      station_->sim.cvs[8] = 13;  // a decoder's CV8 reads its maker, whatever was written
    }
    Click(kProgTrackOption);
    if (c.before) {
      ASSERT_NO_FATAL_FAILURE(c.before(*this));
    }
    // A value that differs from the last one sent whatever came before.
    ASSERT_NO_FATAL_FAILURE(TypeCV3("20"));
    size_t from = Mark();
    ASSERT_NO_FATAL_FAILURE(TypeCV3("21"));
    ASSERT_NO_FATAL_FAILURE(WriteInList(268, "60"));
    ASSERT_EQ(Wire(from), "W3=21 W31=13 W32=0 W268=60");
    ASSERT_NO_FATAL_FAILURE(c.act(*this));
    from = Mark();
    ASSERT_NO_FATAL_FAILURE(WriteInList(268, "60"));
    ASSERT_NO_FATAL_FAILURE(TypeCV3("21"));
    EXPECT_EQ(Wire(from), "W31=13 W32=0 W268=60 W31=0 W32=1 W3=21");
  }
}

// A decoder of another maker has no page registers: it does not acknowledge a write of
// CV31 or CV32. It is identified, and read after each event that forgets what the program
// knew, without any page selection; only an access that depends on the page (CV257..512)
// tries one, and that access then shows as failed.
class ForeignDecoderTest : public DecoderMemoryTest {
 protected:
  int Family() const override { return 0; }
  void Decoder(Vk40Sim& sim) override {
    sim.page_registers = 0;
    sim.cvs[1] = 4;
    sim.cvs[3] = 9;
    sim.cvs[8] = 97;
    sim.cvs[268] = 5;
  }
};

TEST_F(ForeignDecoderTest, IsReadWithoutPageSelectionAfterEveryEvent) {
  size_t from = Mark();
  Click(kCabReadDecoder);
  EXPECT_EQ(Wire(from), "R1 R17 R18 R29 R7 R8");
  EXPECT_EQ(Decoder_Typ, 3) << "identified as another maker's decoder";
  const struct Case {
    const char* event;
    std::function<void(DecoderMemoryTest&)> act;
    const char* wire;
  } cases[] = {
      {"W on CV8 in the CV list", [](DecoderMemoryTest& t) { t.WriteInList(8, "8"); }, "W8=8 R3"},
      {"a track switch",
       [](DecoderMemoryTest& t) {
         t.Click(kMainTrackOption);
         t.Click(kProgTrackOption);
       },
       "R3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    from = Mark();
    ASSERT_NO_FATAL_FAILURE(c.act(*this));
    const int field = ReadInList(3);
    EXPECT_EQ(Wire(from), c.wire);
    EXPECT_EQ(gui::GetGadgetText(field), "9");
    EXPECT_EQ(gui::GetGadgetColor(field, gui::ColorBack), kCVListStateColour[kCvStateRead]);
  }
  // CV268 depends on the page: the page is selected first. Read once while the decoder
  // takes CV31/CV32, then after a reset without them: the failed selection fails the read,
  // and the field shows it instead of the earlier read's colour.
  station_->sim.page_registers = 1;
  from = Mark();
  const int field = ReadInList(268, 0);
  EXPECT_EQ(Wire(from), "W31=0 W32=1 R268");
  EXPECT_EQ(gui::GetGadgetColor(field, gui::ColorBack), kCVListStateColour[kCvStateRead]);
  station_->sim.page_registers = 0;
  WriteInList(8, "8");
  from = Mark();
  gui::test::ClickWhenShown(kMessageButton1);  // the page was not taken
  ReadInList(268, 0);
  gui::test::ClearSteps();
  EXPECT_EQ(Wire(from), "W31=0");
  EXPECT_EQ(CV_State[268], kCvStateFailed);
  EXPECT_EQ(gui::GetGadgetColor(field, gui::ColorBack), kCVListStateColour[kCvStateFailed]);
}

}  // namespace

namespace {

// A sound-family set is open and the decoder on the track takes no write of CV31/CV32:
// another maker's decoder.
class NoPageRegistersUnderASoundSetTest : public DecoderMemoryTest {
 protected:
  int Family() const override { return 1; }
  void Decoder(Vk40Sim& sim) override {
    sim.page_registers = 0;
    sim.cvs[1] = 4;
    sim.cvs[3] = 9;
    sim.cvs[8] = 97;
  }
};

// Read decoder finds out the family: its reads select no page whatever family the open set
// has, so any maker's decoder is identified.
TEST_F(NoPageRegistersUnderASoundSetTest, AnotherMakersDecoderIsIdentified) {
  gui::test::ClickWhenShown(kDontSaveButton);
  const size_t from = Mark();
  Click(kCabReadDecoder);
  gui::test::ClearSteps();
  EXPECT_EQ(Wire(from), "R1 R17 R18 R29 R7 R8");
  EXPECT_EQ(Decoder_Typ, 3) << "identified as another maker's decoder";
  EXPECT_NE(Decoder_IdMaker.find("(ID=97)"), std::string::npos) << Decoder_IdMaker;
  EXPECT_EQ(Loco_State.address, 4);
}

// The maker's sound decoder that refuses the page registers: identified as one, after which
// every access of the sound family needs its page; the refused selection is said once.
class SoundDecoderWithoutPageRegistersTest : public NoPageRegistersUnderASoundSetTest {
 protected:
  void Decoder(Vk40Sim& sim) override {
    NoPageRegistersUnderASoundSetTest::Decoder(sim);
    sim.cvs[8] = 13;
    sim.cvs[250] = 1;
  }
};

TEST_F(SoundDecoderWithoutPageRegistersTest, IsIdentifiedAndARefusedPageIsSaid) {
  gui::test::ClickWhenShown(kDontSaveButton);
  size_t from = Mark();
  Click(kCabReadDecoder);
  gui::test::ClearSteps();
  EXPECT_EQ(Wire(from), "R1 R17 R18 R29 R7 R8 R65 R250 R251 R252 R253 R12");
  EXPECT_EQ(Decoder_Typ, 1);
  std::vector<std::string> said;
  gui::test::StepWhenShown(kMessageWindow, [&] {
    said.push_back(gui::GetGadgetText(kMessageText));
    return gui::test::Click(kMessageButton1);
  });
  from = Mark();
  const int field = ReadInList(3, 0);
  gui::test::ClearSteps();
  EXPECT_EQ(Wire(from), "W31=0");
  EXPECT_EQ(CV_State[3], kCvStateFailed);
  EXPECT_EQ(gui::GetGadgetColor(field, gui::ColorBack), kCVListStateColour[kCvStateFailed]);
  EXPECT_EQ(said, std::vector<std::string>{Lang(1577)});
}

}  // namespace

namespace {

const std::vector<std::string> kDidazDevices = {"/dev/ttyFAKE0"};

// The same on the DIDAZ: a sound-family set open, another maker's decoder without page
// registers on the track.
class DidazNoPageRegistersTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const std::string file = folder + "/start.wvt";
    Test_WriteFile(file, App_WvtText({{1, "3"}}, 1));
    ASSERT_TRUE(Start({file}));
    Turns(20);
    FakeClock::Install();
    port_ = std::make_unique<DidazFakeSerial>(sim);
    saved_ = WEXABIN_Transport;
    WEXABIN_Transport = port_.get();
    ComPort_TestDevices = &kDidazDevices;
    Settings.com = "1";
    Gui_WarningOff = 1;
    sim.page_registers = 0;
    sim.cvs = {{1, 4}, {8, 97}};
  }
  void TearDown() override {
    AppTest::TearDown();
    WEXABIN_Transport = saved_;
    ComPort_TestDevices = nullptr;
    FakeClock::Remove();
  }
  // The CVs the device was asked to read or write, "R8" or "W31=0", in order.
  std::string CvRequests() {
    std::string wire;
    for (const std::vector<uint8_t>& r : sim.requests) {
      if (r.size() < 6 || r[1] != 0x13) continue;
      const int cv = r[4] << 8 | r[5];
      wire += (wire.empty() ? "" : " ") + (r.size() >= 7 ? "W" + std::to_string(cv) + "=" + std::to_string(r[6])
                                                         : "R" + std::to_string(cv));
    }
    return wire;
  }

  DidazSim sim;

 private:
  std::unique_ptr<DidazFakeSerial> port_;
  SerialTransport* saved_ = nullptr;
};

TEST_F(DidazNoPageRegistersTest, AnotherMakersDecoderIsIdentified) {
  ASSERT_TRUE(gui::test::Click(11761));
  Turns(40);
  ASSERT_EQ(CS_Interface.online, 1);
  gui::test::ClickWhenShown(kDontSaveButton);
  ASSERT_TRUE(gui::test::Click(kCabReadDecoder));
  Turns(40);
  gui::test::ClearSteps();
  EXPECT_EQ(CvRequests(), "R1 R17 R18 R29 R7 R8");
  EXPECT_EQ(Decoder_Typ, 3) << "identified as another maker's decoder";
  EXPECT_NE(Decoder_IdMaker.find("(ID=97)"), std::string::npos) << Decoder_IdMaker;
}

}  // namespace
