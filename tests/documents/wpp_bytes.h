#pragma once
// A small hand-made sound project, laid out field by field.

#include <string>

struct WppFixture {
  std::string bytes;
  static constexpr int kTable = 100;        // table offset T
  static constexpr int kCvImage = 2500;     // T + the value at T + 2183
  static constexpr int kTriples = 3600;
  static constexpr int kSamples = 3700;
  static constexpr int kName1 = 3800, kName2 = 3810;
  static constexpr int kScriptNames = 3850;
  static constexpr int kStepTable = 4000;   // P
  static constexpr int kSize = 5200;

  WppFixture() : bytes(kSize, '\0') {
    Put(0, 2, 0x5350);
    Put(4, 1, 0);                 // type from CV250
    Put(5, 4, kTable);
    Put(9, 4, 4242);
    Put(13, 4, kTriples);
    Put(17, 2, 2);
    Put(19, 1, 0xAB);
    Put(28, 4, kSamples);
    Put(32, 2, 2);
    Put(34, 4, kName1);
    Put(38, 4, kName2);
    Put(48, 4, kScriptNames);
    Put(52, 2, 2);
    Put(2331, 2, kStepTable);
    Put(kTable + 2183, 2, kCvImage - kTable);
    for (int n = 1; n <= 1024; ++n) Put(kCvImage + n - 1, 1, n % 200);
    Put(kCvImage + 250 - 1, 1, 6);     // CV250: a sound decoder
    Put(kCvImage + 5 - 1, 1, 55);      // CV5
    // Triples: CV5 with a stale 77, CV277 (1, 20) with the image's value.
    Put(kTriples, 1, 0), Put(kTriples + 1, 1, 4), Put(kTriples + 2, 1, 77);
    Put(kTriples + 3, 1, 1), Put(kTriples + 4, 1, 20), Put(kTriples + 5, 1, 277 % 200);
    Text(Sample(kSamples, 10), "Horn");
    Text(Sample(kSamples + 11, 3), "Gl\xE4nzend");
    Text(kName1, "unknown");
    Text(kName2, "BR 218");
    Put(kScriptNames, 1, 5), Text(kScriptNames + 1, "Start");
    Put(kScriptNames + 7, 1, 9), Text(kScriptNames + 8, "Stop");
    Put(kStepTable + 127, 2, 2);
    int at = kStepTable + 129 + 4;
    Put(at, 1, 2);                                  // script 1: two steps
    Step(at + 8, 1, 10), Step(at + 16, 8, 20);
    at += 24;
    Put(at, 1, 1);                                  // script 2: one step
    Step(at + 8, 13, 30);
    for (int i = 4300; i < kSize; ++i) bytes[size_t(i)] = char(i * 7);   // sound data
  }
  void Put(int at, int width, long value) {
    for (int i = width - 1; i >= 0; --i, value >>= 8) bytes[size_t(at + i)] = char(value & 255);
  }
  void Text(int at, const std::string& s) {
    Put(at, 1, long(s.size()));
    bytes.replace(size_t(at + 1), s.size(), s);
  }
  int Sample(int at, int number) {
    Put(at, 2, number);
    return at + 6;
  }
  void Step(int at, int command, int first) {
    Put(at, 1, command);
    for (int k = 1; k <= 7; ++k) Put(at + k, 1, first + k);
  }
};
