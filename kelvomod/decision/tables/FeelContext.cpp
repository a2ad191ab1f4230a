#include "kelvomod/decision/tables/FeelContext.h"

#include "kelvomod/decision/feel/FeelErrorCodes.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

FeelContext::FeelContext(FeelRuntime& feelRuntime, std::wstring contextName,
                         BoxLanguage boxLanguage, Symbol* targetSymbol)
    : runtime(feelRuntime),
      name(std::move(contextName)),
      language(boxLanguage),
      scope(name, 0),
      target(targetSymbol) {}

bool FeelContext::addComponent(const std::wstring& componentName, FeelExpression code) {
  Symbol* member = scope.addMember(componentName, runtime.context());
  if (!member) return false;
  members.push_back(member);
  componentNames.push_back(componentName);
  componentCodes.push_back(std::move(code));
  return scope.buildMemberArray();
}

bool FeelContext::evaluate() {
  Context* context = runtime.context();
  if (language != boxlanguage::feel && language != boxlanguage::spreadsheet) {
    context->setErrorForSymbol(kErrorBoxLanguage, name.c_str(), target);
    return false;
  }
  if (context->threadErrorCount() != 0) return false;
  // Spreadsheet components are compiled and run by the formula evaluator,
  // which does not call in here yet.
  if (language == boxlanguage::spreadsheet) {
    context->setErrorForSymbol(kErrorNotYetSupported, L"spreadsheet context components", target);
    return false;
  }
  Value& rows = target->value;
  for (std::size_t i = 0; i < componentCodes.size(); ++i) {
    Value& member = members[i]->value;
    member.assign(*runtime.run(componentCodes[i], &scope));
    if (member.kind == kind::array) {
      const std::wstring detail =
          feelDetail({L"component '", componentNames[i], L"' in context '", name, L"'"})
              .substr(0, kContextDetailLimit);
      context->setError(kErrorContextComponentArray, detail.c_str());
      return false;
    }
    const auto row = static_cast<std::int32_t>(i);
    if (rows.kind != kind::array || !rows.array || row >= rows.array->rows) {
      context->setErrorForSymbol(kErrorCollectionIndexMisused, name.c_str(), target);
      return false;
    }
    rows.array->at(row, 0).assign(member);
  }
  return true;
}

}  // namespace kelvo
