// QorFit, a variable of the family that fits a range of data best, and
// QorMomentFit, a normal or log-normal variable of four given moments. The
// fitting engines they hand the data and the moments to are not part of
// the library yet: after the frame's steps and the argument checks both
// record error 320 and give #N/A.
#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/fitting/FittingFunctions.h"
#include "kelvomod/uncertainty/fitting/PendingFitting.h"
#include "kelvomod/uncertainty/fitting/TableTrials.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

namespace kelvo {
namespace {

// The kinds the variables are registered under, and their first property.
constexpr DistKind kFitDistKind = 57;
constexpr std::int32_t kFitFirstProperty = 1;
constexpr DistKind kMomentFitDistKind = 75;
constexpr std::int32_t kMomentCount = 4;

}  // namespace

Value* QorFit(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
              Context* ctx) {
  FunctionCall call(ctx);
  if (dataVariableSettled(call, variableIndex, count, args, kFitDistKind, kFitFirstProperty,
                          L"QorFit"))
    return call.result();
  if (count < 1) return call.error(errorvalue::value);
  if (args[0].kind == kind::error) return call.copyOf(args[0]);
  NumberList data;
  Value* status = collectNumbers(args[0], 0, data, ctx, false, 0);
  if (status->kind == kind::error) return call.copyOf(*status);
  if (!uncertainVariableAt(*ctx, variableIndex) || numberCount(data) < 2)
    return call.error(errorvalue::na);
  return fittingNotAvailable(call, L"QorFit: fitting to data");
}

Value* QorMomentFit(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  FunctionCall call(ctx);
  if (dataVariableSettled(call, variableIndex, count, args, kMomentFitDistKind, kMomentCount,
                          L"QorMomentFit"))
    return call.result();
  if (count < kMomentCount) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    if (i < kMomentCount && args[i].kind > kind::number) return call.error(errorvalue::value);
  }
  if (!uncertainVariableAt(*ctx, variableIndex)) return call.error(errorvalue::na);
  return fittingNotAvailable(call, L"QorMomentFit: fitting to moments");
}

}  // namespace kelvo
