// The cell metadata of a workbook's sheet-metadata part (xl/metadata.xml):
// a cell's cm attribute names one of its blocks, and a block whose record
// is of the type "XLDAPR" with the dynamic-array properties fDynamic="1"
// marks the cell's formula as a dynamic-array formula.
#include "platform/pellum/NumberText.h"
#include "platform/pellum/xlsx/PartXml.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <string>
#include <vector>

namespace Vexaro::Xlsx {
namespace {

constexpr const char* kDynamicArrayType = "XLDAPR";

// Whether the element or one of its descendants is the dynamic-array
// properties with fDynamic set.
bool holdsDynamicProperties(const xmlNode* element) {
  if (isElement(element, "dynamicArrayProperties")) {
    const std::string set = attribute(element, "fDynamic").value_or("0");
    return set == "1" || set == "true";
  }
  for (const xmlNode* child = element->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && holdsDynamicProperties(child)) return true;
  return false;
}

}  // namespace

void Workbook::readCellMetadata(const std::string& member) {
  const XmlDocument document = parsePart(package_, member);
  std::vector<std::string> types;      // type t at t - 1
  std::vector<bool> dynamicFuture;     // the XLDAPR records, from 0
  const xmlNode* cellMetadata = nullptr;
  for (const xmlNode* node = document.root()->children; node != nullptr; node = node->next) {
    if (isElement(node, "metadataTypes")) {
      for (const xmlNode* type = node->children; type != nullptr; type = type->next)
        if (isElement(type, "metadataType")) types.push_back(attribute(type, "name").value_or(""));
    } else if (isElement(node, "futureMetadata") &&
               attribute(node, "name").value_or("") == kDynamicArrayType) {
      for (const xmlNode* block = node->children; block != nullptr; block = block->next)
        if (isElement(block, "bk")) dynamicFuture.push_back(holdsDynamicProperties(block));
    } else if (isElement(node, "cellMetadata")) {
      cellMetadata = node;
    }
  }
  if (cellMetadata == nullptr) return;
  for (const xmlNode* block = cellMetadata->children; block != nullptr; block = block->next) {
    if (!isElement(block, "bk")) continue;
    bool dynamic = false;
    for (const xmlNode* record = block->children; record != nullptr; record = record->next) {
      if (!isElement(record, "rc")) continue;
      const std::int32_t type = parseInteger(attribute(record, "t").value_or("")).value_or(0);
      const std::int32_t value = parseInteger(attribute(record, "v").value_or("")).value_or(-1);
      dynamic = dynamic ||
                (type >= 1 && static_cast<std::size_t>(type) <= types.size() &&
                 types[static_cast<std::size_t>(type) - 1] == kDynamicArrayType && value >= 0 &&
                 static_cast<std::size_t>(value) < dynamicFuture.size() &&
                 dynamicFuture[static_cast<std::size_t>(value)]);
    }
    dynamicArrayMetadata_.push_back(dynamic);
  }
}

}  // namespace Vexaro::Xlsx
