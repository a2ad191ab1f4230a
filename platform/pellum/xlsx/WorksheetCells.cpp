// The cells of one worksheet part: rows of <c> elements with a type, a
// value and perhaps a formula, shared formulas spelled out cell by cell and
// array formulas listed with their ranges.
#include "platform/ole/DateText.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/NumberText.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/PartXml.h"
#include "platform/pellum/xlsx/SharedFormula.h"
#include "platform/pellum/xlsx/StringItem.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Vexaro::Xlsx {
namespace {

// The serial of an ISO 8601 date, perhaps with a time (2024-02-29 or
// 2024-02-29T12:00:00); nothing when the text is none.
std::optional<double> isoDateSerial(std::string_view text) {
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
std::optional<CellPosition> parseCellAddress(std::string_view text, const ZipPackage& package,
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

// A text's part of an element: the text taken while the element is open.
class ElementText {
 public:
  void begin(std::string& into, int depth) {
    into.clear();
    into_ = &into;
    depth_ = depth;
  }
  void text(std::string_view utf8, int depth) {
    if (into_ != nullptr && depth >= depth_) *into_ += utf8;
  }
  void endElement(int depth) {
    if (depth == depth_) into_ = nullptr;
  }

 private:
  std::string* into_ = nullptr;
  int depth_ = -1;
};

// A <c> element as the part gives it: its attributes and the texts of its
// first <v>, <f> and <is>.
struct CellElement {
  // The types of values (the t attribute, "n" when the cell gives none).
  enum class Type { number, sharedString, inlineString, string, boolean, error, date, other };
  // What the t attribute of <f> makes of the formula.
  enum class Formula { own, array, shared };

  CellPosition position;
  Type type = Type::number;
  std::string otherType;  // the t attribute of a type of no other kind
  std::optional<std::int32_t> metadata;  // the cm attribute
  bool hasValue = false;
  std::string value;
  bool hasInline = false;
  StringItem inlineText;
  bool hasFormula = false;
  std::string formula;
  Formula formulaKind = Formula::own;
  std::string group;      // the si attribute of a shared formula
  std::string reference;  // the ref attribute of an array formula
};

CellElement::Type typeOf(std::string_view type) {
  using Type = CellElement::Type;
  static const std::pair<std::string_view, Type> kTypes[] = {
      {"n", Type::number}, {"s", Type::sharedString}, {"inlineStr", Type::inlineString},
      {"str", Type::string}, {"b", Type::boolean},    {"e", Type::error},
      {"d", Type::date}};
  for (const auto& [name, kind] : kTypes)
    if (name == type) return kind;
  return Type::other;
}

struct SharedMaster {
  CellPosition position;
  std::wstring text;
};

// The cells of a worksheet part, element by element: the rows of its
// <sheetData>, each <c> of a row a cell; everything else is passed over.
class SheetPart final : public XmlEventHandler {
 public:
  SheetPart(const ZipPackage& package, const SheetEntry& entry,
            const std::vector<WString>& sharedStrings, const std::vector<bool>& dynamicArrays,
            const Workbook::CellTaker& take, const Workbook::RangeTaker& expect)
      : package_(package),
        entry_(entry),
        sharedStrings_(sharedStrings),
        dynamicArrays_(dynamicArrays),
        take_(take),
        expect_(expect) {}

  SheetCells take() { return std::move(cells_); }

  void startElement(std::string_view name, int depth, const XmlAttributes& attributes) override {
    if (depth == 1) {
      inSheetData_ = name == "sheetData";
      if (name == "dimension" && expect_ && cellCount_ == 0) expectDimension(attributes);
    } else if (depth == 2 && inSheetData_) {
      inRow_ = name == "row";
      if (inRow_) startRow(attributes);
    } else if (depth == 3 && inRow_) {
      inCell_ = name == "c";
      if (inCell_) startCell(attributes);
    } else if (depth == 4 && inCell_) {
      if (name == "v" && !cell_.hasValue) {
        cell_.hasValue = true;
        text_.begin(cell_.value, depth);
      } else if (name == "f" && !cell_.hasFormula) {
        cell_.hasFormula = true;
        text_.begin(cell_.formula, depth);
        const std::string_view kind = attributes.find("t").value_or("");
        cell_.formulaKind = kind == "array"    ? CellElement::Formula::array
                            : kind == "shared" ? CellElement::Formula::shared
                                               : CellElement::Formula::own;
        if (cell_.formulaKind == CellElement::Formula::shared)
          cell_.group = attributes.find("si").value_or("");
        if (cell_.formulaKind == CellElement::Formula::array)
          cell_.reference = attributes.find("ref").value_or("");
      } else if (name == "is" && !cell_.hasInline) {
        cell_.hasInline = true;
        inInline_ = true;
        cell_.inlineText.begin(depth);
      }
    } else if (inInline_) {
      cell_.inlineText.startElement(name, depth);
    }
  }

  void endElement(int depth) override {
    text_.endElement(depth);
    if (inInline_) {
      cell_.inlineText.endElement(depth);
      if (depth == 4) inInline_ = false;
    }
    if (depth == 3 && inCell_) {
      inCell_ = false;
      endCell();
    } else if (depth == 2) {
      inRow_ = false;
    } else if (depth == 1) {
      inSheetData_ = false;
    }
  }

  void text(std::string_view utf8, int depth) override {
    text_.text(utf8, depth);
    if (inInline_) cell_.inlineText.text(utf8, depth);
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw Exception("Sheet " + Vexaro::quoted(entry_.name) + " of workbook " +
                        Vexaro::quoted(package_.path()) + " " + what + ".",
                    InvalidData);
  }

  // The dimension the sheet states, which only sizes what the cells are
  // read into: a range that cannot be read is passed over.
  void expectDimension(const XmlAttributes& attributes) {
    const std::string_view reference = attributes.find("ref").value_or("");
    if (!std::all_of(reference.begin(), reference.end(), [](char c) { return c > 0 && c < 0x7F; }))
      return;
    if (const auto range = parseCellRange(std::wstring(reference.begin(), reference.end())))
      expect_(*range);
  }

  void startRow(const XmlAttributes& attributes) {
    const std::int32_t previousRow = row_;
    const auto number = attributes.find("r");
    row_ = number ? parseInteger(*number).value_or(0) - 1 : row_ + 1;
    if (row_ <= previousRow || row_ >= kMaxRows) fail("has rows out of order or off the grid");
    const std::string_view hidden = attributes.find("hidden").value_or("");
    if (hidden == "1" || hidden == "true") cells_.hiddenRows.push_back(row_);
    column_ = -1;
  }

  void startCell(const XmlAttributes& attributes) {
    CellPosition position{row_, column_ + 1};
    if (const auto reference = attributes.find("r")) {
      const auto parsed = parseCellAddress(*reference, package_, entry_.part);
      if (!parsed || parsed->row != row_)
        fail("has a cell address '" + std::string(*reference) + "' outside its row");
      position = *parsed;
    }
    if (position.column <= column_ || position.column >= kMaxColumns)
      fail("has cells out of order in row " + std::to_string(row_ + 1));
    column_ = position.column;
    cell_.position = position;
    const auto type = attributes.find("t");
    cell_.type = type ? typeOf(*type) : CellElement::Type::number;
    if (cell_.type == CellElement::Type::other) cell_.otherType = *type;
    const auto metadata = attributes.find("cm");
    cell_.metadata = metadata ? parseInteger(*metadata) : std::nullopt;
    cell_.hasValue = cell_.hasFormula = cell_.hasInline = false;
    cell_.value.clear();
    cell_.formula.clear();
  }

  void endCell() {
    const CellPosition position = cell_.position;
    problem_.clear();
    readCell();
    Cell& cell = read_;
    if (cell_.hasFormula) {
      decodeText(cell_.formula, cell.formula);
      if (cell_.formulaKind == CellElement::Formula::array && !cell.formula.empty())
        cells_.arrayFormulas.push_back(arrayFormula());
      if (cell_.formulaKind == CellElement::Formula::shared) {
        if (!cell.formula.empty()) {
          masters_[cell_.group] = {position, cell.formula};
        } else if (const auto master = masters_.find(cell_.group); master != masters_.end()) {
          cell.formula = sharedFormulaText(master->second.text, master->second.position, position);
        } else {
          fail("shares formula " + cell_.group + " in cell " + toUtf8(cellName(position)) +
               " before it is given");
        }
      }
    }
    if (cell.kind == CellKind::Empty && cell.formula.empty()) return;
    if (cellCount_ == kMaxSheetCells)
      fail("has more than " + std::to_string(kMaxSheetCells) +
           " cells with a value or a formula, the most that are read");
    ++cellCount_;
    take_(cell);
    if (!problem_.empty()) cells_.problems.push_back({position, problem_});
  }

  // The part's text into the wide text, which keeps its room.
  void decodeText(std::string_view utf8, WString& into) const {
    readPartText(utf8, package_, entry_.part, into);
  }

  // The cell's position and value into read_, its formula cleared;
  // problem_ tells why the value cannot be read.
  void readCell() {
    Cell& cell = read_;
    cell.position = cell_.position;
    cell.kind = CellKind::Empty;
    cell.number = 0;
    cell.text.clear();
    cell.formula.clear();
    using Type = CellElement::Type;
    const Type type = cell_.type;
    const std::string_view valueText = cell_.hasValue ? cell_.value : std::string_view();
    // The value cannot be read: the cell holds the error value #VALUE!.
    auto unreadable = [&](const std::string& reason) {
      problem_ = "Cell " + toUtf8(cellName(cell.position)) + " of part '" + entry_.part +
                 "' of workbook " + Vexaro::quoted(package_.path()) + " " + reason + ".";
      cell.kind = CellKind::Error;
      cell.text = L"#VALUE!";
    };
    if (type == Type::inlineString) {
      if (cell_.hasInline) {
        cell.kind = CellKind::Text;
        decodeText(cell_.inlineText.utf8(), cell.text);
      }
    } else if (valueText.empty()) {
      // a formula without a cached value, or a cell that only has a style
    } else if (type == Type::number) {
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
    } else if (type == Type::sharedString) {
      const auto index = parseInteger(valueText);
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sharedStrings_.size())
        return unreadable("names a shared string that does not exist");
      cell.kind = CellKind::Text;
      cell.text = sharedStrings_[static_cast<std::size_t>(*index)];
    } else if (type == Type::string) {
      cell.kind = CellKind::Text;
      decodeText(valueText, cell.text);
    } else if (type == Type::boolean) {
      cell.kind = CellKind::Boolean;
      cell.number = valueText == "1" || valueText == "true" ? 1 : 0;
    } else if (type == Type::error) {
      cell.kind = CellKind::Error;
      decodeText(valueText, cell.text);
    } else if (type == Type::date) {
      const auto serial = isoDateSerial(valueText);
      if (!serial) return unreadable("holds no date");
      cell.kind = CellKind::Number;
      cell.number = *serial;
    } else {
      return unreadable("has the unknown type '" + cell_.otherType + "'");
    }
  }

  // The array formula of the cell, whose <f> is an array's.
  ArrayFormula arrayFormula() const {
    ArrayFormula array;
    // A range that does not start at the formula's cell is no range of it:
    // the formula then stands for its own cell.
    array.range = {cell_.position, cell_.position};
    const auto range = parseCellRange(partText(cell_.reference, package_, entry_.part));
    if (range && range->first == cell_.position) array.range = *range;
    const std::optional<std::int32_t>& metadata = cell_.metadata;
    array.dynamic = metadata && *metadata >= 1 &&
                    static_cast<std::size_t>(*metadata) <= dynamicArrays_.size() &&
                    dynamicArrays_[static_cast<std::size_t>(*metadata) - 1];
    return array;
  }

  const ZipPackage& package_;
  const SheetEntry& entry_;
  const std::vector<WString>& sharedStrings_;
  const std::vector<bool>& dynamicArrays_;  // cell metadata block cm - 1
  const Workbook::CellTaker& take_;
  const Workbook::RangeTaker& expect_;
  SheetCells cells_;  // without the cells, which go to take_
  std::int64_t cellCount_ = 0;
  std::map<std::string, SharedMaster> masters_;
  std::int32_t row_ = -1;
  std::int32_t column_ = -1;
  bool inSheetData_ = false;
  bool inRow_ = false;
  bool inCell_ = false;
  bool inInline_ = false;
  CellElement cell_;
  ElementText text_;  // of the cell's <v> or <f>
  Cell read_;         // the cell read last, handed to take_
  std::string problem_;
};

}  // namespace

SheetCells Workbook::readCells(std::int32_t sheet) const {
  SheetCells cells;
  std::vector<Cell> read;
  cells = readCells(sheet, [&read](Cell& cell) { read.push_back(std::move(cell)); });
  cells.cells = std::move(read);
  return cells;
}

SheetCells Workbook::readCells(std::int32_t sheet, const CellTaker& take,
                               const RangeTaker& expect) const {
  const SheetEntry& entry = sheets_.at(static_cast<std::size_t>(sheet));
  if (!entry.isWorksheet)
    throw Exception("Sheet " + Vexaro::quoted(entry.name) + " of workbook " +
                        Vexaro::quoted(path()) + " is no worksheet.",
                    InvalidData);
  SheetPart part(package_, entry, sharedStrings_, dynamicArrayMetadata_, take, expect);
  readPartEvents(package_, entry.part, part);
  return part.take();
}

}  // namespace Vexaro::Xlsx
