#include "brennix/problem/WorkbookModel.h"

#include "brennix/problem/WorkbookFormulaCalls.h"
#include "kelvomod/formula/BuiltinCodeClass.h"
#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/model/workbook/XlsxWorkbookHost.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/DecimalText.h"
#include "platform/brennix/solvers/CSolverException.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <iterator>
#include <map>
#include <tuple>

namespace Corvane::DAG {
namespace {

using Cell = kelvo::HostSheetCells::Cell;
using Vexaro::Xlsx::CellKind;
using Vexaro::Xlsx::CellPosition;
using Vexaro::Xlsx::CellRange;

[[noreturn]] void refuse(const std::wstring& what) {
  throw CSolverException(kSolverErrorBadArgument, what);
}

// A marker's name in lower case without the "_" after "qor".
std::wstring markerName(const std::wstring& function) {
  std::wstring name = kelvo::lowerAscii(function);
  if (name.rfind(L"qor_", 0) == 0) name.erase(3, 1);
  return name;
}

bool isDistribution(const std::wstring& lowerName) {
  kelvo::BuiltinNameConditions conditions;
  conditions.formulaCompilerOptions = kelvo::BuiltinNameTable::kUncertaintyNameGroups;
  const kelvo::BuiltinNameEntry* entry = kelvo::BuiltinNameTable::find(lowerName, conditions);
  return entry && kelvo::BuiltinCodeClass::isDistributionFunction(entry->code);
}

bool isOutputMarker(const std::wstring& lowerName) {
  return lowerName == L"qoroutput" || lowerName == L"qor_output" || lowerName == L"qorsimoutput" ||
         lowerName == L"riskoutput" || lowerName == L"risk_output";
}

// A "text" argument's text; nothing for any other argument.
std::optional<std::wstring> textLiteral(const std::wstring& argument) {
  if (argument.size() < 2 || argument.front() != L'"' || argument.back() != L'"')
    return std::nullopt;
  std::wstring text;
  for (std::size_t k = 1; k + 1 < argument.size(); ++k) {
    text.push_back(argument[k]);
    if (argument[k] == L'"') ++k;
  }
  return text;
}

std::optional<double> numberLiteral(const std::wstring& argument) {
  if (argument.empty()) return std::nullopt;
  const std::string narrow(argument.begin(), argument.end());
  double v = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), v);
  if (error != std::errc() || end != narrow.data() + narrow.size()) return std::nullopt;
  return v;
}

using CellKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;  // sheet, row, column

CellKey keyOf(std::int32_t sheet, CellPosition p) { return {sheet, p.row, p.column}; }

// The most cells a range that a workbook model reads may hold.
constexpr std::int64_t kMaxRangeCells = 1 << 20;

std::int64_t cellCount(const CellRange& r) {
  return std::int64_t{r.last.row - r.first.row + 1} * (r.last.column - r.first.column + 1);
}

// A marker cell: its sheet, its cell and its call.
struct Marker {
  std::int32_t sheet;
  const Cell* cell;
  WorkbookCall call;
};

// What a cell is in the model.
enum class CellRole { marker, input, variable };

// The roles of the cells that have one, kept by cell in the sheets' order
// in one array: a large block of variables takes its place in one merge.
class CellRoles {
 public:
  // The role of the cell, or null.
  const CellRole* find(const CellKey& key) const {
    const auto at = std::lower_bound(roles_.begin(), roles_.end(), key, keyBefore);
    return at != roles_.end() && at->first == key ? &at->second : nullptr;
  }
  bool has(const CellKey& key) const { return find(key) != nullptr; }
  // Gives the cell the role.
  void set(const CellKey& key, CellRole role) {
    const auto at = std::lower_bound(roles_.begin(), roles_.end(), key, keyBefore);
    if (at != roles_.end() && at->first == key)
      at->second = role;
    else
      roles_.insert(at, {key, role});
  }
  // Gives cells that have no role yet, in the sheets' order, the role.
  void addBlock(const std::vector<CellKey>& cells, CellRole role) {
    const auto middle = static_cast<std::ptrdiff_t>(roles_.size());
    roles_.reserve(roles_.size() + cells.size());
    for (const CellKey& key : cells) roles_.emplace_back(key, role);
    std::inplace_merge(roles_.begin(), roles_.begin() + middle, roles_.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
  }

 private:
  static bool keyBefore(const std::pair<CellKey, CellRole>& role, const CellKey& key) {
    return role.first < key;
  }
  std::vector<std::pair<CellKey, CellRole>> roles_;
};

// A formula cell that is no marker: its sheet (from 0), its cell and the
// section of its entry.
// The section a marker's cell takes among the sections of a book's formula
// cells, none of which is data: the marker is no formula of the model.
constexpr SimulationSection kMarkerCell = SimulationSection::data;

// What a function that a formula calls tells of the model.
struct FunctionKind {
  bool marker = false;        // a marker call, when it is the whole formula
  bool distribution = false;  // an uncertain variable's
  bool output = false;        // an uncertain function's
};

class WorkbookModelReader final : public WorkbookSheetNames {
 public:
  WorkbookModelReader(const std::wstring& path, const std::wstring& markerSheet) : book_(path) {
    model_.path = path;
    if (!markerSheet.empty() && (markerSheet_ = book_.findSheet(markerSheet)) < 0)
      refuse(L"The workbook has no sheet '" + markerSheet + L"'.");
    // The cells are read once, into the host of the model's calculation,
    // which the model reads them from.
    host_ = std::make_shared<kelvo::XlsxWorkbookHost>(model_.path, book_);
    for (std::size_t s = 0; s < book_.sheets().size(); ++s)
      sheetPrefixes_.push_back(generatedName(static_cast<std::int32_t>(s), std::wstring_view()));
    nameCells();
  }

  WorkbookModel read() {
    for (const auto& sheet : book_.sheets()) model_.sheetNames.push_back(sheet.name);
    std::vector<Marker> markers;
    // The section of each formula cell in the sheets' order (kMarkerCell
    // for a marker's); the cells are walked again for their entries.
    std::vector<SimulationSection> sections;
    std::size_t formulaCount = 0;
    std::size_t cellCount = 0;
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(book_.sheets().size()); ++s)
      cellCount += cellsOf(s).cells().size();
    sections.reserve(cellCount);  // room for as many as there are cells
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(book_.sheets().size()); ++s) {
      for (const Cell& cell : cellsOf(s).cells()) {
        if (cell.formula == 0) continue;
        if (s >= kelvo::CWorkbookModel::kMaxSheets)
          atCell(s, cell, [&] {
            refuse(L"The formula is on sheet " + std::to_wstring(s + 1) +
                   L" of the book: formulas are calculated on the first " +
                   std::to_wstring(kelvo::CWorkbookModel::kMaxSheets) + L" sheets only.");
          });
        const std::wstring_view shown = shownOf(s, cell);
        const std::optional<std::wstring_view> call = wholeFormulaCallName(shown);
        if (call && kindOf(*call).marker) {
          if (markerSheet_ < 0 || markerSheet_ == s)
            markers.push_back({s, &cell, *wholeFormulaCall(shown)});
          roles_.set(keyOf(s, cell.position), CellRole::marker);
          sections.push_back(kMarkerCell);
        } else {
          sections.push_back(sectionOf(shown, call));
          ++formulaCount;
        }
      }
    }
    // The model has a cell for each formula and each marker at least, and
    // one for each decision variable (see readVariables).
    cellsToCome_ = formulaCount + markers.size();
    kelvo::reserveOnHugePages(model_.cells, cellsToCome_);
    for (const Marker& m : markers) atCell(m.sheet, *m.cell, [&] { readStructureMarker(m); });
    model_.calculation = formulaCount > 0;
    auto section = sections.cbegin();
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(book_.sheets().size()); ++s)
      for (const Cell& cell : cellsOf(s).cells()) {
        if (cell.formula == 0) continue;
        if (const SimulationSection own = *section++; own != kMarkerCell)
          atCell(s, cell, [&] { addFormulaCell(s, cell, own); });
      }
    for (std::int32_t s = 0; s < static_cast<std::int32_t>(book_.sheets().size()); ++s)
      for (const Vexaro::Xlsx::ArrayFormula& array : cellsOf(s).arrayFormulas.all())
        if (!roles_.has(keyOf(s, array.range.first))) addArrayFormulaCells(s, array);
    for (const Marker& m : markers) atCell(m.sheet, *m.cell, [&] { readFunctionMarker(m); });
    const Vexaro::Xlsx::CalculationSettings& calculation = book_.calculation();
    model_.iteration = {calculation.iterate, calculation.maxIterations, calculation.maxChange};
    model_.host = std::move(host_);
    return assemble();
  }

  std::int32_t sheetNamed(const std::wstring& name) const override { return book_.findSheet(name); }

 private:
  static bool isMarker(const std::wstring& name) {
    return name == L"qorvar" || name == L"qorobj" || name == L"qorcon" || name == L"qorinput" ||
           name == L"qormodel" || name == L"qoroption" || name == L"qorengine" ||
           name == L"qoruvar";
  }

  static std::wstring withoutEquals(const std::wstring& formula) {
    return !formula.empty() && formula[0] == L'=' ? formula.substr(1) : formula;
  }

  // Runs step for the cell, its failure then naming the cell.
  template <typename Step>
  void atCell(std::int32_t sheet, const Cell& cell, Step step) {
    try {
      step();
    } catch (const CSolverException& e) {
      throw CSolverException(e.get_ErrorCode(), placeName(sheet, {cell.position, cell.position}) +
                                                    L": " + e.get_Description());
    }
  }

  const std::wstring& sheetName(std::int32_t sheet) const {
    return book_.sheets()[static_cast<std::size_t>(sheet)].name;
  }

  // The cells of the sheet (from 0) as the host holds them; none for a
  // sheet that is no worksheet.
  const kelvo::HostSheetCells& cellsOf(std::int32_t sheet) const {
    return host_->sheetAt(1, sheet + 1)->cells;
  }
  // The cell's formula as a spreadsheet shows it, without its "=".
  std::wstring_view shownOf(std::int32_t sheet, const Cell& cell) const {
    return cellsOf(sheet).shownFormula(cell);
  }

  // What the function of that name (as a formula writes it) tells of the
  // model; a book calls few functions, each looked at once.
  const FunctionKind& kindOf(std::wstring_view function) {
    if (const auto known = functionKinds_.find(function); known != functionKinds_.end())
      return known->second;
    const std::wstring name = kelvo::withoutFunctionPrefix(function);
    const std::wstring lower = kelvo::lowerAscii(name);
    const FunctionKind kind{isMarker(markerName(name)), isDistribution(lower),
                            isOutputMarker(lower)};
    return functionKinds_.emplace(std::wstring(function), kind).first->second;
  }

  void checkSize(const WorkbookReference& r) const {
    if (cellCount(r.range) > kMaxRangeCells)
      refuse(L"The range " + placeName(r.sheet, r.range) + L" is too large for a workbook model.");
  }

  std::wstring placeName(std::int32_t sheet, const CellRange& range) const {
    return sheetName(sheet) + L"!" + Vexaro::Xlsx::rangeName(range);
  }

  static bool isLetterOrDigit(wchar_t c) {
    if (c < 0x80) return (c >= L'0' && c <= L'9') || ((c | 0x20) >= L'a' && (c | 0x20) <= L'z');
    return std::iswalnum(c) != 0;
  }

  // The generated name of a place: sheet and address (given as text), other
  // characters "_".
  std::wstring generatedName(std::int32_t sheet, std::wstring_view address) const {
    std::wstring name = sheetName(sheet) + L"_";
    name += address;
    for (wchar_t& c : name)
      if (!isLetterOrDigit(c)) c = L'_';
    if (!std::iswalpha(name[0])) name.insert(0, L"_");
    return name;
  }
  // The same of a cell, whose address holds letters and digits only: its
  // sheet's part, then its address.
  std::wstring generatedName(std::int32_t sheet, CellPosition p) const {
    const std::wstring& prefix = sheetPrefixes_[static_cast<std::size_t>(sheet)];
    std::wstring name;
    name.reserve(prefix.size() + cellNameLength(p));
    name += prefix;
    Vexaro::Xlsx::appendCellName(name, p);
    return name;
  }
  // The characters of a cell's address (B4: 2), so that a name a cell
  // takes holds no more room than it needs.
  static std::size_t cellNameLength(CellPosition p) {
    std::size_t length = 1;
    for (std::int32_t rest = p.column + 1; rest > 26; rest = (rest - 1) / 26) ++length;
    for (std::int64_t row = std::int64_t{p.row} + 1; row >= 10; row /= 10) ++length;
    return length + 1;
  }

  // Workbook-scope names that stand for exactly one place name it.
  void nameCells() {
    for (const Vexaro::Xlsx::DefinedName& n : book_.names()) {
      if (n.sheet != -1) continue;
      const auto place = parseWorkbookReference(withoutEquals(n.formula), 0, *this);
      if (place && withoutEquals(n.formula).find(L'!') != std::wstring::npos)
        placeNames_.emplace(
            std::make_tuple(place->sheet, place->range.first.row, place->range.first.column,
                            place->range.last.row, place->range.last.column),
            n.name);
    }
  }

  std::wstring nameOf(std::int32_t sheet, const CellRange& range) const {
    const auto found = placeNames_.find(std::make_tuple(sheet, range.first.row, range.first.column,
                                                        range.last.row, range.last.column));
    if (found != placeNames_.end()) return found->second;
    return range.first == range.last ? generatedName(sheet, range.first)
                                     : generatedName(sheet, Vexaro::Xlsx::rangeName(range));
  }
  std::wstring nameOf(std::int32_t sheet, CellPosition p) const { return nameOf(sheet, {p, p}); }

  // A name of the sheet's scope first, then of the workbook's.
  const Vexaro::Xlsx::DefinedName* findName(const std::wstring& name, std::int32_t sheet) const {
    const Vexaro::Xlsx::DefinedName* workbookScope = nullptr;
    for (const Vexaro::Xlsx::DefinedName& n : book_.names()) {
      if (!kelvo::equalsIgnoringAsciiCase(n.name, name)) continue;
      if (n.sheet == sheet) return &n;
      if (n.sheet == -1) workbookScope = &n;
    }
    return workbookScope;
  }

  const Cell* cellAt(std::int32_t sheet, CellPosition p) const {
    if (sheet < 0 || sheet >= static_cast<std::int32_t>(book_.sheets().size())) return nullptr;
    return cellsOf(sheet).find(p);
  }

  EntryScalar scalarOf(std::int32_t sheet, const Cell& cell) const {
    EntryScalar v;
    switch (cell.kind) {
      case CellKind::Number: v.number = cell.number; break;
      case CellKind::Boolean: v.kind = EntryScalar::Kind::boolean; v.number = cell.number; break;
      case CellKind::Text: v.kind = EntryScalar::Kind::text; v.text = cellsOf(sheet).text(cell); break;
      case CellKind::Empty:
      case CellKind::Error: v.kind = EntryScalar::Kind::empty; break;
    }
    return v;
  }

  // The place an argument names: a reference or a defined name of one.
  std::optional<WorkbookReference> findPlace(const std::wstring& argument,
                                             std::int32_t sheet) const {
    if (auto place = parseWorkbookReference(argument, sheet, *this)) return place;
    if (const Vexaro::Xlsx::DefinedName* n = findName(argument, sheet))
      return parseWorkbookReference(withoutEquals(n->formula), sheet, *this);
    return std::nullopt;
  }
  WorkbookReference placeOf(const std::wstring& argument, std::int32_t sheet) const {
    if (auto place = findPlace(argument, sheet)) return *place;
    refuse(L"'" + argument + L"' is no cell or range.");
  }

  // A constant argument: a literal, or a cell holding a constant; nothing
  // for an omitted argument.
  std::optional<EntryScalar> constantOf(const std::wstring& argument, std::int32_t sheet) const {
    if (argument.empty()) return std::nullopt;
    if (const auto n = numberLiteral(argument))
      return EntryScalar{EntryScalar::Kind::number, *n, {}};
    if (const auto t = textLiteral(argument)) return EntryScalar{EntryScalar::Kind::text, 0, *t};
    const std::wstring word = kelvo::lowerAscii(argument);
    if (word == L"true" || word == L"false")
      return EntryScalar{EntryScalar::Kind::boolean, word == L"true" ? 1.0 : 0.0, {}};
    const WorkbookReference place = placeOf(argument, sheet);
    const Cell* cell = cellAt(place.sheet, place.range.first);
    if (cellCount(place.range) != 1 || roles_.has(keyOf(place.sheet, place.range.first)) ||
        (cell && (cell->kind == CellKind::Error || cell->formula != 0)))
      refuse(L"'" + argument + L"' is no constant.");
    return cell ? scalarOf(place.sheet, *cell) : EntryScalar{};
  }

  std::optional<double> numberOf(const std::wstring& argument, std::int32_t sheet) const {
    const std::optional<EntryScalar> v = constantOf(argument, sheet);
    if (!v) return std::nullopt;
    if (v->kind != EntryScalar::Kind::number) refuse(L"'" + argument + L"' is no number.");
    return v->number;
  }

  static std::wstring textOf(const std::wstring& argument, const wchar_t* what) {
    const std::optional<std::wstring> text = textLiteral(argument);
    if (!text) refuse(std::wstring(what) + L" must be a text in quotes, not '" + argument + L"'.");
    return *text;
  }

  static void checkCount(const WorkbookCall& call, std::size_t least, std::size_t most) {
    if (call.arguments.size() < least || call.arguments.size() > most)
      refuse(call.name + L" takes " + std::to_wstring(least) + L" to " + std::to_wstring(most) +
             L" arguments.");
  }

  // Markers that declare cells: decision variables and inputs.
  void readStructureMarker(const Marker& m) {
    const std::wstring name = markerName(m.call.name);
    if (name == L"qorvar" || name == L"qormodel" || name == L"qoroption") {
      WorkbookCellEntry marker;
      marker.sheet = m.sheet + 1;
      marker.position = m.cell->position;
      model_.markers.push_back(std::move(marker));
    }
    if (name == L"qorvar") return readVariables(m);
    if (name == L"qorinput") {
      checkCount(m.call, 1, 1);
      SimulationEntryText entry;
      entry.section = SimulationSection::data;
      entry.name = nameOf(m.sheet, m.cell->position);
      entry.value = constantOf(m.call.arguments[0], m.sheet);
      if (!entry.value) refuse(L"QorInput takes a constant.");
      roles_.set(keyOf(m.sheet, m.cell->position), CellRole::input);
      model_.inputs.push_back(entry.name);
      WorkbookCellEntry input;
      input.sheet = m.sheet + 1;
      input.position = m.cell->position;
      input.name = entry.name;
      input.section = SimulationSection::data;
      model_.cells.push_back(std::move(input));
      data_.push_back(std::move(entry));
    }
  }

  void readVariables(const Marker& m) {
    checkCount(m.call, 1, 4);
    model_.optimization = true;
    const WorkbookReference place = placeOf(m.call.arguments[0], m.sheet);
    checkSize(place);
    SimulationEntryText entry;
    entry.section = SimulationSection::variables;
    entry.lower =
        m.call.arguments.size() > 1 ? numberOf(m.call.arguments[1], m.sheet) : std::nullopt;
    entry.upper =
        m.call.arguments.size() > 2 ? numberOf(m.call.arguments[2], m.sheet) : std::nullopt;
    if (m.call.arguments.size() > 3 && !m.call.arguments[3].empty()) {
      entry.type = kelvo::lowerAscii(textOf(m.call.arguments[3], L"The variables' type"));
      if (entry.type != L"integer" && entry.type != L"binary")
        refuse(L"The variables' type is \"integer\" or \"binary\", not \"" + entry.type + L"\".");
    }
    entry.results = {L"finalValue"};
    kelvo::reserveOnHugePages(model_.cells, model_.cells.size() +
                                                static_cast<std::size_t>(cellCount(place.range)) +
                                                cellsToCome_);
    const bool block = cellCount(place.range) > 1;
    entry.name = nameOf(place.sheet, place.range);
    if (block) {
      entry.matrix.emplace();
      entry.matrix->rows = place.range.last.row - place.range.first.row + 1;
      entry.matrix->columns = place.range.last.column - place.range.first.column + 1;
      entry.matrix->cells.reserve(static_cast<std::size_t>(cellCount(place.range)));
    }
    std::int64_t position = 0;
    std::vector<CellKey> cells;
    cells.reserve(static_cast<std::size_t>(cellCount(place.range)));
    for (std::int32_t row = place.range.first.row; row <= place.range.last.row; ++row) {
      for (std::int32_t column = place.range.first.column; column <= place.range.last.column;
           ++column) {
        const CellPosition p{row, column};
        const Cell* cell = cellAt(place.sheet, p);
        if (roles_.has(keyOf(place.sheet, p)) || (cell && cell->formula != 0))
          refuse(L"The decision variable " + placeName(place.sheet, {p, p}) +
                 L" is declared twice or holds a formula.");
        if (cell && cell->kind != CellKind::Number && cell->kind != CellKind::Empty)
          refuse(L"The decision variable " + placeName(place.sheet, {p, p}) + L" holds no number.");
        const EntryScalar start{EntryScalar::Kind::number, cell ? cell->number : 0.0, {}};
        cells.push_back(keyOf(place.sheet, p));
        ++position;
        if (block) entry.matrix->cells.push_back(start); else entry.value = start;
        WorkbookCellEntry variable;
        variable.sheet = place.sheet + 1;
        variable.position = p;
        variable.name = block ? elementName(entry.name, position) : entry.name;
        variable.section = SimulationSection::variables;
        model_.cells.push_back(std::move(variable));
      }
    }
    roles_.addBlock(cells, CellRole::variable);
    variables_.push_back(std::move(entry));
  }

  // Markers that read formulas: the objective, constraints and settings.
  void readFunctionMarker(const Marker& m) {
    const std::wstring name = markerName(m.call.name);
    const std::vector<std::wstring>& args = m.call.arguments;
    if (name == L"qorobj") {
      checkCount(m.call, 1, 2);
      model_.optimization = true;
      if (objective_) refuse(L"The model has a second objective.");
      const WorkbookReference place = placeOf(args[0], m.sheet);
      SimulationEntryText entry;
      entry.section = SimulationSection::objective;
      entry.name = nameOf(place.sheet, place.range);
      entry.formula = L"=" + args[0];
      addFunctionCell(m, *entry.formula, entry.section, placeName(place.sheet, place.range));
      entry.sense =
          args.size() > 1 ? kelvo::lowerAscii(textOf(args[1], L"The objective's sense")) : L"min";
      if (entry.sense != L"min" && entry.sense != L"max")
        refuse(L"The objective's sense is \"max\" or \"min\", not \"" + entry.sense + L"\".");
      entry.results = {L"finalValue"};
      objective_ = std::move(entry);
    } else if (name == L"qorcon") {
      readConstraint(m);
    } else if (name == L"qormodel" || name == L"qoroption") {
      checkCount(m.call, 2, 2);
      readSetting(textOf(args[0], L"A setting's name"), numberOf(args[1], m.sheet));
    } else if (name == L"qorengine") {
      refuse(
          L"QorEngine is not read from workbooks: the engine follows the model's form (Clp, CBC, "
          L"Ipopt or Bonmin).");
    } else if (name == L"qoruvar") {
      refuse(L"Uncertain variables of an optimization (QorUVar) are not read from workbooks.");
    }
  }

  // A constraint: one function of its marker's cell, or, with a range on
  // the left, one for each of its cells (row by row) against the right
  // side's cell in the same place (a range of the same shape) or against
  // the right side as a whole (a number, a cell or an expression). A
  // constant bounds the left side; any other right side is subtracted.
  void readConstraint(const Marker& m) {
    checkCount(m.call, 3, 3);
    model_.optimization = true;
    const std::vector<std::wstring>& args = m.call.arguments;
    const std::wstring relation = textOf(args[1], L"A constraint's relation");
    if (relation != L"<=" && relation != L">=" && relation != L"=")
      refuse(L"A constraint's relation is \"<=\", \">=\" or \"=\", not \"" + relation + L"\".");
    const auto own =
        placeNames_.find(std::make_tuple(m.sheet, m.cell->position.row, m.cell->position.column,
                                         m.cell->position.row, m.cell->position.column));
    // Named as its marker, else as its left side unless that is a variable
    // (whose name its results carry).
    const auto left = findPlace(args[0], m.sheet);
    if (left) checkSize(*left);
    const CellRole* leftRole = left ? roles_.find(keyOf(left->sheet, left->range.first)) : nullptr;
    const bool leftNames = left && !(leftRole != nullptr && *leftRole == CellRole::variable);
    const std::wstring name = own != placeNames_.end() ? own->second
                              : leftNames              ? nameOf(left->sheet, left->range)
                                                       : nameOf(m.sheet, m.cell->position);
    const std::optional<double> bound = boundOf(args[2], m.sheet);
    std::optional<WorkbookReference> right;
    if (!bound) right = findPlace(args[2], m.sheet);
    const bool overRange = left && cellCount(left->range) > 1;
    if (!overRange) {
      if (right && cellCount(right->range) > 1) refuseShapes(args);
      // A failure names the left side's cell, else the marker's.
      addConstraint(m, name, relation, bound, args[0], args[2],
                    left ? placeName(left->sheet, left->range)
                         : placeName(m.sheet, {m.cell->position, m.cell->position}));
      return;
    }
    const CellRange& cells = left->range;
    const bool pairwise = right && cellCount(right->range) > 1;
    if (pairwise &&
        (right->range.last.row - right->range.first.row != cells.last.row - cells.first.row ||
         right->range.last.column - right->range.first.column !=
             cells.last.column - cells.first.column))
      refuseShapes(args);
    std::int32_t part = 0;
    for (std::int32_t row = 0; row <= cells.last.row - cells.first.row; ++row) {
      for (std::int32_t column = 0; column <= cells.last.column - cells.first.column; ++column) {
        const CellPosition p{cells.first.row + row, cells.first.column + column};
        const std::wstring rightSide =
            pairwise ? referenceText(right->sheet, {right->range.first.row + row,
                                                    right->range.first.column + column})
                     : args[2];
        ++part;
        // A right cell holding a constant bounds its left cell, as a
        // constant cell does on the right of one cell.
        addConstraint(m, name + L"[" + std::to_wstring(part) + L"]", relation,
                      pairwise ? boundOf(rightSide, m.sheet) : bound, referenceText(left->sheet, p),
                      rightSide, placeName(left->sheet, {p, p}), part);
      }
    }
  }

  // The number a constraint's right side is when it is a constant; nothing
  // for any other right side, which the constraint subtracts from its left.
  std::optional<double> boundOf(const std::wstring& argument, std::int32_t sheet) const {
    try {
      return numberOf(argument, sheet);
    } catch (const CSolverException&) {
      return std::nullopt;
    }
  }

  [[noreturn]] static void refuseShapes(const std::vector<std::wstring>& args) {
    refuse(L"The constraint's sides differ in shape: " + args[0] + L" and " + args[2] + L".");
  }

  // The text of a cell's reference in a formula of any sheet.
  std::wstring referenceText(std::int32_t sheet, CellPosition p) const {
    std::wstring text = L"'";
    for (wchar_t c : sheetName(sheet)) text += c == L'\'' ? std::wstring(2, c) : std::wstring(1, c);
    return text + L"'!" + Vexaro::Xlsx::cellName(p);
  }

  // The constraint's entry and the cell that calculates its function, left
  // less right unless the bound is a constant; place: the cell its
  // failures name; part: its place among the constraints of its marker.
  void addConstraint(const Marker& m, const std::wstring& name, const std::wstring& relation,
                     std::optional<double> bound, const std::wstring& left,
                     const std::wstring& right, const std::wstring& place, std::int32_t part = 1) {
    SimulationEntryText entry;
    entry.section = SimulationSection::constraints;
    entry.name = name;
    entry.formula = bound ? L"=" + left : L"=(" + left + L")-(" + right + L")";
    addFunctionCell(m, *entry.formula, entry.section, place, part);
    const double limit = bound.value_or(0);
    if (relation != L">=") entry.upper = limit;
    if (relation != L"<=") entry.lower = limit;
    entry.results = {L"finalValue", L"dualValue"};
    constraints_.push_back(std::move(entry));
  }

  void readSetting(const std::wstring& setting, std::optional<double> value) {
    if (!value) refuse(L"The setting '" + setting + L"' has no value.");
    SimulationSettings& s = model_.text.settings;
    const std::pair<const wchar_t*, double*> known[] = {{L"trials", &s.trials},
                                                        {L"seed", &s.seed},
                                                        {L"simulations", &s.simulations},
                                                        {L"samplingMethod", &s.samplingMethod},
                                                        {L"randomGenerator", &s.randomGenerator}};
    for (const auto& [name, target] : known) {
      if (!kelvo::equalsIgnoringAsciiCase(name, setting)) continue;
      *target = *value;
      return;
    }
    refuse(L"The setting '" + setting + L"' is unknown.");
  }

  // The section of a formula cell (shown: its formula, call: the name of
  // the call that is its whole formula, if one is): an uncertain function
  // when it calls an output marker, an uncertain variable when a
  // distribution's call is its whole formula, else a formula. A formula
  // that calls a distribution makes the model a simulation.
  SimulationSection sectionOf(std::wstring_view shown, std::optional<std::wstring_view> call) {
    bool output = false;
    forEachCalledFunction(shown, [&](std::wstring_view function) {
      const FunctionKind& kind = kindOf(function);
      model_.simulation = model_.simulation || kind.distribution;
      output = output || kind.output;
    });
    if (output) return SimulationSection::uncertainFunctions;
    if (call && kindOf(*call).distribution) return SimulationSection::uncertainVariables;
    return SimulationSection::formulas;
  }

  // A formula cell: the workbook's own cell, calculated where it is.
  void addFormulaCell(std::int32_t sheet, const Cell& cell, SimulationSection section) {
    WorkbookCellEntry entry;
    entry.sheet = sheet + 1;
    entry.position = cell.position;
    entry.name = nameOf(sheet, cell.position);
    entry.section = section;
    model_.cells.push_back(std::move(entry));
  }

  // The cells of an array formula's range besides its own (a block's, or a
  // dynamic-array formula's spill as the file holds it): each is a result
  // of the formula under its own name, where the file gives the cell no
  // formula or role of its own.
  void addArrayFormulaCells(std::int32_t sheet, const Vexaro::Xlsx::ArrayFormula& array) {
    checkSize({sheet, array.range});
    for (std::int32_t row = array.range.first.row; row <= array.range.last.row; ++row)
      for (std::int32_t column = array.range.first.column; column <= array.range.last.column;
           ++column) {
        const CellPosition p{row, column};
        const Cell* cell = cellAt(sheet, p);
        if (p == array.range.first || roles_.has(keyOf(sheet, p)) || (cell && cell->formula != 0))
          continue;
        WorkbookCellEntry entry;
        entry.sheet = sheet + 1;
        entry.position = p;
        entry.name = nameOf(sheet, p);
        model_.cells.push_back(std::move(entry));
      }
  }

  // The marker's cell as the cell of the function it declares (an objective
  // or a constraint), calculated in place of the marker; place: the cell
  // that its failures name; part: the function's place among its marker's.
  void addFunctionCell(const Marker& m, const std::wstring& formula, SimulationSection section,
                       const std::wstring& place, std::int32_t part = 1) {
    WorkbookCellEntry entry;
    entry.sheet = m.sheet + 1;
    entry.position = m.cell->position;
    entry.part = part;
    entry.name = nameOf(m.sheet, m.cell->position);
    entry.function = std::make_unique<WorkbookFunctionCell>();
    if (place != placeName(m.sheet, {m.cell->position, m.cell->position}))
      entry.function->place = place;
    entry.function->formula = formula;
    entry.section = section;
    model_.cells.push_back(std::move(entry));
  }

  // The name of the element (from 1) of a block of that name: "block[2]".
  static std::wstring elementName(const std::wstring& block, std::int64_t element) {
    std::wstring name;
    name.reserve(block.size() + kelvo::kMaxDecimalDigits + 3);
    name += block;
    name += L'[';
    kelvo::appendDecimal(element, name);
    name += L']';
    return name;
  }

  WorkbookModel assemble() {
    model_.kind = model_.optimization ? ModelTextKind::optimization
                  : model_.simulation ? ModelTextKind::simulation
                                      : ModelTextKind::calculation;
    if (model_.kind == ModelTextKind::optimization) {
      // A formula cell is named by its own cell.
      const auto isFormula = [](const WorkbookCellEntry& cell) {
        return cell.section == SimulationSection::formulas ||
               cell.section == SimulationSection::uncertainVariables ||
               cell.section == SimulationSection::uncertainFunctions;
      };
      const std::size_t count =
          static_cast<std::size_t>(std::count_if(model_.cells.begin(), model_.cells.end(), isFormula));
      model_.places = WorkbookPlaces(model_.sheetNames, sheetPrefixes_, count);
      for (const WorkbookCellEntry& cell : model_.cells)
        if (isFormula(cell)) model_.places.add({cell.name, cell.sheet, cell.position});
    }
    if (model_.kind == ModelTextKind::calculation)
      for (WorkbookCellEntry& cell : model_.cells)
        if (cell.section != SimulationSection::data) cell.section = SimulationSection::formulas;
    // The entries without formulas, then a simulation's formulas, each with
    // the results asked of it (an optimization's and a calculation's cells
    // are asked for none).
    std::vector<SimulationEntryText>& entries = model_.text.entries;
    entries = std::move(data_);
    if (model_.kind == ModelTextKind::optimization) {
      entries.insert(entries.end(), std::make_move_iterator(variables_.begin()),
                     std::make_move_iterator(variables_.end()));
      entries.insert(entries.end(), std::make_move_iterator(constraints_.begin()),
                     std::make_move_iterator(constraints_.end()));
      if (objective_) entries.push_back(std::move(*objective_));
    }
    if (model_.kind == ModelTextKind::simulation) {
      entries.reserve(entries.size() + model_.cells.size());
      for (const WorkbookCellEntry& cell : model_.cells) {
        if (cell.section == SimulationSection::data) continue;
        SimulationEntryText& formula = entries.emplace_back();
        formula.section = cell.section;
        formula.name = cell.name;
        formula.results = workbookCellResults(cell.section, ModelTextKind::simulation);
      }
    }
    return std::move(model_);
  }

  Vexaro::Xlsx::Workbook book_;
  // The host of the book's cells, the model's once it is read.
  std::shared_ptr<kelvo::XlsxWorkbookHost> host_;
  std::vector<std::wstring> sheetPrefixes_;  // of the names generated for each sheet's cells
  std::map<std::wstring, FunctionKind, std::less<>> functionKinds_;  // by name as written
  std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>,
           std::wstring>
      placeNames_;
  CellRoles roles_;
  std::vector<SimulationEntryText> data_;
  std::vector<SimulationEntryText> variables_;
  std::vector<SimulationEntryText> constraints_;
  std::optional<SimulationEntryText> objective_;
  WorkbookModel model_;
  std::int32_t markerSheet_ = -1;  // the sheet whose markers count; -1: every sheet's
  // The cells of the model's formulas and markers, which model_.cells is
  // to have room for besides those of its variables.
  std::size_t cellsToCome_ = 0;
};

}  // namespace

std::wstring workbookCellPlace(const std::vector<std::wstring>& sheetNames, std::int32_t sheet,
                               Vexaro::Xlsx::CellPosition position) {
  if (sheet < 1 || static_cast<std::size_t>(sheet) > sheetNames.size()) return {};
  return sheetNames[static_cast<std::size_t>(sheet) - 1] + L"!" + Vexaro::Xlsx::cellName(position);
}

std::wstring workbookCellPlace(const WorkbookModel& model, const WorkbookCellEntry& cell) {
  return !cell.function || cell.function->place.empty()
             ? workbookCellPlace(model.sheetNames, cell.sheet, cell.position)
             : cell.function->place;
}

std::vector<std::wstring> workbookCellResults(SimulationSection section, ModelTextKind kind) {
  if (kind == ModelTextKind::calculation && section == SimulationSection::formulas)
    return {L"finalValue"};
  if (kind != ModelTextKind::simulation) return {};
  if (section == SimulationSection::uncertainFunctions)
    return {L"mean", L"stddev", L"min", L"max"};
  if (section == SimulationSection::uncertainVariables) return {L"mean", L"stddev"};
  return {};
}

WorkbookModel readWorkbookModel(const std::wstring& path, const std::wstring& markerSheet) {
  try {
    return WorkbookModelReader(path, markerSheet).read();
  } catch (const Vexaro::Exception& e) {
    std::wstring what;
    if (!Vexaro::decodeUtf8(e.what(), what)) what = L"The workbook cannot be read.";
    throw CSolverException(kSolverErrorBadArgument, what);
  }
}

}  // namespace Corvane::DAG
