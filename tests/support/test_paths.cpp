/*
 * Gives the fixture and build paths compiled in as macros, and a screenshots folder below the
 * build folder, made on the first call.
 */
#include "support/test_paths.h"

#include <sys/stat.h>

const std::string& Test_FixturesDir() {
  static const std::string dir = WVT_FIXTURES_PATH;
  return dir;
}

const std::string& Test_BuildDir() {
  static const std::string dir = WVT_BUILD_PATH;
  return dir;
}

const std::string& Test_PictureDir() {
  static const std::string dir = [] {
    const std::string path = Test_BuildDir() + "/screenshots";
    ::mkdir(path.c_str(), 0755);
    return path;
  }();
  return dir;
}
