/*
 * Turns the property arguments of a call into one PropertySet. The parser reads each array
 * argument through a PropertyView, stores plain numbers straight into the fields and keeps trial
 * vectors as pointers in perTrial, then lets the model's default bounds fill in where the call
 * gave none. A field backed by a trial vector holds no trial's value until selectAt copies one in,
 * so selectAt must run before such fields are used. The pointers do not own their vectors, so the
 * arguments must outlive the set's use.
 */
#include "kelvomod/uncertainty/frame/PropertySet.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"

#include <cmath>

namespace kelvo {
namespace {

// The outputs in the order of PropertySet::perTrial.
constexpr std::array<double PropertySet::*, PropertySet::kPerTrialOutputs> kPerTrialTargets = {
    &PropertySet::shift,       &PropertySet::truncLower,  &PropertySet::truncUpper,
    &PropertySet::censorLower, &PropertySet::censorUpper, &PropertySet::compoundCount};

// A bound or shift element: a number-like value gives its number (kinds 0
// to 2 leave the output when `numbersOnly`), a trial vector the per-trial
// array. False for any other kind.
bool readPerTrialElement(const Value& v, bool numbersOnly, PropertySet& set,
                         PropertySet::PerTrialOutput output) {
  if (v.kind == kind::trialVector) {
    const auto* trials = dynamic_cast<const VectorValue*>(v.payload.get());
    if (!trials || !trials->isUsable()) return false;
    set.perTrial[output] = trials;
    return true;
  }
  if (v.kind > kind::number) return false;
  // A skipped bound leaves its field alone, infinite by default, so a lower of 5 with an upper of
  // kind 0 truncates to 5 and above.
  if (!numbersOnly || v.kind >= kind::integer) set.*kPerTrialTargets[output] = v.number;
  return true;
}

// The bound type element of a truncation or censor (kind 4 or below): its
// integer part, 0 when it has none.
std::int32_t boundTypeOf(const Value& v) {
  std::int32_t type = 0;
  return integerPartOf(v.number, type) ? type : 0;
}

BoundKind truncationKindOf(std::int32_t type) {
  switch (type) {
    case 2:
      return bound_kind::stdevMultiples;
    case 3:
      return bound_kind::probabilities;
    case -1:
      return bound_kind::shiftedValues;
    case -2:
      return bound_kind::shiftedStdevMultiples;
    case -3:
      return bound_kind::shiftedProbabilities;
    // Types 0 and 1, unknown types and a type that was not finite all mean plain values.
    default:
      return bound_kind::values;
  }
}

// A truncation or censor: lower and upper (kind 5 or below) and the bound
// type (kind 4 or below).
bool readBoundProperty(const PropertyView& p, PropertySet& set, PropertySet::PerTrialOutput lower,
                       PropertySet::PerTrialOutput upper, BoundKind& kindOut, bool truncation) {
  if (p.size != 3 || !p.isScalar(3)) return false;
  if (!readPerTrialElement(p.element(1), true, set, lower) ||
      !readPerTrialElement(p.element(2), true, set, upper))
    return false;
  const std::int32_t type = boundTypeOf(p.element(3));
  // A censor has no shifted kinds: type -2 means plain values there, but shifted standard
  // deviation multiples for a truncation.
  if (truncation)
    kindOut = truncationKindOf(type);
  else
    kindOut = type == 2 || type == 3 ? type : bound_kind::values;
  return true;
}

bool readProperty(const Context& context, const PropertyView& p, PropertySet& set) {
  switch (p.code) {
    case property_code::lock:
      if (p.size != 1 || !p.isScalar(1)) return false;
      // An ignored lock is still checked for shape, but lockValue stays NaN, the mark of no lock.
      if (!context.ignoreLocks) set.lockValue = p.element(1).number;
      return true;
    case property_code::shift:
      return p.size == 1 && readPerTrialElement(p.element(1), false, set, PropertySet::kShift);
    // Both codes are read alike; the third element, not the code, decides whether the bounds are
    // values or probabilities.
    case property_code::truncate:
    case property_code::truncateP:
      return readBoundProperty(p, set, PropertySet::kTruncLower, PropertySet::kTruncUpper,
                               set.truncKind, true);
    case property_code::censor:
      return readBoundProperty(p, set, PropertySet::kCensorLower, PropertySet::kCensorUpper,
                               set.censorKind, false);
    case property_code::compound: {
      if (p.size != 3) return false;
      const Value& count = p.element(1);
      if (count.kind == kind::trialVector)
        return readPerTrialElement(count, false, set, PropertySet::kCompound);
      if (count.kind > kind::number) return false;
      std::int32_t whole = 0;
      // 3.7 becomes 3; a count that is not finite or exceeds 32 bits becomes NaN, which means no
      // compound.
      set.compoundCount = integerPartOf(count.number, whole) ? whole : PropertySet::kNaN;
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

bool PropertySet::isConstant() const {
  for (const VectorValue* trials : perTrial)
    if (trials) return false;
  return true;
}

bool PropertySet::perTrialLengthsFit(std::int32_t count) const {
  for (const VectorValue* trials : perTrial)
    if (trials && !trialVectorFits(*trials, count)) return false;
  return true;
}

void PropertySet::selectAt(std::int32_t j) {
  for (std::size_t i = 0; i < kPerTrialOutputs; ++i)
    if (perTrial[i]) this->*kPerTrialTargets[i] = perTrial[i]->element(j);
  // Only counts from a trial vector are adjusted here, so 2.9 becomes 2 and 0.4 or NaN becomes 0.
  // Without the guard, the NaN that marks a call without a compound would also become 0, a finite
  // count that drawTrials would sum.
  if (perTrial[kCompound]) {
    const double whole = std::trunc(compoundCount);
    compoundCount = whole >= 1 ? whole : 0;
  }
}

bool parsePropertyArguments(const Context& context, std::int32_t first, std::int32_t argc,
                            const Value* args, PropertySet& set) {
  set = PropertySet{};
  for (std::int32_t i = first; i < argc; ++i) {
    const Value& v = args[i];
    // Tested before the array check, which would otherwise pass an error over as an unrelated
    // argument.
    if (v.kind == kind::error) return false;
    if (v.kind != kind::array) continue;
    PropertyView p;
    if (!p.read(v) || !readProperty(context, p, set)) return false;
  }
  if (!context.model) return true;
  const auto& defaults = context.model->registry().defaultBounds;
  const DefaultBoundSetting& truncation = defaults[0];
  const DefaultBoundSetting& censor = defaults[1];
  // Kind 0 means the call gave no censor; one that it did give is kept whole, not combined with
  // the default. The truncation below follows the same rule independently.
  if (set.censorKind == 0 && censor.kind > 0) {
    set.censorKind = censor.kind;
    set.censorLower = censor.lower;
    set.censorUpper = censor.upper;
  }
  if (set.truncKind == 0 && truncation.kind > 0) {
    set.truncKind = truncation.kind;
    set.truncLower = truncation.lower;
    set.truncUpper = truncation.upper;
  }
  return true;
}

}  // namespace kelvo
