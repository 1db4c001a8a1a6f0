#include "config/model/gadget_number.h"

#include "config/model/cv_set.h"

int Gadget_DecodeCV(int g, GadgetCV* out) {
  GadgetCV r;
  if (g >= 0 && g <= 10999) {
    r.cv = g / 10, r.element = g % 10, r.rowCV = r.cv;
  } else if (g >= 20000 && g <= 30240) {
    r.cv = (g - 20000) / 10, r.element = g % 10, r.rowCV = 2000 + r.cv;
  } else if (g >= 40000 && g <= 49999) {
    r.cv = (g - 40000) / 100, r.element = g % 100, r.rowCV = r.cv;
  } else if (g >= 50000 && g <= 55130) {
    r.cv = (g - 50000) / 10, r.element = g % 10, r.bank = 1, r.rowCV = r.cv;
  } else {
    return 0;
  }
  const bool inRange = r.bank == 0 ? (r.cv >= 1 && r.cv <= kCvMax)
                                   : (r.cv >= kBank2First && r.cv < kBank2First + kBank2Count);
  if (!inRange) return 0;
  if (out) *out = r;
  return 1;
}
