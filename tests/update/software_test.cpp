// Decoder software through the simulated DIDAZ on the in-process port and the
// fake clock: update mode, item selection, the block upload with its retries,
// and the GLT flow of the other decoders.
#include <algorithm>
#include <cstdio>

#include "update_fixture.h"

namespace {

using SoftwareUpload = UpdateTest;

TEST(UpdateLink, AnswerBitsAndChecksums) {
  for (int b : {0x08, 0x0A, 0x28, 0x88}) EXPECT_EQ(VKRB_IsPositive(b), 1) << b;
  for (int b : {0x00, 0x09, 0x48, -1}) EXPECT_EQ(VKRB_IsPositive(b), 0) << b;
  EXPECT_EQ(VKRB_Crc8("123456789", 0), 0xA1);
  const std::string start = VKRB_SusiStartFrame(), end = VKRB_SusiEndFrame();
  EXPECT_EQ(start, std::string("\0\0\0\0\x01\x04\x55\xAA\xC7", 9));
  EXPECT_EQ(end, std::string("\0\0\0\0\0\x07\x55\xAA\0\xC1", 10));
  EXPECT_EQ(VKRB_SusiReadFrame(249).size(), 12u);
  EXPECT_EQ(VKRB_SusiWriteFrame(0, 3).size(), 13u);
  EXPECT_EQ(VKRB_SusiBlockFrame(2, std::string(256, 'x')).substr(7, 4), std::string("\0\0\x02\0", 4));
  EXPECT_EQ(VKRB_SoftwareBlock(300, "\x01\x02"), std::string("\x2C\x01\x02\x2F", 4));
}

TEST_F(SoftwareUpload, UpdateModeReplies) {
  // The answer to KIRAB_EIN, in one write or in pieces.
  const struct {
    std::vector<std::string> writes;
    UpdatePhase phase;
    const char* line;
  } cases[] = {
      {{"OK\r"}, kUpdatePrepare, "DIDAZ ok !"},
      {{"\x15OK\r"}, kUpdatePrepare, "DIDAZ ok !"},
      {{"\x15", "OK", "\r"}, kUpdatePrepare, "DIDAZ ok !"},
      {{"OK"}, kUpdateFinish, "DIDAZ timeout !"},
      {{}, kUpdateFinish, "DIDAZ timeout !"},
      {{"NO\r"}, kUpdateFinish, "DIDAZ T1102"},
      {{std::string(300, 'x')}, kUpdateFinish, "DIDAZ T1102"},
  };
  UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 64)}});
  for (const auto& c : cases) {
    host.log.clear();
    device.update_mode = [&](const std::string& bytes) {
      return bytes.find("KIRAB_EIN") != std::string::npos ? c.writes : std::vector<std::string>{};
    };
    Update_StartJob(0);
    Update_Step();
    EXPECT_EQ(Update_Phase, c.phase) << c.line;
    EXPECT_EQ(host.Last(), c.line);
    EXPECT_EQ(port->params.baud, 38400);
    EXPECT_EQ(port->params.stop_bits, 2);
    EXPECT_EQ(port->params.rtscts, 0);
    EXPECT_EQ(port->params.rts, 1);
    VKRB_ClosePort();
  }
}

TEST_F(SoftwareUpload, PortThatCannotBeOpenedEndsAtOnce) {
  port->fail_open = 1;
  UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 64)}});
  Run(0);
  EXPECT_EQ(host.Last(), "DIDAZ COM1 T1101");
  EXPECT_EQ(host.log.back().second, 2);
  EXPECT_TRUE(port->written.empty());
}

TEST_F(SoftwareUpload, TenBlocksOfKindTwoRebuildTheItem) {
  sim.software = 1;
  sim.type_code = 5;
  const std::string data = ItemData(0, 5, 10 * 64);
  UseCollection({{9, "other", 1, 0, 2, ItemData(1, 9, 64)}, {5, "VK 5", 3, 5, 2, data}});
  Run(0);
  EXPECT_EQ(sim.image, data.substr(2));
  ASSERT_EQ(sim.preamble.size(), 3u);
  EXPECT_EQ(sim.preamble[0], 0xFF) << "a first item byte 0 goes out as 0xFF";
  EXPECT_EQ(sim.preamble[1], 0x55);
  EXPECT_EQ(sim.preamble[2], 0xAA);
  EXPECT_EQ(sim.blocks_sent, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Update_State.item, 1);
  EXPECT_EQ(host.selected, 1);
  EXPECT_TRUE(host.Has("T1118 ... ok Block:10/10", 1));
  EXPECT_EQ(host.Last(), "T1115");
  EXPECT_EQ(host.progressMax, 9);
  // Ten blocks never show the estimated duration.
  EXPECT_EQ(host.status.find(" / "), std::string::npos);
  EXPECT_TRUE(LeftUpdateMode(0));
}

TEST_F(SoftwareUpload, NegativeAnswersMoveTheBlockThenEndTheUpload) {
  sim.software = 1;
  sim.block_size = 32;
  UseCollection({{3, "VK", 1, 0, 1, ItemData(4, 3, 20 * 32)}});
  sim.nak_after_block = 5;
  sim.nak_count = 9;
  Run(0);
  EXPECT_EQ(sim.blocks_sent, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 6, 5, 6, 5, 7, 3, 8}));
  EXPECT_TRUE(host.Has("T1118 - T1102", 2));
  EXPECT_TRUE(LeftUpdateMode(0));
  EXPECT_EQ(sim.preamble[0], 3);
}

TEST_F(SoftwareUpload, RetryBelowBlockZeroIsClampedAndAPositiveAnswerResets) {
  sim.software = 1;
  sim.block_size = 32;
  const std::string data = ItemData(1, 3, 6 * 32);
  UseCollection({{3, "VK", 1, 0, 1, data}});
  sim.nak_after_block = 1;
  sim.nak_count = 7;
  Run(0);
  const std::vector<int> head(sim.blocks_sent.begin(), sim.blocks_sent.begin() + 9);
  EXPECT_EQ(head, (std::vector<int>{0, 1, 1, 2, 1, 2, 1, 3, 0}));
  EXPECT_EQ(sim.image, data.substr(2));
  EXPECT_EQ(host.Last(), "T1115");
}

TEST_F(SoftwareUpload, RetriesNeverPassTheLastBlock) {
  // Refusals of the second to last block: the retries +2 and +3 would point
  // beyond the item and end the upload as if all had been taken.
  sim.software = 1;
  UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 4 * 64)}});
  sim.nak_after_block = 2;
  sim.nak_count = 9;
  Run(0);
  EXPECT_EQ(sim.blocks_sent, (std::vector<int>{0, 1, 2, 2, 3, 2, 3, 2, 3, 0, 3}));
  // The failure, then what it leaves: a decoder with part of its new software.
  EXPECT_EQ(host.LastLines(2), (std::vector<std::string>{"T1118 - T1102", "T1954"}));
  EXPECT_EQ(host.log.back().second, 2);
  EXPECT_EQ(host.status, "T1102") << "the status says the job failed, not the time it counted";
  EXPECT_FALSE(host.Has("T1115", 1));
}

TEST_F(SoftwareUpload, MissingAnswersRepeatTheBlockAndTheThirtiethFails) {
  sim.software = 1;
  UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 4 * 64)}});
  sim.mute_blocks = {2};
  Run(0);
  EXPECT_EQ(std::count(sim.blocks_sent.begin(), sim.blocks_sent.end(), 2), 30);
  EXPECT_EQ(host.LastLines(2), (std::vector<std::string>{"T1118 - T1102", "T1954"}));
  // Each miss adds a failure line that the next progress line overwrites, so the
  // earlier progress lines stay: four lines before the block, then one per miss,
  // then what the job leaves.
  EXPECT_EQ(host.log.size(), 4u + 30u + 1u);
  EXPECT_EQ(host.log[5].first, "T1118 ... Block:2/4");
  EXPECT_TRUE(LeftUpdateMode(0));
}

TEST_F(SoftwareUpload, SelectionAndItemFailures) {
  const struct {
    int type;
    std::vector<TestItem> items;
    const char* line;
  } cases[] = {
      {0, {}, "T1881"},   // nothing to load: the device is not even woken
      {0, {{4, "VK4", 1, 0, 2, ItemData(1, 4, 64)}}, "T1120 - T1102"},
      {0, {{3, "VK", 1, 0, 2, ItemData(1, 4, 64)}}, "T1120 - T1124"},
      // Payloads that fill no whole block are refused before the decoder's update begins.
      {0, {{3, "VK", 1, 0, 2, ItemData(1, 3, 65)}}, "T1118 - T1177"},
      {0, {{3, "VK", 1, 0, 1, ItemData(1, 3, 1)}}, "T1118 - T1177"},
      {1, {{7, "GLT", 1, 0, 2, ItemData(1, 7, 65)}}, "T1118 - T1177"},
      {1, {{7, "GLT", 1, 0, 2, ItemData(1, 7, 17)}}, "T1118 - T1177"},
  };
  for (const auto& c : cases) {
    sim.software = 1;
    sim.blocks_sent.clear();
    sim.preamble.clear();
    sim.text_log.clear();
    sim.prep_lines = {"OK\r00000007\rFWPREPOK\r"};
    host.log.clear();
    UseCollection(c.items);
    Run(c.type);
    // The last line is the refusal: nothing says the decoder was changed, as nothing was.
    EXPECT_EQ(host.Last(), c.line) << "nothing was sent: the decoder keeps its software";
    EXPECT_TRUE(sim.blocks_sent.empty()) << c.line;
    EXPECT_TRUE(sim.preamble.empty()) << c.line;
    EXPECT_EQ(sim.text_log.find("GLTFWSTART"), std::string::npos) << c.line;
    if (c.items.empty()) EXPECT_TRUE(port->written.empty());
    else EXPECT_TRUE(LeftUpdateMode(c.type)) << c.line;
  }
}

TEST_F(SoftwareUpload, MissingPreambleAnswer) {
  sim.software = 1;
  UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 64)}});
  device.update_mode = [&](const std::string& bytes) {
    auto out = sim.Feed(bytes);
    if (sim.preamble.size() == 2) out.clear();   // the second preamble byte stays unanswered
    return out;
  };
  Run(0);
  // The loader was started: the decoder may have begun to take the new software.
  EXPECT_EQ(host.LastLines(2), (std::vector<std::string>{"T1120 - T1102 (no ack)", "T1954"}));
}

// The upload's first byte went out and the decoder never answered it: the job cannot say the
// software is incomplete, only that it may be unchanged.
TEST_F(SoftwareUpload, UnansweredFirstByteMayLeaveTheSoftwareUnchanged) {
  sim.software = 1;
  UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 64)}});
  device.update_mode = [&](const std::string& bytes) {
    auto out = sim.Feed(bytes);
    if (!sim.preamble.empty()) out.clear();   // no preamble byte is answered
    return out;
  };
  Run(0);
  EXPECT_EQ(host.LastLines(2), (std::vector<std::string>{"T1120 - T1102 (no ack)", "T1466"}));
  EXPECT_EQ(sim.preamble.size(), 1u);
}

// The other decoders: GLT commands and the packet upload.

TEST_F(SoftwareUpload, GltRunSendsThePayloadInPackets) {
  const std::string data = ItemData(1, 7, 3 * 64);
  UseCollection({{2, "other", 1, 0, 2, ItemData(1, 2, 64)}, {7, "GLT decoder", 2, 1, 2, data}});
  sim.prep_lines = {"OK\r00000007\rFWPREPOK\r"};   // one burst
  Run(1);
  EXPECT_EQ(sim.image, data.substr(2));
  ASSERT_EQ(sim.glt_params.size(), 2u);
  char offset[24], size[12];
  std::snprintf(offset, sizeof offset, "%016X", unsigned(Update_Items[1].offset));
  std::snprintf(size, sizeof size, "%08X", unsigned(Update_Items[1].size));
  EXPECT_EQ(sim.glt_params[0], offset);
  EXPECT_EQ(sim.glt_params[1], size);
  EXPECT_TRUE(host.Has("ID=7", 1));
  EXPECT_TRUE(host.Has("T1120 - GLT decoder (7)", 1));
  EXPECT_TRUE(host.Has("DIDAZ T1180", 1));
  EXPECT_TRUE(host.Has("T1181 ... ok Block:3/3", 1));
  EXPECT_EQ(host.Last(), "T1115");
  EXPECT_EQ(sim.text_log, "GLTFWPREP\nGLTFWSTART\n" + sim.glt_params[0] + "\n" + sim.glt_params[1] + "\nKIRAB_AUS");
}

TEST_F(SoftwareUpload, GltAnswers) {
  const struct {
    std::vector<std::string> lines;
    std::string start;
    const char* last;
    int64_t atLeastMs;
  } cases[] = {
      {{"NODEC\r"}, "", "DIDAZ T1178", 0},
      {{}, "", "GLTFWPREP timeout !", 8000},
      {{"OK\r", "what\r"}, "", "DIDAZ T1102", 0},
      {{"OK\r", "FWPREPOK\r"}, "", "T1120 - T1102", 0},   // no id reported
      {{"00000009\r", "FWPREPOK\r"}, "", "T1120 - T1102", 0},   // no item for that id
      {{"00000007\r", "FWPREPOK\r"}, "SALSAERR\r", "DIDAZ T1102", 0},
      {{"00000007\r", "FWPREPOK\r"}, "DELERR\r", "DIDAZ T1102", 0},
  };
  for (const auto& c : cases) {
    host.log.clear();
    sim.text_log.clear();
    sim.prep_lines = c.lines;
    sim.start_answer = c.start;
    UseCollection({{7, "GLT", 1, 0, 2, ItemData(1, 7, 64)}});
    const int64_t start = FakeClock::now_ms;
    Update_StartJob(1);
    while (Update_Phase != kUpdateIdle && Update_Phase != kUpdateFinish) Update_Step();
    EXPECT_EQ(host.Last(), c.last);
    EXPECT_GE(FakeClock::now_ms - start, c.atLeastMs) << c.last;
    while (Update_Phase != kUpdateIdle) Update_Step();
    EXPECT_TRUE(LeftUpdateMode(1)) << c.last;
    EXPECT_EQ(port->open_, 0);
  }
}

TEST_F(SoftwareUpload, InterfaceTwoEndsTheJobAtOnce) {
  Update_State.interface_ = 2;
  UseCollection({{3, "VK", 1, 0, 2, ItemData(1, 3, 64)}});
  Run(0);
  EXPECT_TRUE(port->written.empty());
  EXPECT_TRUE(host.log.empty());
}

}  // namespace
