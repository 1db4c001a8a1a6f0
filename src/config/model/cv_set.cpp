#include "config/model/cv_set.h"

#include <cstdlib>

#include "base/field_number.h"
#include "base/settings.h"
#include "config/model/family.h"
#include "config/model/neighbours.h"

std::vector<std::string> CV_Values;
std::vector<std::string> CV_RefValues;
std::vector<int> CV_State;
std::vector<int> CV_LastWritten;

std::vector<int> CV_Bank2_Values;
std::vector<int> CV_Bank2_RefValues;
std::vector<int> CV_Bank2_Present;
std::vector<int> CV_Bank2_State;
std::vector<int> CV_Bank2_LastWritten;

int Decoder_Typ = 0;

const int kBank2DefinedCVs[24] = {262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273,
                                  274, 275, 276, 277, 281, 282, 283, 284, 307, 501, 502, 505};

void CV_CreateTables() {
  CV_Values.assign(kCvMax + 1, "");
  CV_RefValues.assign(kCvMax + 1, "");
  CV_State.assign(kCvMax + 1, kCvStateNone);
  CV_LastWritten.assign(kCvMax + 1, kCvUnknown);
  CV_Bank2_Values.assign(kBank2Count + 1, 0);
  CV_Bank2_RefValues.assign(kBank2Count + 1, 0);
  CV_Bank2_Present.assign(kBank2Count + 1, 0);
  CV_Bank2_State.assign(kBank2Count + 1, kCvStateNone);
  CV_Bank2_LastWritten.assign(kBank2Count + 1, kCvUnknown);
}

long CV_TextValue(const std::string& text) { return Text_Number(text); }

long CV_Value(int n) { return CV_TextValue(CV_Values[n]); }

void CV_SetValue(int n, long value) { CV_Values[n] = std::to_string(value); }

void CV_Set_Defaults() {
  for (int n = 1; n <= kCvMax; ++n) CV_SetValue(n, CV_DefaultValue(n));
  for (int i = 0; i < kBank2Count; ++i) {
    CV_Bank2_Values[i] = 0;
    CV_Bank2_RefValues[i] = 0;
    CV_Bank2_Present[i] = 0;
  }
  for (int cv : kBank2DefinedCVs) {
    CV_Bank2_Present[cv - kBank2First] = 1;
    CV_Bank2_Values[cv - kBank2First] = static_cast<int>(CV_DefaultValue2(cv));
  }
  CV_Set_Reference();
  Model_Hooks.vehicle_info_init();
}

namespace {
void ReferenceTaken() {
  if (Model_Hooks.reference_taken) Model_Hooks.reference_taken();
}
}  // namespace

void CV_Set_Reference_Bank1() {
  CV_RefValues = CV_Values;
  ReferenceTaken();
}

void CV_Set_Reference() {
  CV_RefValues = CV_Values;
  CV_Bank2_RefValues = CV_Bank2_Values;
  ReferenceTaken();
}

void CV_Clear_States() {
  for (int n = 1; n <= kCvMax; ++n) CV_State[n] = kCvStateNone;
  for (int i = 0; i < kBank2Count; ++i) CV_Bank2_State[i] = kCvStateNone;
}

long CV_GetValue(int n, int bank) {
  if (bank != 0) return CV_Bank2_Values[n - kBank2First];
  return CV_Value(n);
}

int CV_GetBit(int n, int b) { return int((CV_Value(n) >> (b % 32)) & 1); }

void CV_SetBit(int n, int b, int on) {
  unsigned long v = static_cast<unsigned long>(CV_Value(n));
  unsigned long mask = 1ul << (b % 32);
  v = on ? (v | mask) : (v & ~mask);
  CV_SetValue(n, static_cast<long>(v));
}

long CV_GetLongAddress(int highCV, int lowCV) {
  return ((CV_Value(highCV) & 63) * 256) + (CV_Value(lowCV) & 255);
}

long CV_GetLocoAddress() {
  if (CV_GetBit(29, 5)) return CV_GetLongAddress(17, 18);
  return CV_Value(1);
}

int CV_IsAllowed(int n) {
  int allowed = 1;
  switch (Decoder_Typ) {
    case 1: allowed = !(n == 200 || (n >= 205 && n <= 247)); break;
    case 3: allowed = 1; break;
    default: allowed = !(n >= 197 && n <= 249); break;
  }
  if (Settings.susi_cv != 1 && n >= 897 && n <= 1024) allowed = 0;
  return allowed;
}

int CV_IsBulkWritable(int n) { return n == 7 || n == 8 ? 0 : 1; }

void CV_SetLongAddress(int highCV, int lowCV, long address) {
  if (address < 0) address = 0;
  if (address > 16383) address = 16383;
  CV_SetValue(highCV, address == 0 ? 0 : 192 + address / 256);
  CV_SetValue(lowCV, address % 256);
}

long CV_GetConsistAddress() { return (CV_Value(19) & 127) + 100 * (CV_Value(20) & 127); }

void CV_SetConsistAddress(long address) {
  if (address < 0) address = 0;
  if (address > kConsistMax) address = kConsistMax;
  CV_SetValue(19, (CV_Value(19) & 128) | (address % 100));
  CV_SetValue(20, (CV_Value(20) & 128) | (address / 100));
}

int CV_IsChanged(int n) { return CV_Values[n] != CV_RefValues[n]; }

int CV_Bank2_IsChanged(int n) {
  return CV_Bank2_Values[n - kBank2First] != CV_Bank2_RefValues[n - kBank2First];
}
