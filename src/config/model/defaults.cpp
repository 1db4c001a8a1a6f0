// Default CV values per decoder family and the two speed-table presets.

#include "config/model/cv_set.h"
#include "config/model/family.h"

int Mapping_CV61Is97 = 0;

namespace {

const int kCurve1[28] = {4,  7,  10, 13, 16,  20,  24,  28,  32,  36,  42,  48,  54,  60,
                         68, 76, 84, 92, 102, 112, 124, 136, 152, 168, 188, 208, 230, 252};
const int kCurveLinear[28] = {4,   14,  23,  31,  40,  49,  59,  68,  77,  88,
                              96,  105, 115, 125, 133, 141, 151, 160, 170, 180,
                              188, 197, 206, 216, 225, 234, 242, 252};

// Defaults of families 0 and 1 that are the same for both (family 1's own
// values are handled in FamilyDefault). Family 2 differs only where noted.
struct Range {
  int first;
  int last;
  int values[24];   // one per CV, or a repeating group when count < span
  int count;
};

const Range kCommon[] = {
    {1, 1, {3}, 1},
    {2, 2, {1}, 1},
    {3, 3, {2}, 1},
    {4, 6, {1}, 1},
    {9, 9, {55}, 1},
    {14, 14, {64}, 1},
    {28, 28, {3}, 1},
    {29, 29, {14}, 1},
    {32, 32, {1}, 1},
    {33, 46, {1, 2, 4, 8, 2, 4, 8, 16, 4, 8, 16, 32, 64, 128}, 14},
    {51, 55, {20, 40, 70, 110, 180}, 5},
    {56, 56, {55}, 1},
    {58, 58, {255}, 1},
    {59, 59, {5}, 1},
    {63, 63, {51}, 1},
    {134, 134, {106}, 1},
    {142, 142, {12}, 1},
    {158, 158, {4}, 1},
    {162, 177, {49, 205, 127, 10}, 4},
    {179, 179, {128}, 1},
    {265, 267, {1, 65, 70}, 3},
    {271, 272, {16, 50}, 2},
    {274, 276, {30, 60, 80}, 3},
    {281, 290, {1, 30, 255, 1, 30, 20, 20, 50, 1, 40}, 10},
    {291, 298, {100, 100, 100, 50, 100, 100, 30, 100}, 8},
    {302, 302, {75}, 1},
    {310, 310, {8}, 1},
    {315, 338, {1, 60, 5}, 3},
    {361, 361, {20}, 1},
    {376, 376, {255}, 1},
};

long CommonDefault(int n) {
  for (const Range& r : kCommon)
    if (n >= r.first && n <= r.last) return r.values[(n - r.first) % r.count];
  return 0;
}

}  // namespace

long Fahr_SpeedCurve_Value(int curve, int n) {
  if (n < 67 || n > 94) return 0;
  return curve == 1 ? kCurve1[n - 67] : kCurveLinear[n - 67];
}

int CV_HasStdDefault(int n) {
  return (n >= 1 && n <= 8) || n == 17 || n == 18 || n == 29 || (n >= 33 && n <= 46) ||
         (n >= 67 && n <= 94);
}

long CV_DefaultValue(int n) {
  const int family = Decoder_Typ;
  if (family == 3 && !CV_HasStdDefault(n)) return 0;
  if (family == 2) {
    if (n == 15 || n == 16) return 3;
    if (n == 112) return 2;
    if (n >= 41 && n <= 46) return 0;
    if (n >= 67 && n <= 94) {
      static const int kOutputs[8] = {1, 2, 4, 8, 2, 4, 8, 16};
      return (n >= 69 && n <= 76) ? kOutputs[n - 69] : 0;
    }
    return CommonDefault(n);
  }
  if (n >= 67 && n <= 94) return Fahr_SpeedCurve_Value(1, n);
  if (n >= 37 && n <= 46 && Mapping_CV61Is97) {
    static const int k97[4] = {16, 32, 64, 128};
    return n <= 40 ? k97[n - 37] : 0;
  }
  if (family != 3 && (n == 15 || n == 16)) return 2;
  if (family == 1) {
    if (n == 12) return 117;
    if (n == 147) return 100;
    if (n == 148) return 10;
    if (n == 149) return 100;
    if (n >= 201 && n <= 204) {
      static const int kVs[4] = {44, 44, 22, 33};
      return kVs[n - 201];
    }
  }
  return CommonDefault(n);
}

long CV_DefaultValue2(int) { return 0; }

namespace {
void SetDefaults(int first, int last) {
  for (int n = first; n <= last; ++n) CV_SetValue(n, CV_DefaultValue(n));
}
}  // namespace

void Mapping_Default_Matrix1() { SetDefaults(33, 46); }
void Mapping_Default_Matrix2() { SetDefaults(69, 92); }
void Mapping_Default_Blocks() {
  SetDefaults(430, 512);
  SetDefaults(800, 823);
}
