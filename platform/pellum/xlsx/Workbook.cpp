/*
 * Reads a workbook's structure from its package and answers lookups on it. The constructor goes
 * from the package's root relationships to the workbook part, takes sheets, names and calculation
 * settings from its tree, and then follows that part's relationships to the shared strings and
 * cell metadata. Shared strings arrive as parse events, while the smaller parts are parsed into
 * trees. Tables are not kept: they are read from the package at each request.
 */
#include "platform/pellum/xlsx/Workbook.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/NumberText.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/PartXml.h"
#include "platform/pellum/xlsx/Relationships.h"
#include "platform/pellum/xlsx/StringItem.h"

#include <algorithm>
#include <cwctype>

namespace Vexaro::Xlsx {
namespace {

bool sameSheetName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  // Letters are compared one by one through towlower, so which letters beyond ASCII match depends
  // on the process's C locale.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

}  // namespace

const Cell* SheetCells::find(CellPosition position) const {
  auto before = [](const Cell& cell, CellPosition at) {
    return cell.position.row != at.row ? cell.position.row < at.row
                                       : cell.position.column < at.column;
  };
  // The binary search relies on the cells being ordered by row, then column; cells out of that
  // order could be missed. With no cells it returns null.
  const auto found = std::lower_bound(cells.begin(), cells.end(), position, before);
  return found != cells.end() && found->position == position ? &*found : nullptr;
}

std::optional<CellRange> SheetCells::usedRange() const {
  return usedRangeOf(cells, arrayFormulas);
}

const CellProblem* SheetCells::firstProblemIn(const CellRange& range) const {
  for (const CellProblem& problem : problems)
    if (range.contains(problem.position)) return &problem;
  return nullptr;
}

Workbook::Workbook(const WString& path) : package_(path) { readStructure(); }

void Workbook::readStructure() {
  // The empty part name stands for the package itself, whose relationships lead to the workbook
  // part. Should several qualify, the last one is kept.
  const std::vector<Relationship> root = readRelationships(package_, "");
  for (const Relationship& relationship : root)
    if (relationship.isOfKind("officeDocument") && !relationship.external)
      workbookPart_ = relationship.target;
  if (workbookPart_.empty() || !package_.has(workbookPart_))
    throw Exception("File " + Vexaro::quoted(path()) +
                        " is not a workbook: its package names no workbook part.",
                    InvalidData);
  const std::vector<Relationship> parts = readRelationships(package_, workbookPart_);
  const XmlDocument workbook = parsePart(package_, workbookPart_);
  for (const xmlNode* node = workbook.root()->children; node != nullptr; node = node->next) {
    if (isElement(node, "sheets")) {
      for (const xmlNode* sheet = node->children; sheet != nullptr; sheet = sheet->next) {
        if (!isElement(sheet, "sheet")) continue;
        SheetEntry entry;
        entry.name = partText(attribute(sheet, "name").value_or(""), package_, workbookPart_);
        const Relationship* part = findRelationship(parts, attribute(sheet, "id").value_or(""));
        if (part == nullptr || part->external)
          throw Exception("Sheet " + Vexaro::quoted(entry.name) + " of workbook " +
                              Vexaro::quoted(path()) + " has no part.",
                          InvalidData);
        entry.part = part->target;
        // Sheets that are no worksheets stay in the list, so that positions match the file's
        // order, which localSheetId and a table's sheet number count by.
        entry.isWorksheet = part->isOfKind("worksheet");
        sheets_.push_back(std::move(entry));
      }
    } else if (isElement(node, "definedNames")) {
      for (const xmlNode* name = node->children; name != nullptr; name = name->next) {
        if (!isElement(name, "definedName")) continue;
        DefinedName defined;
        defined.name = partText(attribute(name, "name").value_or(""), package_, workbookPart_);
        defined.formula = partText(XmlDocument::text(name), package_, workbookPart_);
        // A scope that cannot be read as an integer becomes -1, the same as a name without a
        // scope.
        if (const auto scope = attribute(name, "localSheetId"))
          defined.sheet = parseInteger(*scope).value_or(-1);
        names_.push_back(std::move(defined));
      }
    } else if (isElement(node, "calcPr")) {
      calculation_.iterate = attribute(node, "iterate").value_or("0") == "1" ||
                             attribute(node, "iterate").value_or("") == "true";
      // A missing or unreadable count or delta keeps the default of the settings, 100 and 0.001.
      if (const auto count = attribute(node, "iterateCount"))
        calculation_.maxIterations = parseInteger(*count).value_or(calculation_.maxIterations);
      if (const auto delta = attribute(node, "iterateDelta"))
        calculation_.maxChange = parseNumber(*delta).value_or(calculation_.maxChange);
    }
  }
  for (const Relationship& relationship : parts) {
    if (relationship.external) continue;
    if (relationship.isOfKind("sharedStrings")) readSharedStrings(relationship.target);
    // A metadata part that is named but not in the package is passed over.
    if (relationship.isOfKind("sheetMetadata") && package_.has(relationship.target))
      readCellMetadata(relationship.target);
  }
}

namespace {

// The shared strings of their part, item by item.
class SharedStringsPart final : public XmlEventHandler {
 public:
  // Keeps references to all three arguments, so it must not outlive them; it is used for a single
  // parse.
  SharedStringsPart(const ZipPackage& package, const std::string& member,
                    std::vector<WString>& strings)
      : package_(package), member_(member), strings_(strings) {}

  void startElement(std::string_view name, int depth, const XmlAttributes&) override {
    // Items sit directly below the root, at depth 1. Any other element there turns the intake off
    // until the next item.
    if (depth == 1) {
      inItem_ = name == "si";
      if (!inItem_) return;
      // Checked before an item is taken, so exactly 8388608 strings (1 << 23) are accepted and the
      // next one throws.
      if (static_cast<std::int64_t>(strings_.size()) == kMaxSheetCells)
        throw Exception("Member '" + member_ + "' of workbook " +
                            Vexaro::quoted(package_.path()) + " holds more than " +
                            std::to_string(kMaxSheetCells) + " shared strings, the most that are read.",
                        InvalidData);
      item_.begin(depth);
    } else if (inItem_) {
      item_.startElement(name, depth);
    }
  }
  void endElement(int depth) override {
    if (!inItem_) return;
    item_.endElement(depth);
    // Only the end of the item itself completes a string; ends deeper inside just update the item.
    if (depth > 1) return;
    inItem_ = false;
    // An item without text is stored as an empty string too, because cells refer to shared strings
    // by position and a skipped one would shift all that follow.
    strings_.push_back(partText(item_.utf8(), package_, member_));
  }
  void text(std::string_view utf8, int depth) override {
    if (inItem_) item_.text(utf8, depth);
  }

 private:
  const ZipPackage& package_;
  const std::string& member_;
  std::vector<WString>& strings_;
  bool inItem_ = false;
  StringItem item_;
};

}  // namespace

void Workbook::readSharedStrings(const std::string& member) {
  SharedStringsPart part(package_, member, sharedStrings_);
  readPartEvents(package_, member, part);
}

std::int32_t Workbook::findSheet(const WString& name) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sameSheetName(sheets_[i].name, name)) return static_cast<std::int32_t>(i);
  return -1;
}

std::vector<Table> Workbook::readTables() const {
  std::vector<Table> tables;
  for (std::size_t sheet = 0; sheet < sheets_.size(); ++sheet) {
    // Skipped sheets still count in the index, so a table's sheet number is a position in the full
    // sheet list.
    if (!sheets_[sheet].isWorksheet) continue;
    for (const Relationship& relationship : readRelationships(package_, sheets_[sheet].part)) {
      if (!relationship.isOfKind("table") || relationship.external) continue;
      const XmlDocument document = parsePart(package_, relationship.target);
      const xmlNode* root = document.root();
      Table table;
      // The name is read before the range so that the exception for a bad range can state it.
      table.name =
          partText(attribute(root, "displayName").value_or(attribute(root, "name").value_or("")),
                   package_, relationship.target);
      table.sheet = static_cast<std::int32_t>(sheet);
      const auto range = parseCellRange(
          partText(attribute(root, "ref").value_or(""), package_, relationship.target));
      if (!range)
        throw Exception("Table " + Vexaro::quoted(table.name) + " of workbook " +
                            Vexaro::quoted(path()) + " has no valid range.",
                        InvalidData);
      table.range = *range;
      // An absent or unreadable count means one header row and no totals row. For a table over
      // A1:C5 with a totalsRowCount of 1 and no headerRowCount, the data rows are 2 to 4.
      table.headerRows = parseInteger(attribute(root, "headerRowCount").value_or("1")).value_or(1);
      table.totalsRows = parseInteger(attribute(root, "totalsRowCount").value_or("0")).value_or(0);
      if (const xmlNode* columns = childElement(root, "tableColumns"))
        for (const xmlNode* column = columns->children; column != nullptr; column = column->next)
          if (isElement(column, "tableColumn"))
            table.columns.push_back(
                partText(attribute(column, "name").value_or(""), package_, relationship.target));
      tables.push_back(std::move(table));
    }
  }
  return tables;
}

}  // namespace Vexaro::Xlsx
