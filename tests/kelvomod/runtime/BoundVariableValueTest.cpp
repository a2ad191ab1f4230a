/*
 * Checks what a Value becomes when it takes a model variable: seedVariable for a decision
 * variable, assign for a source bound to an uncertain one. The result depends on the context's
 * evaluation mode, together with the trial count, the variable selection, the block slice and the
 * thread slot. The seed helper sets the mode and reseeds one shared target, and the tests then
 * check its kind and cast its payload to the matching type. Because the target is reused, a
 * payload reference has to be read before the next seed call. Positions and payload elements count
 * from 1, while the model's plain vectors count from 0.
 */
#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/DependencySetValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/Value.h"

#include "platform/os/ThreadLocalSlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

// A decision variable at position 2 with current value 2.5, seeded in the
// context's evaluation mode.
class SeedVariableTest : public ::testing::Test {
 protected:
  // Position 2 rather than 1 makes index slips visible: a seed that lands on the first entry, or a
  // read of the wrong column, gives a different result.
  SeedVariableTest() {
    variable.role = 1;
    variable.elementIndex = 2;
    variable.currentValue = 2.5;
  }

  // Puts -1 into the target first, a number no test expects from a seed, so a call that leaves the
  // target alone cannot pass for a result of an earlier seed. The returned reference is the shared
  // target itself, so a second call changes what the first one returned.
  Value& seed(ValueKind mode) {
    context.evalMode = mode;
    target.setNumber(-1);
    target.seedVariable(variable);
    return target;
  }

  // Copies the elements out of the payload, so the list stays valid after the target is seeded
  // again. The cast needs a payload that is a VectorValue, which is why callers assert the kind
  // first. Elements run from 1 to count.
  std::vector<double> elementsOf(const Value& v) const {
    std::vector<double> out;
    const auto& points = static_cast<const VectorValue&>(*v.payload);
    for (std::int32_t i = 1; i <= points.count; ++i) out.push_back(points.element(i));
    return out;
  }

  void setTrials(std::int32_t n) { context.dimensions->vecTrial().count = n; }

  Context context;
  ModelElement variable;
  Value target{&context};
};

// The samples run from the lower to the upper bound in steps of (upper - lower) / (points - 1),
// here (1 - 0) / 4 = 0.25. The variable at position 2 uses entry 1 of the bounds; the 7 and 9
// belong to position 1 and would show up if the wrong entry were read.
TEST_F(SeedVariableTest, PointGridGivesEvenlySpacedSamplesOverTheTrials) {
  CModel& model = *context.model;
  model.sweepLower = {7, 0};
  model.sweepUpper = {9, 1};
  model.sweepPoints = 5;
  setTrials(5);
  Value& points = seed(kind::trialVector);
  ASSERT_EQ(points.kind, kind::trialVector);
  const std::vector<double> expected = {0, 0.25, 0.5, 0.75, 1};
  const std::vector<double> got = elementsOf(points);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-15) << i;

  // A single trial collapses to a plain number, the lower bound 0, instead of a vector of one
  // element.
  setTrials(1);
  Value& single = seed(kind::trialVector);
  EXPECT_EQ(single.kind, kind::number);
  EXPECT_EQ(single.number, 0);
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(SeedVariableTest, TrialTableGivesTheVariablesColumnTrialByTrial) {
  CModel& model = *context.model;
  model.valueTable = {{1, 10}, {2, 20}, {3}};  // the third trial has no value for position 2
  // The sweep is filled in as well, so both sources compete. Had it been used, the samples would
  // be 0, 0.5 and 1 instead of the table's 10 and 20.
  model.sweepPoints = 3;
  model.sweepLower = {0, 0};  // the table comes first
  model.sweepUpper = {1, 1};
  setTrials(3);
  Value& points = seed(kind::trialVector);
  ASSERT_EQ(points.kind, kind::trialVector);
  const std::vector<double> got = elementsOf(points);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], 10);
  EXPECT_EQ(got[1], 20);
  EXPECT_EQ(got[2], 2.5);  // a cell the table lacks: the variable's own number

  // With one trial the first row alone counts, and its cell for position 2 comes back as a plain
  // number.
  setTrials(1);
  Value& first = seed(kind::trialVector);
  EXPECT_EQ(first.kind, kind::number);
  EXPECT_EQ(first.number, 10);
}

// Four trials are set but the model has neither a table nor a sweep, so there is nothing to spread
// over them and the current value stands for the whole run.
TEST_F(SeedVariableTest, WithoutSamplePointsTheTrialVectorModeGivesTheNumber) {
  setTrials(4);
  Value& plain = seed(kind::trialVector);
  EXPECT_EQ(plain.kind, kind::number);
  EXPECT_EQ(plain.number, 2.5);
}

TEST_F(SeedVariableTest, VariablesOutsideTheDerivativesTakeThePlainNumber) {
  IndexSelection onlyFirst;
  // Flags are read from entry 1 on, so this selects variable 1 and leaves out the seeded variable
  // 2.
  const std::uint8_t firstFlagged[] = {0, 1, 0};
  ASSERT_TRUE(onlyFirst.setFromFlags(2, firstFlagged));
  const struct {
    ValueKind mode;
    bool selectFirstOnly;
    double expected;
  } cases[] = {
      {kind::dimArray, false, 2.5},      {kind::dimensionList, false, 2.5},
      {kind::gradient, true, 2.5},       {kind::adjointNode, true, 2.5},
      {kind::hessian, true, 2.5},        {kind::linearityNode, true, 2.5},
      {kind::dependencySet, true, 2.5},  {kind::graphNode, true, 2.5},
      {kind::affineForm, true, 0},  // the number 0, not the value
      {kind::degreeMap, true, 2.5},
  };
  for (const auto& c : cases) {
    // The first two modes give the number even without a selection; the others need one that
    // excludes the variable.
    context.variableSelection = c.selectFirstOnly ? &onlyFirst : nullptr;
    Value& seeded = seed(c.mode);
    EXPECT_EQ(seeded.kind, kind::number) << c.mode;
    EXPECT_EQ(seeded.number, c.expected) << c.mode;
  }
  // The context belongs to the fixture and outlives onlyFirst, so the pointer is cleared before
  // the local goes away.
  context.variableSelection = nullptr;
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(SeedVariableTest, VariablesOutsideTheThreadsSliceTakeThePlainNumber) {
  CModel& model = *context.model;
  model.sliceSize = 2;
  model.slice = {3, 5, 2};  // groups 3-4 and 5-6
  EXPECT_EQ(seed(kind::gradient).number, 2.5);
  EXPECT_EQ(seed(kind::mixedHessian).number, 2.5);
  EXPECT_EQ(context.errorCount, 0);
  // The first group now covers variables 2 and 3. Variable 2 maps to 2 - 2 + 1 = 1 within it, so
  // the unit partial is at index 1 and not at the variable's own position.
  model.slice = {2, 4, 2};
  EXPECT_EQ(seed(kind::gradient).kind, kind::gradient);  // inside: the block's first variable
  EXPECT_EQ(static_cast<const GradientValue&>(*target.payload).partial(1), 1);
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(SeedVariableTest, TheDependencySetModeSeedsTheVariablesSetAndUnknownModesAreInvalid) {
  {
    Context local;
    Value seeded(&local);
    local.evalMode = kind::dependencySet;
    seeded.seedVariable(variable);
    ASSERT_EQ(seeded.kind, kind::dependencySet);
    const auto& set = static_cast<const DependencySetValue&>(*seeded.payload);
    EXPECT_FALSE(set.dependsOn(1));
    EXPECT_TRUE(set.dependsOn(2));
    EXPECT_EQ(local.errorCount, 0);
  }
  // A fresh context, so the error code read below can come from this one call. The value keeps its
  // -1, which shows that a mode without a seed reports the error and leaves the target as it was.
  Context local;
  Value untouched(&local);
  untouched.setNumber(-1);
  local.evalMode = kind::symbolicText;
  untouched.seedVariable(variable);
  EXPECT_EQ(untouched.kind, kind::number);
  EXPECT_EQ(untouched.number, -1);
  EXPECT_EQ(local.errorCode, kErrorInvalidOperation);
}

// The trial count alone turns the degree map into the plain number; trialAnalysis brings the map
// back with the same three trials.
TEST_F(SeedVariableTest, DegreeMapModeOverTrialsGivesTheNumberUnlessTrialsAreAnalysed) {
  setTrials(3);
  EXPECT_EQ(seed(kind::degreeMap).number, 2.5);
  context.trialAnalysis = true;
  EXPECT_EQ(seed(kind::degreeMap).kind, kind::degreeMap);
}

// The same variable (position 2) in a model of three decision variables.
class SeedPayloadTest : public SeedVariableTest {
 protected:
  // Payloads are sized by the model's variable count, so three cells are added and the indexes
  // rebuilt before any seeding. The trial count is zero because trials would make the degree map
  // mode give a plain number.
  SeedPayloadTest() {
    CModel& model = *context.model;
    for (std::int32_t column = 1; column <= 3; ++column) model.addVariableCell(0, 1, column, 1);
    model.rebuildIndexes(false);
    setTrials(0);
  }
};

TEST_F(SeedPayloadTest, EachModeSeedsItsPayloadAsTheIndependentVariable) {
  ASSERT_EQ(context.model->variableCount(), 3);
  const ValueKind modes[] = {
      kind::adjointNode, kind::intervalAdjointNode, kind::interval,  kind::intervalGraphNode,
      kind::affineForm,  kind::linearityNode,       kind::degreeMap, kind::graphNode,
      kind::hessian,     kind::intervalHessian};
  for (ValueKind mode : modes) {
    Value& seeded = seed(mode);
    EXPECT_EQ(seeded.kind, mode) << mode;
    EXPECT_NE(seeded.payload, nullptr) << mode;
  }
  EXPECT_EQ(context.errorCount, 0);

  // An affine form of a lone variable is its value as the centre plus a coefficient of 1 at its
  // own position, so entry 2 is 1 and entry 1 stays 0.
  const auto& form = static_cast<const AffineFormValue&>(*seed(kind::affineForm).payload);
  EXPECT_EQ(form.count, 3);
  EXPECT_EQ(form.centre, 2.5);
  EXPECT_EQ(form.coefficients[2], 1);
  EXPECT_EQ(form.coefficients[1], 0);
  const auto& hessian = static_cast<const HessianValue&>(*seed(kind::hessian).payload);
  EXPECT_EQ(hessian.varCount, 3);
  EXPECT_EQ(hessian.value, 2.5);
  EXPECT_EQ(hessian.partial(2), 1);
  EXPECT_EQ(hessian.partial(1), 0);
  // The interval payloads hold the same numbers as point intervals: 2.5 becomes [2.5, 2.5] and the
  // unit partial [1, 1].
  const auto& enclosure =
      static_cast<const IntervalHessianValue&>(*seed(kind::intervalHessian).payload);
  EXPECT_TRUE(Interval::equalsPoint(enclosure.partial(2), 1));
  EXPECT_TRUE(Interval::equalsPoint(enclosure.value, 2.5));
  const auto& range = static_cast<const Interval&>(*seed(kind::interval).payload);
  EXPECT_EQ(range.lo, 2.5);
  EXPECT_EQ(range.hi, 2.5);
}

TEST_F(SeedPayloadTest, GradientModesSeedAUnitPartialAtTheVariable) {
  // Dense and sparse storage have to give the same answers through partial(), including 0 for a
  // variable a sparse gradient need not store.
  for (bool sparse : {false, true}) {
    context.sparseAnalysis = sparse;
    const auto& g = static_cast<const GradientValue&>(*seed(kind::gradient).payload);
    ASSERT_EQ(g.varCount, 3);
    EXPECT_EQ(g.isDense(), !sparse);
    EXPECT_EQ(g.value, 2.5);
    EXPECT_EQ(g.partial(1), 0);
    EXPECT_EQ(g.partial(2), 1);
    const auto& ranged =
        static_cast<const IntervalGradientValue&>(*seed(kind::intervalGradient).payload);
    EXPECT_EQ(ranged.value.lo, 2.5);
    EXPECT_TRUE(Interval::equalsPoint(ranged.partial(2), 1));
    EXPECT_TRUE(Interval::equalsPoint(ranged.partial(3), 0));
  }
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(SeedPayloadTest, DegreeModeMarksClassOneOrCountsTheUse) {
  // One location per variable, counted from 0, so variable 2 records its degree in entry 1 while
  // the map itself holds it at index 2.
  context.degreeLocations.resize(3);
  const auto& map = static_cast<const DegreeMapValue&>(*seed(kind::degreeMap).payload);
  ASSERT_EQ(map.count, 3);
  EXPECT_EQ(map.degreeOf(1), 0);
  EXPECT_EQ(map.degreeOf(2), 1);
  EXPECT_EQ(map.degreeOf(3), 0);
  EXPECT_EQ(context.degreeLocations[1].degree, 1);

  // When counting, the use is marked in variableUsage and the result is a degree map without
  // entries. The usage list needs room for all three variables beforehand.
  context.countingMode = true;
  context.variableUsage.assign(3, 0);
  Value& counted = seed(kind::degreeMap);
  EXPECT_EQ(counted.kind, kind::degreeMap);
  EXPECT_EQ(static_cast<const DegreeMapValue&>(*counted.payload).count, 0);
  EXPECT_EQ(context.variableUsage, (std::vector<std::uint8_t>{0, 1, 0}));
}

// The first slice number starts the first group and the second starts the other. With a size of 2
// the map covers variables 2 and 3 only, hence a count of 2 instead of 3.
TEST_F(SeedPayloadTest, BlocksNarrowTheDegreeMapAndPairTheMixedHessianGroups) {
  CModel& model = *context.model;
  model.sliceSize = 2;
  model.slice = {2, 2, 2};  // both groups start at variable 2
  const auto& map = static_cast<const DegreeMapValue&>(*seed(kind::degreeMap).payload);
  EXPECT_EQ(map.count, 2);
  EXPECT_EQ(map.degreeOf(1), 1);  // variable 2 is the block's first

  Value& mixed = seed(kind::mixedHessian);
  ASSERT_EQ(mixed.kind, kind::mixedHessian);
  const auto& h = static_cast<const MixedHessianValue&>(*mixed.payload);
  EXPECT_EQ(h.value, 2.5);
  // Variable 2 leads both groups, so the unit partial appears at index 1 in each of the two
  // gradients.
  EXPECT_EQ(h.g[1], 1);
  EXPECT_EQ(h.h[1], 1);

  // The groups are now 3-4 and 1 alone. A variable in neither falls back to the plain form of its
  // mode: an interval for the interval mode, a number for the other.
  model.slice = {3, 1, 1};  // variable 2 in neither group
  EXPECT_EQ(seed(kind::intervalMixedHessian).kind, kind::interval);
  model.sliceSize = 0;  // without blocks there are no groups
  EXPECT_EQ(seed(kind::mixedHessian).kind, kind::number);
  EXPECT_EQ(context.errorCount, 0);
}

// Same exclusion as for the plain modes, but the result must stay an interval so that later
// interval arithmetic gets the operand type it expects.
TEST_F(SeedPayloadTest, IntervalModesGiveTheIntervalOutsideTheDerivatives) {
  IndexSelection onlyFirst;
  const std::uint8_t firstFlagged[] = {0, 1, 0, 0};
  ASSERT_TRUE(onlyFirst.setFromFlags(3, firstFlagged));
  context.variableSelection = &onlyFirst;
  for (ValueKind mode : {kind::intervalGradient, kind::intervalAdjointNode, kind::intervalHessian,
                         kind::intervalGraphNode})
    EXPECT_EQ(seed(mode).kind, kind::interval) << mode;
  context.variableSelection = nullptr;
  EXPECT_EQ(context.errorCount, 0);
}

// An uncertain variable (index 1) with stored trial values.
class AssignUncertainTest : public ::testing::Test {
 protected:
  // The source shows 9 but is bound to the variable. The binding lets assign look up the
  // variable's trials instead of copying the 9, and the 9 remains as the fallback.
  AssignUncertainTest() {
    UncertainVarTable& registry = context.model->registry();
    variable = registry.addUncertainVar(1, nullptr, 1003, -1);
    variable->role = 2;
    context.model->rebuildIndexes(true);
    source.setNumber(9);
    source.binding = variable;
  }
  // The body runs before the context member is destroyed, so the dimension can still be reached
  // here.
  ~AssignUncertainTest() override { context.dimensions->vecTrial().count = 0; }

  // Row 1 belongs to the variable with index 1, and trials count from 1. Trial k holds k / 10, so
  // trial 1 is 0.1 and trial 1000 is 100, which makes a shifted index easy to spot.
  void storeTrials(std::int32_t n) {
    UncertainVarTable& registry = context.model->registry();
    registry.trialCount = n;
    ASSERT_TRUE(allocDoubleMatrix(1, n, registry.uniformTrials));
    for (std::int32_t k = 1; k <= n; ++k) registry.uniformTrials[1][k] = k / 10.0;
  }

  Context context;
  UncertainVar* variable = nullptr;
  Value source{&context};
  Value target{&context};
};

TEST_F(AssignUncertainTest, TrialVectorModeGivesEveryStoredTrial) {
  storeTrials(1000);
  context.dimensions->vecTrial().count = 1000;
  context.evalMode = kind::trialVector;
  target.assign(source);
  ASSERT_EQ(target.kind, kind::trialVector);
  const auto& trials = static_cast<const VectorValue&>(*target.payload);
  ASSERT_EQ(trials.count, 1000);
  EXPECT_EQ(trials.element(1), 0.1);
  EXPECT_EQ(trials.element(1000), 100);

  // The stored trials cannot fill 1001 places, so assign gives the source's own number rather than
  // a partly filled vector.
  context.dimensions->vecTrial().count = 1001;  // more trials than stored
  target.assign(source);
  EXPECT_EQ(target.kind, kind::number);
  EXPECT_EQ(target.number, 9);
}

TEST_F(AssignUncertainTest, CountingDegreeAnalysisGivesAnEmptyDegreeMap) {
  storeTrials(3);
  context.dimensions->vecTrial().count = 3;
  context.evalMode = kind::degreeMap;
  // Counting takes precedence over the three stored trials: the result is a degree map with no
  // entries, neither a vector nor the 9.
  context.countingMode = true;
  target.assign(source);
  ASSERT_EQ(target.kind, kind::degreeMap);
  EXPECT_EQ(static_cast<const DegreeMapValue&>(*target.payload).count, 0);
}

// Uses a variable that the model owns, since setVariableValue finds it by position and the
// fixture's own element is not part of the model.
TEST_F(SeedVariableTest, WorkerSlotsReadTheirOwnCurrentValue) {
  CModel& model = *context.model;
  ASSERT_TRUE(model.addVariableCell(0, 1, 1, 1));
  ASSERT_TRUE(model.rebuildIndexes(false));
  context.threadSlots = std::make_unique<ThreadSlotState[]>(2);
  context.threadCount = 2;
  context.tlsIndex = platform::os::tlsAlloc();
  ASSERT_NE(context.tlsIndex, 0u);
  // Makes the test thread act as slot 1. This has to come before setVariableValue, which then
  // writes 4.5 to the thread's value and leaves currentValue at 0.
  platform::os::tlsSetValue(context.tlsIndex, 1);
  model.setVariableValue(1, 4.5);
  ModelElement& entry = *model.variableAt(1);
  EXPECT_EQ(entry.currentValue, 0);  // the single value is untouched
  // With slots in use the mode is taken from the thread's slot, so it is set there and not on the
  // context.
  context.threadSlots[1].evalMode = kind::number;
  Value seeded(&context);
  seeded.seedVariable(entry);
  EXPECT_EQ(seeded.number, 4.5);

  context.freeThreadArrays();  // the run's per-thread arrays go with the slots
  EXPECT_TRUE(entry.threadCurrentValues.empty());
  // The thread count goes back to 0 before the index is freed, so the context no longer counts
  // threads when its slot index is gone.
  context.threadCount = 0;
  platform::os::tlsFree(context.tlsIndex);
}

}  // namespace
}  // namespace kelvo
