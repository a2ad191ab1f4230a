#include "platform/pellum/XmlDocument.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <libxml/parser.h>

#include <climits>

namespace Vexaro {

XmlDocument XmlDocument::parse(const std::string& bytes, const WString& path) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    throw Exception("File " + quoted(path) + " is too large for an XML document.", InvalidData);
  }
  // Neither XML_PARSE_NOENT nor XML_PARSE_DTDLOAD: entities stay references
  // and no external subset is fetched; XML_PARSE_NONET forbids the network.
  XmlDocument document(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!document.document_)
    throw Exception("File " + quoted(path) + " is no well-formed XML.", InvalidData);
  if (document.document_->intSubset != nullptr || document.document_->extSubset != nullptr) {
    throw Exception("File " + quoted(path) + " declares a document type, which is not accepted.",
                    InvalidData);
  }
  if (document.root() == nullptr)
    throw Exception("File " + quoted(path) + " has no root element.", InvalidData);
  return document;
}

std::string XmlDocument::text(const xmlNode* element) {
  // An element holding one text node, as most do, holds that node's text.
  const xmlNode* only = element->children;
  if (only != nullptr && only->type == XML_TEXT_NODE && only->next == nullptr &&
      only->content != nullptr)
    return reinterpret_cast<const char*>(only->content);
  xmlChar* content = xmlNodeGetContent(element);
  std::string value = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return value;
}

}  // namespace Vexaro
