// QorSIP: the trial values of a stochastic-information packet or of a
// table, one stored value per trial, wrapping around when the trials
// outnumber the values. The packet is read once, in the registration pass,
// and kept by the variable.
#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/distributions/families/CSipDist.h"
#include "kelvomod/distributions/sip/SipPacket.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/fitting/FittingFunctions.h"
#include "kelvomod/uncertainty/fitting/PacketText.h"
#include "kelvomod/uncertainty/fitting/TableTrials.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace kelvo {
namespace {

constexpr std::int32_t kSipFirstProperty = 1;

// The index of trial number t among n stored values (0-based, wrapping).
std::int64_t sipPosition(std::int64_t t, std::int64_t n) {
  std::int64_t p = (t - 1) % n;
  return p < 0 ? p + n : p;
}

// The stored values describe the variable: their mean becomes its mean and
// their range narrows its range.
void describeSipValues(UncertainVar& variable, const std::vector<double>& values) {
  const CSipDist distribution(static_cast<std::int32_t>(values.size()),
                              values.empty() ? nullptr : values.data());
  variable.mean = distribution.mean();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  variable.clipToSupport(&distribution, -kInf, kInf, -kInf, kInf);
}

// The table's number elements, row by row.
std::vector<double> sipTableNumbers(const ValueArray& table) {
  std::vector<double> numbers;
  for (std::int32_t r = 0; r < table.rows; ++r)
    for (std::int32_t col = 0; col < table.columns; ++col)
      if (table.at(r, col).kind <= kind::number) numbers.push_back(table.at(r, col).number);
  return numbers;
}

// The registration pass with a packet text: a new packet for the variable,
// read from the text. The registration's result stays unless that fails;
// a packet that cannot be read is not kept.
Value* registerSipPacket(FunctionCall& call, std::int32_t variableIndex, const Value& text) {
  UncertainVar* variable = uncertainVariableAt(*call.context, variableIndex);
  if (!variable) return call.error(errorvalue::na);
  variable->sipPacket.reset(new (std::nothrow) SipPacket());
  if (!variable->sipPacket) {
    call.context->setError(kErrorNotEnoughMemory);
    return call.error(errorvalue::na);
  }
  if (!readPacketText(call, text, *variable->sipPacket)) variable->sipPacket.reset();
  return call.result();
}

// The draws of the packet the variable keeps, without the first-draw
// capture and the mean of a live formula (no variable is handed on); NaN
// without a packet or values.
Value* drawSipPacket(FunctionCall& call, UncertainVar* variable) {
  const SipPacket* packet = variable ? variable->sipPacket.get() : nullptr;
  if (!packet || packet->values.empty())
    return call.number(std::numeric_limits<double>::quiet_NaN());
  Context& c = *call.context;
  const TrialSlot trial = currentTrialSlot(c, true);
  if (c.registrationPass) describeSipValues(*variable, packet->values);
  const std::vector<double>& values = packet->values;
  const auto n = static_cast<std::int64_t>(values.size());
  return drawTableTrials(call, trial, nullptr, [&](std::int64_t trialNumber, double& x) {
    x = values[static_cast<std::size_t>(sipPosition(trialNumber, n))];
    return true;
  });
}

}  // namespace

Value* QorSIP(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
              Context* ctx) {
  FunctionCall call(ctx);
  if (dataVariableSettled(call, variableIndex, count, args, dist_kind::sip, kSipFirstProperty,
                          L"QorSIP")) {
    if (inRegistrationPass(*ctx) && count >= 1 && args[0].kind == kind::text)
      return registerSipPacket(call, variableIndex, args[0]);
    return call.result();
  }
  if (count < 1) return call.error(errorvalue::value);
  const Value& source = args[0];
  if (source.kind == kind::error) return call.copyOf(source);
  if (source.kind == kind::text)
    return drawSipPacket(call, uncertainVariableAt(*ctx, variableIndex));
  if (source.kind != kind::array || !source.array || source.array->rows < 1 ||
      source.array->columns < 1)
    return call.error(errorvalue::value);
  const ValueArray& table = *source.array;
  const TrialSlot trial = currentTrialSlot(*ctx, true);
  UncertainVar* variable = uncertainVariableAt(*ctx, variableIndex);
  if (variable && ctx->registrationPass) describeSipValues(*variable, sipTableNumbers(table));
  const std::int64_t n = std::int64_t{table.rows} * table.columns;
  return drawTableTrials(call, trial, variable, [&](std::int64_t trialNumber, double& x) {
    const std::int64_t p = sipPosition(trialNumber, n);
    return tableCellNumber(call,
                           table.at(static_cast<std::int32_t>(p / table.columns),
                                    static_cast<std::int32_t>(p % table.columns)),
                           x);
  });
}

}  // namespace kelvo
