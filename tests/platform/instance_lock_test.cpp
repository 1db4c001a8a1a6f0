#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance_lock.h"
#include "support/temp_folder.h"

namespace {

// Whether another process could take the lock right now.
bool OtherProcessCanLock(const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process that holds the lock for holdMs and then ends; returns when it holds it.
pid_t HoldLockElsewhere(const std::string& path, int holdMs) {
  int ready[2];
  EXPECT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    flock(fd, LOCK_EX);
    (void)!write(ready[1], "x", 1);
    usleep(holdMs * 1000);
    _exit(0);  // the kernel frees the lock
  }
  char c;
  (void)!read(ready[0], &c, 1);
  close(ready[0]);
  close(ready[1]);
  return pid;
}

}  // namespace

class InstanceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = Test_MakeTempFolder() + "/wvt.lock";
    setenv("WVT_LOCK_FILE", path_.c_str(), 1);
  }
  void TearDown() override {
    InstanceLock_Release();
    unsetenv("WVT_LOCK_FILE");
  }
  std::string path_;
};

TEST_F(InstanceLock, HeldUntilReleased) {
  EXPECT_EQ(InstanceLock_Path(), path_);
  ASSERT_EQ(InstanceLock_Acquire(0, nullptr), 1);
  EXPECT_EQ(InstanceLock_Held(), 1);
  EXPECT_FALSE(OtherProcessCanLock(path_));
  InstanceLock_Release();
  EXPECT_EQ(InstanceLock_Held(), 0);
  EXPECT_TRUE(OtherProcessCanLock(path_));
}

TEST_F(InstanceLock, SecondInstanceIsRefusedAndARestartWaitsForTheOldOne) {
  const pid_t first = HoldLockElsewhere(path_, 2000);
  std::string error;
  EXPECT_EQ(InstanceLock_Acquire(0, &error), 0);
  EXPECT_NE(error.find("held by another instance"), std::string::npos) << error;
  waitpid(first, nullptr, 0);

  // A restarted instance starts while the old one is still ending.
  const pid_t ending = HoldLockElsewhere(path_, 300);
  EXPECT_EQ(InstanceLock_Acquire(2000, &error), 1) << error;
  waitpid(ending, nullptr, 0);
}

TEST(InstanceLockPath, DefaultsToTheRuntimeFolder) {
  unsetenv("WVT_LOCK_FILE");
  const char* old = getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/77", 1);
  EXPECT_EQ(InstanceLock_Path(), "/run/user/77/wvt-" + std::to_string(getuid()) + ".lock");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceLock_Path(), "/tmp/wvt-" + std::to_string(getuid()) + ".lock");
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}
