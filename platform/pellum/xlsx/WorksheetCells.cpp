// The cells of one worksheet part: rows of <c> elements with a type, a
// value and perhaps a formula, shared formulas spelled out cell by cell and
// array formulas listed with their ranges.
#include "platform/ole/DateText.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/NumberText.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/PartXml.h"
#include "platform/pellum/xlsx/SharedFormula.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Vexaro::Xlsx {
namespace {

// The serial of an ISO 8601 date, perhaps with a time (2024-02-29 or
// 2024-02-29T12:00:00); nothing when the text is none.
std::optional<double> isoDateSerial(const std::string& text) {
  std::wstring wide(text.begin(), text.end());  // ASCII, or no date
  const std::size_t time = wide.find(L'T');
  if (time != std::wstring::npos) wide[time] = L' ';
  double serial = 0;
  if (platform::ole::parseDateText(wide, platform::ole::Locale{}, serial) !=
      platform::ole::ConversionStatus::Ok)
    return std::nullopt;
  return serial;
}

// The cell position of an address attribute; nothing for a text that is
// none. A short ASCII address, as every address of a cell is, is read as
// it stands; any other text as the part's text.
std::optional<CellPosition> parseCellAddress(const std::string& text, const ZipPackage& package,
                                             const std::string& member) {
  constexpr std::size_t kLongestAddress = 16;
  wchar_t wide[kLongestAddress];
  const bool plain = text.size() <= kLongestAddress &&
                     std::all_of(text.begin(), text.end(),
                                 [](char c) { return c > 0 && c < 0x7F && c != '_'; });
  if (!plain) return parseCellPosition(partText(text, package, member));
  std::copy(text.begin(), text.end(), wide);
  return parseCellPosition(std::wstring_view(wide, text.size()));
}

struct SharedMaster {
  CellPosition position;
  std::wstring text;
};

}  // namespace

ArrayFormula Workbook::arrayFormulaAt(const xmlNode* cell, const xmlNode* formula,
                                     CellPosition position, const std::string& member) const {
  ArrayFormula array;
  // A range that does not start at the formula's cell is no range of it:
  // the formula then stands for its own cell.
  array.range = {position, position};
  const auto range = parseCellRange(partText(attribute(formula, "ref").value_or(""), package_, member));
  if (range && range->first == position) array.range = *range;
  const auto metadata = parseInteger(attribute(cell, "cm").value_or(""));
  array.dynamic = metadata && *metadata >= 1 &&
                  static_cast<std::size_t>(*metadata) <= dynamicArrayMetadata_.size() &&
                  dynamicArrayMetadata_[static_cast<std::size_t>(*metadata) - 1];
  return array;
}

Cell Workbook::readCell(const xmlNode* element, CellPosition position, const std::string& member,
                        std::string& problem) const {
  Cell cell;
  cell.position = position;
  const std::string type = attribute(element, "t").value_or("n");
  const xmlNode* value = childElement(element, "v");
  const std::string valueText = value != nullptr ? XmlDocument::text(value) : std::string();
  // The value cannot be read: the cell holds the error value #VALUE!.
  auto unreadable = [&](const std::string& reason) {
    problem = "Cell " + toUtf8(cellName(position)) + " of part '" + member + "' of workbook " +
              Vexaro::quoted(path()) + " " + reason + ".";
    cell.kind = CellKind::Error;
    cell.text = L"#VALUE!";
    return cell;
  };
  if (type == "inlineStr") {
    if (const xmlNode* inline_ = childElement(element, "is")) {
      cell.kind = CellKind::Text;
      cell.text = richText(inline_, member);
    }
  } else if (valueText.empty()) {
    // a formula without a cached value, or a cell that only has a style
  } else if (type == "n") {
    const auto number = parseCNumber(valueText);
    if (!number) return unreadable("holds no number");
    if (!std::isfinite(*number)) {
      // beyond the range of a double, as a number that overflows is
      cell.kind = CellKind::Error;
      cell.text = L"#NUM!";
    } else {
      cell.kind = CellKind::Number;
      cell.number = *number;
    }
  } else if (type == "s") {
    const auto index = parseInteger(valueText);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sharedStrings_.size())
      return unreadable("names a shared string that does not exist");
    cell.kind = CellKind::Text;
    cell.text = sharedStrings_[static_cast<std::size_t>(*index)];
  } else if (type == "str") {
    cell.kind = CellKind::Text;
    cell.text = partText(valueText, package_, member);
  } else if (type == "b") {
    cell.kind = CellKind::Boolean;
    cell.number = valueText == "1" || valueText == "true" ? 1 : 0;
  } else if (type == "e") {
    cell.kind = CellKind::Error;
    cell.text = partText(valueText, package_, member);
  } else if (type == "d") {
    const auto serial = isoDateSerial(valueText);
    if (!serial) return unreadable("holds no date");
    cell.kind = CellKind::Number;
    cell.number = *serial;
  } else {
    return unreadable("has the unknown type '" + type + "'");
  }
  return cell;
}

SheetCells Workbook::readCells(std::int32_t sheet) const {
  const SheetEntry& entry = sheets_.at(static_cast<std::size_t>(sheet));
  if (!entry.isWorksheet)
    throw Exception("Sheet " + Vexaro::quoted(entry.name) + " of workbook " +
                        Vexaro::quoted(path()) + " is no worksheet.",
                    InvalidData);
  auto fail = [&](const std::string& what) {
    throw Exception("Sheet " + Vexaro::quoted(entry.name) + " of workbook " +
                        Vexaro::quoted(path()) + " " + what + ".",
                    InvalidData);
  };
  // The part is read node by node: the root, its sheetData and the rows in
  // it, each row expanded on its own with its cells; everything else is
  // passed over.
  XmlStreamReader part = streamPart(package_, entry.part);
  SheetCells sheetCells;
  std::map<std::string, SharedMaster> masters;
  std::int32_t row = -1;
  std::int32_t column = -1;
  const auto readRowCell = [&](const xmlNode* cellNode) {
    CellPosition position{row, column + 1};
    if (const auto reference = attribute(cellNode, "r")) {
      const auto parsed = parseCellAddress(*reference, package_, entry.part);
      if (!parsed || parsed->row != row)
        fail("has a cell address '" + *reference + "' outside its row");
      position = *parsed;
    }
    if (position.column <= column || position.column >= kMaxColumns)
      fail("has cells out of order in row " + std::to_string(row + 1));
    column = position.column;
    std::string problem;
    Cell cell = readCell(cellNode, position, entry.part, problem);
    if (const xmlNode* formula = childElement(cellNode, "f")) {
      cell.formula = partText(XmlDocument::text(formula), package_, entry.part);
      const std::string kind = attribute(formula, "t").value_or("");
      if (kind == "array" && !cell.formula.empty())
        sheetCells.arrayFormulas.push_back(arrayFormulaAt(cellNode, formula, position, entry.part));
      if (kind == "shared") {
        const std::string group = attribute(formula, "si").value_or("");
        if (!cell.formula.empty()) {
          masters[group] = {position, cell.formula};
        } else if (const auto master = masters.find(group); master != masters.end()) {
          cell.formula = sharedFormulaText(master->second.text, master->second.position, position);
        } else {
          fail("shares formula " + group + " in cell " + toUtf8(cellName(position)) +
               " before it is given");
        }
      }
    }
    if (cell.kind != CellKind::Empty || !cell.formula.empty()) {
      if (static_cast<std::int64_t>(sheetCells.cells.size()) == kMaxSheetCells)
        fail("has more than " + std::to_string(kMaxSheetCells) +
             " cells with a value or a formula, the most that are read");
      sheetCells.cells.push_back(std::move(cell));
      if (!problem.empty()) sheetCells.problems.push_back({position, std::move(problem)});
    }
  };
  for (bool more = part.read(); more;) {
    const xmlNode* node = part.element();
    const int depth = part.depth();
    if (node == nullptr || depth == 0 || (depth == 1 && isElement(node, "sheetData"))) {
      more = part.read();
      continue;
    }
    if (depth == 2 && isElement(node, "row")) {
      const std::int32_t previousRow = row;
      const auto number = attribute(node, "r");
      row = number ? parseInteger(*number).value_or(0) - 1 : row + 1;
      if (row <= previousRow || row >= kMaxRows) fail("has rows out of order or off the grid");
      const std::string hidden = attribute(node, "hidden").value_or("");
      if (hidden == "1" || hidden == "true") sheetCells.hiddenRows.push_back(row);
      column = -1;
      for (const xmlNode* cell = part.expand()->children; cell != nullptr; cell = cell->next)
        if (isElement(cell, "c")) readRowCell(cell);
    }
    more = part.skip();
  }
  return sheetCells;
}

}  // namespace Vexaro::Xlsx
