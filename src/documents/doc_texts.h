#pragma once
// Language-text numbers of the documents' own messages that no other part of
// the program shares.

inline constexpr int kTextWriteFailed = 1960;      // a document could not be written
