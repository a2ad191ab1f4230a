/*
 * Streams XML through libxml2's SAX interface and passes elements and text to a handler. The
 * parser pulls bytes from the source through Parse::read and reports back through the static
 * callbacks, which share one Parse object. Exceptions from the source or the handler are stored
 * there and rethrown once the parser has returned, because they must not unwind through its C
 * code.
 */
#include "platform/pellum/XmlEventReader.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <libxml/parser.h>

#include <cstring>
#include <exception>
#include <memory>

namespace Vexaro {
namespace {

std::string_view textOf(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

struct Parse {
  XmlEventHandler& handler;
  const XmlSource& source;
  xmlParserCtxtPtr context = nullptr;
  int depth = 0;
  bool documentType = false;
  std::exception_ptr failure;        // what the handler threw
  std::exception_ptr sourceFailure;  // what the source threw

  static int read(void* context, char* buffer, int size) {
    Parse& parse = *static_cast<Parse*>(context);
    try {
      return static_cast<int>(parse.source(buffer, static_cast<std::size_t>(size)));
    } catch (...) {
      // A result of -1 tells libxml2 that reading failed; the exception itself waits here for
      // readXmlEvents.
      parse.sourceFailure = std::current_exception();
      return -1;
    }
  }

  // Runs a call of the handler; what it throws stops the parser, to be
  // thrown once the parser has returned.
  template <typename Call>
  void guarded(Call call) {
    // Callbacks may still arrive after a stop was asked for; the handler sees none of them.
    if (failure || documentType) return;
    try {
      call();
    } catch (...) {
      failure = std::current_exception();
      xmlStopParser(context);
    }
  }

  static Parse& of(void* context) {
    // Valid only once readXmlEvents has stored the Parse in _private. The callbacks get the parser
    // context as their argument because no user data was given when it was created.
    return *static_cast<Parse*>(static_cast<xmlParserCtxtPtr>(context)->_private);
  }

  static void start(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                    const xmlChar**, int count, int, const xmlChar** attributes) {
    Parse& parse = of(context);
    parse.guarded([&] {
      parse.handler.startElement(textOf(localName), parse.depth,
                                 XmlAttributes(attributes, count));
    });
    // Counted outside guarded, so that it stays in step with end even when the handler is skipped.
    // The root is reported at depth 0, its children at 1.
    ++parse.depth;
  }
  static void end(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    Parse& parse = of(context);
    // Lowered first, so that an element ends at the depth it started with.
    --parse.depth;
    parse.guarded([&] { parse.handler.endElement(parse.depth); });
  }
  static void characters(void* context, const xmlChar* text, int length) {
    Parse& parse = of(context);
    // One run of text may arrive in several calls. Its depth is that of the enclosing element:
    // inside the root the counter stands at 1 and 0 is reported.
    parse.guarded([&] {
      parse.handler.text(std::string_view(reinterpret_cast<const char*>(text),
                                          static_cast<std::size_t>(length)),
                         parse.depth - 1);
    });
  }
  static void internalSubset(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    Parse& parse = of(context);
    parse.documentType = true;
    xmlStopParser(parse.context);
  }
};

struct FreeContext {
  void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

std::optional<std::string_view> XmlAttributes::find(std::string_view localName) const {
  for (int k = 0; k < count_; ++k) {
    // libxml2 passes five pointers for each attribute: local name, prefix, namespace, start of the
    // value and its end. The value has no terminating NUL, so its length is the difference of the
    // last two.
    const unsigned char* const* attribute = attributes_ + 5 * k;
    const char* name = reinterpret_cast<const char*>(attribute[0]);
    // Equal leading characters are not enough: a search for "r" passes strncmp on "ref", but the
    // next character is "e" and not NUL, so the loop goes on.
    if (std::strncmp(name, localName.data(), localName.size()) != 0 ||
        name[localName.size()] != '\0')
      continue;
    return std::string_view(reinterpret_cast<const char*>(attribute[3]),
                            static_cast<std::size_t>(attribute[4] - attribute[3]));
  }
  return std::nullopt;
}

void readXmlEvents(const XmlSource& source, XmlEventHandler& handler, const WString& path) {
  xmlSAXHandler events;
  // Events without a callback, such as comments, must be null to be ignored.
  std::memset(&events, 0, sizeof events);
  // Without this mark libxml2 does not use the namespace-aware element callbacks.
  events.initialized = XML_SAX2_MAGIC;
  events.startElementNs = &Parse::start;
  events.endElementNs = &Parse::end;
  events.characters = &Parse::characters;
  events.ignorableWhitespace = &Parse::characters;
  events.cdataBlock = &Parse::characters;
  events.internalSubset = &Parse::internalSubset;
  // Declared before the context, which points to it, and so destroyed after it.
  Parse parse{handler, source, nullptr, 0, false, nullptr, nullptr};
  // The parser asks for the bytes as it goes.
  const std::unique_ptr<xmlParserCtxt, FreeContext> context(xmlCreateIOParserCtxt(
      &events, nullptr, &Parse::read, nullptr, &parse, XML_CHAR_ENCODING_NONE));
  if (!context) throw Exception("File " + quoted(path) + " cannot be read as XML.", InvalidData);
  parse.context = context.get();
  context->_private = &parse;
  // Neither XML_PARSE_NOENT nor XML_PARSE_DTDLOAD: entities stay references
  // and no external subset is fetched; XML_PARSE_NONET forbids the network.
  xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const int status = xmlParseDocument(context.get());
  // The specific causes come before the general check, since a stopped parser or a failed read
  // also leaves an error status and would be reported as malformed XML.
  if (parse.sourceFailure) std::rethrow_exception(parse.sourceFailure);
  if (parse.failure) std::rethrow_exception(parse.failure);
  if (parse.documentType)
    throw Exception("File " + quoted(path) + " declares a document type, which is not accepted.",
                    InvalidData);
  if (status != 0 || !context->wellFormed)
    throw Exception("File " + quoted(path) + " is no well-formed XML.", InvalidData);
}

}  // namespace Vexaro
