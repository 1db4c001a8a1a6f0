#pragma once
// The catalogue files' XML as a small element tree, read with expat. A document
// is parsed whole into a fresh tree that the caller takes only when the parse
// succeeded, so a broken file never leaves half a catalogue behind.
//
// Only elements and their attributes matter to the catalogues: character data,
// comments and processing instructions are dropped. A document type
// declaration (and with it every entity declaration and external entity) is
// refused. Besides expat's own encodings the files may declare windows-1252.

#include <string>
#include <utility>
#include <vector>

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::vector<XmlElement> children;                              // child elements only

  // The attribute's value, or nullptr when the element has none of that name.
  const std::string* Attr(const std::string& attributeName) const;
  // The first child element, or nullptr.
  const XmlElement* FirstChild() const { return children.empty() ? nullptr : &children.front(); }
};

struct XmlError {
  std::string message;
  long line = 0;
  long column = 0;
};

// Elements nested deeper than this are refused (no catalogue needs more than four).
inline constexpr int kXmlMaxDepth = 64;

// Parses a whole document. On success root is the document element; on failure
// root is left as it was and error says what and where.
bool Xml_Parse(const std::string& bytes, XmlElement& root, XmlError& error);

// The text with & < > " and the control characters CR, LF and TAB escaped, so an
// attribute value written between double quotes reads back unchanged.
std::string Xml_EscapeAttribute(const std::string& text);
