/*
 * Turns an XML tree of root, rows and fields into a DataFrame: the root's child elements are the
 * rows and their child elements the cells. The first row's element names become the column names,
 * and every later row must repeat them in the same order. The shape is checked before a value is
 * read; then the columns are filled one after another.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/FieldColumn.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <vector>

namespace Vexaro::Reader {
namespace {

std::vector<xmlNode*> childElements(xmlNode* parent) {
  std::vector<xmlNode*> elements;
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    // Indentation and comments are nodes of their own in libxml2's tree and must not count as rows
    // or fields.
    if (child->type == XML_ELEMENT_NODE) elements.push_back(child);
  }
  return elements;
}

std::string elementName(const xmlNode* element) {
  return reinterpret_cast<const char*>(element->name);
}

}  // namespace

DataFrame xmlFile(const WString& path) {
  // The node pointers gathered below point into this document's tree, so it has to outlive them.
  const XmlDocument document = XmlDocument::parse(readFileBytes(path), path);
  // This throws on every call, which later steps rely on: fields[0] exists because an empty rows
  // ends here.
  const auto fail = [&](const std::string& what) -> void {
    throw Exception("File " + quoted(path) + " holds no table: " + what + ".", InvalidData);
  };
  const std::vector<xmlNode*> rows = childElements(document.root());
  if (rows.empty()) fail("its root element has no row elements");
  std::vector<std::vector<xmlNode*>> fields;
  for (xmlNode* row : rows) fields.push_back(childElements(row));
  std::vector<std::string> names;
  for (const xmlNode* field : fields[0]) names.push_back(elementName(field));
  if (names.empty()) fail("its first row has no column elements");
  for (std::size_t r = 0; r < fields.size(); ++r) {
    bool same = fields[r].size() == names.size();
    // When the counts differ, same is already false and the loop never indexes past a shorter row.
    // Order counts: b, a after a first row of a, b is refused.
    for (std::size_t c = 0; same && c < names.size(); ++c)
      same = elementName(fields[r][c]) == names[c];
    if (!same) fail("row " + std::to_string(r + 1) + " does not have the columns of the first");
  }
  std::vector<FieldColumn> columns(names.size(), FieldColumn(false));
  const auto addColumn = [&](std::size_t c) {
    for (std::size_t r = 0; r < fields.size(); ++r) {
      if (!columns[c].add(XmlDocument::text(fields[r][c]))) fail("a value is not valid UTF-8");
    }
  };
  for (std::size_t c = 0; c < names.size(); ++c) {
    addColumn(c);
    // The column is read from its first row again, as texts this time; the other columns keep what
    // they have.
    if (columns[c].needsTexts()) {
      columns[c].restartAsText();
      addColumn(c);
    }
  }
  DataFrame frame;
  for (std::size_t c = 0; c < names.size(); ++c) {
    WString name;
    decodeUtf8(names[c], name);
    frame.append(std::move(columns[c]).toColumn(name));
  }
  return frame;
}

}  // namespace Vexaro::Reader
