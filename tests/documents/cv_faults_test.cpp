// CV transfers that must not land in the wrong place: the decoder's page after
// CV31/CV32 were written, the page after a document load, answers that are no
// byte and main-track accesses without a loco address. Against the simulated
// VK40 in-process on the fake clock, with a decoder that pages like a real one.

#include <gtest/gtest.h>

#include <functional>

#include "base/settings.h"
#include "config/model/cv_set.h"
#include "documents/documents.h"
#include "documents/wpp_bytes.h"
#include "documents/wvt_file.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "support/temp_folder.h"

namespace {

struct PagedVk40 : FakeVk40 {
  PagedVk40() {
    sim.paged = 1;
    sim.cvs[31] = 0;
    sim.cvs[32] = 1;
  }
};

TEST(CvFaults, WritingCv31OrCv32MakesTheNextPagedAccessSelectItsBank) {
  PagedVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  int adr = 3, v = 0;
  // How the user's own values reach the page registers; the decoder then looks
  // at its second bank until the program selects a bank again.
  struct Row {
    const char* how;
    std::function<void()> setPage;
  } rows[] = {
      {"live writes of the CV31/CV32 fields",
       [] {
         CV_LiveWrite(0, 31, 13, 0);
         CV_LiveWrite(0, 32, 0, 0);
       }},
      {"writes whose acknowledgement is lost",
       [&] {
         st.sim.cv_answer = 0;  // the decoder takes them, the program hears nothing
         EXPECT_EQ(System_WriteCVPaged(adr, 31, 13, 0), 0);
         EXPECT_EQ(System_WriteCVPaged(adr, 32, 0, 0), 0);
         st.sim.cv_answer = 1;
       }},
  };
  for (const Row& row : rows) {
    st.sim.cvs[31] = 0;
    st.sim.cvs[32] = 1;
    st.sim.cvs[262] = 1;
    st.sim.cvs[263] = 1;
    st.sim.bank2[262] = 2;
    st.sim.bank2[263] = 2;
    WPR_AfterLoad();
    for (size_t cv = 1; cv < CV_LastWritten.size(); cv++) CV_LastWritten[cv] = kCvUnknown;
    row.setPage();
    ASSERT_EQ(System_WriteCVPaged(adr, 262, 55, 0), 1) << row.how;
    EXPECT_EQ(st.sim.cvs[262], 55) << row.how;
    EXPECT_EQ(st.sim.bank2[262], 2) << row.how;
    ASSERT_EQ(System_ReadCVPaged(adr, 263, v, 0, 1), 1) << row.how;
    EXPECT_EQ(v, 1) << row.how;  // the first bank's value
  }
}

TEST(CvFaults, LoadedDocumentSetsTheBankRuleOfItsFamily) {
  const std::string folder = Test_MakeTempFolder();
  PagedVk40 st;
  // Documents of both families, written by the program itself.
  Decoder_Typ = 1;
  ASSERT_EQ(WPR_WriteFile_WVT(folder + "/sound.wvt"), 1);
  Decoder_Typ = 0;
  ASSERT_EQ(WPR_WriteFile_WVT(folder + "/plain.wvt"), 1);
  Test_WriteFile(folder + "/project.wpp", WppFixture().bytes);  // CV250 = 6: a sound decoder
  ASSERT_EQ(st.Connect(), 1);
  // Each load follows the one before, so a load that kept the previous
  // family's rule shows in the next row.
  struct Row {
    const char* file;
    int family;
    const char* wire;  // of the first CV1 read after the load
  } rows[] = {
      {"sound.wvt", 1, "W31=0 W32=1 R1"},
      {"plain.wvt", 0, "R1"},
      {"project.wpp", 1, "W31=0 W32=1 R1"},
      {"plain.wvt", 0, "R1"},
  };
  for (const Row& row : rows) {
    const std::string path = folder + "/" + row.file;
    if (path.substr(path.size() - 3) == "wpp")
      ASSERT_EQ(WPR_Open_SoundProject(1, 0, path), 1) << row.file;
    else
      ASSERT_EQ(WPR_Open_CVSet(1, 0, path), 1) << row.file;
    ASSERT_EQ(Decoder_Typ, row.family) << row.file;
    size_t from = st.sim.received.size();
    int adr = 3, v = 0;
    ASSERT_EQ(System_ReadCVPaged(adr, 1, v, 0, 1), 1) << row.file;
    EXPECT_EQ(CvWire(st.sim, from), row.wire) << row.file;
  }
  gui::test::Reset();
}

// A decoder left on its second page (a sound loading writes the project's CV31/CV32;
// a reconnect follows an update): no connection and no document load tells the program
// where the page stands, so a write of the first bank's CV268 selects the bank first
// instead of overwriting the second bank's CV268.
TEST(CvFaults, PageLeftOnTheSecondBankIsSelectedBeforeCv268) {
  const std::string folder = Test_MakeTempFolder();
  PagedVk40 st;
  Decoder_Typ = 0;
  ASSERT_EQ(WPR_WriteFile_WVT(folder + "/plain.wvt"), 1);
  struct Row {
    const char* events;
    bool load;
  } rows[] = {{"a connection", false}, {"a connection and a document load", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.events);
    st.sim.cvs[31] = 13;
    st.sim.cvs[32] = 0;
    st.sim.cvs[268] = 7;
    st.sim.bank2[268] = 45;
    if (CS_Interface.online == 1) System_Close();
    ASSERT_EQ(st.Connect(), 1);
    if (row.load) {
      ASSERT_EQ(WPR_Open_CVSet(1, 0, folder + "/plain.wvt"), 1);
      ASSERT_EQ(Decoder_Typ, 0);
    }
    size_t from = st.sim.received.size();
    int adr = 3;
    ASSERT_EQ(System_WriteCVPaged(adr, 268, 60, 0), 1);
    EXPECT_EQ(CvWire(st.sim, from), "W31=0 W32=1 W268=60");
    EXPECT_EQ(st.sim.cvs[268], 60);
    EXPECT_EQ(st.sim.bank2[268], 45) << "the second bank's CV268 untouched";
  }
  gui::test::Reset();
}

TEST(CvFaults, AnswerAboveAByteIsAFailedRead) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  int adr = 3, v = 0;
  CV_Values[8] = "5";
  st.sim.read_script = {300};
  EXPECT_EQ(System_ReadCVPaged(adr, 8, v, 0, 1), 0);
  EXPECT_EQ(CV_Values[8], "5");
  EXPECT_EQ(CV_State[8], kCvStateFailed);
  EXPECT_EQ(CommLogText(2, 0), "Read  CV=  8 ...  error !");
  EXPECT_EQ(CommLogLed(2, 0), 0);
  st.sim.read_script = {255};  // the largest byte
  EXPECT_EQ(System_ReadCVPaged(adr, 8, v, 0, 1), 1);
  EXPECT_EQ(CV_Values[8], "255");
}

TEST(CvFaults, MainTrackAccessWithoutLocoAddressSendsNothing) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  st.sim.cvs[8] = 13;
  int adr = 0, v = 0;
  Test_SetPoM(1);
  struct Row {
    const char* what;
    std::function<int()> run;
  } rows[] = {
      {"read", [&] { return System_ReadCVPaged(adr, 8, v, 0, 1); }},
      {"write", [&] { return System_WriteCVPaged(adr, 8, 3, 0); }},
      {"second bank", [&] { return System_ReadCVPaged(adr, 262, v, 1, 1); }},
  };
  for (const Row& row : rows) {
    size_t before = st.sim.received.size();
    EXPECT_EQ(row.run(), 0) << row.what;
    EXPECT_EQ(st.sim.received.size(), before) << row.what;
    EXPECT_EQ(CommLogText(2, 0), "T1521") << row.what;
    EXPECT_EQ(CommLogLed(2, 0), 0) << row.what;
  }
  // With the loco's address it goes out; on the programming track none is needed.
  adr = 3;
  EXPECT_EQ(System_ReadCVPaged(adr, 8, v, 0, 1), 1);
  Test_SetPoM(0);
  adr = 0;
  EXPECT_EQ(System_ReadCVPaged(adr, 8, v, 0, 1), 1);
  EXPECT_EQ(v, 13);
  gui::test::Reset();   // frees the option gadgets Test_SetPoM made
}

}  // namespace
