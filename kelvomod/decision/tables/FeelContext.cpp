/*
 * Collects named formulas one at a time and evaluates them in the order they were added, copying
 * each result into its member's slot value and then into the matching row of the target. The
 * members share one scope and are filled as the loop advances, so a formula can build on
 * components added before it. The target's array must already have its rows when evaluation
 * starts, because nothing here allocates it.
 */
#include "kelvomod/decision/tables/FeelContext.h"

#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <memory>

namespace kelvo {

// The scope is built from the member name, since contextName has been moved from by then. This
// relies on name being declared before scope in the class.
FeelContext::FeelContext(Context& owningContext, std::wstring contextName, BoxLanguage boxLanguage,
                         Symbol* targetSymbol)
    : context(owningContext),
      name(std::move(contextName)),
      language(boxLanguage),
      scope(name, 0),
      target(targetSymbol) {
  scope.enclosing = globalScopeOf(context);
  scope.owner = target;
}

LanguageFormula* FeelContext::appendComponent(const std::wstring& componentName) {
  Symbol* member = scope.addMember(componentName, &context);
  if (!member || !scope.buildMemberArray()) return nullptr;
  // The three lists grow together, and only after the scope accepted the member, so index i means
  // the same component in each of them.
  members.push_back(member);
  componentNames.push_back(componentName);
  // The pointer leads into a vector that may reallocate on the next append, so callers fill the
  // formula at once and do not keep it.
  return &componentCodes.emplace_back();
}

bool FeelContext::addComponent(const std::wstring& componentName, FeelExpression code) {
  LanguageFormula* formula = appendComponent(componentName);
  if (!formula) return false;
  formula->take(language, std::move(code));
  return true;
}

bool FeelContext::addFormulaComponent(const std::wstring& componentName, const std::wstring& text) {
  LanguageFormula* formula = appendComponent(componentName);
  if (!formula) return false;
  formula->setText(language, text);
  return true;
}

bool FeelContext::evaluate() {
  if (language != boxlanguage::feel && language != boxlanguage::spreadsheet) {
    context.setErrorForSymbol(kErrorBoxLanguage, name.c_str(), target);
    return false;
  }
  if (context.threadErrorCount() != 0) return false;
  const std::int32_t slot = context.threadIndex();
  Value& rows = slotValue(*target, slot, context);
  for (std::size_t i = 0; i < componentCodes.size(); ++i) {
    const Value* value = evaluateLanguageFormula(context, componentCodes[i], scope, members[i]);
    if (!value) {
      context.setErrorForSymbol(kErrorBoxLanguage, name.c_str(), target);
      return false;
    }
    Value& member = slotValue(*members[i], slot, context);
    // The result is copied before the array check, so a rejected array stays in the member while
    // its target row is left unwritten.
    member.assign(*value);
    if (member.kind == kind::array) {
      const std::wstring detail =
          language == boxlanguage::feel
              ? feelDetail({L"component '", componentNames[i], L"' in context '", name, L"'"})
              : feelDetail({L"component ", componentNames[i], L" in context ", name});
      context.setError(kErrorContextComponentArray, detail.substr(0, kContextDetailLimit).c_str());
      return false;
    }
    const auto row = static_cast<std::int32_t>(i);
    // Rows count from 0: with a three-row target, components 0 to 2 are written and the fourth
    // fails because 3 >= 3.
    if (rows.kind != kind::array || !rows.array || row >= rows.array->rows) {
      context.setErrorForSymbol(kErrorCollectionIndexMisused, name.c_str(), target);
      return false;
    }
    rows.array->at(row, 0).assign(member);
  }
  return true;
}

FeelContext& addFeelContext(Context& context, std::wstring name, BoxLanguage language,
                            Symbol* target) {
  // Each context is allocated on its own, so the returned reference does not depend on where the
  // list keeps its elements.
  return *decisionObjects(context).feelContexts.emplace_back(
      std::make_unique<FeelContext>(context, std::move(name), language, target));
}

}  // namespace kelvo
