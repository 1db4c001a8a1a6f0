#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/atomic_file.h"
#include "support/temp_folder.h"

TEST(AtomicFile, CreatesAndReplacesWithoutLeftovers) {
  const std::string folder = Test_MakeTempFolder();
  const std::string path = folder + "/a.txt";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(path, "first", &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(path, "second\r\n", &error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileWhole(path, bytes));
  EXPECT_EQ(bytes, "second\r\n");
  EXPECT_EQ(Test_ListFolder(folder), "a.txt");
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
  const std::string folder = Test_MakeTempFolder();
  const std::string path = folder + "/a.txt";
  Test_WriteFile(path, "old");
  std::string error;
  {
    Test_FileSizeLimit limit(8);
    EXPECT_FALSE(WriteFileAtomic(path, std::string(100, 'x'), &error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Test_ReadFile(path), "old");
  EXPECT_EQ(Test_ListFolder(folder), "a.txt");  // the temporary file is gone

  error.clear();
  EXPECT_FALSE(WriteFileAtomic(folder + "/no/such/folder/a.txt", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteFileAtomic(path + "/b.txt", "x", &error));  // a file as folder
}

TEST(AtomicFile, ReadingAMissingFileOrAFolderFails) {
  const std::string folder = Test_MakeTempFolder();
  std::string bytes = "x";
  EXPECT_FALSE(ReadFileWhole(folder + "/missing", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadFileWhole(folder, bytes));
}

// A file above the limit is refused without being read whole: a huge (sparse)
// file by its size, an endless pipe after one byte too many.
TEST(AtomicFile, ReadingUpToALimit) {
  const std::string folder = Test_MakeTempFolder();
  std::string bytes;
  Test_WriteFile(folder + "/ten", "0123456789");
  EXPECT_EQ(ReadFileUpTo(folder + "/ten", 10, bytes), FileRead::Ok);
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_EQ(ReadFileUpTo(folder + "/ten", 9, bytes), FileRead::TooLarge);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(ReadFileUpTo(folder + "/missing", 9, bytes), FileRead::Failed);

  Test_WriteFile(folder + "/huge", "");
  std::filesystem::resize_file(folder + "/huge", uint64_t(1) << 40);
  EXPECT_EQ(ReadFileUpTo(folder + "/huge", 20000001, bytes), FileRead::TooLarge);
  // Every reader of the program goes through the shared cap.
  EXPECT_FALSE(ReadFileWhole(folder + "/huge", bytes));
  std::filesystem::resize_file(folder + "/huge", kReadFileMaxBytes);
  EXPECT_TRUE(ReadFileWhole(folder + "/huge", bytes));
  EXPECT_EQ(bytes.size(), kReadFileMaxBytes);
  std::filesystem::resize_file(folder + "/huge", kReadFileMaxBytes + 1);
  EXPECT_FALSE(ReadFileWhole(folder + "/huge", bytes));

  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto oldPipeSignal = std::signal(SIGPIPE, SIG_IGN);
  std::thread endless([&fifo] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    const std::string chunk(65536, 'x');
    while (fd >= 0 && ::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  EXPECT_EQ(ReadFileUpTo(fifo, 1000000, bytes), FileRead::TooLarge);
  endless.join();
  std::signal(SIGPIPE, oldPipeSignal);
  EXPECT_EQ(bytes, "");
}
