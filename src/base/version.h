#pragma once
// The program's version and the way version texts are written.

#include <string>

inline constexpr int kAppVersion = 419;  // major * 100 + minor: 4.19
inline constexpr int kAppBuild = 6;
inline constexpr const char* kAppBuildDate = "230331";

// "4.19.006" for (419, 6, ""), followed by a blank and name when name is not empty.
std::string App_VersionText(int version, int build, const std::string& name);
