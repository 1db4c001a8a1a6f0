#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <string>

std::string Base64_Encode(const std::string& bytes);
// Decodes the text; characters outside the alphabet (blanks, line breaks) are
// skipped and decoding stops at the first "=". Returns false when the text ends
// inside a group that cannot carry a whole byte.
bool Base64_Decode(const std::string& text, std::string* bytes);
