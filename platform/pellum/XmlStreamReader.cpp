/*
 * Drives libxml2's text reader over a callback that supplies the bytes. read and skip hand the
 * library's status to moved, which turns it into true, false or an exception; depth, element and
 * expand then work on the node where the reader stopped. What the source throws is stored in State
 * during the library's call and thrown again once that call has returned.
 */
#include "platform/pellum/XmlStreamReader.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <libxml/xmlreader.h>

#include <exception>

namespace Vexaro {

// libxml2 keeps this object's address as its read context, so it sits behind a pointer: moving an
// XmlStreamReader leaves the address valid.
struct XmlStreamReader::State {
  Source source;
  WString path;
  std::exception_ptr failure;  // what the source threw
  xmlTextReaderPtr reader = nullptr;

  // This also runs when the constructor throws; xmlFreeTextReader accepts null.
  ~State() { xmlFreeTextReader(reader); }

  static int readInput(void* context, char* buffer, int size) {
    State& state = *static_cast<State*>(context);
    try {
      return static_cast<int>(state.source(buffer, static_cast<std::size_t>(size)));
    } catch (...) {
      // An exception must not unwind through the library's C frames; -1 tells it that the read
      // failed.
      state.failure = std::current_exception();
      return -1;
    }
  }
};

XmlStreamReader::XmlStreamReader(Source source, const WString& path)
    : state_(std::make_unique<State>()) {
  // The source is set before the reader is made, as libxml2 may ask for bytes while creating it.
  state_->source = std::move(source);
  state_->path = path;
  // Neither XML_PARSE_NOENT nor XML_PARSE_DTDLOAD: entities stay references
  // and no external subset is fetched; XML_PARSE_NONET forbids the network.
  state_->reader =
      xmlReaderForIO(&State::readInput, nullptr, state_.get(), nullptr, nullptr,
                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (state_->reader == nullptr)
    throw Exception("File " + quoted(path) + " cannot be read as XML.", InvalidData);
}

XmlStreamReader::~XmlStreamReader() = default;
XmlStreamReader::XmlStreamReader(XmlStreamReader&&) noexcept = default;

bool XmlStreamReader::moved(int status) {
  if (status == 1) {
    // This node comes before the root element, so the refusal falls before any element is handed
    // out.
    if (xmlTextReaderNodeType(state_->reader) == XML_READER_TYPE_DOCUMENT_TYPE)
      throw Exception(
          "File " + quoted(state_->path) + " declares a document type, which is not accepted.",
          InvalidData);
    return true;
  }
  // Tested before the other statuses, so that a source's failure is not taken for the end or for
  // malformed XML.
  if (state_->failure) std::rethrow_exception(state_->failure);
  if (status == 0) return false;
  throw Exception("File " + quoted(state_->path) + " is no well-formed XML.", InvalidData);
}

bool XmlStreamReader::read() { return moved(xmlTextReaderRead(state_->reader)); }

bool XmlStreamReader::skip() { return moved(xmlTextReaderNext(state_->reader)); }

int XmlStreamReader::depth() const { return xmlTextReaderDepth(state_->reader); }

xmlNode* XmlStreamReader::element() const {
  // An end tag has a node type of its own and gives null here.
  if (xmlTextReaderNodeType(state_->reader) != XML_READER_TYPE_ELEMENT) return nullptr;
  return xmlTextReaderCurrentNode(state_->reader);
}

xmlNode* XmlStreamReader::expand() {
  // Expanding parses ahead to the element's end and so may call the source, hence the check for
  // its failure.
  xmlNode* node = xmlTextReaderExpand(state_->reader);
  if (node == nullptr) {
    if (state_->failure) std::rethrow_exception(state_->failure);
    throw Exception("File " + quoted(state_->path) + " is no well-formed XML.", InvalidData);
  }
  return node;
}

}  // namespace Vexaro
