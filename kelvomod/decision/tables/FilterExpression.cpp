#include "kelvomod/decision/tables/FilterExpression.h"

#include "kelvomod/decision/feel/FeelErrorCodes.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

namespace {

// Member names keep at most this many characters.
constexpr std::size_t kFilterMemberNameLimit = 255;

bool buildFilterScope(FilterExpression& filter, const TypeDef* type, Context* context) {
  if (type && !type->components.empty()) {
    for (const auto& component : type->components) {
      const std::wstring member = lowerAscii(component->name.substr(0, kFilterMemberNameLimit));
      Symbol* symbol = filter.scope.addMember(member, context);
      if (!symbol) return false;
      filter.members.push_back(symbol);
    }
  } else {
    filter.currentMember = filter.scope.addMember(L"item", context);
    if (!filter.currentMember) return false;
  }
  return filter.scope.buildMemberArray();
}

}  // namespace

FilterExpression::FilterExpression(FeelRuntime& feelRuntime, std::int32_t position,
                                   std::wstring filterName, const TypeDef* type,
                                   FunctionFrame* parent, Symbol* ownerSymbol)
    : runtime(feelRuntime),
      index(position),
      name(std::move(filterName)),
      owner(ownerSymbol),
      scope(name, 0) {
  scope.enclosing = parent;
  scope.owner = owner;
  built = buildFilterScope(*this, type, runtime.context());
  if (!built) runtime.context()->setErrorForSymbol(kErrorFilterMisused, nullptr, owner);
}

bool FilterExpression::setLanguage(const std::wstring& language, const std::wstring& text) {
  if (!equalsIgnoringAsciiCase(language, L"Feel") && !equalsIgnoringAsciiCase(language, L"Excel"))
    return false;
  languageName = language;
  code.sourceText = text;
  code.code.reset();
  return true;
}

void FilterExpression::evaluate(Value& result) {
  Context* context = runtime.context();
  // Spreadsheet conditions are compiled and run by the formula evaluator,
  // which does not call in here yet: they are refused like a language
  // without an evaluator.
  if (!equalsIgnoringAsciiCase(languageName, L"Feel") || !code.code) {
    context->setErrorForSymbol(kErrorFilterMisused, nullptr, owner);
    return;
  }
  result.assign(*runtime.run(code, &scope));
  if (result.kind != kind::boolean)
    context->setErrorForSymbol(kErrorFilterMisused, code.sourceText.c_str(), owner);
}

}  // namespace kelvo
