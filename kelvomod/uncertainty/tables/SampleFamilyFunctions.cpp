// QorEmpirical (interpolated through the sorted data) and QorResample (one
// of the data, each equally likely): both draw from the copy of the data
// that the registration pass keeps on the variable, never from the list of
// the call; the shift, truncation and censor properties are read but not
// applied.

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/CEmpiricalDist.h"
#include "kelvomod/distributions/families/CResampleDist.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"
#include "kelvomod/uncertainty/frame/TrialDraws.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"
#include "kelvomod/uncertainty/tables/TableDistributionFunctions.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kelvo {
namespace {

using SampleParameters = DistributionMember::Parameters;

// The sample a call draws from, the same in every trial.
class SampleSource final : public TrialParameters {
 public:
  explicit SampleSource(const DistributionTable& sample) { table_ = &sample; }
  bool constant() const override { return true; }
  bool selectTrial(std::int32_t) override { return true; }
};

template <class Dist>
std::unique_ptr<CDist> makeSampleClass(const SampleParameters&, const DistributionTable& t) {
  return std::make_unique<Dist>(t.count, t.values ? t.values + 1 : nullptr);
}

template <auto Draw>
double drawSample(CVariateGenerator& g, const SampleParameters&, const DrawRequest& d) {
  return (g.*Draw)(d.table->count, d.table->values, d.u);
}

template <auto Sum>
double sumSample(CVariateGenerator& g, const SampleParameters&, const DrawRequest& d,
                 const CompoundRequest& c) {
  return (g.*Sum)(d.table->count, d.table->values, d.u, c.count, c.deductible, c.limit);
}

template <class Dist, auto Draw, auto Sum>
constexpr DistributionMember sampleMember(std::int32_t code, const wchar_t* name, DistKind kind) {
  DistributionMember m;
  m.code = code;
  m.name = name;
  m.distKind = kind;
  m.parameterCount = 1;
  m.minimumArguments = 1;
  m.makeWithTable = makeSampleClass<Dist>;
  m.draw = drawSample<Draw>;
  m.sum = sumSample<Sum>;
  m.skipsDependencyUnion = true;
  return m;
}

const DistributionMember kEmpiricalMember =
    sampleMember<CEmpiricalDist, &CVariateGenerator::drawEmpirical,
                 &CVariateGenerator::sumEmpirical>(1392, L"QorEmpirical", dist_kind::empirical);
const DistributionMember kResampleMember =
    sampleMember<CResampleDist, &CVariateGenerator::drawResample, &CVariateGenerator::sumResample>(
        1391, L"QorResample", dist_kind::resample);

// Null when every element of the array argument is a number, integer,
// boolean or empty; else the first error element, or the argument itself
// when it is no array or holds another kind (`refused` then set).
const Value* badSampleArgument(const Value& argument, bool& refused) {
  refused = false;
  if (argument.kind == kind::error) return &argument;
  if (argument.kind != kind::array || !argument.array || !argument.array->hasStorage()) {
    refused = true;
    return &argument;
  }
  const ValueArray& cells = *argument.array;
  for (std::int32_t r = 0; r < cells.rows; ++r)
    for (std::int32_t col = 0; col < cells.columns; ++col) {
      const Value& cell = cells.at(r, col);
      if (cell.kind == kind::error) return &cell;
      if (cell.kind > kind::number) {
        refused = true;
        return &cell;
      }
    }
  return nullptr;
}

// The draws apply none of the properties but the compound count and the lock.
void keepOnlyCompoundCount(PropertySet& properties) {
  PropertySet plain;
  plain.compoundCount = properties.compoundCount;
  plain.lockValue = properties.lockValue;
  plain.perTrial[PropertySet::kCompound] = properties.perTrial[PropertySet::kCompound];
  properties = plain;
}

Value* runSampleDistributionFunction(const DistributionMember& member, std::int32_t variableIndex,
                                     std::int32_t argc, Value* args, Context* context) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, true);
  UncertainVar* variable = uncertainVariableAt(c, variableIndex);
  std::int32_t k = 0;
  if (distributionCallSettled(member, variableIndex, argc, args, c, trial, call, k))
    return call.result();

  bool refused = false;
  if (const Value* bad = badSampleArgument(args[0], refused))
    return refused ? call.error(errorvalue::value) : call.copyOf(*bad);
  PropertySet properties;
  if (!parsePropertyArguments(c, k, argc, args, properties)) return call.error(errorvalue::num);
  NumberList list;
  Value* status = collectNumbers(args[0], 0, list, &c, false, 0);
  if (status->kind == kind::error) return status;
  // An empty list leaves nothing to draw from.
  if (numberCount(list) == 0) return call.error(errorvalue::div0);
  const DistributionTable given{numberCount(list), list.data()};

  const std::int32_t count = trial.trialCount > 0 ? trial.trialCount : 1;
  if (!properties.perTrialLengthsFit(count)) return call.error(errorvalue::value);
  keepOnlyCompoundCount(properties);
  if (variable && c.registrationPass) {
    NumberList ascending = list;
    std::sort(ascending.begin() + 1, ascending.end());
    variable->setSampleValues(given.count, ascending.data(), false);
  }
  keepDistribution(member, {}, variable, trial, c, &given);
  if (std::isfinite(properties.lockValue)) return call.number(properties.lockValue);
  // Without a variable there is no sample: every trial is NaN.
  const DistributionTable sample =
      variable
          ? DistributionTable{variable->sampleCount,
                              variable->sampleCount > 0 ? variable->sampleValues.data() : nullptr}
          : DistributionTable{};
  SampleSource source(sample);
  return drawTrials(call, {c, member, variableIndex, variable, trial}, properties, source);
}

}  // namespace

Value* QorEmpirical(Value*, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runSampleDistributionFunction(kEmpiricalMember, variableIndex, count, args, ctx);
}
Value* QorResample(Value*, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runSampleDistributionFunction(kResampleMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
