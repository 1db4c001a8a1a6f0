// CV access, the cab's loco and the power restore against the simulated DIDAZ
// in-process on the fake clock.

#include <gtest/gtest.h>

#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "gui/gui.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/wexabin/wexabin.h"
#include "support/debug_log.h"

namespace {

// Time in these tests is the simulation's fake clock in milliseconds.
int64_t Now() { return FakeClock::now_ms; }

using DebugLog = Test_DebugLog;

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  // Counts matches that do not overlap, because the search resumes after each match; "aaaa" holds
  // "aa" twice.
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) n++;
  return n;
}

// Online, with the first track query done (sequence numbers 0..2 used).
struct Online {
  FakeDidaz st;
  Online() {
    EXPECT_EQ(st.Connect(), 1);
    // The first poll uses sequence number 2, so the next CV request goes out with 3, as the wire
    // check below expects.
    System_Poll(0, 0);
  }
  // Returns the data bytes of the newest request as hex.
  std::string LastRequest() { return st.sim.RequestHex().back(); }
};

// Online, with a device that leaves CV requests unanswered: two retries, `pauseMs` apart.
struct SilentCv : Online {
  explicit SilentCv(int pauseMs) {
    // The CV command goes unanswered; a retry count of 2 means three tries in all, pauseMs apart.
    st.sim.mute.insert(0x13);
    Settings.vkrb_cv_prog_read_retry = 2;
    Settings.vkrb_cv_prog_read_t = pauseMs;
  }
};

TEST(WexabinCv, ReadOnTheProgrammingTrack) {
  Online on;
  on.st.sim.cvs[8] = 62;
  int value = 0, abort = 0;
  // The request is given address 3, but a read on the programming track sends address 0.
  ASSERT_EQ(WEXABIN_ReadCV(3, 8, value, abort), 1);
  EXPECT_EQ(value, 62);
  EXPECT_EQ(abort, 0);
  const std::string& w = on.st.port->written;
  // The last 12 bytes written are the newest frame.
  EXPECT_EQ(Hex(w.substr(w.size() - 12)), "01 01 03 10 30 13 80 00 00 08 33 17");  // sequence 3, address 0
  EXPECT_EQ(CS_Interface.prog_track_active, 1);
}

TEST(WexabinCv, TheResultAfterItsAcknowledgementHoweverItArrives) {
  // The acknowledgement must be taken first and the result after it, however the two are cut into
  // reads.
  const std::string ack = DidazFrame(4, {0x10, 0x13, 0x00});
  const std::string result = Unhex("01 01 05 20 13 80 00 00 08 00 91 00 7C 17");
  struct Row {
    const char* what;
    void (*push)(DidazFakeSerial&, const std::string& ack, const std::string& result);
  } rows[] = {
      {"apart", [](DidazFakeSerial& p, const std::string& a, const std::string& r) { p.Push(a, 5), p.Push(r, 40); }},
      {"in one write", [](DidazFakeSerial& p, const std::string& a, const std::string& r) { p.Push(a + r, 5); }},
      {"in pieces of two bytes",
       [](DidazFakeSerial& p, const std::string& a, const std::string& r) {
         std::string all = a + r;
         for (size_t i = 0; i < all.size(); i += 2) p.Push(all.substr(i, 2), 5 + int(i));
       }},
      {"after garbage and a spoiled frame",
       [](DidazFakeSerial& p, const std::string& a, const std::string& r) {
         std::string spoiled = r;
         // Changing the checksum byte spoils this copy of the result, so the reader has to skip
         // it.
         spoiled[spoiled.size() - 2] ^= 0x40;
         p.Push("\x55\x17\x01\x33" + a, 5);
         // 01 01 99 is a false start that must give way to the real result behind it.
         p.Push(spoiled + "\x01\x01\x99" + r, 20);
       }},
  };
  for (const Row& row : rows) {
    Online on;
    // The simulator stays silent, so only the pushed bytes answer the request.
    on.st.sim.mute.insert(0x13);
    row.push(*on.st.port, ack, result);
    int value = 0, abort = 0;
    EXPECT_EQ(WEXABIN_ReadCV(0, 8, value, abort), 1) << row.what;
    // The result carries 0x91, which is 145.
    EXPECT_EQ(value, 145) << row.what;
  }
}

TEST(WexabinCv, ASilentCvIsRetriedWithTrackQueriesBetween) {
  DebugLog log;
  SilentCv on(50);
  const size_t from = on.st.sim.requests.size();
  int value = 0, abort = 0;
  EXPECT_EQ(WEXABIN_ReadCV(0, 17, value, abort), 0);
  EXPECT_EQ(abort, 0);
  // CV, queries, CV, queries, CV.
  std::string order;
  std::vector<std::string> req = on.st.sim.RequestHex();
  for (size_t i = from; i < req.size(); i++) {
    // Characters 3 and 4 of the hex text are the command byte; runs of the same kind collapse into
    // one letter, so several queries in a pause show as one q.
    char kind = req[i].substr(3, 2) == "13" ? 'C' : req[i].substr(3, 2) == "0B" ? 'q' : '?';
    if (order.empty() || order.back() != kind) order += kind;
  }
  // Three CV tries, with track queries in each of the two pauses.
  EXPECT_EQ(order, "CqCqC");
  EXPECT_EQ(on.st.sim.Count(0x13), 3);
  const std::string text = log.Text();
  // Each of the three tries logs one timeout.
  EXPECT_EQ(Occurrences(text, "timeout (1) !"), 3);
  EXPECT_NE(text.find("WEXABIN_ReadCV cv=17 r=2 ... "), std::string::npos);
  EXPECT_NE(text.find("  -> abort r=2/2 !"), std::string::npos);
}

TEST(WexabinCv, EscEndsTheAccessAtOnce) {
  Online on;
  on.st.sim.mute.insert(0x13);
  Settings.vkrb_cv_prog_read_retry = 2;
  gui::ClearEvents();
  // Esc is queued before the call, so the access sees it after the first try and sends no second
  // one.
  gui::PostMenuEvent(0, kShortcutEscMain);
  int value = 0, abort = 0;
  int64_t t0 = Now();
  EXPECT_EQ(WEXABIN_ReadCV(0, 17, value, abort), 0);
  EXPECT_EQ(abort, 1);
  EXPECT_EQ(System_UserAbort, 1);  // stays set for the caller
  EXPECT_EQ(on.st.sim.Count(0x13), 1);
  EXPECT_LT(Now() - t0, 100);
}

// Esc in the pause after a try that timed out ends the access there: no further try goes out.
TEST(WexabinCv, EscInThePauseBetweenTriesEndsTheAccess) {
  DebugLog log;
  SilentCv on(2000);
  int queries = 0;
  on.st.sim.on_request = [&](const std::vector<uint8_t>& req) {
    // Posts Esc when the first track query goes out, which happens inside the first 2000 ms pause.
    if (req[1] == 0x0B && ++queries == 1) gui::PostMenuEvent(0, kShortcutEscMain);
  };
  gui::ClearEvents();
  int value = 0, abort = 0;
  EXPECT_EQ(WEXABIN_ReadCV(0, 17, value, abort), 0);
  EXPECT_EQ(abort, 1);
  EXPECT_EQ(on.st.sim.Count(0x13), 1);
  // Exactly one query means the pause ended as soon as Esc was seen.
  EXPECT_EQ(queries, 1);
  EXPECT_NE(log.Text().find("WEXABIN_ReadCV cv=17 user abort !"), std::string::npos);
}

// A page selection the device leaves unanswered says nothing of the decoder: the CVs that
// need the page fail without the advice to choose another family. A decoder that refuses the
// page registers gets that advice, once for the transfer however many CVs it tried.
TEST(WexabinCv, OnlyARefusedPageSelectionAdvisesAnotherFamily) {
  const struct {
    const char* what;
    int mute, pageRegisters, advised;
  } rows[] = {{"unanswered", 1, 1, 0}, {"refused by the decoder", 0, 0, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Online on;
    if (r.mute) on.st.sim.mute.insert(0x13);
    on.st.sim.page_registers = r.pageRegisters;
    Decoder_Typ = 1;  // every CV of the family depends on the page, which is not known
    int advised = 0;
    {
      // The advice is counted inside the transfer's scope, so it is checked before the transfer
      // object is destroyed.
      SystemTransfer transfer("read");
      for (int cv : {12, 13}) {
        int address = 3, value = 0;
        EXPECT_EQ(System_ReadCVPaged(address, cv, value, 0, 1), 0);
      }
      // Reads view 2 until the first empty row and counts the lines equal to Lang(1577).
      for (int row = 0; !CommLogText(2, row).empty(); row++) advised += CommLogText(2, row) == Lang(1577) ? 1 : 0;
    }
    EXPECT_EQ(advised, r.advised);
    // Resets the global so that the next row and later tests start from 0.
    Decoder_Typ = 0;
  }
}

TEST(WexabinCv, OnTheMainAReadNeedsTheFirmware) {
  for (int firmware : {0x4050, 0x4051}) {
    FakeDidaz st;
    st.sim.firmware = firmware;
    ASSERT_EQ(st.Connect(), 1);
    CS_PoM = 1;
    st.sim.cvs[1] = 3;
    int value = 0, abort = 0;
    // Firmware 0x4050 refuses a read on the main without sending anything; 0x4051 sends it.
    EXPECT_EQ(WEXABIN_ReadCV(3, 1, value, abort), firmware == 0x4051 ? 1 : 0);
    EXPECT_EQ(st.sim.Count(0x13), firmware == 0x4051 ? 1 : 0);
    // On the main the loco address goes into the request: 80 03 here against 80 00 on the
    // programming track.
    if (firmware == 0x4051) { EXPECT_EQ(st.sim.RequestHex().back(), "10 13 80 03 00 01"); }
    EXPECT_EQ(CS_Interface.prog_track_active, 0);
    CS_PoM = 0;
  }
}

TEST(WexabinCv, WritesAndTheDevicesErrors) {
  DebugLog log;
  Online on;
  int abort = 0;
  EXPECT_EQ(WEXABIN_WriteCV(0, 29, 6, abort), 1);
  // CV 29 is 0x1D, and the value 6 follows it.
  EXPECT_EQ(on.LastRequest(), "10 13 80 00 00 1D 06");
  EXPECT_EQ(on.st.sim.cvs[29], 6);
  CS_PoM = 1;
  EXPECT_EQ(WEXABIN_WriteCV(1234, 3, 7, abort), 1);  // on the main at any firmware
  // 1234 is 0x04D2: the high byte 04 combined with 0x80 gives 84, and the low byte D2 follows.
  EXPECT_EQ(on.LastRequest(), "10 13 84 D2 00 03 07");
  CS_PoM = 0;
  on.st.sim.cv_error = 1;
  // Error code 1 has a text of its own, while error code 5 is logged with only its number.
  EXPECT_EQ(WEXABIN_WriteCV(0, 30, 1, abort), 0);
  on.st.sim.cv_error = 5;
  on.st.sim.cv_error_short = 1;
  int value = 0;
  EXPECT_EQ(WEXABIN_ReadCV(0, 30, value, abort), 0);
  const std::string text = log.Text();
  EXPECT_NE(text.find("WEXABIN_WriteCV cv=29 v=6 r=0 ... "), std::string::npos);
  EXPECT_NE(text.find("WEXABIN_WriteCV adr=1234 cv=3 v=7 r=0 ... "), std::string::npos);
  EXPECT_NE(text.find(" err=1 ! (not a valid address)"), std::string::npos);
  EXPECT_NE(text.find(" err=5 !"), std::string::npos);
}

TEST(WexabinCv, ShortAnswersAreWrongAnswers) {
  struct {
    int cmd, keep;
    const char* line;
  } rows[] = {{0x13, 5, "wrong answer (2) !"}, {0x13, 9, "v=0 r=1 ok"}, {0x08, 6, "wrong answer !"},
              {0x0B, 5, "wrong answer !"}};
  for (const auto& r : rows) {
    DebugLog log;
    Online on;
    on.st.sim.short_answer[r.cmd] = r.keep;
    // The status is preset to 77 to show that a short query answer leaves it unchanged.
    CS_Interface.status[0] = 77;
    int value = 0, abort = 0;
    if (r.cmd == 0x13) { EXPECT_EQ(WEXABIN_ReadCV(0, 8, value, abort), r.keep == 9 ? 1 : 0); }
    if (r.cmd == 0x08) { EXPECT_EQ(WEXABIN_GetLoco(Loco_State), 0); }  // not an answer
    if (r.cmd == 0x0B) {
      EXPECT_EQ(WEXABIN_TrackPwrQuery(abort), 0);
      EXPECT_EQ(CS_Interface.status[0], 77);
    }
    EXPECT_NE(log.Text().find(r.line), std::string::npos) << r.cmd << " " << r.keep;
  }
}

// The upper functions come with the 14-data-byte answer, whichever checksum it carries.
TEST(WexabinLoco, ReadsTheLocoWithAndWithoutTheUpperFunctions) {
  struct {
    int longForm, crc16;
  } rows[] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
  for (const auto& r : rows) {
    const int longForm = r.longForm;
    Online on;
    DidazSim& s = on.st.sim;
    s.loco_long = longForm;
    s.loco_crc16 = r.crc16;
    // The top bit is the stop flag, and step 5 reads as speed 40: 8 per step, as step 10 is speed
    // 80 further down.
    s.loco_speed = 0x85;                       // stop, step 5
    s.loco_flags = 0x80 | 0x20 | 0x10 | 0x08;  // MAN, backward, F0, 28 steps
    s.loco_f1 = 0x81;
    s.loco_f2 = 0x0F;
    s.loco_f3 = 0x01;
    s.loco_f4 = 0x80;
    LocoStateRecord loco;
    loco.address = 1234;
    loco.name = "old";
    EXPECT_EQ(WEXABIN_GetLoco(loco), 1);
    EXPECT_EQ(on.LastRequest(), "10 08 84 D2");
    // Reading the loco clears the name it had before.
    EXPECT_EQ(loco.name, "");
    EXPECT_EQ(loco.speed, 40);
    EXPECT_EQ(loco.stop, 1);
    EXPECT_EQ(loco.man, 1);
    EXPECT_EQ(loco.direction, 1);
    // Flag bits 2–3 hold 2 here (0x08), which reads as step code 2, as in the step-code table
    // below.
    EXPECT_EQ(loco.steps_code, 2);
    std::string fn;
    for (int i = 0; i <= 28; i++) fn += char('0' + loco.fn[i]);
    // F0, F1..F8, F9..F12, F13..F20, F21..F28
    EXPECT_EQ(fn.substr(0, 13), "1" "10000001" "1111") << "crc16 " << r.crc16;
    // f3 = 0x01 sets F13 and f4 = 0x80 sets F28, but only when the answer is the long form.
    EXPECT_EQ(fn.substr(13), longForm ? "10000000" "00000001" : "00000000" "00000000") << "crc16 " << r.crc16;
  }
}

TEST(WexabinLoco, StepCodesBothWays) {
  Online on;
  struct {
    int bits, code;
  } rows[] = {{0, 3}, {1, 0}, {2, 2}, {3, 3}};
  for (const auto& r : rows) {
    on.st.sim.loco_flags = uint8_t(r.bits << 2);
    LocoStateRecord loco;
    WEXABIN_GetLoco(loco);
    EXPECT_EQ(loco.steps_code, r.code) << r.bits;
  }
  struct {
    int code;
    const char* flags;
  } out[] = {{0, "04"}, {1, "08"}, {2, "08"}, {3, "0C"}};
  for (const auto& r : out) {
    LocoStateRecord loco;
    loco.steps_code = r.code;
    WEXABIN_LocoControl(loco, loco);
    // Characters 15 and 16 are the sixth byte, the flags.
    EXPECT_EQ(on.LastRequest().substr(15, 2), r.flags) << r.code;
  }
}

TEST(WexabinLoco, DrivesTheLoco) {
  Online on;
  LocoStateRecord loco;
  loco.address = 3;
  loco.speed = 80;  // step 10
  loco.direction = 0;
  loco.steps_code = 3;
  loco.fn[1] = 1;
  EXPECT_EQ(WEXABIN_LocoControl(loco, loco), 1);  // the device acknowledged it
  // Speed 80 becomes step 0A, steps code 3 becomes flags 0C, and fn[1] becomes the 01 that
  // follows.
  EXPECT_EQ(on.LastRequest(), "10 03 80 03 0A 0C 01 00 00 00");
  EXPECT_EQ(on.st.sim.loco_speed, 0x0A);
  loco.stop = 1;
  WEXABIN_LocoControl(loco, loco);
  // The stop sets the top bit of the speed byte: 0A becomes 8A.
  EXPECT_EQ(on.LastRequest(), "10 03 80 03 8A 0C 01 00 00 00");
  // Old firmware: F0..F12 and a stop as speed 0.
  CS_Interface.functions = 12;
  CS_Interface.firmware = 0x3D05;
  WEXABIN_LocoControl(loco, loco);
  // The request shrinks to eight bytes, and the stop is sent as speed 00.
  EXPECT_EQ(on.LastRequest(), "10 03 80 03 00 0C 01 00");
}

TEST(WexabinLoco, AfterACvAccessTheNextLocoAccessRestoresThePower) {
  Online on;
  int value = 0, abort = 0;
  WEXABIN_ReadCV(0, 1, value, abort);
  LocoStateRecord loco;
  WEXABIN_GetLoco(loco);
  std::vector<std::string> req = on.st.sim.RequestHex();
  ASSERT_GE(req.size(), 2u);
  // The CV access left the track in programming state, so the loco access first sends track on
  // again.
  EXPECT_EQ(req[req.size() - 2], "10 02 02");  // track on again, as it was
  EXPECT_EQ(req.back().substr(0, 5), "10 08");
  WEXABIN_LocoControl(loco, loco);
  // A second loco access does not repeat the track-on request.
  EXPECT_EQ(on.st.sim.Count(0x02), 2);  // once only: the detection's and this one
}

}  // namespace
