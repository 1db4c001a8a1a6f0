#include "base/version.h"

#include "base/log.h"

std::string App_VersionText(int version, int build, const std::string& name) {
  std::string text = std::to_string(version / 100) + "." + Str_Format("%'02l", {version % 100}) +
                     "." + Str_Format("%'03l", {build});
  if (!name.empty()) text += " " + name;
  return text;
}
