#pragma once
// Regular expressions (ECMAScript, as std::regex reads them) on texts a test got.
// std::regex takes seconds to compile wherever it is used: it is compiled here once,
// not in every test file that checks a text.

#include <string>
#include <vector>

// True when the whole text matches the pattern.
bool Test_Matches(const std::string& text, const std::string& pattern);

// True when a part of the text matches the pattern; `groups`, when given, gets the
// match as [0] and its groups after it.
bool Test_Finds(const std::string& text, const std::string& pattern, std::vector<std::string>* groups = nullptr);

// Every match of the pattern in the text, in order.
std::vector<std::string> Test_FindAll(const std::string& text, const std::string& pattern);
