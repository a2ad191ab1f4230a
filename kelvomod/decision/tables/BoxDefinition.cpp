/*
 * Evaluates a function made of inputs, entries and a result formula. The arguments are copied into
 * members of the function's scope, the entries are computed in the order they were added, and the
 * result formula then fills the result symbol, from which the returned value is composed. Values
 * are held per thread slot, while names, formulas and member pointers sit in parallel lists that
 * must grow together. Inputs, entries and the result formula have to be set before evaluation.
 */
#include "kelvomod/decision/tables/BoxDefinition.h"

#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/tables/DecisionDetail.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <memory>

namespace kelvo {
namespace {

constexpr const wchar_t* kArrayInputType = L"array";

// Whether the argument fits the declared input type: an untyped array only
// an "array" input or one of any type, a non-array no "array" input, and a
// typed instance only an input of its type's name. An empty type accepts
// everything.
bool fitsBoxInputType(const Value& v, const std::wstring& type) {
  if (type.empty()) return true;
  const bool isArray = v.kind == kind::array;
  const bool arrayType = equalsIgnoringAsciiCase(type, kArrayInputType);
  // The kind is tested before the type name, so an untyped array is refused for an input that
  // names a type. An untyped scalar passes for such an input, because the name comparison below
  // needs a declared type.
  if (isArray && !v.declaredType && !arrayType) return false;
  if (arrayType && !isArray) return false;
  if (v.declaredType && !equalsIgnoringAsciiCase(v.declaredType->name, type)) return false;
  return true;
}

}  // namespace

bool evaluateIntoMember(Context& context, LanguageFormula& formula, FunctionFrame& scope,
                        Symbol& member, std::int32_t slot) {
  const Value* value = evaluateLanguageFormula(context, formula, scope, &member);
  if (!value) return false;
  // The value is copied into the member's own storage, where formulas evaluated later in the same
  // scope and slot can read it.
  slotValue(member, slot, context).assign(*value);
  return true;
}

// The scope is built from the member name, not from the moved parameter, so name has to stay
// declared before scope in the class.
BoxDefinition::BoxDefinition(Context& owningContext, std::wstring boxName, BoxLanguage boxLanguage,
                             Symbol* result)
    : context(owningContext),
      name(std::move(boxName)),
      language(boxLanguage),
      scope(name, 0),
      resultSymbol(result) {
  scope.enclosing = globalScopeOf(context);
  scope.owner = resultSymbol;
}

bool BoxDefinition::addInput(const std::wstring& inputName, const std::wstring& inputType,
                             const std::wstring& variableName) {
  Symbol* member = scope.addMember(variableName, &context);
  // The lists are extended only once the member exists and the member array is rebuilt. A false
  // return therefore leaves them at equal length, and index j means the same input in each of
  // them.
  if (!member || !scope.buildMemberArray()) return false;
  inputNames.push_back(inputName);
  inputTypes.push_back(inputType);
  variableNames.push_back(variableName);
  variableMembers.push_back(member);
  return true;
}

bool BoxDefinition::addEntry(const std::wstring& entryName, FeelExpression formula) {
  Symbol* member = scope.addMember(entryName, &context);
  if (!member || !scope.buildMemberArray()) return false;
  LanguageFormula& code = entryCodes.emplace_back();
  code.take(language, std::move(formula));
  entryNames.push_back(entryName);
  entryMembers.push_back(member);
  return true;
}

void BoxDefinition::setResult(FeelExpression formula) {
  resultCode.take(language, std::move(formula));
}

Value* BoxDefinition::evaluate(std::int32_t argumentCount, const Value* arguments) {
  Value* scratch = nullptr;
  const std::int32_t slot = context.threadScratch(&scratch);
  if (!scratch) {
    context.setError(kErrorInternal, L"no scratch result");
    return nullptr;
  }
  if (language != boxlanguage::feel && language != boxlanguage::spreadsheet) {
    context.setError(kErrorBoxLanguage, decisionDetail(name).c_str());
    scratch->makeError(errorvalue::na);
    return scratch;
  }
  if (context.threadErrorCount() > 0) return scratch;
  if (argumentCount != static_cast<std::int32_t>(inputNames.size())) {
    context.setError(kErrorBoxArgumentCount, decisionDetail(name).c_str());
    scratch->makeError(errorvalue::na);
    return scratch;
  }
  // When either dependency step reports true, the call ends here with scratch as that step left
  // it, and no formula is evaluated.
  if (collectArgumentDependencies(argumentCount, arguments) ||
      unionDependenciesOfArgs(argumentCount, arguments, false))
    return scratch;
  // The first error value among the arguments becomes the result unchanged. This runs before the
  // type check, which could otherwise report an error argument as a type mismatch.
  for (std::int32_t j = 0; j < argumentCount; ++j) {
    if (arguments[j].kind != kind::error) continue;
    scratch->assign(arguments[j]);
    return scratch;
  }
  for (std::size_t j = 0; j < inputNames.size(); ++j) {
    const Value& v = arguments[j];
    if (!fitsBoxInputType(v, inputTypes[j])) {
      context.setError(kErrorBoxInputType, decisionDetail(inputNames[j]).c_str());
      scratch->makeError(errorvalue::value);
      return scratch;
    }
    slotValue(*variableMembers[j], slot, context).assign(v);
  }
  bool evaluated = true;
  // Entries run in the order they were added, so a formula can use the inputs and the entries
  // before it. The first failure or recorded error stops the loop and also skips the result
  // formula.
  for (std::size_t k = 0; evaluated && k < entryCodes.size(); ++k)
    evaluated = evaluateIntoMember(context, entryCodes[k], scope, *entryMembers[k], slot) &&
                context.threadErrorCount() == 0;
  if (evaluated)
    evaluated = resultSymbol && evaluateIntoMember(context, resultCode, scope, *resultSymbol, slot);
  // A formula that could not be evaluated may have recorded nothing, and so does a missing result
  // symbol. An error is added here so that the test below catches these cases too.
  if (!evaluated && context.threadErrorCount() == 0)
    context.setError(kErrorBoxLanguage, decisionDetail(name).c_str());
  if (context.threadErrorCount() != 0) {
    scratch->makeError(errorvalue::value);
    return scratch;
  }
  // The result is composed in a local value, and scratch is released only after that has
  // succeeded.
  Value composed(&context);
  if (!composeResult(composed, slot)) {
    context.setError(kErrorBoxResultType, decisionDetail(name).c_str());
    scratch->makeError(errorvalue::value);
    return scratch;
  }
  scratch->release();
  scratch->assign(composed);
  return scratch;
}

bool BoxDefinition::composeResult(Value& target, std::int32_t slot) {
  const Value& r = slotValue(*resultSymbol, slot, context);
  TypeDef* type = context.typeDefs ? context.typeDefs->findComponent(resultTypeName) : nullptr;
  // Assembly applies when the result type is known and has components. An empty or null result is
  // copied as it is, and so is one that already carries the type.
  const bool assemble = r.kind != kind::empty && r.kind != kind::feelNull && type &&
                        !type->components.empty() && r.declaredType != type;
  if (!assemble) {
    target.assign(r);
    return true;
  }
  const std::size_t n = type->components.size();
  // There may be more entries than components, but not fewer. With components name and age and
  // entries Age, total and Name, the result is a 2 by 1 array holding Name's value and then Age's;
  // total is left out.
  if (entryNames.size() < n || !target.makeArray(static_cast<std::int32_t>(n), 1)) return false;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t k = 0;
    while (k < entryNames.size() &&
           !equalsIgnoringAsciiCase(entryNames[k], type->components[i]->name))
      ++k;
    if (k == entryNames.size()) return false;
    const Value& entry = slotValue(*entryMembers[k], slot, context);
    // One component takes one cell, so an entry that holds an array cannot fill it.
    if (entry.kind == kind::array) return false;
    target.array->at(static_cast<std::int32_t>(i), 0).assign(entry);
  }
  target.declaredType = type;
  return true;
}

BoxDefinition& addBoxFunction(Context& context, std::wstring name, BoxLanguage language,
                              Symbol* resultSymbol) {
  return *decisionObjects(context).boxFunctions.emplace_back(
      std::make_unique<BoxDefinition>(context, std::move(name), language, resultSymbol));
}

}  // namespace kelvo
