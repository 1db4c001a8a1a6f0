#pragma once
// Language-text numbers of the documents' own messages that no other part of
// the program shares.

inline constexpr int kTextWriteFailed = 1960;      // a document could not be written
inline constexpr int kTextPictureNotShown = 1949;  // a CV set's picture cannot be shown
inline constexpr int kTextPictureKept = 1950;      // ... and stays in the file as it is
inline constexpr int kTextNotHeld = 1583;          // the file cannot hold every character of these texts
inline constexpr int kTextSaveAnyway = 1584;       // ... save anyway?
inline constexpr int kTextMoreTexts = 1585;        // "+ n" more texts than the list shows
inline constexpr int kTextOutputName = 1586;       // an output's name (with its label)
inline constexpr int kTextKeyName = 1587;          // a key's name (with its label)
inline constexpr int kTextDescription = 1588;      // the vehicle description
inline constexpr int kTextSampleName = 1589;       // a sample's user name (with its number)
inline constexpr int kTextSomeNotHeld = 1590;      // unsaved-changes dialog: not every character can be stored
