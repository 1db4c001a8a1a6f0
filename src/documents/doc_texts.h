#pragma once
// Language-text numbers of the documents' own messages that no other part of
// the program shares.

inline constexpr int kTextWriteFailed = 1960;      // a document could not be written
inline constexpr int kTextPictureNotShown = 1949;  // a CV set's picture cannot be shown
inline constexpr int kTextPictureKept = 1950;      // ... and stays in the file as it is
