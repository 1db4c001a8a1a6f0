#pragma once
// The collection files of the install folder and their download.

#include <cstdint>
#include <string>

// The install folder's "wsu/" (made when missing), ending in "/".
std::string Update_WsuDir();
// Downloads and reads the maker's version file into Update_VersionFile.
void Update_GetVersionFile();
// 1 when the collection the version file names was downloaded, checked and stored.
int Update_DownloadWSU();
// The size the server announces, 0 when the request fails.
int64_t Update_HttpContentLength(const std::string& url);
