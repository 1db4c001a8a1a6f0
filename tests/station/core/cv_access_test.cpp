#include <gtest/gtest.h>

#include "base/settings.h"
#include "config/model/cv_set.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "support/fake_station.h"

namespace {

struct CvAccess : ::testing::Test {
  FakeStation* fs = nullptr;
  void SetUp() override {
    Station_TestReset();
    FakeClock::Install();
    fs = &FakeStation::Install();  // nothing known of the decoder, as after a connection
  }
  void TearDown() override {
    FakeStation::Remove();
    FakeClock::Remove();
    gui::test::Reset();   // the window and option gadgets Test_SetPoM made
  }
  // CVs sent on the wire, in order, "R8", "W31=13", ...
  std::string Wire() {
    std::string s;
    for (const FakeTransfer& t : fs->log)
      s += (s.empty() ? "" : " ") + std::string(1, t.op) + std::to_string(t.cv) +
           (t.op == 'W' ? "=" + std::to_string(t.value) : "");
    return s;
  }
};

// The page decides CV257..512 of either bank, and for the VS family (1) every CV: those
// accesses select their bank through CV31/CV32 unless the decoder is known to stand on
// it; every other access goes out alone.
TEST_F(CvAccess, BankIsSelectedBeforeTheAccessesThatDependOnItOnly) {
  const struct Row {
    int family;
    const char* wire;
  } rows[] = {
      {0, "R1 W31=13 W32=0 R257 R258 R1 W31=0 W32=1 R262 R1"},
      {1, "W31=0 W32=1 R1 W31=13 W32=0 R257 R258 W31=0 W32=1 R1 R262 R1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.family);
    fs = &FakeStation::Install();
    Decoder_Typ = row.family;
    int adr = 3, v = 0;
    fs->cv[1] = 3;
    fs->cv[262] = 7;
    fs->bank2[0] = 44;
    fs->bank2[1] = 45;
    fs->bank2[262 - 257] = 46;
    ASSERT_EQ(System_ReadCVPaged(adr, 1, v, 0, 1), 1);
    int64_t t0 = FakeClock::now_ms;
    ASSERT_EQ(System_ReadCVPaged(adr, 257, v, 1, 1), 1);
    EXPECT_EQ(v, 44);
    EXPECT_GE(FakeClock::now_ms - t0, 60);  // two pauses of 30 ms
    EXPECT_EQ(CommLogText(2, 1), "Write CV= 32 V=  0 ...  (0ms) ok");
    ASSERT_EQ(System_ReadCVPaged(adr, 258, v, 1, 1), 1);
    ASSERT_EQ(System_ReadCVPaged(adr, 1, v, 0, 1), 1);
    EXPECT_EQ(v, 3);
    ASSERT_EQ(System_ReadCVPaged(adr, 262, v, 0, 1), 1);
    EXPECT_EQ(v, 7) << "the first bank's CV262";
    ASSERT_EQ(System_ReadCVPaged(adr, 1, v, 0, 1), 1);
    EXPECT_EQ(Wire(), row.wire);
    EXPECT_EQ(CV_Bank2_Values[1], 45);
    EXPECT_EQ(CV_Bank2_State[1], kCvStateRead);
    EXPECT_EQ(CommLogText(2, 0), "Read  CV=  1 ... V=  3 (0ms) ok");
    EXPECT_EQ(CommLogLed(2, 0), 1);
  }
  Decoder_Typ = 0;
}

// A failed CV31 or CV32 write ends the transfer: the CV is not transferred, its value
// stays, its state shows the failure, and the page stays unknown, so the next access
// that needs it selects it again (and only such an access).
TEST_F(CvAccess, FailedBankSelectionFailsTheTransferAndIsNotRemembered) {
  int adr = 3, v = 0;
  CV_Bank2_Values[0] = 21;
  fs->failNextWrites = 1;  // CV31 fails
  EXPECT_EQ(System_ReadCVPaged(adr, 257, v, 1, 1), 0);
  EXPECT_EQ(CV_Bank2_Values[0], 21);  // the CV itself untouched
  EXPECT_EQ(CV_Bank2_State[0], kCvStateFailed);
  ASSERT_EQ(System_ReadCVPaged(adr, 258, v, 1, 1), 1);
  EXPECT_EQ(Wire(), "W31=13 W31=13 W32=0 R258");
  // A failed CV32 write as well: the next access that needs the first bank selects it again.
  fs->log.clear();
  fs->failWrite = {32};
  CV_Values[262] = "5";
  EXPECT_EQ(System_WriteCVPaged(adr, 262, 9, 0), 0);
  EXPECT_EQ(CV_Values[262], "5");
  EXPECT_EQ(CV_State[262], kCvStateFailed);
  EXPECT_EQ(System_DecoderBank(), -1);
  fs->failWrite.clear();
  ASSERT_EQ(System_ReadCVPaged(adr, 2, v, 0, 1), 1);
  ASSERT_EQ(System_ReadCVPaged(adr, 263, v, 0, 1), 1);
  EXPECT_EQ(Wire(), "W31=0 W32=1 R2 W31=0 W32=1 R263");
}

// CV31 and CV32 are the page registers: a transfer of either goes out as asked, with no
// bank selected first. What the decoder acknowledged of them is its page; a write it did
// not acknowledge leaves the page unknown.
TEST_F(CvAccess, PageRegistersGoOutAsTypedAndThePageIsWhatTheDecoderTook) {
  int adr = 3, v = 0;
  ASSERT_EQ(System_ReadCVPaged(adr, 257, v, 1, 1), 1);
  fs->log.clear();
  ASSERT_EQ(System_WriteCVPaged(adr, 31, 5, 0), 1);  // a page that is neither bank
  ASSERT_EQ(System_ReadCVPaged(adr, 31, v, 0, 1), 1);
  EXPECT_EQ(v, 5);
  ASSERT_EQ(System_ReadCVPaged(adr, 258, v, 1, 1), 1);
  EXPECT_EQ(Wire(), "W31=5 R31 W31=13 W32=0 R258");
  // The user's own acknowledged writes select the second bank: nothing more is needed.
  ASSERT_EQ(System_WriteCVPaged(adr, 262, 3, 0), 1);
  fs->log.clear();
  ASSERT_EQ(System_WriteCVPaged(adr, 31, 13, 0), 1);
  ASSERT_EQ(System_WriteCVPaged(adr, 32, 0, 0), 1);
  ASSERT_EQ(System_ReadCVPaged(adr, 258, v, 1, 1), 1);
  EXPECT_EQ(Wire(), "W31=13 W32=0 R258");
  // A write of CV32 the decoder did not take: the page is unknown again.
  fs->log.clear();
  fs->failWrite = {32};
  EXPECT_EQ(System_WriteCVPaged(adr, 32, 0, 0), 0);
  fs->failWrite.clear();
  ASSERT_EQ(System_ReadCVPaged(adr, 258, v, 1, 1), 1);
  EXPECT_EQ(Wire(), "W32=0 W31=13 W32=0 R258");
}

TEST_F(CvAccess, Cv1ZeroIsRefusedAndNothingIsSent) {
  int adr = 3;
  EXPECT_EQ(System_WriteCVPaged(adr, 1, 0, 0), 0);
  EXPECT_EQ(Wire(), "");
  EXPECT_EQ(CommLogText(2, 0), "T1418");
  EXPECT_EQ(CommLogLed(2, 0), 0);
}

TEST_F(CvAccess, ResultsLandInTheCvSet) {
  int adr = 3, v = 0;
  fs->cv[8] = 13;
  fs->failRead = {7};
  CV_Values[7] = "42";
  ASSERT_EQ(System_ReadCVPaged(adr, 8, v, 0, 1), 1);
  EXPECT_EQ(CV_Values[8], "13");
  EXPECT_EQ(CV_State[8], kCvStateRead);
  EXPECT_EQ(CV_LastWritten[8], 13);
  EXPECT_EQ(System_ReadCVPaged(adr, 7, v, 0, 1), 0);
  EXPECT_EQ(CV_Values[7], "42");
  EXPECT_EQ(CV_State[7], kCvStateFailed);
  EXPECT_EQ(CV_LastWritten[7], kCvUnknown);
  EXPECT_EQ(CommLogText(2, 0), "Read  CV=  7 ...  error !");
  fs->failWrite = {5};
  EXPECT_EQ(System_WriteCVPaged(adr, 5, 77, 0), 0);
  EXPECT_EQ(CV_Values[5], "77");  // what was meant to be written
  EXPECT_EQ(CV_State[5], kCvStateFailed);
  Test_SetPoM(1);
  ASSERT_EQ(System_WriteCVPaged(adr, 6, 9, 0), 1);
  EXPECT_EQ(CommLogText(2, 0), "Write CV=  6 [3] V=  9 ...  (0ms) ok");
  EXPECT_EQ(CV_State[6], kCvStateWritten);
  Test_SetPoM(0);
}

TEST_F(CvAccess, Z21WriteOnTheMainIsReadBackWhenAsked) {
  int adr = 3, saved = CS_Interface.system;
  CS_Interface.system = 3;
  Test_SetPoM(1);
  Settings.z21_pom_write_verify = 1;
  int64_t t0 = FakeClock::now_ms;
  EXPECT_EQ(System_WriteCV(adr, 6, 9), 1);
  EXPECT_GE(FakeClock::now_ms - t0, 50);
  fs->failRead = {7};
  EXPECT_EQ(System_WriteCV(adr, 7, 4), 0);  // the read-back failed
  EXPECT_EQ(CommLogText(2, 0), "Write CV=  7 [3] V=  4 ...  (50ms)  error !");
  Settings.z21_pom_write_verify = 0;
  EXPECT_EQ(System_WriteCV(adr, 8, 5), 1);
  EXPECT_EQ(Wire(), "W6=9 R6 W7=4 R7 W8=5");
  Test_SetPoM(0);
  CS_Interface.system = saved;
}

// A page write on the main makes the bank known only when the decoder's word says the
// write was taken: the Z21 acknowledges a main-track write without it, unless the value is
// read back.
TEST_F(CvAccess, OnlyAnAcknowledgedPageWriteOnTheMainMakesTheBankKnown) {
  const struct {
    const char* what;
    int system, verify;
    const char* wire;
  } rows[] = {
      {"Z21, no read-back", 3, 0, "W31=0 W32=1 W31=0 W32=1 R262"},
      {"Z21, read back", 3, 1, "W31=0 R31 W32=1 R32 R262"},
      {"VK40", 2, 0, "W31=0 W32=1 R262"},
  };
  const int saved = CS_Interface.system;
  Test_SetPoM(1);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fs = &FakeStation::Install();
    CS_Interface.system = row.system;
    Settings.z21_pom_write_verify = row.verify;
    int adr = 3, v = 0;
    ASSERT_EQ(System_WriteCVPaged(adr, 31, 0, 0), 1);
    ASSERT_EQ(System_WriteCVPaged(adr, 32, 1, 0), 1);
    EXPECT_EQ(System_ReadCVPaged(adr, 262, v, 0, 1), 1);
    EXPECT_EQ(Wire(), row.wire);
  }
  Settings.z21_pom_write_verify = 0;
  Test_SetPoM(0);
  CS_Interface.system = saved;
}

TEST_F(CvAccess, LiveWriteSendsChangesOnly) {
  CV_LiveWrite(0, 3, 10, 0);
  CV_LiveWrite(0, 3, 10, 0);
  CV_LiveWrite(1, 3, 10, 0);
  CV_LiveWrite(0, 4, 300, 0);
  EXPECT_EQ(Wire(), "W3=10 W3=10 W4=255");
  // After a failure the same value goes out again.
  fs->log.clear();
  fs->failWrite = {5};
  CV_LiveWrite(0, 5, 7, 0);
  fs->failWrite.clear();
  CV_LiveWrite(0, 5, 7, 0);
  CV_LiveWrite(0, 5, 7, 0);
  EXPECT_EQ(Wire(), "W5=7 W5=7");
  // Offline nothing goes out.
  fs->log.clear();
  CS_Interface.online = 0;
  CV_LiveWrite(0, 6, 1, 0);
  EXPECT_EQ(Wire(), "");
}

TEST_F(CvAccess, ConnectingForgetsWhatTheDecoderHolds) {
  CV_LastWritten[3] = 10;
  CV_Bank2_LastWritten[4] = 1;
  System_Decoder.page31 = 0;
  System_Decoder.page32 = 1;
  System_Decoder.loco_address = 3;
  CS_Interface.online = 0;
  Settings.vk40_use = 0;  // the attempt itself fails at once
  Test_AnswerMessages(true);
  open_com(2);
  Test_AnswerMessages(false);
  EXPECT_EQ(CV_LastWritten[3], kCvUnknown);
  EXPECT_EQ(CV_Bank2_LastWritten[4], kCvUnknown);
  EXPECT_EQ(System_DecoderBank(), -1);
  EXPECT_EQ(System_Decoder.loco_address, -1);
  EXPECT_EQ(CommLogText(1, 0), "T537");
}

}  // namespace
