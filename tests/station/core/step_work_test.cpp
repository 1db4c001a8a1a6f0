// Work handed to the next wait step: it runs at the start of that step, before the
// step looks for the answer, in the order it was handed over, and at the latest when
// the caller asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/vk40_sim.h"
#include "station/core/link_rules.h"
#include "station/core/system.h"

namespace {

struct StepWork : ::testing::Test {
  void SetUp() override { FakeClock::Install(); }
  void TearDown() override {
    System_RunStepWork();
    FakeClock::Remove();
  }
};

TEST_F(StepWork, RunsAtTheNextStepBeforeItsPassInOrderAndOnRequest) {
  std::string trace;
  System_DuringNextStep([&] { trace += "a"; });
  EXPECT_EQ(trace, "");
  // A second piece runs the pending one first.
  System_DuringNextStep([&] { trace += "b"; });
  EXPECT_EQ(trace, "a");

  int abort = 0;
  const int64_t before = FakeClock::now_ms;
  const int got = System_Wait(
      100,
      [&] {
        trace += "p";
        return 1;
      },
      abort);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(trace, "abp");  // the step did the work, then looked for the answer
  EXPECT_EQ(FakeClock::now_ms - before, 1);  // and still lasted its millisecond

  // Nothing pending: a step has nothing to do, a request runs nothing twice.
  System_Wait(0, [&] { return 0; }, abort);
  System_DuringNextStep([&] { trace += "c"; });
  System_RunStepWork();
  System_RunStepWork();
  EXPECT_EQ(trace, "abpc");
}

// A request sent with the wait leaves at the start of its first step, before any
// pending work, and only once however many steps the answer takes.
TEST_F(StepWork, ARequestLeavesOnceAtTheStartOfTheFirstStep) {
  std::string trace;
  std::vector<int64_t> sentAt, lookedAt;
  System_DuringNextStep([&] { trace += "w"; });
  int abort = 0;
  const int64_t before = FakeClock::now_ms;
  const int got = System_SendAndWait(
      [&] {
        trace += "s";
        sentAt.push_back(FakeClock::now_ms);
      },
      100,
      [&] {
        trace += "p";
        lookedAt.push_back(FakeClock::now_ms);
        return lookedAt.size() == 3 ? 1 : 0;
      },
      abort);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(trace, "swppp");
  EXPECT_EQ(sentAt, std::vector<int64_t>({before}));
  EXPECT_EQ(lookedAt, std::vector<int64_t>({before + 1, before + 2, before + 3}));
}

// Work that waits itself reaches the next step without running twice.
TEST_F(StepWork, WorkThatWaitsDoesNotRunItselfAgain) {
  int runs = 0, abort = 0;
  System_DuringNextStep([&] {
    ++runs;
    int inner = 0;
    System_Wait(0, [] { return 0; }, inner);
  });
  System_Wait(0, [] { return 0; }, abort);
  EXPECT_EQ(runs, 1);
}

}  // namespace
