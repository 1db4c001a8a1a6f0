// Expat into an element tree.
#include "stationdata/wsx_xml.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <expat.h>

#include "platform/codepage.h"

const std::string* XmlElement::Attr(const std::string& attributeName) const {
  for (const auto& a : attributes)
    if (a.first == attributeName) return &a.second;
  return nullptr;
}

namespace {

struct ParseState {
  XML_Parser parser = nullptr;
  XmlElement document;               // a holder: the root becomes its only child
  std::vector<XmlElement*> open;     // the path from the holder to the current element
  std::string refusal;               // set when we stopped the parser ourselves
};

void Refuse(ParseState* s, const char* why) {
  if (s->refusal.empty()) s->refusal = why;
  XML_StopParser(s->parser, XML_FALSE);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
  auto* s = static_cast<ParseState*>(data);
  if (int(s->open.size()) > kXmlMaxDepth) return Refuse(s, "elements nested too deeply");
  XmlElement* parent = s->open.back();
  parent->children.emplace_back();
  XmlElement& e = parent->children.back();
  e.name = name;
  for (int i = 0; atts[i] && atts[i + 1]; i += 2) e.attributes.emplace_back(atts[i], atts[i + 1]);
  s->open.push_back(&e);
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  auto* s = static_cast<ParseState*>(data);
  if (s->open.size() > 1) s->open.pop_back();
}

void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Refuse(static_cast<ParseState*>(data), "document type declarations are not allowed");
}

void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
  Refuse(static_cast<ParseState*>(data), "entity declarations are not allowed");
}

// windows-1252 is the one encoding beyond expat's own that the files may name.
int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  std::string n = name ? name : "";
  for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (n != "windows-1252" && n != "cp1252") return XML_STATUS_ERROR;
  for (int b = 0; b < 256; ++b) {
    const char32_t u = CodePage_ToUnicode(CodePage::Windows1252, static_cast<unsigned char>(b));
    info->map[b] = b < 0x80 ? b : int(u);
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

}  // namespace

bool Xml_Parse(const std::string& bytes, XmlElement& root, XmlError& error) {
  ParseState s;
  s.parser = XML_ParserCreate(nullptr);
  if (!s.parser) {
    error = {"out of memory", 0, 0};
    return false;
  }
  s.open.push_back(&s.document);
  XML_SetUserData(s.parser, &s);
  XML_SetElementHandler(s.parser, OnStart, OnEnd);
  XML_SetStartDoctypeDeclHandler(s.parser, OnDoctype);
  XML_SetEntityDeclHandler(s.parser, OnEntity);
  XML_SetUnknownEncodingHandler(s.parser, OnUnknownEncoding, nullptr);
  XML_SetParamEntityParsing(s.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  // Fed in slices: expat takes an int length.
  constexpr size_t kSlice = size_t(1) << 24;
  bool ok = true;
  size_t at = 0;
  do {
    const size_t n = std::min(kSlice, bytes.size() - at);
    const bool last = at + n >= bytes.size();
    if (XML_Parse(s.parser, bytes.data() + at, int(n), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
      ok = false;
      break;
    }
    at += n;
  } while (at < bytes.size());
  if (!ok || s.document.children.size() != 1) {
    error.message = !s.refusal.empty() ? s.refusal
                    : ok               ? std::string("no document element")
                                       : std::string(XML_ErrorString(XML_GetErrorCode(s.parser)));
    error.line = long(XML_GetCurrentLineNumber(s.parser));
    error.column = long(XML_GetCurrentColumnNumber(s.parser));
    XML_ParserFree(s.parser);
    return false;
  }
  XML_ParserFree(s.parser);
  root = std::move(s.document.children.front());
  return true;
}

std::string Xml_EscapeAttribute(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      default: out += c;
    }
  }
  return out;
}
