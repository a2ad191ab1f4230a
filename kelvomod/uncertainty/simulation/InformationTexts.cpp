// QorSimulationInfo, the simulation settings as text, and QorDistInfo, the
// distribution of an uncertain variable as text.
#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/fit/DataFitCache.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/simulation/SimulationFunctions.h"
#include "kelvomod/uncertainty/simulation/SimulationPosition.h"
#include "kelvomod/uncertainty/simulation/UncertainVarLookup.h"

#include <cmath>
#include <string>

namespace kelvo {
namespace {

// The longest information text; a longer one is cut.
constexpr std::size_t kInformationTextLimit = 255;

// Kind 1 has no case of its own: it shares the default text with every number not listed, so a new
// generator kind reads as Lecuyer CMRG until it gets a case.
const wchar_t* generatorKindText(std::int32_t generatorKind) {
  switch (generatorKind) {
    case 0:
      return L"Park-Miller";
    case 2:
      return L"WELL";
    case 3:
      return L"Mersenne Twister";
    case 4:
      return L"HDR";
    default:
      return L"Lecuyer CMRG";
  }
}

// As with the generators, method 1 and unlisted numbers take the default text.
const wchar_t* samplingMethodText(std::int32_t samplingMethod) {
  switch (samplingMethod) {
    case 0:
      return L"Custom";
    case 2:
      return L"Latin Hypercube";
    case 3:
      return L"Sobol RQMC";
    default:
      return L"Monte Carlo";
  }
}

// The item number of an argument: its number truncated toward zero; false
// when it has none that fits 32 bits.
bool informationItem(const Value& argument, std::int32_t& item) {
  if (argument.kind > kind::number) return false;
  const double whole = std::trunc(argument.number);
  // Written as a negated comparison so that NaN, which compares false, is refused too.
  // 2147483647.9 truncates to 2147483647 and passes; -2147483648 is refused although it would fit.
  if (!(std::fabs(whole) <= 2147483647.0)) return false;
  item = static_cast<std::int32_t>(whole);
  return true;
}

// The text as the call's result, cut to the limit; #N/A for an empty text.
Value* informationText(FunctionCall& call, std::wstring text) {
  if (text.empty()) return call.error(errorvalue::na);
  // The label is already part of the text here, so it counts toward the 255 characters.
  if (text.size() > kInformationTextLimit) text.resize(kInformationTextLimit);
  call.scratch.setString(text);
  return call.result();
}

}  // namespace

// Picks a label and a text by item number, then joins them on request. A call without arguments
// keeps item 0, which has no case, and so ends in #N/A like any item outside 3 to 8.
Value* QorSimulationInfo(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  const SimulationRecord* settings = ctx->simulation.get();
  if (!settings) return call.error(errorvalue::na);
  std::int32_t item = 0;
  if (count >= 1 && !informationItem(args[0], item)) return call.error(errorvalue::na);
  // A second argument that holds no number is no error; it just leaves the label off. With 1000
  // trials, item 4 gives "Trials: 1000" when labelled and "1000" otherwise.
  const bool labelled = count >= 2 && args[1].kind <= kind::number && args[1].number != 0;
  std::wstring label;
  std::wstring text;
  switch (item) {
    case 3:
      label = L"Simulations: ";
      text = std::to_wstring(settings->singleSimulation > 0 ? 1 : currentSimulation(*ctx).count);
      break;
    case 4:
      label = L"Trials: ";
      text = std::to_wstring(settings->trialCount);
      break;
    case 5:
      label = L"Seed: ";
      text = std::to_wstring(settings->seed);
      break;
    case 6:
      label = L"Random generator: ";
      text = generatorKindText(settings->generatorKind);
      break;
    case 7:
      label = L"Same seed at each simulation: ";
      text = L"true";
      break;
    case 8:
      label = L"Sampling method: ";
      text = samplingMethodText(settings->samplingMethod);
      break;
    default:
      return call.error(errorvalue::na);
  }
  return informationText(call, labelled ? label + text : text);
}

// Goes from the argument to a variable index, from there to the variable and then to a
// distribution; a gap at any of these steps gives #N/A.
Value* QorDistInfo(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (!ctx->simulation || !ctx->model || count < 1) return call.error(errorvalue::na);
  const UncertainVar* variable = ctx->model->uncertainVarAt(uncertainVarIndexOf(ctx, args[0]));
  if (!variable) return call.error(errorvalue::na);
  // The kept distribution, else the one that QorFit chose.
  const CDist* distribution = variable->keptDist.get();
  if (!distribution && variable->fitState) distribution = variable->fitState->best();
  if (!distribution) return call.error(errorvalue::na);
  std::int32_t item = 0;
  // informationItem leaves item untouched when it fails. A text as second argument therefore keeps
  // item 0 and yields the name, while a number that does not fit, such as 3e9, is #N/A.
  if (count >= 2 && !informationItem(args[1], item) && args[1].kind <= kind::number)
    return call.error(errorvalue::na);
  std::wstring text;
  switch (item) {
    case 0:
      distribution->displayName(&text);
      // The suffix is added only to a name that exists, so that an empty one still reaches
      // informationText as empty and becomes #N/A.
      if (!text.empty()) text += L" distribution";
      break;
    case 1:
      distribution->formulaText(&text);
      break;
    case 2:
      distribution->fitStatisticsText(&text);
      break;
    default:
      return call.error(errorvalue::na);
  }
  return informationText(call, text);
}

}  // namespace kelvo
