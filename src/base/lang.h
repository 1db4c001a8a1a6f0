#pragma once
// User-interface texts by number: text n is line n of lang.de / lang.en.

#include <string>
#include <vector>

inline constexpr int kLangTextCount = 2001;  // index 0..2000

extern std::vector<std::string> LangText;

// Fills LangText; returns false when the file is missing (the caller ends the program).
bool Tools_LoadLanguage(int language, const std::string& programFolder);

// LangText[n], or "?" for a number outside 0..2000.
const std::string& Lang(int n);

// Text n as a title, a column head or a frame's caption: without the " ..." a menu item's
// text ends in (it says a window follows, which a title does not).
std::string LangTitle(int n);

// Text n with "%1", "%2", ... replaced by the values in order (a mark the text does not
// hold is left out).
std::string Lang(int n, const std::vector<std::string>& values);
