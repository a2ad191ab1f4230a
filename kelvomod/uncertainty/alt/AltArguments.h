#pragma once
// The leading argument pairs of an alternate-parameter entry. A pair is a
// named quantity (a text naming it, then its value) or a percentile pair (a
// probability, then the value of that percentile); a value is a number or a
// trial vector of one number per trial. The parsers see only the first
// `leading` arguments (2n for n pairs) and refuse a pair whose elements have
// kinds they do not accept.

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvo {

class Value;
class VectorValue;

// A quantity or percentile value of a call: a number, or the trials of a
// trial-vector value (the number then stays absent until a trial picks its
// element).
struct AltQuantity {
  double number = kAltAbsent;
  const VectorValue* trials = nullptr;
};

struct AltPercentile {
  double probability = kAltAbsent;
  AltQuantity value;
};

// An accepted name of an entry and the quantity slot that it writes.
struct AltName {
  const wchar_t* name = nullptr;  // null: unused
  std::int32_t slot = -1;
};

inline constexpr std::size_t kAltMaxPairs = 4;
inline constexpr std::size_t kAltMaxQuantities = 5;
using AltPercentiles = std::array<AltPercentile, kAltMaxPairs>;
using AltQuantities = std::array<AltQuantity, kAltMaxQuantities>;

// The percentile pairs, in argument order, into the first free slots (every
// slot reset first). False for a refused kind or a probability outside
// [0.01, 0.99] (NaN included).
bool parsePercentilePairs(std::int32_t leading, const Value* args, AltPercentiles& slots);

// The named quantities into the slots of their names (the slots of the
// names reset first); names compare exactly, case included, a later pair
// overwrites an earlier one and a text that names nothing is passed over.
// False for a refused kind.
bool parseNamedQuantities(std::int32_t leading, const Value* args, std::span<const AltName> names,
                          AltQuantities& quantities);

// The same for the aliases of the names, without resetting: run after
// parseNamedQuantities, so that an alias's value stands over its name's.
bool parseQuantityAliases(std::int32_t leading, const Value* args, std::span<const AltName> aliases,
                          AltQuantities& quantities);

}  // namespace kelvo
