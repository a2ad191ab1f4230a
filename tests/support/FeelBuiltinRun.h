#pragma once
// FEEL code assembled by hand and run with the built-in functions served:
// for the built-ins that FEEL text cannot reach (a function without a name,
// a context argument, an id without a function).

#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "support/FeelAssembler.h"
#include "support/RuntimeValues.h"

#include <memory>
#include <string>

namespace kelvo::test {

class FeelBuiltinRun {
 public:
  FeelBuiltinRun() {
    values.context.functionTable = std::make_unique<CFunctionTable>(&values.context);
    values.context.diagnostics = std::make_unique<DiagnosticsRecord>();
  }

  // A variable of the symbol table, bound to the context.
  Value& variable(const std::wstring& name) {
    Value& v = symbols.findOrInsert(name)->value;
    v.setContext(&values.context);
    return v;
  }
  // A fresh piece of code over the same symbols.
  FeelAssembler code() { return FeelAssembler(values.context, symbols); }
  // Runs the code and keeps a copy of its result.
  Value& run(FeelAssembler& code, const std::wstring& source) {
    expression = code.finish(source);
    Value& result = values.make();
    result.assign(*runtime.run(expression, nullptr));
    return result;
  }
  ErrorCode error() const { return values.firstError(); }
  std::wstring errorDetail() const {
    return values.context.errorDetail ? values.context.errorDetail->detail : L"";
  }
  std::int32_t warnings() const { return values.context.diagnostics->count; }

  RuntimeValues values;
  SymbolTable symbols{&values.context};
  FeelRuntime runtime{&values.context, &symbols};
  FeelExpression expression;
};

}  // namespace kelvo::test
