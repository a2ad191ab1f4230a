#include "kelvomod/functions/financial/SecurityArguments.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool isScalarArgument(std::uint32_t scalarMask, std::int32_t i) {
  return i < 32 && (scalarMask >> i & 1u) != 0;
}

}  // namespace

Value* openPlainFinancial(FunctionCall& call, std::int32_t count, const Value* args,
                          const wchar_t* name) {
  if (openArgumentList(count, args, true, name)) return call.result();
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  return nullptr;
}

bool readPlainNumbers(std::int32_t count, const Value* args, double* out) {
  for (std::int32_t i = 0; i < count; ++i) {
    const ValueKind k = args[i].kind;
    if (k == kind::boolean || k > kind::number) return false;
    out[i] = k == kind::empty || k == kind::missing ? 0.0 : args[i].number;
  }
  return true;
}

Value* openCarriedFinancial(FunctionCall& call, std::int32_t count, const Value* args,
                            std::uint32_t scalarMask, const wchar_t* name) {
  call.scratch.setNumber(0);
  bool scalarAnalysis = false;
  for (std::int32_t i = 0; i < count; ++i)
    scalarAnalysis =
        scalarAnalysis || (isScalarArgument(scalarMask, i) && args[i].isAnalysisForm());
  if (scalarAnalysis && analysisOverArguments(count, args, true, name)) return call.result();
  if (collectArgumentDependencies(count, args) ||
      unionDependenciesOfArgs(count, args, count > 0 && args[0].kind == kind::dependencySet))
    return call.result();
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  for (std::int32_t i = 0; i < count; ++i) {
    const ValueKind k = args[i].kind;
    if (isScalarArgument(scalarMask, i) && (k == kind::boolean || k > kind::number))
      return call.error(errorvalue::value);
  }
  return nullptr;
}

bool amountRefused(FunctionCall& call, const Value& amount, RelationCode relation, double bound,
                   bool trialCheck) {
  if (amount.compareWithNumber(bound, relation)) return true;
  if (!trialCheck || !amount.testSamples(bound, relation)) return false;
  call.recordError(kErrorVectorEvaluation);
  return true;
}

bool argumentPresent(std::int32_t count, const Value* args, std::int32_t i) {
  return i < count && args[i].kind != kind::missing;
}

double optionalNumber(std::int32_t count, const Value* args, std::int32_t i, double absent) {
  if (!argumentPresent(count, args, i)) return absent;
  return args[i].kind == kind::empty ? 0.0 : args[i].number;
}

double securityNumber(std::int32_t count, const Value* args, std::int32_t i, double absent) {
  if (i >= count) return absent;
  return args[i].kind <= kind::missing ? 0.0 : args[i].number;
}

}  // namespace kelvo
