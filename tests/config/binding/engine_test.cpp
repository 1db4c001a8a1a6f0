// The binding engine on a test page against the fake station.

#include <gtest/gtest.h>

#include "config/binding/binding.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_set.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "station/core/system.h"
#include "support/fake_station.h"
#include "support/test_page.h"

namespace {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV_CreateTables();
    Decoder_Typ = 0;
    CV_Set_Defaults();
    fake_ = &FakeStation::Install();
    TestPage_Build();
    for (int cv : {2, 3, 5, 29}) Page_SetCV(cv, 0);
    Page_SetCV(262, 1);
    gui::test::Pump();
    gui::ClearEvents();
  }
  void TearDown() override {
    TestPage_Close();
    FakeStation::Remove();
    gui::test::Reset();
  }
  // Hands every queued gadget event to the engine, as the main loop does.
  void Dispatch() {
    gui::test::Pump();
    for (;;) {
      const gui::Event e = gui::WaitWindowEvent(0);
      if (e.kind == gui::EventKind::None) break;
      if (e.kind == gui::EventKind::Gadget) Page_GadgetEvent(0, e.gadget, e.type);
    }
  }
  std::vector<std::pair<int, int>> Writes(int bank = 0) {
    std::vector<std::pair<int, int>> out;
    for (const FakeTransfer& t : fake_->Writes())
      if (t.bank == bank) out.push_back({t.cv, t.value});
    return out;
  }
  FakeStation* fake_ = nullptr;
};

using Pairs = std::vector<std::pair<int, int>>;

TEST_F(EngineTest, DragWritesOnlyOnRelease) {
  ASSERT_TRUE(gui::test::DragTrackBar(20, 20));
  gui::test::Pump();
  // Take the events one by one: while dragging the set follows, nothing is written.
  bool sawDrag = false;
  for (;;) {
    const gui::Event e = gui::WaitWindowEvent(0);
    if (e.kind == gui::EventKind::None) break;
    if (e.kind != gui::EventKind::Gadget) continue;
    Page_GadgetEvent(0, e.gadget, e.type);
    if (e.type == gui::TypeDrag) {
      sawDrag = true;
      EXPECT_TRUE(fake_->Writes().empty());
      EXPECT_EQ(gui::GetGadgetText(21), CV_Values[2]);
    }
  }
  EXPECT_TRUE(sawDrag);
  const int released = gui::GetGadgetState(20);
  EXPECT_NEAR(released, 20, 2);
  EXPECT_EQ(CV_Values[2], std::to_string(released));
  EXPECT_EQ(Writes(), (Pairs{{2, released}}));
}

TEST_F(EngineTest, FieldLimitEqualValuesAndForcedWrite) {
  // While a write waits for the decoder, the waits take the window events as every wait does.
  int pumping = 0;
  fake_->latencyMs = 5;
  fake_->during = [&pumping](const FakeTransfer&) { pumping += CS_PumpEvents; };
  ASSERT_TRUE(gui::test::ReplaceText(30, "300"));
  Dispatch();
  EXPECT_TRUE(fake_->Writes().empty()) << "typing alone writes nothing";
  ASSERT_TRUE(gui::test::Leave(30));
  Dispatch();
  EXPECT_EQ(CV_Values[3], "255");
  EXPECT_EQ(gui::GetGadgetText(30), "255");
  EXPECT_EQ(Writes(), (Pairs{{3, 255}}));

  ASSERT_TRUE(gui::test::Focus(30));
  ASSERT_TRUE(gui::test::Leave(30));
  Dispatch();
  EXPECT_EQ(Writes(), (Pairs{{3, 255}})) << "an equal value is not sent again";

  Page_GadgetEvent(1, 30, gui::TypeContext);   // the pop-up's write item
  EXPECT_EQ(Writes(), (Pairs{{3, 255}, {3, 255}}));
  EXPECT_EQ(pumping, 2);
  EXPECT_EQ(CS_PumpEvents, 1);
}

TEST_F(EngineTest, FailedWriteIsSentAgainOnTheNextEqualEdit) {
  fake_->failWrite.insert(3);
  ASSERT_TRUE(gui::test::ReplaceText(30, "77"));
  gui::PostGadgetEvent(kTestPageWindow, 30, gui::TypeReturn);   // the main loop's Return event
  Dispatch();
  EXPECT_EQ(CV_State[3], kCvStateFailed);
  EXPECT_EQ(CV_Values[3], "77");
  fake_->failWrite.clear();
  ASSERT_TRUE(gui::test::Leave(30));
  Dispatch();
  ASSERT_EQ(fake_->Writes().size(), 2u);
  EXPECT_EQ(fake_->Writes()[1].ok, 1);
  EXPECT_EQ(fake_->cv[3], 77);
  EXPECT_EQ(CV_State[3], kCvStateWritten);
}

TEST_F(EngineTest, OfflineWritesNothing) {
  CS_Interface.online = 0;
  CS_PumpEvents = 1;
  ASSERT_TRUE(gui::test::ChooseComboEntry(50, 4));
  ASSERT_TRUE(gui::test::ReplaceText(30, "12"));
  ASSERT_TRUE(gui::test::Leave(30));
  Dispatch();
  EXPECT_EQ(CV_Values[5], "4");
  EXPECT_EQ(CV_Values[3], "12");
  EXPECT_TRUE(fake_->log.empty());
  EXPECT_EQ(CS_PumpEvents, 1);
}

TEST_F(EngineTest, SecondBankGadgetWritesThroughThePage) {
  ASSERT_TRUE(gui::test::ReplaceText(52621, "90"));
  ASSERT_TRUE(gui::test::Leave(52621));
  Dispatch();
  EXPECT_EQ(CV_Bank2_Values[262 - kBank2First], 90);
  EXPECT_EQ(gui::GetGadgetState(52620), 90);
  EXPECT_EQ(Writes(1), (Pairs{{262, 90}}));
  EXPECT_EQ(fake_->bank2[262 - 257], 90);
  EXPECT_EQ(fake_->cv[262], 0);
}

TEST_F(EngineTest, ShowAndCollectKeepWhatRowsCannotShow) {
  struct Case {
    int cv;
    const char* before;
    const char* after;
  } cases[] = {
      {29, "206", "206"},   // bits 6 and 7 have no box
      {2, "300", "300"},    // beyond the slider's end: shown at the end, kept
      {3, "-3", "-3"},      // below the field's least value
      {5, "", ""},          // no value held: none is made up
      {1000, "7", "7"},     // no page shows it
  };
  for (const Case& c : cases) CV_Values[c.cv] = c.before;
  Set_Gadgetes(0);
  Page_GetCVs();
  for (const Case& c : cases) EXPECT_EQ(CV_Values[c.cv], c.after) << "CV" << c.cv;
  EXPECT_EQ(gui::GetGadgetState(291), 1);
  EXPECT_EQ(gui::GetGadgetState(290), 0);
  EXPECT_TRUE(fake_->log.empty());
}

// What a read-back stores is a byte; a value no read-back touched stays as the
// set holds it, beyond a byte or not.
TEST_F(EngineTest, CollectCutsOnlyWhatARowStored) {
  Binding_AddCollectStep(703, [] {
    CV_SetValue(703, 999);
    CV_SetValue(704, -4);
  });
  CV_Values[700] = "-4";
  CV_Values[701] = "999";
  CV_Values[702] = "";
  Page_GetCVs();
  EXPECT_EQ(CV_Values[700], "-4");
  EXPECT_EQ(CV_Values[701], "999");
  EXPECT_EQ(CV_Values[702], "");
  EXPECT_EQ(CV_Values[703], "255");
  EXPECT_EQ(CV_Values[704], "0");
}

TEST_F(EngineTest, PopupReadShowsTheDecoderValue) {
  fake_->cv[2] = 99;
  GadgetToCV_Read(21, gui::TypeContext);
  EXPECT_EQ(CV_Values[2], "99");
  EXPECT_EQ(gui::GetGadgetState(20), 99);
  fake_->failRead.insert(3);
  fake_->cv[3] = 50;
  GadgetToCV_Read(30, 0);
  EXPECT_EQ(gui::GetGadgetText(30), CV_Values[3]);
  EXPECT_NE(CV_Values[3], "50");
}

}  // namespace
