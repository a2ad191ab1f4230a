// The Value a decision table returns, composed from its result: as an
// instance of the result type, under a header row of the selected output
// names, or as it stands.
#include "kelvomod/decision/tables/DecisionTable.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// Copies a result cell into the target cell; FEEL temporal values become
// their texts unless kept. False when such a text cannot be written.
bool copyResultCell(const Value& cell, bool keepFeelValues, Value& target) {
  if (keepFeelValues || !isFeelTemporalKind(cell.kind)) {
    target.assign(cell);
    return true;
  }
  std::wstring text;
  if (!formatByPrefix(cell.kind, cell.number, text)) return false;
  target.setString(text);
  return true;
}

// Cell (r, c) of the result; a scalar result is its own only cell.
const Value& resultCell(const Value& result, std::int32_t r, std::int32_t c) {
  return result.kind == kind::array && result.array ? result.array->at(r, c) : result;
}

}  // namespace

bool DecisionTable::composeResult(const Value& result, bool withHeaders,
                                  const std::vector<std::int32_t>& selected, bool keepFeelValues,
                                  Value& target) {
  const bool isArray = result.kind == kind::array && result.array;
  const std::int32_t rows = isArray ? result.array->rows : 1;
  const std::int32_t columns = isArray ? result.array->columns : 1;
  TypeDef* type = context.typeDefs ? context.typeDefs->findComponent(resultTypeName) : nullptr;
  bool composed = true;
  target.release();
  if (type && !type->components.empty()) {
    const auto n = static_cast<std::int32_t>(type->components.size());
    composed = selected.size() >= type->components.size() &&
               (type->isCollection ? target.makeArray(rows, n) : target.makeArray(n, 1));
    for (std::int32_t i = 0; composed && i < n; ++i) {
      const std::wstring& component = type->components[static_cast<std::size_t>(i)]->name;
      std::int32_t j = 0;
      while (
          j < static_cast<std::int32_t>(selected.size()) &&
          !equalsIgnoringAsciiCase(outputNames[static_cast<std::size_t>(selected[j])], component))
        ++j;
      if (j == static_cast<std::int32_t>(selected.size()) || (isArray && j >= columns)) {
        composed = false;
        break;
      }
      if (type->isCollection) {
        for (std::int32_t r = 0; composed && r < rows; ++r)
          composed =
              copyResultCell(resultCell(result, r, j), keepFeelValues, target.array->at(r, i));
      } else {
        composed = copyResultCell(resultCell(result, 0, j), keepFeelValues, target.array->at(i, 0));
      }
    }
    if (composed) target.declaredType = type;
  } else if (withHeaders) {
    composed = target.makeArray(rows + 1, columns);
    for (std::int32_t c = 0; composed && c < columns; ++c) {
      const std::size_t k = static_cast<std::size_t>(c) < selected.size()
                                ? static_cast<std::size_t>(selected[static_cast<std::size_t>(c)])
                                : static_cast<std::size_t>(selected.back());
      target.array->at(0, c).setString(outputNames[k]);
    }
    for (std::int32_t r = 0; composed && r < rows; ++r)
      for (std::int32_t c = 0; composed && c < columns; ++c)
        composed =
            copyResultCell(resultCell(result, r, c), keepFeelValues, target.array->at(r + 1, c));
  } else if (isArray) {
    composed = target.makeArray(rows, columns);
    for (std::int32_t r = 0; composed && r < rows; ++r)
      for (std::int32_t c = 0; composed && c < columns; ++c)
        composed = copyResultCell(result.array->at(r, c), keepFeelValues, target.array->at(r, c));
  } else {
    composed = copyResultCell(result, keepFeelValues, target);
  }
  if (!composed) fail(kErrorBoxResultType);
  return composed;
}

}  // namespace kelvo
