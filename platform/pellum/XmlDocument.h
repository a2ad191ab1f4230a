#pragma once
// An XML document parsed with libxml2 from bytes that were read before: no
// network access, no DTD loaded, no entity substituted, and a document that
// declares a document type is refused, so that nothing outside the bytes is
// ever read. Failures throw Exception (InvalidData) naming the file.

#include "platform/pellum/WString.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace Vexaro {

class XmlDocument {
 public:
  static XmlDocument parse(const std::string& bytes, const WString& path);

  xmlNode* root() const { return xmlDocGetRootElement(document_.get()); }
  // The text content of an element.
  static std::string text(const xmlNode* element);

 private:
  struct Free {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
  };
  explicit XmlDocument(xmlDoc* document) : document_(document) {}

  std::unique_ptr<xmlDoc, Free> document_;
};

}  // namespace Vexaro
