#include <gtest/gtest.h>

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
