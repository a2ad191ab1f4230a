// QorVary: an uncertain variable from a base value and two deviations,
// handed on to the triangular, PERT, uniform, general triangular or normal
// distribution function that its distribution name chooses.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/alt/AltEntries.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/simulation/SimulationFunctions.h"

#include <cmath>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using VaryTarget = Value* (*)(Value*, std::int32_t, std::int32_t, Value*, Context*);

// The deviation types: percents of the base, amounts, else absolute bounds.
constexpr double kPercentDeviation = 0;
constexpr double kAmountDeviation = 1;
// The percentiles at which the general triangular and the normal
// distribution take the low and the high end.
constexpr double kLowPercentile = 0.01;
constexpr double kHighPercentile = 0.99;

struct VaryChoice {
  VaryTarget target = nullptr;
  std::vector<double> parameters;
};

// The function and parameters of the distribution name; no target for an
// unknown name.
VaryChoice varyChoice(const std::wstring& name, double low, double base, double high) {
  if (name.empty() || equalsIgnoringAsciiCase(name, L"triang"))
    return {QorTriangular, {low, base, high}};
  if (equalsIgnoringAsciiCase(name, L"pert")) return {QorPert, {low, base, high}};
  if (equalsIgnoringAsciiCase(name, L"uniform")) return {QorUniform, {low, high}};
  if (equalsIgnoringAsciiCase(name, L"trigen"))
    return {QorTriangGen, {low, base, high, kLowPercentile, kHighPercentile}};
  if (equalsIgnoringAsciiCase(name, L"normal"))
    return {QorNormalAlt, {kLowPercentile, low, kHighPercentile, high}};
  return {};
}

bool isGiven(std::int32_t count, const Value* args, std::int32_t i) {
  return count > i && args[i].kind != kind::missing;
}

}  // namespace

Value* QorVary(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
               Context* ctx) {
  FunctionCall call(ctx);
  if (count < 3) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < 3; ++i)
    if (args[i].kind > kind::number) return call.error(errorvalue::value);
  if (isGiven(count, args, 3) && args[3].kind > kind::number) return call.error(errorvalue::value);
  if (isGiven(count, args, 4) && args[4].kind != kind::text) return call.error(errorvalue::value);

  const double base = args[0].number;
  const double minus = args[1].number;
  const double plus = args[2].number;
  const double type = isGiven(count, args, 3) ? std::trunc(args[3].number) : kPercentDeviation;
  double low = minus;
  double high = plus;
  if (type == kPercentDeviation) {
    low = base - minus / 100 * base;
    high = base + plus / 100 * base;
  } else if (type == kAmountDeviation) {
    low = base - minus;
    high = base + plus;
  }
  if (low > base || base > high || low >= high) return call.error(errorvalue::num);

  const std::wstring name = isGiven(count, args, 4) ? args[4].text : std::wstring();
  const VaryChoice choice = varyChoice(name, low, base, high);
  if (!choice.target) return call.error(errorvalue::na);
  const std::int32_t properties = count > 5 ? count - 5 : 0;
  std::vector<Value> built(choice.parameters.size() + static_cast<std::size_t>(properties));
  for (Value& v : built) v.setContext(ctx);
  for (std::size_t i = 0; i < choice.parameters.size(); ++i)
    built[i].setNumber(choice.parameters[i]);
  for (std::int32_t i = 0; i < properties; ++i)
    built[choice.parameters.size() + static_cast<std::size_t>(i)].assign(args[5 + i]);
  const Value* drawn = choice.target(nullptr, variableIndex,
                                     static_cast<std::int32_t>(built.size()), built.data(), ctx);
  return call.copyOf(*drawn);
}

}  // namespace kelvo
