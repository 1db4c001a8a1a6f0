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

// mode 1 identifies the decoder, mode 0 reads only its address.
void Decoder_Identify(int mode);
long Decoder_AddressFromValues(long cv1, long cv17, long cv18, long cv29);
long Decoder_LongAddress(long high, long low);
DecoderIdTexts Decoder_IdTexts();
void Decoder_Show_Id();
void Decoder_Show_IdOnPage();
std::string Decoder_MakerName(int id);

// The texts the last identification produced (maker, model, version).
extern std::string Decoder_IdMaker;
extern std::string Decoder_IdVersion;
