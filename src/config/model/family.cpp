// Family names and the type-code catalogue lookup.

#include "config/model/family.h"

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/model/decoder_catalogue.h"

std::string Decoder_ModelName;

std::string Decoder_FamilyName(int family) {
  switch (family) {
    case 0: return Lang(1546);
    case 1: return Lang(1547);
    case 2: return Lang(716);
    case 3: return Lang(1015);
    default: return "";
  }
}

int Decoder_CatalogueEntry(int code, std::string* model, int* family) {
  for (const DecoderTypeRow& row : kDecoderCatalogue) {
    if (row.code == code) {
      if (model) *model = row.model;
      if (family) *family = row.family;
      return 1;
    }
  }
  if (model) *model = "?!?";
  if (family) *family = 0;
  return 0;
}

void Decoder_TypeName(int code, int apply) {
  const int previous = Decoder_Typ;
  Decoder_ModelName = "???";
  Decoder_CatalogueEntry(code, &Decoder_ModelName, &Decoder_Typ);
  if (apply == 0) Decoder_Typ = previous;
}

void Decoder_ClearWhatFamilyLacks(int from, int to) {
  if (from == to) return;
  if (to == 2 && !CV_Values[22].empty()) {
    CV_SetBit(22, 6, 0);
    CV_SetBit(22, 7, 0);
  }
  if (from == 1)
    for (int cv = 201; cv <= 204; ++cv)
      if (!CV_Values[size_t(cv)].empty()) CV_SetValue(cv, 0);
}
