/*
 * Evaluates a condition against a table's rows or an array's elements and gathers those it accepts
 * into a new array. The constructor prepares the scope members that the condition reads,
 * setLanguage supplies the condition, and selectFrom then binds the members and evaluates once per
 * candidate. Binding goes through the calling thread's slot values, so the members hold the last
 * candidate's cells when selectFrom returns.
 */
#include "kelvomod/decision/tables/FilterExpression.h"

#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <memory>
#include <utility>

namespace kelvo {

namespace {

// Member names keep at most this many characters.
constexpr std::size_t kFilterMemberNameLimit = 255;

bool buildFilterScope(FilterExpression& filter, const TypeDef* type, Context* context) {
  if (type && !type->components.empty()) {
    for (const auto& component : type->components) {
      // Names are shortened and lowered before they are added, so two components also collide when
      // they differ only beyond the 255th character.
      const std::wstring member = lowerAscii(component->name.substr(0, kFilterMemberNameLimit));
      Symbol* symbol = filter.scope.addMember(member, context);
      if (!symbol) return false;
      filter.members.push_back(symbol);
    }
  } else {
    filter.currentMember = filter.scope.addMember(L"item", context);
    if (!filter.currentMember) return false;
  }
  // The member array is built once, after the last member has been added.
  return filter.scope.buildMemberArray();
}

}  // namespace

// A scope that cannot be built does not stop construction: the object exists with built false and
// the error recorded at the owner.
FilterExpression::FilterExpression(Context& owningContext, std::int32_t position,
                                   std::wstring filterName, const TypeDef* type,
                                   FunctionFrame* parent, Symbol* ownerSymbol)
    : context(owningContext),
      index(position),
      name(std::move(filterName)),
      owner(ownerSymbol),
      scope(name, 0) {
  scope.enclosing = parent ? parent : globalScopeOf(context);
  scope.owner = owner;
  built = buildFilterScope(*this, type, &context);
  if (!built) context.setErrorForSymbol(kErrorFilterMisused, nullptr, owner);
}

bool FilterExpression::setLanguage(const std::wstring& language, const std::wstring& text) {
  BoxLanguage formulaLanguage = 0;
  // The language is settled before any field is written, which is what leaves the object unchanged
  // when the name is not recognised.
  if (equalsIgnoringAsciiCase(language, L"Feel"))
    formulaLanguage = boxlanguage::feel;
  else if (equalsIgnoringAsciiCase(language, L"Excel"))
    formulaLanguage = boxlanguage::spreadsheet;
  else
    return false;
  languageName = language;
  // setText also drops compiled FEEL code, so a FEEL condition gives no value until new code is
  // installed in it.
  code.setText(formulaLanguage, text);
  return true;
}

void FilterExpression::evaluate(Value& result) {
  const Value* value = evaluateLanguageFormula(context, code, scope, owner);
  if (!value) {
    context.setErrorForSymbol(kErrorFilterMisused, nullptr, owner);
    return;
  }
  // The value is copied before its kind is checked, so the caller receives a non-boolean result
  // along with the error.
  result.assign(*value);
  if (result.kind != kind::boolean)
    context.setErrorForSymbol(kErrorFilterMisused, code.text().c_str(), owner);
}

bool FilterExpression::selectFrom(const Value& table, Value& kept) {
  if (table.kind != kind::array || !table.array) return false;
  const ValueArray& items = *table.array;
  // The table's own declared type decides between whole rows and single elements, not the type
  // given to the constructor.
  const bool byRows = table.declaredType && !table.declaredType->components.empty();
  const std::int32_t slot = context.threadIndex();
  Value outcome(&context);
  const auto accepted = [&] {
    evaluate(outcome);
    return outcome.kind == kind::boolean && outcome.number != 0;
  };
  // Positions are gathered first and copied later, so kept stays as it was when nothing matches
  // and its array can be allocated at its exact size.
  std::vector<std::pair<std::int32_t, std::int32_t>> picked;  // (row, column), column -1: the row
  for (std::int32_t r = 0; r < items.rows; ++r) {
    if (byRows) {
      // Cells bind by position, column 0 to the first member. Columns beyond the members are not
      // bound, and members beyond the columns keep the value they had.
      for (std::size_t c = 0; c < members.size(); ++c)
        if (static_cast<std::int32_t>(c) < items.columns)
          slotValue(*members[c], slot, context).assign(items.at(r, static_cast<std::int32_t>(c)));
      if (accepted()) picked.emplace_back(r, -1);
    } else if (currentMember) {
      for (std::int32_t c = 0; c < items.columns; ++c) {
        slotValue(*currentMember, slot, context).assign(items.at(r, c));
        if (accepted()) picked.emplace_back(r, c);
      }
    }
  }
  if (picked.empty()) return false;
  const auto count = static_cast<std::int32_t>(picked.size());
  // table and kept must be different Values, because kept is released here while the copying below
  // still reads the table's cells.
  kept.release();
  if (!kept.makeArray(count, byRows ? items.columns : 1)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto [r, c] = picked[static_cast<std::size_t>(i)];
    // An accepted element fills one row of a single column: picks (0, 2) and (1, 0) from a 2 by 3
    // array give a 2 by 1 array in that order.
    if (c >= 0) {
      kept.array->at(i, 0).assign(items.at(r, c));
      continue;
    }
    for (std::int32_t column = 0; column < items.columns; ++column)
      kept.array->at(i, column).assign(items.at(r, column));
  }
  kept.declaredType = table.declaredType;
  return true;
}

FilterExpression& addFilterExpression(Context& context, std::wstring name, const TypeDef* type,
                                      FunctionFrame* parent, Symbol* owner) {
  auto& filters = decisionObjects(context).filterExpressions;
  // The position is taken before the append: with two filters in the list, the new one gets index
  // 3.
  const auto index = static_cast<std::int32_t>(filters.size()) + 1;
  return *filters.emplace_back(
      std::make_unique<FilterExpression>(context, index, std::move(name), type, parent, owner));
}

}  // namespace kelvo
