#pragma once
// The gadgets that show an identification in progress and its result: the
// decoder frame of the cab window and the address buttons of the general page.

#include <string>

// Empties the frame's fields (identify = 1), hides the identify button and
// disables the read/write address buttons.
void Decoder_IdGui_Begin(int identify);
// Frame title and the maker, model and version fields (each also as tool-tip).
void Decoder_IdGui_ShowFrame(const std::string& maker, const std::string& model,
                             const std::string& version);
// Shows the identify button and enables the address buttons again.
void Decoder_IdGui_End();
