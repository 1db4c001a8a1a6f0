#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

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
}

// Only a regular file is opened: a FIFO without a writer would block the open,
// a device could stream for ever, a folder named like a document holds no bytes.
TEST(AtomicFile, AnythingButARegularFileIsRefusedUnopened) {
  const std::string folder = Test_MakeTempFolder();
  Test_FifoWatch fifo(folder + "/x.wvt");
  ::mkdir((folder + "/folder.wvt").c_str(), 0755);
  for (const std::string& path : {folder + "/x.wvt", folder + "/folder.wvt", std::string("/dev/zero")}) {
    std::string bytes = "old";
    EXPECT_EQ(ReadFileUpTo(path, 1000, bytes), FileRead::Failed) << path;
    EXPECT_EQ(bytes, "") << path;
    EXPECT_FALSE(ReadFileWhole(path, bytes)) << path;
  }
  EXPECT_FALSE(fifo.ReaderCame());
}

// The temporary file's name fits wherever the target's does: up to the longest
// name the folder takes, in bytes, also when the cut falls into a character.
TEST(AtomicFile, ALongNameSavesAsWellAsAShortOne) {
  const std::string folder = Test_MakeTempFolder();
  const std::string umlauts = [] {
    std::string s;
    for (int i = 0; i < 123; ++i) s += "\xC3\xA4";   // 246 bytes of two-byte characters
    return s;
  }();
  for (const std::string& name : {std::string(252, 'a') , std::string(255, 'b'), std::string(244, 'c'),
                                  umlauts + ".wvt", umlauts + "d.wvt", std::string("e")}) {
    const std::string path = folder + "/" + name;
    std::string error;
    EXPECT_TRUE(WriteFileAtomic(path, "new", &error)) << name.size() << ": " << error;
    EXPECT_TRUE(WriteFileAtomic(path, "newer", &error)) << name.size() << ": " << error;
    EXPECT_EQ(Test_ReadFile(path), "newer") << name.size();
    EXPECT_EQ(Test_ListFolder(folder), name) << name.size();   // no temporary file left
    ::unlink(path.c_str());
    // The name tried fits, and it cuts no character in half.
    const std::string temp = AtomicFile_TempName(path, 7, 255).substr(folder.size() + 1);
    EXPECT_LE(temp.size(), 255u) << name.size();
    EXPECT_NE(temp.find(".tmp"), std::string::npos);
    for (size_t i = 0; i + 1 < temp.size(); ++i)
      if (static_cast<unsigned char>(temp[i]) == 0xC3) {
        EXPECT_EQ(static_cast<unsigned char>(temp[i + 1]), 0xA4);
      }
  }
}

// A file that is replaced keeps its permission bits; one without any write
// permission is not replaced at all, also for root, whom the system would let.
TEST(AtomicFile, ReplacingKeepsTheModeAndAWriteProtectedFileStays) {
  const std::string folder = Test_MakeTempFolder();
  const struct Case {
    unsigned before;       // 0: no file yet
    unsigned asked;
    bool written;
    unsigned after;
  } cases[] = {
      {0, 0600, true, 0600}, {0640, 0600, true, 0640}, {0604, 0666, true, 0604},
      {0444, 0600, false, 0444}, {0400, 0666, false, 0400},
  };
  const mode_t oldMask = ::umask(022);
  for (const Case& c : cases) {
    const std::string path = folder + "/settings.ini";
    ::unlink(path.c_str());
    if (c.before != 0) {
      Test_WriteFile(path, "old");
      ::chmod(path.c_str(), c.before);
    }
    std::string error;
    int number = 0;
    EXPECT_EQ(WriteFileAtomic(path, "new", &error, c.asked, InPlace::Never, &number), c.written) << std::oct << c.before;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.after) << std::oct << c.before;
    EXPECT_EQ(Test_ReadFile(path), c.written ? "new" : "old") << std::oct << c.before;
    EXPECT_EQ(number, c.written ? 0 : EACCES) << error;
    EXPECT_EQ(Test_ListFolder(folder), "settings.ini");
  }
  ::umask(oldMask);
}

// A folder that takes no temporary file: documents are refused whole; the
// settings may rewrite their existing file in place, and a failure says why.
TEST(AtomicFile, AFolderWithoutRoomForATemporaryFile) {
  const std::string folder = Test_MakeTempFolder();
  const std::string path = folder + "/wvt.ini";
  Test_WriteFile(path, "a longer old text");
  Test_ReadOnlyFolder readOnly(folder);
  if (!readOnly.Active()) GTEST_SKIP() << "no read-only folder can be made here";
  std::string error;
  int number = 0;
  EXPECT_FALSE(WriteFileAtomic(path, "doc", &error, 0666, InPlace::Never, &number));
  EXPECT_TRUE(number == EACCES || number == EPERM) << error;
  EXPECT_EQ(Test_ReadFile(path), "a longer old text");
  for (const std::string& text : {std::string("short"), std::string(5000, 'x')}) {
    EXPECT_TRUE(WriteFileAtomic(path, text, &error, 0600, InPlace::WhenFolderRefuses)) << error;
    EXPECT_EQ(Test_ReadFile(path), text);
  }
  EXPECT_FALSE(WriteFileAtomic(folder + "/new.ini", "x", &error, 0600, InPlace::WhenFolderRefuses));
  EXPECT_EQ(Test_ListFolder(folder), "wvt.ini");
  // A rewrite that needs more room than the disk gives fails before the first old byte
  // changes, on a file system with fallocate as on one without.
  const std::string old = std::string(3000, 'o');
  ASSERT_TRUE(WriteFileAtomic(path, old, &error, 0600, InPlace::WhenFolderRefuses)) << error;
  {
    Test_FileSizeLimit limit(4000);
    EXPECT_FALSE(WriteFileAtomic(path, std::string(6000, 'n'), &error, 0600, InPlace::WhenFolderRefuses, &number));
  }
  EXPECT_EQ(number, EFBIG) << error;
  EXPECT_EQ(Test_ReadFile(path), old);
}

// Whatever stands under the name but a regular file is left as it is: a folder (EISDIR), a
// FIFO (never opened) or a device, also behind a symbolic link.
TEST(AtomicFile, AnythingButARegularFileStaysWhereItStands) {
  const std::string folder = Test_MakeTempFolder();
  ASSERT_EQ(::mkdir((folder + "/folder").c_str(), 0755), 0);
  Test_FifoWatch fifo(folder + "/fifo");
  ASSERT_EQ(::symlink("/dev/null", (folder + "/device").c_str()), 0);
  const struct {
    const char* name;
    int number;
  } cases[] = {{"folder", EISDIR}, {"fifo", kErrorNotRegularFile}, {"device", kErrorNotRegularFile}};
  for (const auto& c : cases) {
    for (const InPlace inPlace : {InPlace::Never, InPlace::WhenFolderRefuses}) {
      std::string error;
      int number = 0;
      EXPECT_FALSE(WriteFileAtomic(folder + "/" + c.name, "x", &error, 0600, inPlace, &number)) << c.name;
      EXPECT_EQ(number, c.number) << c.name << ": " << error;
    }
  }
  EXPECT_FALSE(fifo.ReaderCame());
  EXPECT_EQ(Test_ListFolder(folder), "device fifo folder");
  struct stat st {};
  EXPECT_TRUE(::lstat((folder + "/fifo").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));

  const struct {
    const char* name;
    int problem;
  } reads[] = {{"folder", EISDIR}, {"fifo", kErrorNotRegularFile}, {"missing", ENOENT}, {"big", EFBIG}, {"small", 0}};
  Test_WriteFile(folder + "/big", std::string(20, 'b'));
  Test_WriteFile(folder + "/small", "s");
  for (const auto& r : reads) EXPECT_EQ(FileReadProblem(folder + "/" + r.name, 10), r.problem) << r.name;
}

// A save over a symbolic link writes the file the link names, as any ordinary write would: the
// link stays, relative targets count from the link's folder, chains are followed, a link to a
// file not yet there makes it, and links in a circle are refused.
TEST(AtomicFile, ASaveOverASymbolicLinkWritesTheLinkedFileAndKeepsTheLink) {
  const std::string folder = Test_MakeTempFolder(), other = Test_MakeTempFolder();
  const struct {
    const char* what;
    std::string link, target;   // the link's text
    std::string file;           // the file that must hold the bytes
  } cases[] = {
      {"absolute", "abs", other + "/a.wvt", other + "/a.wvt"},
      {"relative", "rel", "b.wvt", folder + "/b.wvt"},
      {"chain", "chain", "rel", folder + "/b.wvt"},
      {"not there yet", "new", other + "/c.wvt", other + "/c.wvt"},
  };
  Test_WriteFile(other + "/a.wvt", "old a");
  Test_WriteFile(folder + "/b.wvt", "old b");
  for (const auto& c : cases) ASSERT_EQ(::symlink(c.target.c_str(), (folder + "/" + c.link).c_str()), 0) << c.what;
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(WriteFileAtomic(folder + "/" + c.link, std::string("new ") + c.what, &error)) << c.what << ": " << error;
    EXPECT_EQ(Test_ReadFile(c.file), std::string("new ") + c.what) << c.what;
    struct stat st {};
    EXPECT_TRUE(::lstat((folder + "/" + c.link).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << c.what << ": the link is gone";
  }
  EXPECT_EQ(Test_ListFolder(folder), "abs b.wvt chain new rel");
  EXPECT_EQ(Test_ListFolder(other), "a.wvt c.wvt");

  ASSERT_EQ(::symlink("loop2", (folder + "/loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", (folder + "/loop2").c_str()), 0);
  std::string error;
  int number = 0;
  EXPECT_FALSE(WriteFileAtomic(folder + "/loop1", "x", &error, 0666, InPlace::Never, &number));
  EXPECT_EQ(number, ELOOP) << error;
}

// What a write would meet is found before it, and the look leaves nothing behind: each case
// gives the error number WriteFileAtomic then gives.
TEST(AtomicFile, AWriteProblemIsFoundBeforeTheWrite) {
  const std::string folder = Test_MakeTempFolder();
  ASSERT_EQ(::mkdir((folder + "/dir").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0644), 0);
  ASSERT_TRUE(WriteFileAtomic(folder + "/kept", "old", nullptr));
  ASSERT_TRUE(WriteFileAtomic(folder + "/protected", "old", nullptr));
  ::chmod((folder + "/protected").c_str(), 0444);
  const struct {
    const char* name;
    int problem;
  } cases[] = {{"kept", 0}, {"new", 0}, {"dir", EISDIR}, {"fifo", kErrorNotRegularFile},
               {"protected", EACCES}, {"missing/new", ENOENT}};
  for (const auto& c : cases) {
    const std::string path = folder + "/" + c.name;
    EXPECT_EQ(FileWriteProblem(path, InPlace::WhenFolderRefuses), c.problem) << c.name;
    int written = 0;
    WriteFileAtomic(path, "new", nullptr, 0666, InPlace::WhenFolderRefuses, &written);
    EXPECT_EQ(written, c.problem) << c.name;
  }
  std::string old;
  ASSERT_TRUE(ReadFileWhole(folder + "/protected", old));
  EXPECT_EQ(old, "old");
  EXPECT_EQ(Test_ListFolder(folder), "dir fifo kept new protected");   // no trial file left
}
