// The function codes a servo can follow: a key, a driving state, one of the four
// mode rows, a pair of keys or an event. The combo lists them in this order,
// each with its CV value in brackets.

#include <string>

#include "base/lang.h"
#include "config/pages/servo.h"

namespace {

// Entries first..last stand for the values from firstValue on.
struct Span {
  int first, last, firstValue;
};

constexpr Span kSpans[] = {
    {0, 28, 0},      // none, keys F1..F28
    {29, 36, 90},    // driving states 90..93, mode rows 94..97
    {37, 50, 101},   // key pairs 101..114
    {51, 55, 201},   // events 201..205
};

std::string Bracket(int value) { return "  [" + std::to_string(value) + "]"; }

std::string F(int k) { return "F" + std::to_string(k); }

}  // namespace

int Servo_FunctionValue(int entry) {
  for (const Span& s : kSpans)
    if (entry >= s.first && entry <= s.last) return s.firstValue + entry - s.first;
  return 0;
}

int Servo_FunctionEntry(long value) {
  for (const Span& s : kSpans)
    if (value >= s.firstValue && value <= s.firstValue + s.last - s.first)
      return s.first + int(value - s.firstValue);
  return 0;
}

std::string Servo_FunctionText(int entry) {
  const int value = Servo_FunctionValue(entry);
  if (entry == 0) return Lang(109);
  if (entry <= 28) return Lang(110) + " " + F(entry) + Bracket(value);
  if (entry <= 32) return Lang(111 + entry - 29) + Bracket(value);
  if (entry <= 36) return Lang(792) + " " + std::to_string(entry - 32) + Bracket(value);
  if (entry <= 47) {
    const int k = entry - 36;
    return Lang(115) + " " + F(k) + "+" + F(k + 1) + Bracket(value);
  }
  if (entry <= 50) {
    const int k = entry - 45;
    return Lang(115) + " " + F(k) + "+" + F(k + 3) + Bracket(value);
  }
  return Lang(824) + " " + std::to_string(entry - 50) + Bracket(value);
}
