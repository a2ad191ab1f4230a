#include "platform/pellum/xlsx/PartXml.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <cstring>

namespace Vexaro::Xlsx {
namespace {

int hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

// The character of an escape _xHHHH_ at text[at], or -1.
int escapedCharacter(const std::wstring& text, std::size_t at) {
  if (at + 7 > text.size() || text[at + 1] != L'x' || text[at + 6] != L'_') return -1;
  int value = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = hexDigit(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The package and the member, as errors name a part.
WString partPlace(const ZipPackage& package, const std::string& member) {
  WString where = package.path();
  where += L":";
  std::wstring name;
  if (decodeUtf8(member, name)) where += name;
  return where;
}

}  // namespace

XmlDocument parsePart(const ZipPackage& package, const std::string& member) {
  return XmlDocument::parse(package.read(member), partPlace(package, member));
}

void readPartEvents(const ZipPackage& package, const std::string& member,
                    XmlEventHandler& handler) {
  ZipMember bytes = package.open(member);
  readXmlEvents([&bytes](char* buffer, std::size_t size) { return bytes.read(buffer, size); },
                handler, partPlace(package, member));
}

bool isElement(const xmlNode* node, const char* localName) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

xmlNode* childElement(const xmlNode* parent, const char* localName) {
  for (xmlNode* child = parent->children; child != nullptr; child = child->next)
    if (isElement(child, localName)) return child;
  return nullptr;
}

std::optional<std::string> attribute(const xmlNode* element, const char* localName) {
  for (const xmlAttr* property = element->properties; property != nullptr;
       property = property->next) {
    if (std::strcmp(reinterpret_cast<const char*>(property->name), localName) != 0) continue;
    // A value of one text node is that node's text, without a copy made first.
    const xmlNode* only = property->children;
    if (only != nullptr && only->type == XML_TEXT_NODE && only->next == nullptr)
      return std::string(only->content != nullptr ? reinterpret_cast<const char*>(only->content)
                                                  : "");
    xmlChar* value = xmlNodeListGetString(element->doc, property->children, 1);
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  }
  return std::nullopt;
}

void readPartText(std::string_view utf8, const ZipPackage& package, const std::string& member,
                  std::wstring& text) {
  if (!decodeUtf8(utf8, text))
    throw Exception("Member '" + member + "' of workbook " + Vexaro::quoted(package.path()) +
                        " holds text that is not UTF-8.",
                    InvalidData);
  // An escape is ASCII, which UTF-8 holds as it is: the bytes tell whether
  // the text has one.
  if (utf8.find("_x") == std::string_view::npos) return;
  std::wstring decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const int character = text[at] == L'_' ? escapedCharacter(text, at) : -1;
    if (character < 0) {
      decoded += text[at];
    } else {
      decoded += static_cast<wchar_t>(character);
      at += 6;
    }
  }
  text = std::move(decoded);
}

WString partText(std::string_view utf8, const ZipPackage& package, const std::string& member) {
  WString text;
  readPartText(utf8, package, member, text);
  return text;
}

}  // namespace Vexaro::Xlsx
