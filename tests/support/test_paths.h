#pragma once
// Where the tests find their fixtures and the build folder. The paths are compiled
// into one file only, so every other test file compiles to the same object in any
// checkout and a compiler cache can share it between clones.
#include <string>

const std::string& Test_FixturesDir();
const std::string& Test_BuildDir();

// The build folder is the program's install folder: a test writes none of its own files there.
// The pictures a reader looks at go to its screenshots/ folder (made when first asked for).
const std::string& Test_PictureDir();

#define WVT_TEST_FIXTURES Test_FixturesDir()
#define WVT_BUILD_DIR Test_BuildDir()
#define WVT_PICTURE_DIR Test_PictureDir()
