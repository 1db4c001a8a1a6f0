// Identification texts and address arithmetic from CV values.

#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/identify.h"

long Decoder_LongAddress(long high, long low) { return ((high & 63) * 256) + (low & 255); }

long Decoder_AddressFromValues(long cv1, long cv17, long cv18, long cv29) {
  if (cv29 & 32) return Decoder_LongAddress(cv17, cv18);
  return cv1;
}

DecoderIdTexts Decoder_IdTexts() {
  DecoderIdTexts t;
  t.maker = Decoder_MakerName(int(CV_Value(8))) + " (ID=" + CV_Values[8] + ")";
  if (CV_Value(8) == Wexa_ManufacturerID) {
    int family = 0;
    Decoder_CatalogueEntry(int(CV_Value(250)), &t.model, &family);
    t.version = CV_Values[7] + "." + CV_Values[65];
    t.typeRow = CV_Values[250] + "." + CV_Values[251] + "." + CV_Values[252] + "." + CV_Values[253];
  } else {
    t.model = "?";
    t.version = CV_Values[7];
  }
  if (CV_Value(7) == 0) t.version = "?";
  return t;
}
