#pragma once
// An uncertain variable of the simulation registry: one per compiled call of
// a distribution function, RAND or RANDBETWEEN. It extends the head of the
// model's variable entries; the head's bounds are its admissible range.

#include "kelvomod/model/variables/ModelElement.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class CDist;
class Symbol;
class Value;

struct UncertainVar : ModelElement {
  // The head as ModelElement's base form, then input class 3, use mode 3,
  // kind 1, compound count 1, compound limit +infinity, mean NaN.
  UncertainVar();

  // Narrows the bounds by both pairs and then by the distribution's support
  // (when given): a max keeps its left operand only when strictly greater, a
  // min only when strictly smaller; NaN on either side takes the right one.
  void clipToSupport(const CDist* distribution, double lower1, double upper1, double lower2,
                     double upper2);

  std::int16_t variableKind = 1;
  std::int32_t distributionType = 0;  // RAND 51, RANDBETWEEN 24
  std::int32_t definingFamily = 0;    // 1 RAND/RANDBETWEEN, 2 and 3 generators, 4 a distribution
  std::uint8_t analysisFlag = 0;      // set by UncertainVarTable::setFlag
  std::uint8_t dependsOnDecisionVariables = 0;
  std::uint8_t collect = 0;
  std::int32_t compoundCount = 1;
  double compoundDeductible = 0;
  double compoundLimit = kInfinity;
  Symbol* compoundSymbol = nullptr;  // not owned
  Value* compoundResult = nullptr;   // not owned
  CDist* distribution = nullptr;     // not owned
  // The value in each trial: recordedLength + 1 entries, trial i at i, NaN
  // where no value was stored.
  std::vector<double> trialValues;
  std::int32_t recordedLength = 0;
  double mean = kNoValue;
};

}  // namespace kelvo
