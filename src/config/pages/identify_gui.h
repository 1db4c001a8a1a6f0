#pragma once
// Identifying the connected decoder, and the gadgets that show an identification
// in progress and its result: the decoder frame of the cab window and the address
// buttons of the general page.

#include <string>

// mode 1 identifies the decoder, mode 0 reads only its address.
void Decoder_Identify(int mode);
// The identity of the CV set in the frame and on the general page.
void Decoder_Show_Id();
void Decoder_Show_IdOnPage();

// The texts the last identification produced (maker, model, version).
extern std::string Decoder_IdMaker;
extern std::string Decoder_IdVersion;

// Empties the frame's fields (identify = 1), hides the identify button and
// disables the read/write address buttons.
void Decoder_IdGui_Begin(int identify);
// Frame title and the maker, model and version fields (each also as tool-tip).
void Decoder_IdGui_ShowFrame(const std::string& maker, const std::string& model,
                             const std::string& version);
// Shows the identify button and enables the address buttons again.
void Decoder_IdGui_End();
