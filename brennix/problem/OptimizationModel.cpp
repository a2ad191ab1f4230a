/*
 * Builds an optimization model from the entries of a model text. Single data values and formulas
 * are first gathered by name, then the variables, constraints and objective are collected, and
 * last the objective and constraint formulas are written out with those names replaced by their
 * text. That order lets a formula name an entry that stands further down. List values are kept as
 * constants beside the variables instead. A workbook's model takes only the collecting step, so
 * its formulas stay as given.
 */
#include "brennix/problem/OptimizationModel.h"

#include "brennix/problem/FormulaTextLiteral.h"
#include "brennix/problem/SimulationErrors.h"
#include "brennix/problem/SimulationModelText.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DecimalText.h"
#include "kelvomod/runtime/ErrorCode.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace Corvane::DAG {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Formulas written out inside one another at most this deep, and into a
// text of at most this many characters (formulas that read another one
// twice, over and over, would otherwise grow without bound).
constexpr std::size_t kInlineDepthLimit = 32;
constexpr std::size_t kExpandedLimit = 1u << 20;

[[noreturn]] void refuse(const std::wstring& what) {
  throw CSolverException(kSolverErrorBadArgument, what);
}

// Seventeen significant digits bring the same double back when the text is read again (0.1 becomes
// 0.10000000000000001), and the classic locale keeps a decimal point and no digit grouping
// whatever the user's settings.
std::wstring numberText(double v) {
  std::wostringstream out;
  out.imbue(std::locale::classic());
  out.precision(17);
  out << v;
  return out.str();
}

// "x[k]", the name of cell k of block x, made in one string.
std::wstring blockCellName(const std::wstring& block, std::size_t k) {
  std::wstring name;
  name.reserve(block.size() + kelvo::kMaxDecimalDigits + 2);
  name += block;
  name += L'[';
  kelvo::appendDecimal(static_cast<std::int64_t>(k), name);
  name += L']';
  return name;
}

// The leading "=" has to go because the text may land in the middle of another formula: "=a+b"
// gives "a+b".
std::wstring body(const std::wstring& formula) {
  return !formula.empty() && formula[0] == L'=' ? formula.substr(1) : formula;
}

// The formulas and data values that other formulas may name, by lower-case
// name, as the text put in place of the name.
class Substitutions {
 public:
  // A list value is kept under its name among the constants (whatever its
  // size, its blanks staying blank); a single value is written in place of
  // its name, an empty one as 0.
  void addValue(const SimulationEntryText& e, std::vector<kelvo::NamedConstants>& constants) {
    // A list never enters byName_, so expand leaves its name as it stands in the formula.
    if (!e.matrix) return add(e.name, scalarText(*e.value), false);
    constants.push_back(namedConstants(e));
  }
  void addFormula(const std::wstring& name, const std::wstring& formula) {
    add(name, body(formula), true);
  }

  // The formula with every name of a value or formula written out; a
  // formula met again inside itself closes a circle: error 23 naming it
  // ("a -> b -> a").
  std::wstring expand(const std::wstring& formula) const {
    std::vector<std::wstring> path;
    return expand(formula, path);
  }

 private:
  struct Named {
    std::wstring name;  // as written
    std::wstring text;
    bool isFormula;
  };

  // path: the names of the formulas being written out, outermost first.
  std::wstring expand(const std::wstring& formula, std::vector<std::wstring>& path) const {
    // The path is empty for the outermost formula, so 32 names nested in one another pass and the
    // 33rd is refused. A formula already in expanded_ is taken from there and adds no depth.
    if (path.size() > kInlineDepthLimit)
      refuse(L"Formulas are written out inside one another too deeply: " + formula.substr(0, 64));
    const std::wstring text = body(formula);
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
      const wchar_t c = text[i];
      // Copied whole, so that a word in quotes is not taken for a name. A doubled quote is stepped
      // over in twos. Without a closing quote the literal runs to the end of the text, where
      // append cuts the count to what is left.
      if (c == L'"') {  // a text literal, "" inside it
        std::size_t end = i + 1;
        while (end < text.size() &&
               !(text[end] == L'"' && (end + 1 >= text.size() || text[end + 1] != L'"')))
          end += text[end] == L'"' ? 2 : 1;
        out.append(text, i, end + 1 - i);
        i = end + 1;
        continue;
      }
      if (!(std::iswalpha(c) || c == L'_')) {
        out.push_back(c);
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < text.size() &&
             (std::iswalnum(text[end]) || text[end] == L'_' || text[end] == L'.'))
        ++end;
      const std::wstring name = text.substr(i, end - i);
      std::size_t after = end;
      while (after < text.size() && text[after] == L' ') ++after;
      const auto found = byName_.find(kelvo::lowerAscii(name));
      // A name before a bracket is a function call even when an entry shares it: with a value
      // named max, MAX (a, b) keeps its function.
      const bool called = after < text.size() && text[after] == L'(';
      if (found == byName_.end() || called) {
        out += name;
      } else {
        const Named& named = found->second;
        // The brackets keep the order of calculation: with total = a+b, 2*total becomes 2*(a+b),
        // and a value of -2 stays one operand.
        out += L"(" + (named.isFormula ? expandedFormula(found->first, path) : named.text) + L")";
        if (out.size() > kExpandedLimit)
          refuse(L"A formula is too long once its names are written out: " + formula.substr(0, 64));
      }
      i = end;
    }
    return out;
  }

  // The formula entry of that (lower-case) name written out, once.
  const std::wstring& expandedFormula(const std::wstring& key,
                                      std::vector<std::wstring>& path) const {
    // This can come before the circle check because a text is stored only after it has been
    // written out to the end.
    const auto done = expanded_.find(key);
    if (done != expanded_.end()) return done->second;
    const Named& named = byName_.at(key);
    // The chain starts at the first meeting, not at the outermost formula: for c -> a -> b -> a
    // the path holds c, a, b and the error names a -> b -> a.
    const auto again = std::find(path.begin(), path.end(), named.name);
    if (again != path.end()) {
      std::wstring chain;
      for (auto n = again; n != path.end(); ++n) chain += *n + L" -> ";
      throw simulationError(kelvo::kErrorCircularReference, chain + named.name);
    }
    path.push_back(named.name);
    std::wstring text = expand(named.text, path);
    path.pop_back();
    return expanded_.emplace(key, std::move(text)).first->second;
  }

  // Names are compared in lower case, so Rate and rate count as the same name and the second is
  // refused.
  void add(const std::wstring& name, std::wstring text, bool isFormula) {
    if (!byName_.emplace(kelvo::lowerAscii(name), Named{name, std::move(text), isFormula}).second)
      refuse(L"The name '" + name + L"' is defined twice.");
  }

  // The entry must hold a matrix. An empty cell keeps the kind a new ConstantCell starts with,
  // unlike an empty single value, which scalarText turns into 0.
  static kelvo::NamedConstants namedConstants(const SimulationEntryText& e) {
    kelvo::NamedConstants constants{e.name, e.matrix->rows, e.matrix->columns, {}};
    for (const EntryScalar& v : e.matrix->cells) {
      kelvo::ConstantCell cell;
      cell.number = v.number;
      cell.text = v.text;
      switch (v.kind) {
        case EntryScalar::Kind::number:
          cell.kind = kelvo::ConstantCell::Kind::number;
          break;
        case EntryScalar::Kind::boolean:
          cell.kind = kelvo::ConstantCell::Kind::boolean;
          break;
        case EntryScalar::Kind::text:
          cell.kind = kelvo::ConstantCell::Kind::text;
          break;
        case EntryScalar::Kind::empty:
          break;
      }
      constants.cells.push_back(std::move(cell));
    }
    return constants;
  }

  static std::wstring scalarText(const EntryScalar& v) {
    switch (v.kind) {
      case EntryScalar::Kind::number: return numberText(v.number);
      case EntryScalar::Kind::boolean: return v.number != 0 ? L"TRUE" : L"FALSE";
      case EntryScalar::Kind::text: return formulaTextLiteral(v.text);
      case EntryScalar::Kind::empty: break;
    }
    return L"0";
  }

  std::map<std::wstring, Named> byName_;  // by lower-case name
  // Texts from expandedFormula by lower-case name, filled by the const expand. They are not
  // renewed, so the names have to be added before the first call of expand.
  mutable std::map<std::wstring, std::wstring> expanded_;
};

}  // namespace

SimulationModelText readOptimizationModelText(const std::wstring& text, const ModelInputs& inputs) {
  kelvo::Context context;
  SimulationModelText model;
  if (!readSimulationModelText(context, text, model, ModelTextKind::optimization))
    throw simulationError(context.errorCode,
                          context.errorDetail ? context.errorDetail->detail : std::wstring());
  // The inputs go in before a model is built, since the constructor writes values into the
  // formulas and an input added later would not reach them.
  applyModelInputs(inputs, model.entries);
  return model;
}

OptimizationModel::OptimizationModel(const std::wstring& text, const ModelInputs& inputs)
    : OptimizationModel(readOptimizationModelText(text, inputs)) {}

DecisionVariables OptimizationModel::decisionVariables() const {
  DecisionVariables variables{{}, blocks_, constants_};
  for (const OptimizationVariable& v : variables_) variables.names.push_back(v.name);
  return variables;
}

// A binary variable without bounds of its own gets 0 and 1, other variables no bound; a bound in
// the entry wins in both cases. Whatever it says, a type that isn't empty makes the variable
// integer.
void OptimizationModel::addVariables(const SimulationEntryText& e) {
  const bool binary = e.type == L"binary";
  const auto results = std::make_shared<const CDAGJSONResults>(e.results);
  const auto add = [&](std::wstring name, const EntryScalar& value) {
    if (value.kind != EntryScalar::Kind::number)
      refuse(L"The value of variable '" + name + L"' is no number.");
    variables_.push_back({std::move(name), value.number,
                          e.lower.value_or(binary ? 0 : -kInfinity),
                          e.upper.value_or(binary ? 1 : kInfinity), !e.type.empty(), results});
  };
  if (!e.matrix) return add(e.name, *e.value);
  const EntryMatrix& block = *e.matrix;
  if (block.cells.empty()) refuse(L"The block of variables '" + e.name + L"' is empty.");
  // Recorded before the cells are added, because the position of the block's first variable,
  // counted from 1, comes from the size so far: after three variables it is 4, and x[1], x[2]
  // become variables 4 and 5.
  blocks_.push_back({e.name, static_cast<std::int32_t>(variables_.size()) + 1, block.rows,
                     block.columns});
  variables_.reserve(variables_.size() + block.cells.size());
  for (std::size_t k = 0; k < block.cells.size(); ++k)
    add(blockCellName(e.name, k + 1), block.cells[k]);
}

OptimizationModel::OptimizationModel(const SimulationModelText& model) {
  Substitutions names;
  for (const SimulationEntryText& e : model.entries) {
    if (e.section == SimulationSection::data) names.addValue(e, constants_);
    if (e.section != SimulationSection::formulas) continue;
    // An entry of the formulas section may hold a plain value, as it does once
    // loadOptimizationRuns has put a run's number in place of its formula.
    if (e.formula)
      names.addFormula(e.name, *e.formula);
    else
      names.addValue(e, constants_);
  }
  addElements(model);
  objective_.formula = names.expand(objective_.formula);
  for (OptimizationFunction& c : constraints_) c.formula = names.expand(c.formula);
}

OptimizationModel::OptimizationModel(const SimulationModelText& model,
                                     std::shared_ptr<WorkbookFunctions> cells)
    : cells_(std::move(cells)) {
  addElements(model);
}

void OptimizationModel::addElements(const SimulationModelText& model) {
  bool hasObjective = false;
  for (const SimulationEntryText& e : model.entries) {
    switch (e.section) {
      case SimulationSection::variables:
        addVariables(e);
        break;
      case SimulationSection::constraints:
        constraints_.push_back({e.name, e.formula.value_or(L""), e.lower.value_or(-kInfinity),
                                e.upper.value_or(kInfinity), e.results});
        break;
      case SimulationSection::objective:
        objective_ = {e.name, e.formula.value_or(L""), 0, 0, e.results};
        // Any sense other than "max" means minimise, an empty one included.
        maximize_ = e.sense == L"max";
        hasObjective = true;
        break;
      default:
        break;
    }
  }
  if (variables_.empty()) refuse(L"The model has no variables.");
  if (!hasObjective) refuse(L"The model has no objective.");
  // Equal bounds pass and fix the variable. A binary variable given only a lower bound of 2 is
  // refused, as its upper bound defaults to 1.
  for (const OptimizationVariable& v : variables_)
    if (v.lower > v.upper) refuse(L"The bounds of variable '" + v.name + L"' are crossed.");
}

}  // namespace Corvane::DAG
