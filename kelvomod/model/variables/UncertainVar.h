#pragma once
// An uncertain variable of the simulation registry: one per compiled call of
// a distribution function, RAND or RANDBETWEEN. It extends the head of the
// model's variable entries; the head's bounds are its admissible range.

#include "kelvomod/model/variables/ModelElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class CDist;
class DataFitCache;
class MomentFitCache;
class SipPacket;
class Symbol;
class Value;

struct UncertainVar : ModelElement {
  // The head as ModelElement's base form, then input class 3, use mode 3,
  // kind 1, compound count 1, compound limit +infinity, mean NaN.
  UncertainVar();
  ~UncertainVar();
  UncertainVar(const UncertainVar&) = delete;
  UncertainVar& operator=(const UncertainVar&) = delete;

  // The variable shows its fixed value: use mode 0 with a finite value.
  bool hasFixedValue() const;
  // Stores x as the base value, the fixed value that the variable shows
  // outside the simulation; a finite x makes the variable show it (use mode
  // 0).
  void setBaseValue(double x);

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
  bool compoundCountIsPlain = false;  // the count was not a degree map
  // The distribution built once from constant parameters; never replaced.
  std::unique_ptr<CDist> keptDist;
  // Properties of the defining call (filled in the registration pass).
  double baseCase = kNoValue;
  std::wstring category;  // empty: none
  std::wstring units;     // empty: none
  std::int32_t seed = 0;
  // 0, then the second, first, third and fourth argument of the seed
  // property; empty when none was given.
  std::vector<std::int32_t> seedRecord;
  // Replaces the sample by count values: values[1..count] (zeroBased:
  // values[0..count - 1]) into sampleValues[1..count].
  void setSampleValues(std::int32_t count, const double* values, bool zeroBased);
  std::vector<double> sampleValues;  // 1-based; entry 0 unused
  std::int32_t sampleCount = 0;
  // 0 none, 1 values, 2 mean plus k standard deviations, 3 percentiles.
  std::int32_t truncationType = 0;
  // The value in each trial: recordedLength + 1 entries, trial i at i, NaN
  // where no value was stored. The trials of a finished simulation may
  // share the array; the next store then takes a new one.
  std::shared_ptr<double[]> trialValues;
  std::int32_t recordedLength = 0;
  double mean = kNoValue;
  // The 1-based table column that QorSLURP found by its header; 0 until found.
  std::int32_t slurpColumn = 0;
  // QorFit's fit to its data, QorMomentFit's fit to its moments and the
  // packet that QorSIP read in the registration pass; made at first use.
  std::unique_ptr<DataFitCache> fitState;
  std::unique_ptr<MomentFitCache> momentFitState;
  std::unique_ptr<SipPacket> sipPacket;
};

}  // namespace kelvo
