#pragma once
// The properties of a distribution call that change its draws (shift,
// truncation, censoring, compound count, lock), as the property arguments
// after the distribution's parameters give them. A property given as a
// trial vector is read per trial: selectAt picks trial j's element.

#include "kelvomod/distributions/base/BoundKind.h"

#include <array>
#include <cstdint>
#include <limits>

namespace kelvo {

class Context;
class Value;
class VectorValue;

struct PropertySet {
  static constexpr double kInf = std::numeric_limits<double>::infinity();
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  // The outputs that a trial vector may give, in the order of perTrial.
  enum PerTrialOutput { kShift, kTruncLower, kTruncUpper, kCensorLower, kCensorUpper, kCompound };
  static constexpr std::size_t kPerTrialOutputs = 6;

  // No per-trial output: the properties are the same in every trial.
  bool isConstant() const;
  // Every per-trial array holds at least `count` trials (exactly `count`
  // when count is above 1).
  bool perTrialLengthsFit(std::int32_t count) const;
  // Element j of every per-trial array into its output; the compound count
  // truncated toward zero, below 1 becoming 0.
  void selectAt(std::int32_t j);

  double shift = 0;
  double truncLower = -kInf;
  double truncUpper = kInf;
  BoundKind truncKind = 0;  // 0: none
  double censorLower = -kInf;
  double censorUpper = kInf;
  BoundKind censorKind = 0;     // 0: none
  double compoundCount = kNaN;  // NaN: no compound
  double lockValue = kNaN;      // finite: the call yields it without drawing
  std::array<const VectorValue*, kPerTrialOutputs> perTrial{};
};

// Reads the property arguments args[first .. argc - 1] into set (reset to
// its defaults first), then applies the model's default truncation and
// censor where the call gives none. False for an error value among them
// or a malformed property argument; other arguments are passed over.
bool parsePropertyArguments(const Context& context, std::int32_t first, std::int32_t argc,
                            const Value* args, PropertySet& set);

}  // namespace kelvo
