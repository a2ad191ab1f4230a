#pragma once
// An XML document read with libxml2's SAX2 parser from bytes it asks for
// piece by piece: each element's start (with its attributes) and end,
// and each piece of text, go to a handler as they are parsed, and nothing
// of the document is kept, so that a large document costs no allocation
// per node. The same safeguards as XmlDocument's hold: no network access,
// no DTD loaded, no entity substituted, and a document that declares a
// document type is refused. Failures throw Exception (InvalidData) naming
// the file; what a handler or the source throws comes out as it is.

#include "platform/pellum/WString.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace Vexaro {

// The attributes of an element as the parser hands them over, valid during
// the handler's call only.
class XmlAttributes {
 public:
  XmlAttributes(const unsigned char** attributes, int count)
      : attributes_(attributes), count_(count) {}
  // The value of the first attribute of that local name in any namespace,
  // or nothing.
  std::optional<std::string_view> find(std::string_view localName) const;

 private:
  const unsigned char** attributes_;  // five pointers an attribute (see libxml2's SAX2)
  int count_;
};

class XmlEventHandler {
 public:
  virtual ~XmlEventHandler() = default;
  // An element starts at depth (0 for the root), matched by its local name
  // in any namespace, and ends there.
  virtual void startElement(std::string_view localName, int depth,
                            const XmlAttributes& attributes) = 0;
  virtual void endElement(int depth) = 0;
  // A piece of the text of the element open at depth (character data and
  // CDATA sections); one text may come in several pieces.
  virtual void text(std::string_view utf8, int depth) = 0;
};

// Fills buffer with up to size bytes and gives how many, 0 at the end.
using XmlSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// Reads the whole document from source into handler.
void readXmlEvents(const XmlSource& source, XmlEventHandler& handler, const WString& path);

}  // namespace Vexaro
