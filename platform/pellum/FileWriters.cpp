/*
 * Writes a frame to a file as CSV, JSON or XML. Each function builds the complete output in memory
 * and hands it to writeFileBytes last, so a failure while building leaves an existing file
 * untouched.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/FrameText.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Writer.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <memory>

namespace Vexaro::Writer {
namespace {

const xmlChar* xmlText(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

}  // namespace

void textFile(const DataFrame& frame, const WString& path) {
  writeFileBytes(path, frameCsv(frame, true));
}

void jsonFile(const DataFrame& frame, const WString& path) {
  writeFileBytes(path, frameDocument(frame, true, false).serialize());
}

void xmlFile(const DataFrame& frame, const WString& path) {
  std::vector<std::string> names;
  for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
    names.push_back(toUtf8(frame.getColName(col)));
    // Column names become element names, so each must be a valid XML name without surrounding
    // spaces; 0 means valid. A name such as "unit price" throws before a node is made.
    if (xmlValidateName(xmlText(names.back()), 0) != 0) {
      throw Exception("The column name " + quoted(frame.getColName(col)) + " is no XML name.",
                      InvalidData);
    }
  }
  const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(xmlNewDoc(xmlText("1.0")), xmlFreeDoc);
  xmlNode* root = xmlNewNode(nullptr, xmlText("dataFrame"));
  xmlDocSetRootElement(document.get(), root);
  for (std::size_t row = 0; row < frame.getNumRows(); ++row) {
    xmlNode* record = xmlNewChild(root, nullptr, xmlText("row"), nullptr);
    for (std::size_t col = 0; col < names.size(); ++col) {
      // Unlike xmlNewChild, this call escapes markup characters, so a cell holding "a&b" stays
      // well-formed.
      xmlNewTextChild(record, nullptr, xmlText(names[col]),
                      xmlText(toUtf8(frame(row, col).toString())));
    }
  }
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(document.get(), &bytes, &size, "UTF-8", 1);
  if (bytes == nullptr) throw Exception("Out of memory for the XML text.", InvalidData);
  // Copied so that libxml's buffer is released before writeFileBytes can throw.
  const std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  writeFileBytes(path, text);
}

}  // namespace Vexaro::Writer
