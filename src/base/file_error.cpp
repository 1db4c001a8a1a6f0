#include "base/file_error.h"

#include <cerrno>
#include <cstring>

#include "base/lang.h"

namespace {

constexpr int kTextNoPermission = 1564;
constexpr int kTextReadOnlyDrive = 1565;
constexpr int kTextDiskFull = 1566;
constexpr int kTextNameTooLong = 1567;
constexpr int kTextNoFolder = 1568;

}  // namespace

std::string File_ReasonText(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM: return Lang(kTextNoPermission);
    case EROFS: return Lang(kTextReadOnlyDrive);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Lang(kTextDiskFull);
    case ENAMETOOLONG: return Lang(kTextNameTooLong);
    case ENOENT:
    case ENOTDIR: return Lang(kTextNoFolder);
    default: return std::strerror(errorNumber);
  }
}
