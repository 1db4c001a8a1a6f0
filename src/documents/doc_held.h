#pragma once
// Texts a document writes in an 8-bit code page: which of them the file cannot
// hold, what it holds instead, and the question before such a save.

#include <string>
#include <vector>

#include "platform/codepage.h"

struct DocText {
  std::string what;    // how the user knows the text ("Ausgang LV")
  std::string typed;   // the text as the document holds it
  std::string held;    // what the file holds of it (filled by Doc_HoldTexts)
  bool stored = false; // typed and held are in the description editor's stored form
};

// Fills every text's `held` form (a character the code page lacks becomes
// `substitute`). When one differs from its typed form, asks the user (naming each
// such text and where it changes) whether the file is written all the same:
// 1 go on (nothing lost, or the user said yes), 0 leave the file as it is.
int Doc_HoldTexts(CodePage cp, std::vector<DocText>& texts, unsigned char substitute = '?');
// The same question for texts whose `held` form the caller filled (a device that
// keeps texts by its own rule), with its own first and last line (text numbers).
int Doc_AskHeldTexts(const std::vector<DocText>& texts, int firstText, int lastText);
// Whether a text differs from what the file holds of it.
bool Doc_TextChanged(const DocText& text);
// Whether the file loses a character of it: its precomposed form (a letter and its
// combining accent as one, Text_Composed) differs from what the file holds.
bool Doc_TextLost(const DocText& text);

// The names of the vehicle information, in the order of their rows.
std::vector<DocText> Doc_OutputNameTexts();
std::vector<DocText> Doc_KeyNameTexts();
DocText Doc_DescriptionText();

// Whether a name, the description or a sample name of the document holds a
// character the documents' code page (Windows-1252) lacks.
bool Doc_AnyTextNotHeld();

// After a save that changed one of the texts to what the file holds: the
// fields show what they now hold.
void Doc_ShowHeldTexts(const std::vector<DocText>& texts);
