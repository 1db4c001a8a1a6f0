#pragma once
// Where the maker's update collections are published: the version file names
// the current collection and its address prefix.

// The folder of the maker's update files on our web server (https only).
inline constexpr const char* kWsuServerFolder = "https://vantor.example/update/";
inline constexpr const char* kWsuVersionFileName = "VEZ_Version.txt";
// Shown as the label of the download option.
inline constexpr const char* kWsuServerLabel = "vantor.example/update";
// How long the version file may take.
inline constexpr int kWsuVersionTimeoutMs = 5000;
// How long a collection may take.
inline constexpr int kWsuDownloadTimeoutMs = 20000;

// The folder actually used: WVT_WSU_FOLDER when set (an address ending in "/",
// for development and tests), else kWsuServerFolder.
#include <string>
std::string Update_WsuFolder();
