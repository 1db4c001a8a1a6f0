// The reasons a file could not be written or read, as the user reads them: every one in the
// program's language, never the system's English sentence.
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <cerrno>

#include "base/file_error.h"
#include "base/lang.h"
#include "platform/atomic_file.h"

namespace {

TEST(FileError, EveryReasonIsInTheProgramsLanguage) {
  ASSERT_TRUE(Tools_LoadLanguage(0, std::string(WVT_TEST_FIXTURES) + "/lang/"));
  const struct {
    int number;
    const char* shown;
  } cases[] = {
      {EACCES, "T1564"}, {EROFS, "T1565"}, {ENOSPC, "T1566"}, {ENAMETOOLONG, "T1567"}, {ENOENT, "T1568"},
      {EISDIR, "T1700"}, {kErrorNotRegularFile, "T1701"}, {EIO, "T1706"}, {ETXTBSY, "T1707"},
      {ELOOP, "T1708"}, {EMFILE, "T1709"},
      {EXDEV, "T1710 18 (EXDEV)"},   // any other: the system's number and its symbolic name
  };
  for (const auto& c : cases) EXPECT_EQ(File_ReasonText(c.number), c.shown) << c.number;
}

}  // namespace
