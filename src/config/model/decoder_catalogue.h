#pragma once
// The maker's decoder type catalogue, keyed by the type code in CV250.

struct DecoderTypeRow {
  int code;
  const char* model;
  int family;
};

inline constexpr int kDecoderCatalogueSize = 107;
extern const DecoderTypeRow kDecoderCatalogue[kDecoderCatalogueSize];
