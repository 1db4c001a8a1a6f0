/*
 * Records each call to an unbuilt function in a capped list and logs its name.
 */
#include "base/stub_log.h"

#include "base/log.h"

std::vector<std::string> Stub_Calls;

void Stub_NotBuilt(const std::string& name, const std::string& args) {
  constexpr size_t kKeep = 500;
  // At 500 entries the oldest 250 are dropped, so the list never exceeds 500.
  if (Stub_Calls.size() >= kKeep) Stub_Calls.erase(Stub_Calls.begin(), Stub_Calls.begin() + kKeep / 2);
  Stub_Calls.push_back(name + "(" + args + ")");
  Log_Line(name + " not built");
}
