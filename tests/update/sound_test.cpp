// Sound loading through the simulated DIDAZ on the in-process port and the fake
// clock: detection by bit-wise reads and over SUSI, the start command, the block
// transfer with its resynchronisation, and the CV set written afterwards.
#include <algorithm>

#include "config/model/cv_set.h"
#include "update_fixture.h"

namespace {

using SoundLoad = UpdateTest;

TEST_F(SoundLoad, PassThroughJobSendsTheRegionAndWritesTheCvSet) {
  for (int variant : {0, 1}) {
    sim.image.clear();
    sim.writes.clear();
    sim.blocks_sent.clear();
    sim.cvs = {{8, 13}, {7, 42}, {250, 3}};
    sim.loader_variant = variant ? 2 : 0;
    LoadSound(513);
    CV_Values.assign(1025, "");
    for (int cv = 1; cv <= 1024; ++cv)
      if (cv % 3) CV_Values[size_t(cv)] = std::to_string(cv & 0xFF);
    host.log.clear();
    Run(2);
    EXPECT_EQ(Update_State.frameVariant, variant);
    EXPECT_EQ(sim.bad_frames, 0);
    // Three blocks: the third holds one byte of the region and 255 bytes 0xFF.
    EXPECT_EQ(sim.blocks_sent, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(sim.image == SoundRegion() + std::string(255, '\xFF'));
    EXPECT_TRUE(host.Has("T1107 T1112 ... Block:3/3 - ok !", 1));
    // Every CV but 7, 8 and 260..263, in order, each frame sent twice; an empty one as 0.
    std::vector<std::pair<int, int>> expected;
    for (int cv = 1; cv <= 1024; ++cv)
      if (cv != 7 && cv != 8 && (cv < 260 || cv > 263)) expected.insert(expected.end(), 2, {cv, cv % 3 ? cv & 0xFF : 0});
    EXPECT_EQ(sim.writes, expected);
    EXPECT_EQ(host.Last(), "T1115");
    EXPECT_TRUE(host.Has("T1116:" + std::to_string(sim.loader_variant), 1));
    EXPECT_TRUE(host.Has("T932:42", 1));
    EXPECT_TRUE(host.Has("T1107: 16MB", 1));
    EXPECT_TRUE(LeftUpdateMode(2));
    EXPECT_EQ(port->params.rts, 1);
  }
}

TEST_F(SoundLoad, SusiJobSendsTheRegionAndWritesTheCvSet) {
  LoadSound(700);
  sim.cvs[250] = 208;
  CV_Values.assign(1025, "1");
  CV_Values[12] = "13";   // a CR on the wire is a value like any other
  sim.cvs[8] = 13;
  Run(4);
  EXPECT_EQ(port->params.rts, 0) << "the SUSI link runs with RTS off";
  EXPECT_EQ(sim.bad_frames, 0);
  EXPECT_TRUE(sim.image == SoundRegion() + std::string(3 * 256 - 700, '\xFF'));
  EXPECT_EQ(sim.writes.size(), 1024u - 6u);   // all but CV7, CV8 and CV260..263
  EXPECT_EQ(sim.cvs[12], 13);
  EXPECT_TRUE(host.Has("T1107: 2MB", 1));
  EXPECT_TRUE(host.Has("DIDAZ SUSI T1103", 1));
  EXPECT_TRUE(host.Has("T1107 T1112 ... Block:3/3 - ok !", 1));
  EXPECT_EQ(host.Last(), "T1115");
  EXPECT_TRUE(LeftUpdateMode(4));
}

TEST_F(SoundLoad, SusiReadTakesAValueOfThirteen) {
  sim.cvs[8] = 13;
  LoadSound(256);
  Update_StartJob(4);
  Update_Step();
  ASSERT_EQ(Update_Phase, kUpdatePrepare);
  int value = 0;
  EXPECT_EQ(Update_ReadCV(1, 8, value), 1);
  EXPECT_EQ(value, 13);
}

TEST_F(SoundLoad, BitwiseReadsOverPassesThatLoseTheirLastProbe) {
  // Passes whose probe 7 goes unanswered are repeated while attempts remain; a
  // timed-out fifth pass ends the read, later answered passes still count.
  const struct {
    int timeouts;
    int ok;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0}};
  for (const auto& c : cases) {
    sim.cvs[29] = 0xA5;
    LoadSound(256);
    Update_StartJob(2);
    Update_Step();
    ASSERT_EQ(Update_Phase, kUpdatePrepare);
    sim.bit_timeouts = c.timeouts;
    int value = -1;
    EXPECT_EQ(Update_ReadCV(1, 29, value), c.ok) << c.timeouts;
    if (c.ok) {
      EXPECT_EQ(value, 0xA5) << c.timeouts;
    }
    VKRB_ClosePort();
  }
}

TEST_F(SoundLoad, DetectionFailures) {
  const struct {
    int type;
    int cv8, typeCode, silentFrom;
    const char* line;
  } cases[] = {
      {2, 99, 3, 0, "T1106 (?)"},
      {2, 13, 99, 0, "T1106"},
      {4, 13, 99, 0, "T1106"},
      {4, 99, 3, 0, "T634 T635 T1105 (?)"},
  };
  for (const auto& c : cases) {
    sim.cvs[8] = c.cv8;
    sim.cvs[250] = c.typeCode;
    sim.type_code = c.typeCode;
    sim.text_log.clear();
    host.log.clear();
    LoadSound(300);
    Run(c.type);
    const std::string last = host.Last();
    EXPECT_EQ(last.substr(0, std::string(c.line).size() - 2), std::string(c.line).substr(0, std::string(c.line).size() - 2))
        << c.line << " / " << last;
    EXPECT_EQ(host.log.back().second, 2);
    EXPECT_EQ(sim.starts, 0);
    EXPECT_TRUE(LeftUpdateMode(c.type)) << c.line;
  }
}

TEST_F(SoundLoad, UnreadableDecoder) {
  sim.bit_timeouts = 1000;
  LoadSound(300);
  Run(2);
  EXPECT_EQ(host.Last(), "T1104 (CV8)");
  EXPECT_TRUE(LeftUpdateMode(2));
}

TEST_F(SoundLoad, SoundRegionChecks) {
  // Without a sound region nothing is opened.
  const struct {
    size_t length, start;
    int open;
  } cases[] = {{0, 64, 1}, {300, 64, 0}};
  for (const auto& c : cases) {
    LoadSound(c.length, c.start);
    App_State.soundproject_open = c.open;
    host.log.clear();
    Run(2);
    EXPECT_EQ(host.Last(), "T1175");
    EXPECT_TRUE(port->written.empty());
  }
  LoadSound(300);
  WPP_Info.number9 = 301;   // one byte beyond the file
  Run(4);
  EXPECT_EQ(host.Last(), "T1175");
  EXPECT_TRUE(port->written.empty());
  // More sound than the decoder's memory: no start frame.
  LoadSound(300);
  WPP_Info.number9 = 2097153;
  WPP_Data.resize(64 + 2097153);
  WPP_DataSize = WPP_Data.size();
  sim.cvs[250] = 208;   // 2 MB
  Run(4);
  EXPECT_EQ(host.Last(), "T1176");
  EXPECT_EQ(sim.starts, 0);
  EXPECT_TRUE(LeftUpdateMode(4));
}

TEST_F(SoundLoad, StartTimeOuts) {
  for (int type : {2, 4}) {
    LoadSound(300);
    sim.mute_start = 1;
    host.log.clear();
    Update_StartJob(type);
    while (Update_Phase != kUpdateStart) Update_Step();
    const int64_t start = FakeClock::now_ms;
    while (Update_Phase == kUpdateStart) Update_Step();
    EXPECT_EQ(host.Last(), "T1107 T1110") << type;
    const int64_t waited = FakeClock::now_ms - start;
    EXPECT_GT(waited, type == 2 ? 60000 : 30000) << type;
    EXPECT_LT(waited, type == 2 ? 60100 : 30100) << type;
    while (Update_Phase != kUpdateIdle) Update_Step();
    // The erase was started: the job ends saying the sound must be loaded again.
    EXPECT_EQ(host.Last(), "T1961") << type;
  }
  // SUSI: a wrong start answer.
  sim.mute_start = 0;
  sim.start_answer_byte = 0x15;
  Run(4);
  EXPECT_TRUE(host.Has("T1107 T1109", 2));
}

TEST_F(SoundLoad, NegativeAnswerAtTheEndingBlock) {
  const struct {
    int type, block;
    bool fails;
  } cases[] = {{2, 8, true}, {2, 7, false}, {4, 10, true}, {4, 9, false}};
  for (const auto& c : cases) {
    LoadSound(12 * 256);
    sim.cvs = {{8, 13}, {7, 42}, {250, 3}};
    sim.nak = {{c.block, 1}};
    sim.image.clear();
    host.log.clear();
    Run(c.type);
    const std::string fatal =
        "T1107 T1112 ... Block:" + std::to_string(c.block + 1) + "/12 - T1113";
    EXPECT_EQ(host.Has(fatal, 2), c.fails) << c.type << " " << c.block << ": " << host.Last();
    if (!c.fails) {
      EXPECT_TRUE(sim.image == SoundRegion()) << c.type << " " << c.block;
    }
  }
}

TEST_F(SoundLoad, NoProgressStepsBackThenTimesOut) {
  for (int type : {2, 4}) {
    LoadSound(6 * 256);
    sim.blocks_sent.clear();
    host.log.clear();
    // The decoder falls silent from block 3 on.
    device.update_mode = [&](const std::string& bytes) {
      auto out = sim.Feed(bytes);
      if (sim.blocks_sent.size() > 3) out.clear();
      return out;
    };
    Run(type);
    // The eighth pass without progress steps back to block 2.
    const std::vector<int> head(sim.blocks_sent.begin(), sim.blocks_sent.begin() + 12);
    EXPECT_EQ(head, (std::vector<int>{0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2})) << type;
    ASSERT_GE(host.log.size(), 2u);
    const std::string& fail = host.log[host.log.size() - 2].first;
    ASSERT_GE(fail.size(), 12u) << fail;
    EXPECT_EQ(fail.substr(fail.size() - 12), " - Timeout !") << type;
    EXPECT_EQ(host.Last(), "T1961") << type;
    EXPECT_EQ(host.log.back().second, 2);
    EXPECT_TRUE(LeftUpdateMode(type));
  }
}

TEST_F(SoundLoad, CvAboveAByteFailsItsWrite) {
  LoadSound(256);
  CV_Values.assign(1025, "1");
  CV_Values[5] = "300";
  Run(2);
  // The failed write's line, then what the decoder holds (CV1..4 are the project's) and
  // what to do.
  ASSERT_GE(host.log.size(), 3u);
  EXPECT_EQ(host.log[host.log.size() - 3].first, "CV T1112 ... CV5/1024 T1102");
  EXPECT_EQ(host.log[host.log.size() - 2].first, "T1963 CV4.");
  EXPECT_EQ(host.Last(), "T1964");
  EXPECT_EQ(host.log[host.log.size() - 2].second, 2);
  EXPECT_EQ(host.log.back().second, 2);
  EXPECT_EQ(sim.writes.size(), 2u * 4u);
  EXPECT_TRUE(LeftUpdateMode(2));
}

TEST_F(SoundLoad, CancelInEveryPhaseLeavesUpdateMode) {
  for (int type : {0, 1, 2, 4}) {
    for (int phase = kUpdateConnect; phase <= kUpdateWriteCVs; ++phase) {
      if ((type == 0 && (phase == kUpdateStart || phase == kUpdateWriteCVs)) || (type == 1 && phase == kUpdateWriteCVs))
        continue;
      SCOPED_TRACE("type " + std::to_string(type) + " phase " + std::to_string(phase));
      sim.software = type == 0;
      sim.text_log.clear();
      host.log.clear();
      sim.cvs = {{8, 13}, {7, 42}, {250, 3}};
      // Every answer takes a moment, so each phase waits and looks for Cancel.
      port->answer_delay_ms = 15;
      sim.prep_lines = {"00000003\r", "FWPREPOK\r"};
      UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 8 * 64)}});
      LoadSound(8 * 256);
      host.cancelAtPhase = phase;
      Run(type);
      EXPECT_EQ(Update_State.abort, 1);
      EXPECT_TRUE(LeftUpdateMode(type));
      // The last line says so and what the decoder holds: unchanged before the start step
      // sent anything, an incomplete software or sound from then on, the whole sound while
      // its CVs are written, none of which had gone out when Cancel came at the first (on
      // lines of their own, with what to do).
      // (The VK software's transfer begins with its first byte: a Cancel before it leaves
      // the decoder as it was.)
      const bool sent = phase == 3 || (phase == 4 && type != 0);
      const std::string left = sent ? (type <= 1 ? " T1954" : " T1961") : "";
      if (phase == kUpdateWriteCVs) {
        ASSERT_GE(host.log.size(), 3u);
        EXPECT_EQ(host.log[host.log.size() - 3].first, "T1953");
        EXPECT_EQ(host.log[host.log.size() - 2].first, "T1965");
        EXPECT_EQ(host.Last(), "T1964");
      } else {
        EXPECT_EQ(host.Last(), "T1953" + left);
      }
      EXPECT_EQ(host.log.back().second, 2);
      EXPECT_EQ(host.status, "T1953");
      if (Update_State.abort != 1)
        for (auto& l : host.log) ADD_FAILURE() << l.first;
    }
  }
}

// A Cancel while the CV set is written: the sound is whole, the CVs below the one
// being written are the project's, the ones from it on perhaps still the decoder's.
TEST_F(SoundLoad, CancelDuringTheCvSetSaysUpToWhichCvItIsTheProjects) {
  for (int type : {2, 4}) {
    SCOPED_TRACE(type);
    sim.cvs = {{8, 13}, {7, 42}, {250, 3}};
    sim.writes.clear();
    LoadSound(256);
    CV_Values.assign(1025, "5");
    host.log.clear();
    Update_StartJob(type);
    while (Update_Phase != kUpdateIdle && !(Update_Phase == kUpdateWriteCVs && Update_State.cv == 390))
      Update_Step();
    ASSERT_EQ(Update_Phase, kUpdateWriteCVs);
    Update_Cancel();
    while (Update_Phase != kUpdateIdle) Update_Step();
    ASSERT_GE(host.log.size(), 3u);
    EXPECT_EQ(host.log[host.log.size() - 3].first, "T1953");
    EXPECT_EQ(host.log[host.log.size() - 2].first, "T1963 CV389.");
    EXPECT_EQ(host.Last(), "T1964");
    for (size_t i = host.log.size() - 3; i < host.log.size(); ++i) EXPECT_EQ(host.log[i].second, 2);
    EXPECT_EQ(host.status, "T1953");
    EXPECT_TRUE(LeftUpdateMode(type));
  }
}

// A Cancel while the decoder is about to answer a CV's write: the write's answer is still
// taken, so the CV named is the last one the decoder acknowledged, not the one before it.
TEST_F(SoundLoad, CancelDuringACvWriteNamesTheLastAcknowledgedCv) {
  for (int type : {2, 4}) {
    SCOPED_TRACE(type);
    sim.cvs = {{8, 13}, {7, 42}, {250, 3}};
    port->answer_delay_ms = 0;
    host.cancelAtPhase = -1;
    LoadSound(256);
    CV_Values.assign(1025, "5");
    host.log.clear();
    Update_StartJob(type);
    while (Update_Phase != kUpdateIdle && !(Update_Phase == kUpdateWriteCVs && Update_State.cv == 309))
      Update_Step();
    ASSERT_EQ(Update_Phase, kUpdateWriteCVs);
    // The answers now take a moment, and Cancel is pressed once CV309's write went out,
    // while its answer is awaited.
    port->answer_delay_ms = 15;
    struct CancelAfterWrite : RecordingHost {
      const DidazUpdateSim* sim = nullptr;
      int CancelClicked() override { return !sim->writes.empty() && sim->writes.back().first >= 309; }
    } cancelling;
    cancelling.sim = &sim;
    Update_Host = &cancelling;
    while (Update_Phase != kUpdateIdle) Update_Step();
    Update_Host = &host;
    const auto& log = cancelling.log;
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3].first, "T1953");
    EXPECT_EQ(log[log.size() - 2].first, "T1963 CV309.");
    EXPECT_EQ(log.back().first, "T1964");
    EXPECT_EQ(sim.writes.back().first, 309) << "nothing is written after the Cancel";
    EXPECT_TRUE(LeftUpdateMode(type));
  }
}


}  // namespace
