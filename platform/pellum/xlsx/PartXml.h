#pragma once
// Reading the XML parts of a package: elements and attributes are matched
// by their local names (the transitional and the strict namespaces of a
// workbook alike), texts decoded from UTF-8 with the _xHHHH_ escapes of
// the format undone.

#include "platform/pellum/WString.h"
#include "platform/pellum/XmlDocument.h"
#include "platform/pellum/XmlEventReader.h"
#include "platform/pellum/xlsx/ZipPackage.h"

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <string_view>

namespace Vexaro::Xlsx {

// The member parsed as XML (see XmlDocument); errors name the workbook and
// the member.
XmlDocument parsePart(const ZipPackage& package, const std::string& member);
// The member read as it is parsed into handler, for parts that may be
// large (a sheet's cells, the shared strings).
void readPartEvents(const ZipPackage& package, const std::string& member,
                    XmlEventHandler& handler);

bool isElement(const xmlNode* node, const char* localName);
// The first child element of that name, or null.
xmlNode* childElement(const xmlNode* parent, const char* localName);
// The attribute of that local name in any namespace, or nothing.
std::optional<std::string> attribute(const xmlNode* element, const char* localName);

// UTF-8 text of a part as wide text, _xHHHH_ escapes replaced by their
// character; text that is not UTF-8 throws naming the member.
WString partText(std::string_view utf8, const ZipPackage& package, const std::string& member);
// The same into text, which keeps the room it has.
void readPartText(std::string_view utf8, const ZipPackage& package, const std::string& member,
                  std::wstring& text);

}  // namespace Vexaro::Xlsx
