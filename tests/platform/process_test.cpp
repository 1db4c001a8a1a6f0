#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/clock.h"
#include "platform/install_path.h"
#include "platform/process.h"
#include "support/temp_folder.h"

namespace {
bool WaitForFile(const std::string& path) {
  const double until = Clock_Ms() + 10000;
  while (!Test_PathExists(path) && Clock_Ms() < until) usleep(10000);
  return Test_PathExists(path);
}
}  // namespace

TEST(Process, ArgumentsReachTheProgramUntouchedInTheWorkingFolder) {
  const std::string folder = Test_MakeTempFolder();
  const std::string name = "a b; touch c $(x)";  // a shell would split and run this
  std::string error;
  ASSERT_EQ(Process_Start("touch", {name}, folder, &error), 1) << error;
  ASSERT_TRUE(WaitForFile(folder + "/" + name));
  usleep(50000);
  EXPECT_EQ(Test_ListFolder(folder), name);
}

TEST(Process, FailuresAreReported) {
  std::string error;
  EXPECT_EQ(Process_Start("/no/such/program", {}, "", &error), 0);
  EXPECT_NE(error.find("/no/such/program"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(Process_Start("touch", {"x"}, "/no/such/folder", &error), 0);
  EXPECT_FALSE(error.empty());
}

TEST(InstallPath, EnvironmentThenExecutableFolder) {
  const std::string folder = Test_MakeTempFolder();
  std::string out = "unchanged", error;
  setenv("WVT_INSTALL_PATH", (folder + "/").c_str(), 1);
  ASSERT_EQ(Platform_InstallPath(out, error), 1) << error;
  EXPECT_EQ(out, folder);

  out = "unchanged";
  setenv("WVT_INSTALL_PATH", (folder + "/missing").c_str(), 1);
  EXPECT_EQ(Platform_InstallPath(out, error), 0);
  EXPECT_EQ(out, "unchanged");
  EXPECT_NE(error.find("missing"), std::string::npos);

  unsetenv("WVT_INSTALL_PATH");
  ASSERT_EQ(Platform_InstallPath(out, error), 1) << error;
  const std::string exe = Platform_ExecutablePath();
  EXPECT_EQ(out + "/", exe.substr(0, exe.rfind('/') + 1));
}

TEST(Clock, DelayWaitsAtLeastTheGivenTime) {
  const double start = Clock_Ms();
  Tools_DelayMicroseconds(3000);
  EXPECT_GT(Clock_Ms() - start, 3.0);
  EXPECT_LE(Clock_MsInt(), static_cast<int64_t>(Clock_Ms()));
}
