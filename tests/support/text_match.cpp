/*
 * Wraps std::regex for tests: a whole-text match, the first match with its groups, and all matches
 * in order. Each call compiles its pattern again.
 */
#include "support/text_match.h"

#include <regex>

bool Test_Matches(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

bool Test_Finds(const std::string& text, const std::string& pattern, std::vector<std::string>* groups) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return false;
  if (groups) {
    groups->clear();
    // Groups that took no part are added as empty texts, so the list holds one entry more than the
    // pattern has groups.
    for (const auto& group : m) groups->push_back(group.str());
  }
  return true;
}

std::vector<std::string> Test_FindAll(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}
