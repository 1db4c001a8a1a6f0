#pragma once
// Our web addresses: the home page and the folder of the published versions.

inline constexpr const char* kAppHomePage = "https://vantor.example/";
inline constexpr const char* kAppUpdateFolder = "https://vantor.example/wvt/";
