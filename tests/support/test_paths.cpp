#include "support/test_paths.h"

const std::string& Test_FixturesDir() {
  static const std::string dir = WVT_FIXTURES_PATH;
  return dir;
}

const std::string& Test_BuildDir() {
  static const std::string dir = WVT_BUILD_PATH;
  return dir;
}
