#pragma once
// Who a connected decoder is: maker (CV8), model (CV250) and software version
// (CV7, CV65), read from the decoder or derived from the CV set.

#include <string>

struct DecoderIdTexts {
  std::string maker;
  std::string model;
  std::string version;
  std::string typeRow;   // CV250..253 joined by "."
};

long Decoder_AddressFromValues(long cv1, long cv17, long cv18, long cv29);
long Decoder_LongAddress(long high, long low);
DecoderIdTexts Decoder_IdTexts();
std::string Decoder_MakerName(int id);
