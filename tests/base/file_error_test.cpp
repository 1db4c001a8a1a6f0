// The reasons a file could not be written or read, as the user reads them: every one in the
// program's language, never the system's English sentence.
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "base/file_error.h"
#include "base/lang.h"
#include "platform/atomic_file.h"

namespace {

// Each reason a user may meet, with a word its text must hold in either language: the
// message names what went wrong, in the language the program shows.
struct ReasonCase {
  int number;
  const char* german;
  const char* english;
};

const ReasonCase kReasons[] = {
    {EACCES, "Schreibberechtigung", "no permission to write"},
    {EPERM, "Schreibberechtigung", "no permission to write"},
    {EROFS, "Laufwerk ist schreibgeschützt", "drive is write-protected"},
    {ENOSPC, "voll", "full"},
    {EDQUOT, "voll", "full"},
    {EFBIG, "zu groß", "too large"},
    {ENAMETOOLONG, "Dateiname ist zu lang", "file name is too long"},
    {ENOENT, "Ordner existiert nicht", "folder does not exist"},
    {ENOTDIR, "Ordner existiert nicht", "folder does not exist"},
    {EISDIR, "Ordner", "folder"},
    {kErrorNotRegularFile, "keine gewöhnliche Datei", "no ordinary file"},
    {EIO, "Lese- oder Schreibfehler", "read or write error"},
    {EBUSY, "in Benutzung", "in use"},
    {ETXTBSY, "in Benutzung", "in use"},
    {ELOOP, "symbolische Verknüpfungen", "symbolic links"},
    {EMFILE, "fehlen Mittel", "short of resources"},
    {ENFILE, "fehlen Mittel", "short of resources"},
    {ENOMEM, "fehlen Mittel", "short of resources"},
    // Any other: the system's number and its symbolic name behind the program's own words.
    {EXDEV, "Fehler des Systems Nr. 18 (EXDEV)", "system error no. 18 (EXDEV)"},
};

TEST(FileError, EveryReasonIsNamedInBothLanguages) {
  for (int language : {0, 1}) {
    // The language files the program ships, made from the text table by the build.
    ASSERT_TRUE(Tools_LoadLanguage(language, WVT_BUILD_DIR + "/"));
    std::set<std::string> texts, words;
    for (const ReasonCase& c : kReasons) {
      const std::string text = File_ReasonText(c.number);
      const char* word = language == 1 ? c.english : c.german;
      EXPECT_NE(text.find(word), std::string::npos) << "errno " << c.number << " in language " << language << ": \""
                                                    << text << "\" does not name \"" << word << "\"";
      // Never the system's own (English) sentence.
      EXPECT_EQ(text.find(std::strerror(c.number)), std::string::npos) << text;
      texts.insert(text);
      words.insert(word);
    }
    // Reasons the user must tell apart read apart: as many texts as the table names reasons.
    EXPECT_EQ(texts.size(), words.size()) << "language " << language;
  }
}

}  // namespace
