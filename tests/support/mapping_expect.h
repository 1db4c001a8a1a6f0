// What showing a mapping-page CV sets on purpose, for tests that compare a
// collection with what was loaded: the layout CV61 becomes 0 or 97 (families
// 0, 1), CV97 names at most F28 (not family 3), and function decoders have no
// CV22 bits 6 and 7; the sound page keeps CV340 and CV375 within 20 and CV724
// within 32 (families 0, 1). An empty text stays empty.
#pragma once

#include <algorithm>
#include <string>

#include "config/model/cv_set.h"

inline std::string Mapping_ShownOnPurpose(int cv, const std::string& value, int family) {
  if (value.empty()) return value;
  const long v = CV_TextValue(value);
  if (cv == 61 && family <= 1) return v == 97 ? "97" : "0";
  if (cv == 97 && family != 3) return std::to_string(std::min(v, 28L));
  if (cv == 22 && family == 2) return std::to_string(v & 63);
  // The sound page keeps CV340 and CV375 within 20 for the sound families.
  if ((cv == 340 || cv == 375) && family <= 1) return std::to_string(std::min(v, 20L));
  if (cv == 724 && family <= 1 && v > 32) return "0";
  return value;
}
