#pragma once
// The project file of the maker's sound tool (.wpr); its reader and writer come later.

#include <string>

// Writes the open project back; 0 while project files are not supported.
int WPR_WriteFile_WPR(const std::string& path);
