// The Z21 packet codec: the bytes of every message sent, the fields read.

#include <gtest/gtest.h>

#include "sim/vk40_sim.h"
#include "station/core/loco_state.h"
#include "station/z21/z21_packet.h"

namespace {

// Hex text of the encoded packet, so every expectation can be written as the byte string seen on
// the wire.
std::string Wire(const RocoZ21_Packet& p) { return Hex(RocoZ21_Encode(p)); }

// Starts from Loco_InitState so unset fields hold their defaults, then stores the step as speed
// times 8: step 28 gives speed 224, which the drive and parse tests compare against.
LocoStateRecord Loco(int address, int stepsCode, int step, int direction = 0) {
  LocoStateRecord l;
  Loco_InitState(l);
  l.address = address;
  l.steps_code = stepsCode;
  l.speed = step * 8;
  l.direction = direction;
  return l;
}

// Each row pairs a built packet with its expected bytes. The function and drive packets are built
// before the table because their builders fill an out-parameter instead of returning a packet.
TEST(Z21Packet, MessagesOnTheWire) {
  LocoStateRecord f = Loco(3, 3, 0);
  f.fn[0] = f.fn[4] = 1;
  RocoZ21_Packet fn;
  // Function group 0x20 from a record with F0 and F4 on, for the short address 3.
  RocoZ21_LocoFunctions(0x20, f, fn);
  RocoZ21_Packet drive;
  RocoZ21_LocoDrive(Loco(3, 2, 28), drive);
  struct Row {
    RocoZ21_Packet p;
    const char* hex;
  } rows[] = {
      {RocoZ21_Simple(0x10), "04 00 10 00"},
      {RocoZ21_Simple(0x30), "04 00 30 00"},
      {RocoZ21_BroadcastFlags(0x00040105), "08 00 50 00 05 01 04 00"},
      {RocoZ21_RailComGet(3), "07 00 89 00 01 03 00"},
      {RocoZ21_TrackPower(1), "07 00 40 00 21 81 A0"},
      {RocoZ21_TrackPower(0), "07 00 40 00 21 80 A1"},
      {RocoZ21_Stop(), "06 00 40 00 80 80"},
      {RocoZ21_CvRead(1), "09 00 40 00 23 11 00 00 32"},
      {RocoZ21_CvWrite(1, 3), "0A 00 40 00 24 12 00 00 03 35"},
      {RocoZ21_PomRead(3, 29), "0C 00 40 00 E6 30 C0 03 E4 1C 00 ED"},
      {RocoZ21_PomWrite(3, 29, 6), "0C 00 40 00 E6 30 C0 03 EC 1C 06 E3"},
      {RocoZ21_LocoInfoRequest(128), "09 00 40 00 E3 F0 C0 80 53"},
      {RocoZ21_LocoInfoRequest(127), "09 00 40 00 E3 F0 00 7F 6C"},
      {drive, "0A 00 40 00 E4 12 00 03 9F 6A"},
      {fn, "0A 00 40 00 E4 20 00 03 18 DF"},
      {RocoZ21_Turnout(1, 1, 1), "09 00 40 00 53 00 04 89 DE"},
      {RocoZ21_Turnout(1, 1, 0), "09 00 40 00 53 00 04 81 D6"},
      {RocoZ21_Turnout(1, 0, 1), "09 00 40 00 53 00 04 88 DF"},
  };
  // Every row is checked, so one wrong builder fails only its own row.
  for (const Row& r : rows) EXPECT_EQ(Wire(r.p), r.hex);
}

// Each row gives a steps code, a step and a direction, and the drive byte expected for them.
TEST(Z21Packet, DriveByteKeepsTheStepInsideTheMode) {
  struct Row {
    int stepsCode, step, direction;
    int byte;
  } rows[] = {
      {2, 0, 0, 0x80},  {2, 1, 0, 0x82},  {2, 2, 0, 0x92},  {2, 3, 0, 0x83},   {2, 27, 0, 0x8F},
      {2, 28, 0, 0x9F}, {2, 29, 0, 0x9F}, {2, 60, 1, 0x1F}, {0, 14, 0, 0x8F},  {0, 15, 0, 0x8F},
      {1, 20, 0, 0x8F}, {3, 1, 1, 0x02},  {3, 126, 0, 0xFF}, {3, 127, 0, 0xFF}, {3, 0, 1, 0x00},
  };
  // A step past the top of its mode gives the same byte as the top step. With code 2, steps 28 and
  // 29 both give 0x9F; with code 0, 14 and 15 give 0x8F; with code 3, 126 and 127 give 0xFF. Code
  // 1 at step 20 also gives 0x8F.
  for (const Row& r : rows)
    EXPECT_EQ(RocoZ21_DriveByte(Loco(3, r.stepsCode, r.step, r.direction)), r.byte)
        << "code " << r.stepsCode << " step " << r.step;
}

// Address 200 with code 3 takes the long-address form. Each of the six groups from
// kZ21FunctionGroups is encoded from the same record and compared with its own packet.
TEST(Z21Packet, FunctionGroupsAndLongAddresses) {
  LocoStateRecord l = Loco(200, 3, 0);
  for (int i : {5, 12, 13, 20, 21, 28, 29, 31}) l.fn[i] = 1;
  RocoZ21_Packet p;
  const char* want[] = {"0A 00 40 00 E4 20 C0 C8 00 CC", "0A 00 40 00 E4 21 C0 C8 01 CC",
                        "0A 00 40 00 E4 22 C0 C8 08 C6", "0A 00 40 00 E4 23 C0 C8 81 4E",
                        "0A 00 40 00 E4 28 C0 C8 81 45", "0A 00 40 00 E4 29 C0 C8 05 C0"};
  for (int i = 0; i < 6; i++) {
    RocoZ21_LocoFunctions(kZ21FunctionGroups[i], l, p);
    EXPECT_EQ(Wire(p), want[i]);
  }
}

// Wraps raw X-bus bytes in a packet, in the same form as the station's reports.
RocoZ21_Packet Info(std::initializer_list<uint8_t> bytes) { return RocoZ21_X(bytes); }

// Rows list a loco report and the address, steps code, direction and step it must yield.
TEST(Z21Packet, LocoInfoIsParsed) {
  struct Row {
    RocoZ21_Packet p;
    int address, stepsCode, direction, step;
  } rows[] = {
      {Info({0xEF, 0x00, 0x03, 0x02, 0x9F, 0x00}), 3, 2, 0, 28},
      {Info({0xEF, 0x00, 0x03, 0x02, 0x8F, 0x00}), 3, 2, 0, 27},
      {Info({0xEF, 0x00, 0x03, 0x02, 0x11, 0x00}), 3, 2, 1, 0},
      {Info({0xEF, 0x00, 0x03, 0x02, 0x28, 0x00}), 3, 2, 1, 40},
      {Info({0xEF, 0x00, 0x03, 0x00, 0x8F, 0x00}), 3, 0, 0, 14},
      {Info({0xEF, 0xC0, 0xC8, 0x04, 0x01, 0x00}), 200, 3, 1, 0},
      {Info({0xEF, 0xC0, 0xC8, 0x04, 0xFF, 0x00}), 200, 3, 0, 126},
  };
  for (const Row& r : rows) {
    // The record starts as address 1, code 3, step 0, so every field checked must come from the
    // report itself.
    LocoStateRecord l = Loco(1, 3, 0);
    RocoZ21_ParseLocoInfo(r.p, l);
    EXPECT_EQ(l.address, r.address);
    EXPECT_EQ(l.steps_code, r.stepsCode);
    EXPECT_EQ(l.direction, r.direction);
    EXPECT_EQ(l.speed, r.step * 8) << Wire(r.p);
  }
}

// DB5..DB8 of a loco report are optional: a report tells the functions of the bytes it
// carries, and leaves the others as the cab knew them (known on stays on, unknown stays unknown).
TEST(Z21Packet, LocoInfoFunctionsAndTheirOptionalBytes) {
  // Each row is a report cut after a different data byte, from DB4 through DB8.
  const struct {
    const char* what;
    RocoZ21_Packet p;
    // Functions at or above this count are not in the report and must keep their earlier state.
    int carried;  // functions F0..F(carried - 1) are told
  } rows[] = {
      {"through DB4", Info({0xEF, 0x00, 0x03, 0x04, 0x80, 0x12}), 5},
      {"through DB5", Info({0xEF, 0x00, 0x03, 0x04, 0x80, 0x12, 0x81}), 13},
      {"through DB6", Info({0xEF, 0x00, 0x03, 0x04, 0x80, 0x12, 0x81, 0x01}), 21},
      {"through DB7", Info({0xEF, 0x00, 0x03, 0x04, 0x80, 0x12, 0x81, 0x01, 0x80}), 29},
      {"through DB8", Info({0xEF, 0x00, 0x03, 0x04, 0x80, 0x12, 0x81, 0x01, 0x80, 0x04}), 32},
  };
  // F0, F2 (DB4), F5 and F12 (DB5), F13 (DB6), F28 (DB7), F31 (DB8) on.
  auto reportedOn = [](int f) { return f == 0 || f == 2 || f == 5 || f == 12 || f == 13 || f == 28 || f == 31; };
  // Every length is parsed twice: once with all functions on and sent, once with all off and
  // marked unknown.
  for (const auto& r : rows) {
    // kLocoFnUnknown in fn_sent marks a function whose state the cab has not learnt yet.
    for (const uint8_t before : {uint8_t(1), kLocoFnUnknown}) {
      LocoStateRecord l = Loco(3, 3, 0);
      for (int f = 0; f < 32; f++) {
        l.fn[f] = before == 1 ? 1 : 0;
        l.fn_sent[f] = before;
      }
      RocoZ21_ParseLocoInfo(r.p, l);
      for (int f = 0; f < 32; f++) {
        const int told = reportedOn(f) ? 1 : 0;
        // A told function takes the report's bit, and an untold one keeps what the record held
        // before.
        EXPECT_EQ(l.fn[f], f < r.carried ? told : (before == 1 ? 1 : 0)) << r.what << " F" << f << " before " << int(before);
        // fn_sent follows the same rule: told functions take the reported value, untold ones keep
        // 1 or stay unknown.
        EXPECT_EQ(l.fn_sent[f], f < r.carried ? told : before) << r.what << " F" << f << " before " << int(before);
      }
    }
  }
  // Shorter than DB4: the record stays as it was.
  LocoStateRecord l = Loco(3, 3, 0);
  // Address 7 differs from the report's 3, so an unchanged address shows the short report was not
  // applied at all.
  l.address = 7;
  RocoZ21_ParseLocoInfo(Info({0xEF, 0x00, 0x03, 0x04, 0x80}), l);
  EXPECT_EQ(l.address, 7);
}

// Worked values: bytes 0x42 and 0x01 give 142, shown as "1.42", and 105 is shown as "1.5". A
// hardware code that is not in the table gives the name "Unknown" and zero outputs.
TEST(Z21Packet, FirmwareAndHardware) {
  EXPECT_EQ(RocoZ21_FirmwareValue(0x42, 0x01), 142);
  EXPECT_EQ(RocoZ21_FirmwareValue(0x41, 0x01), 141);
  EXPECT_EQ(RocoZ21_FirmwareText(142), "1.42");
  EXPECT_EQ(RocoZ21_FirmwareText(105), "1.5");
  EXPECT_EQ(std::string(RocoZ21_Hardware(0x203).name), "z21 weiss (ab 2013)");
  EXPECT_EQ(RocoZ21_Hardware(0x203).outputs, 1);
  EXPECT_EQ(RocoZ21_Hardware(0x200).outputs, 2);
  EXPECT_EQ(std::string(RocoZ21_Hardware(0x999).name), "Unknown");
  EXPECT_EQ(RocoZ21_Hardware(0x999).outputs, 0);
}

// The buffer holds a 5-byte packet followed by 5 bytes whose length field declares 6.
TEST(Z21Packet, SplitTakesOnlyWhatFits) {
  const std::string d = Unhex("05 00 40 00 61 06 00 99 00 00");
  const auto* b = reinterpret_cast<const uint8_t*>(d.data());
  RocoZ21_Packet p;
  int next = 0;
  // The first packet fits, so Split returns it and sets next to 5, the offset of the following
  // packet.
  EXPECT_EQ(RocoZ21_Split(b, int(d.size()), 0, p, next), kZ21Packet);
  EXPECT_EQ(next, 5);
  // The formatted packet shows the header, the length and the first data byte. The last line of
  // this test shows a packet without data as "-".
  EXPECT_EQ(RocoZ21_Format_Packet(p), "[h=0040 n=5 :61]");
  EXPECT_EQ(RocoZ21_Split(b, int(d.size()), 5, p, next), kZ21BadLength) << "DataLen 6 past the 5 bytes left";
  // Three bytes cannot hold the 4-byte header, so this is a bad length.
  EXPECT_EQ(RocoZ21_Split(b, 3, 0, p, next), kZ21BadLength);
  const std::string tiny = Unhex("03 00 40 00");
  // A declared length of 3 is shorter than the header itself, so it is refused even though 4 bytes
  // are there.
  EXPECT_EQ(RocoZ21_Split(reinterpret_cast<const uint8_t*>(tiny.data()), 4, 0, p, next), kZ21BadLength);
  std::string big = Unhex("5C 02 40 00") + std::string(600, '\0');
  // The declared length equals the 604 bytes built here, which is more than a packet may hold.
  // Split reports kZ21TooLong but still moves next past the whole packet, so the caller can skip
  // it.
  EXPECT_EQ(RocoZ21_Split(reinterpret_cast<const uint8_t*>(big.data()), int(big.size()), 0, p, next), kZ21TooLong);
  EXPECT_EQ(next, 604);
  EXPECT_EQ(RocoZ21_Format_Packet(RocoZ21_Simple(0x10)), "[h=0010 n=4 :-]");
}

}  // namespace
