#pragma once
// Reading the XML parts of a package: elements and attributes are matched
// by their local names (the transitional and the strict namespaces of a
// workbook alike), texts decoded from UTF-8 with the _xHHHH_ escapes of
// the format undone.

#include "platform/pellum/WString.h"
#include "platform/pellum/XmlDocument.h"
#include "platform/pellum/XmlStreamReader.h"
#include "platform/pellum/xlsx/ZipPackage.h"

#include <libxml/tree.h>

#include <optional>
#include <string>

namespace Vexaro::Xlsx {

// The member parsed as XML (see XmlDocument); errors name the workbook and
// the member.
XmlDocument parsePart(const ZipPackage& package, const std::string& member);
// The member read node by node, for parts that may be large (a sheet's
// cells, the shared strings); it must not outlive package.
XmlStreamReader streamPart(const ZipPackage& package, const std::string& member);

bool isElement(const xmlNode* node, const char* localName);
// The first child element of that name, or null.
xmlNode* childElement(const xmlNode* parent, const char* localName);
// The attribute of that local name in any namespace, or nothing.
std::optional<std::string> attribute(const xmlNode* element, const char* localName);

// UTF-8 text of a part as wide text, _xHHHH_ escapes replaced by their
// character; text that is not UTF-8 throws naming the member.
WString partText(const std::string& utf8, const ZipPackage& package, const std::string& member);

}  // namespace Vexaro::Xlsx
