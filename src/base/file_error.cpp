/*
 * Turns error numbers into texts in the user's language. File_ReasonText maps errno values, plus
 * the program's own kErrorNotRegularFile, to fixed text numbers, with several codes sharing one
 * text. Any other number becomes the system-error text with the number and, when strerrorname_np
 * knows it, its symbolic name. File_ReadReasonText asks FileReadProblem about the path again and
 * uses read-specific texts for a missing file, missing permission or too large a size, falling
 * back to File_ReasonText. A problem of 0 means the file is readable, so its content was what was
 * refused. File_NotLoadedText joins the failure, the path and the reason with "\r".
 */
#include "base/file_error.h"

#include <cerrno>
#include <cstring>

#include "base/lang.h"
#include "platform/atomic_file.h"

namespace {

constexpr int kTextNotLoaded = 668;
constexpr int kTextNoPermission = 1564;
constexpr int kTextReadOnlyDrive = 1565;
constexpr int kTextDiskFull = 1566;
constexpr int kTextNameTooLong = 1567;
constexpr int kTextNoFolder = 1568;
constexpr int kTextFolderInItsPlace = 1700;
constexpr int kTextNoRegularFile = 1701;
constexpr int kTextTooLarge = 1702;
constexpr int kTextContentRefused = 1703;
constexpr int kTextNoSuchFile = 1704;
constexpr int kTextNoReadPermission = 1705;
constexpr int kTextDriveError = 1706;
constexpr int kTextInUse = 1707;
constexpr int kTextLinkLoop = 1708;
constexpr int kTextNoResources = 1709;
constexpr int kTextSystemError = 1710;

}  // namespace

std::string File_ReasonText(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM: return Lang(kTextNoPermission);
    case EROFS: return Lang(kTextReadOnlyDrive);
    case ENOSPC:
    case EDQUOT: return Lang(kTextDiskFull);
    case EFBIG: return Lang(kTextTooLarge);   // a size limit, not a full disk
    case ENAMETOOLONG: return Lang(kTextNameTooLong);
    case ENOENT:
    case ENOTDIR: return Lang(kTextNoFolder);
    case EISDIR: return Lang(kTextFolderInItsPlace);
    case kErrorNotRegularFile: return Lang(kTextNoRegularFile);
    case EIO: return Lang(kTextDriveError);
    case EBUSY:
    case ETXTBSY: return Lang(kTextInUse);
    case ELOOP: return Lang(kTextLinkLoop);
    case EMFILE:
    case ENFILE:
    case ENOMEM: return Lang(kTextNoResources);
    default: {
      // strerrorname_np gives null for a number it has no name for; then only the number follows
      // the text.
      const char* name = ::strerrorname_np(errorNumber);
      return Lang(kTextSystemError) + " " + std::to_string(errorNumber) + (name ? std::string(" (") + name + ")" : "");
    }
  }
}

std::string File_ReadReasonText(const std::string& path) {
  // ENOENT here gets the no-such-file text, while File_ReasonText would give the missing-folder
  // text.
  switch (const int problem = FileReadProblem(path)) {
    case 0: return Lang(kTextContentRefused);
    case EFBIG: return Lang(kTextTooLarge);
    case ENOENT: return Lang(kTextNoSuchFile);
    case EACCES:
    case EPERM: return Lang(kTextNoReadPermission);
    default: return File_ReasonText(problem);
  }
}

std::string File_NotLoadedText(const std::string& path) {
  return Lang(kTextNotLoaded) + "\r" + path + "\r" + File_ReadReasonText(path);
}
