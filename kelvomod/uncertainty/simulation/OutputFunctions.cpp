// QorOutput and the output marker under another vendor's name, which mark
// their formula as a simulation output, and the output and compound
// properties QorConvergence and QorCompound.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/simulation/OutputProperty.h"
#include "kelvomod/uncertainty/simulation/SimulationFunctions.h"

#include <cmath>
#include <limits>
#include <string>

namespace kelvo {
namespace {

// The longest output name kept; a longer one is cut.
constexpr std::size_t kOutputNameLimit = 255;

// In the analysis, every argument that is no reference is a type mismatch.
void refuseUnreferencedOutputs(FunctionCall& call, std::int32_t count, const Value* args) {
  for (std::int32_t i = 0; i < count; ++i)
    if (!args[i].location) call.recordErrorAtSymbol(kErrorKindMismatch);
}

// Whole numbers beyond this magnitude (and NaN) add no index to a name.
constexpr double kLargestNameIndex = 1e18;

// The text followed by the number truncated toward zero, in decimal.
std::wstring indexedOutputName(const std::wstring& text, double number) {
  std::wstring name = text;
  const double whole = std::trunc(number);
  // The text "Cost" with 3.9 becomes "Cost3". The bound keeps the cast within the range of long
  // long, and NaN fails the comparison, which leaves the text without an index.
  if (std::fabs(whole) < kLargestNameIndex) name += std::to_wstring(static_cast<long long>(whole));
  // The cut comes after the index is added, so a text of 254 characters with index 12 keeps only
  // the 1.
  if (name.size() > kOutputNameLimit) name.resize(kOutputNameLimit);
  return name;
}

}  // namespace

// Passes its first argument through and, in the registration pass, also notes the name and
// properties on the formula's entry. A text yields 0, so a call that only names the output adds
// nothing to a sum it stands in.
Value* QorOutput(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1) {
    call.scratch.setInteger(0);
    return call.result();
  }
  if (Value* analysis = propertyAnalysisResult(call, count, args, L"QorOutput")) {
    refuseUnreferencedOutputs(call, count, args);
    return analysis;
  }
  if (ctx->registrationPass) {
    FormulaEntry* entry = currentTrialSlot(*ctx, true).entry;
    // The first name stays: a later call in the same formula does not replace it. A text that
    // carries a cell location is not taken as a name.
    if (entry && args[0].kind == kind::text && !args[0].location && !entry->outputName) {
      const bool indexed =
          count >= 2 && (args[1].kind == kind::integer || args[1].kind == kind::number);
      // NaN stands for no index, so both branches share the same length cut.
      entry->outputName = indexed ? indexedOutputName(args[0].text, args[1].number)
                                  : indexedOutputName(args[0].text, std::nan(""));
    }
    // The verdict is dropped, so an argument that is no output property does not change the call's
    // result. A null entry is handled inside readOutputProperty.
    if (count >= 3) readOutputProperty(args[2], entry);
    if (count >= 4) readOutputProperty(args[3], entry);
  }
  if (args[0].kind != kind::text) return call.copyOf(args[0]);
  call.scratch.setInteger(0);
  return call.result();
}

Value* fnRISK_OUTPUT(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count >= 1) {
    if (Value* analysis = propertyAnalysisResult(call, count, args, L"QOROUTPUT")) {
      refuseUnreferencedOutputs(call, count, args);
      return analysis;
    }
  }
  call.scratch.setInteger(0);
  return call.result();
}

// Checks its arguments and packs them into a one-row property array: the code, the first argument,
// the deductible and the limit.
Value* QorCompound(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* analysis = propertyAnalysisResult(call, count, args, L"QorCompound")) {
    call.recordErrorAtSymbol(kErrorCompoundDependence);
    return analysis;
  }
  // Errors are looked for first, so that an error argument comes back as itself and not as the
  // #VALUE! of the kind checks below.
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  if (count < 1) return call.error(errorvalue::value);
  // A degree map is let in besides the kinds up to trial vector because a distribution call can
  // yield one during registration.
  if (args[0].kind > kind::trialVector && args[0].kind != kind::degreeMap)
    return call.error(errorvalue::value);
  // This covers arguments past the third as well, although they are not used afterwards.
  for (std::int32_t i = 1; i < count; ++i)
    if (args[i].kind > kind::number) return call.error(errorvalue::value);
  const bool hasDeductible = count >= 2 && args[1].kind != kind::missing;
  const bool hasLimit = count >= 3 && args[2].kind != kind::missing;
  // A left-out deductible counts as 0 and a left-out limit as infinity, so the array has a number
  // in both places.
  const double deductible = hasDeductible ? args[1].number : 0;
  const double limit = hasLimit ? args[2].number : std::numeric_limits<double>::infinity();
  ValueArray* a = buildPropertyArray(call, property_code::compound, 3);
  if (!a) return call.result();
  a->at(0, 1).assign(args[0]);
  a->at(0, 2).setNumber(deductible);
  a->at(0, 3).setNumber(limit);
  return call.result();
}

Value* QorConvergence(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* analysis = propertyAnalysisResult(call, count, args, L"QorConvergence"))
    return analysis;
  // Outside the registration pass the result is 0 before any argument is checked, so a bad
  // argument shows up only during registration.
  if (!inRegistrationPass(*ctx)) {
    call.scratch.setInteger(0);
    return call.result();
  }
  if (Value* failed = scanPropertyArguments(call, count, args, kind::number, errorvalue::value))
    return failed;
  ValueArray* a = buildPropertyArray(call, property_code::convergence, count);
  if (!a) return call.result();
  // Column 0 belongs to the code, hence the shift by one; readOutputProperty reads the numbers
  // back from column 1 on.
  for (std::int32_t i = 0; i < count; ++i) a->at(0, i + 1).assign(args[i]);
  return call.result();
}

}  // namespace kelvo
