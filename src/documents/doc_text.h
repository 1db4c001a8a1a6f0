#pragma once
// Small pieces shared by the document formats: line splitting, one-line texts
// and the guarded file write. Their numbers are read by platform/number_text.h,
// as every file's and peer's are.

#include <cstdint>
#include <string>
#include <vector>

// The lines of a text; LF ends a line, a CR before it is dropped. A text that
// ends with a line end has no empty last line.
std::vector<std::string> Doc_SplitLines(const std::string& text);

// The text on one line: every CR LF, CR or LF becomes `replacement`.
std::string Doc_OneLine(const std::string& text, const std::string& replacement);

// A text in the stored form of the description editor as the user typed it, on one line:
// each line break is the token "<NL>", and a "<NL>" typed as text is shown as typed (the
// stored form's "<\NL>" is for the editor only).
std::string Doc_StoredAsTyped(const std::string& stored);

// Text on a line of a document whose reader searches lines for words (section
// tags, separators): the text must not hold one of them, and must read back as
// it was typed. Each place where a word stands, or the word with backslashes
// after its first character, gets one backslash more right after that
// character ("[/Info]" is written "[\/Info]"); reading takes one away again. A
// text holding none of them is written as it is.
std::string Doc_EscapeWords(const std::string& text, const std::vector<std::string>& words);
std::string Doc_UnescapeWords(const std::string& text, const std::vector<std::string>& words);
// The text holds one of the words.
bool Doc_HoldsWord(const std::string& text, const std::vector<std::string>& words);

// Writes the bytes through a temporary file (a write-protected file is never
// replaced). On failure logs `logLine` and the reason, shows the write-failure
// message with the path and the system's reason, and returns 0.
int Doc_WriteFile(const std::string& path, const std::string& bytes, const std::string& logLine);
// The report of a failed write: `logLine` and the reason in the log, the
// write-failure message with the path (and `shownReason`, when given) on the screen.
void Doc_WriteFailed(const std::string& path, const std::string& logLine, const std::string& reason,
                     const std::string& shownReason = "");

// The path with the extension of its file name (after the last dot that does not
// begin the name) replaced by `extension`, or added when it has none.
std::string Doc_WithExtension(const std::string& path, const std::string& extension);

// The local date (and time) as the documents write it.
std::string Doc_DateText();       // 2023.03.31
std::string Doc_DateTimeText();   // 2023.03.31 (14:05:09)
std::string Doc_DayFirstDateTimeText();   // 31.03.2023 14:05:09
