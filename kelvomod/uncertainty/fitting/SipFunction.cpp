// QorSIP: the trial values of a stochastic-information packet or of a
// table, one stored value per trial, wrapping around when the trials
// outnumber the values.
#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/distributions/families/CSipDist.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/fitting/FittingFunctions.h"
#include "kelvomod/uncertainty/fitting/PendingFitting.h"
#include "kelvomod/uncertainty/fitting/TableTrials.h"
#include "kelvomod/uncertainty/frame/TrialSlot.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <limits>
#include <vector>

namespace kelvo {
namespace {

constexpr std::int32_t kSipFirstProperty = 1;

// The packet text of a call: refused when too long to be read; otherwise
// the packet reader is not part of the library yet.
Value* sipPacketText(FunctionCall& call, const Value& text) {
  if (text.text.size() >= kPacketTextLimit) {
    call.recordErrorAtSymbol(kErrorInvalidSipPacket);
    return call.error(errorvalue::value);
  }
  return fittingNotAvailable(call, L"QorSIP packet text");
}

// The table's number elements (row by row) describe the variable: their
// mean becomes its mean and their range narrows its range.
void describeSipTable(UncertainVar& variable, const ValueArray& table) {
  std::vector<double> numbers;
  for (std::int32_t r = 0; r < table.rows; ++r)
    for (std::int32_t col = 0; col < table.columns; ++col)
      if (table.at(r, col).kind <= kind::number) numbers.push_back(table.at(r, col).number);
  const CSipDist distribution(static_cast<std::int32_t>(numbers.size()),
                              numbers.empty() ? nullptr : numbers.data());
  variable.mean = distribution.mean();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  variable.clipToSupport(&distribution, -kInf, kInf, -kInf, kInf);
}

}  // namespace

Value* QorSIP(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
              Context* ctx) {
  FunctionCall call(ctx);
  if (dataVariableSettled(call, variableIndex, count, args, dist_kind::sip, kSipFirstProperty,
                          L"QorSIP")) {
    if (inRegistrationPass(*ctx) && count >= 1 && args[0].kind == kind::text) {
      if (!uncertainVariableAt(*ctx, variableIndex)) return call.error(errorvalue::na);
      return sipPacketText(call, args[0]);
    }
    return call.result();
  }
  if (count < 1) return call.error(errorvalue::value);
  const Value& source = args[0];
  if (source.kind == kind::error) return call.copyOf(source);
  if (source.kind == kind::text) return sipPacketText(call, source);
  if (source.kind != kind::array || !source.array || source.array->rows < 1 ||
      source.array->columns < 1)
    return call.error(errorvalue::value);
  const ValueArray& table = *source.array;
  const TrialSlot trial = currentTrialSlot(*ctx, true);
  UncertainVar* variable = uncertainVariableAt(*ctx, variableIndex);
  if (variable && ctx->registrationPass) describeSipTable(*variable, table);
  const std::int64_t n = std::int64_t{table.rows} * table.columns;
  return drawTableTrials(call, trial, variable, [&](std::int64_t trialNumber, double& x) {
    std::int64_t p = (trialNumber - 1) % n;
    if (p < 0) p += n;
    return tableCellNumber(call,
                           table.at(static_cast<std::int32_t>(p / table.columns),
                                    static_cast<std::int32_t>(p % table.columns)),
                           x);
  });
}

}  // namespace kelvo
