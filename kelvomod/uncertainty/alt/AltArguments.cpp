/*
 * Turns the leading argument pairs into percentile slots or named quantity slots. Each parser
 * checks the kinds of all pairs first and then takes only its own sort, so both sorts can be mixed
 * in one call. Trial vectors are pointed to and not copied, so the arguments must outlive the
 * parsed quantities.
 */
#include "kelvomod/uncertainty/alt/AltArguments.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// The trial vector of a kind-5 value, null when it holds none.
const VectorValue* trialsOfValue(const Value& v) {
  const auto* trials = dynamic_cast<const VectorValue*>(v.payload.get());
  return trials && trials->isUsable() ? trials : nullptr;
}

// Every pair's first element a number or a text, its second a number or a
// trial vector.
bool pairKindsAccepted(std::int32_t leading, const Value* args) {
  // An odd last argument is ignored: with leading 5, the pairs start at 0 and 2.
  for (std::int32_t i = 0; i + 1 < leading; i += 2) {
    const Value& first = args[i];
    const Value& second = args[i + 1];
    if (!isScalarNumberKind(first.kind) && first.kind != kind::text) return false;
    if (isScalarNumberKind(second.kind)) continue;
    if (second.kind != kind::trialVector || !trialsOfValue(second)) return false;
  }
  return true;
}

AltQuantity quantityOfValue(const Value& v) {
  if (v.kind == kind::trialVector) return {kAltAbsent, trialsOfValue(v)};
  return {v.number, nullptr};
}

// The named pairs into the slots of the names that they match.
bool readNamedPairs(std::int32_t leading, const Value* args, std::span<const AltName> names,
                    AltQuantities& quantities) {
  if (!pairKindsAccepted(leading, args)) return false;
  for (std::int32_t i = 0; i + 1 < leading; i += 2) {
    if (args[i].kind != kind::text) continue;
    // The search does not stop at a match, so a name listed twice fills both of its slots.
    for (const AltName& n : names)
      if (n.name && args[i].text == n.name) quantities[n.slot] = quantityOfValue(args[i + 1]);
  }
  return true;
}

}  // namespace

bool parsePercentilePairs(std::int32_t leading, const Value* args, AltPercentiles& slots) {
  // Slots are cleared before any check. A refused kind leaves them all empty, while a refused
  // probability leaves the pairs before it in place.
  slots.fill({});
  if (!pairKindsAccepted(leading, args)) return false;
  for (std::int32_t i = 0; i + 1 < leading; i += 2) {
    if (args[i].kind == kind::text) continue;
    const double p = args[i].number;
    if (!isPercentileProbability(p)) return false;
    for (AltPercentile& slot : slots) {
      // A NaN probability marks a free slot; accepted probabilities are never NaN, so a filled
      // slot is not taken again.
      if (!std::isnan(slot.probability)) continue;
      slot = {p, quantityOfValue(args[i + 1])};
      break;
    }
  }
  return true;
}

// Only slots that have a name here are cleared, and that happens even when a kind is then refused.
bool parseNamedQuantities(std::int32_t leading, const Value* args, std::span<const AltName> names,
                          AltQuantities& quantities) {
  for (const AltName& n : names)
    if (n.name) quantities[n.slot] = {};
  return readNamedPairs(leading, args, names, quantities);
}

bool parseQuantityAliases(std::int32_t leading, const Value* args, std::span<const AltName> aliases,
                          AltQuantities& quantities) {
  return readNamedPairs(leading, args, aliases, quantities);
}

}  // namespace kelvo
