#pragma once
// An XML document read node by node with libxml2's text reader from bytes
// handed over piece by piece, so that a large document is never held whole:
// the nodes already passed are freed as the reader moves on. The same
// safeguards as XmlDocument's hold: no network access, no DTD loaded, no
// entity substituted, and a document that declares a document type is
// refused. Failures throw Exception (InvalidData) naming the file.

#include "platform/pellum/WString.h"

#include <libxml/tree.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace Vexaro {

class XmlStreamReader {
 public:
  // Fills buffer with up to size bytes and gives how many, 0 at the end. It
  // may throw; the reader then throws the same.
  using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

  XmlStreamReader(Source source, const WString& path);
  ~XmlStreamReader();
  XmlStreamReader(XmlStreamReader&&) noexcept;

  // Moves to the next node in document order; false after the last.
  bool read();
  // Moves to the node after the current one and all it holds; false after
  // the last.
  bool skip();
  // The current node's depth: 0 for the root element.
  int depth() const;
  // The current node with its attributes when it starts an element, else
  // null.
  xmlNode* element() const;
  // The current element with all it holds, valid until the reader moves.
  xmlNode* expand();

 private:
  struct State;
  bool moved(int status);

  std::unique_ptr<State> state_;
};

}  // namespace Vexaro
