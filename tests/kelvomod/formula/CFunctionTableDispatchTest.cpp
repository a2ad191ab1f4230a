/*
 * Drives CFunctionTable::dispatch with doubles bound to function codes and checks which way a call
 * goes: answered by the table itself, refused with an error, run once, or run once per trial with
 * the results gathered into a trial vector. The fixture supplies a harness with its own context,
 * and doubles count their runs in a shared counter. A test of a lifted call first switches the
 * context to trial evaluation, then fills contiguous arguments, dispatches, and reads the result
 * back through samples(). Errors are recorded in the context as well as in the result, so tests
 * with several error cases take a new harness or clear the error between calls.
 */
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "support/BoundBuiltin.h"
#include "support/CellRange.h"
#include "support/FormulaHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

// ATAN2 (code 7) is in the set of functions called once per trial.
constexpr BuiltinCode kPerTrialCode = 7;
// Calls of the double below.
int calls = 0;

// a0 / a1 (the first element of an array a1), #DIV/0! for a divisor 0 and
// #DYN! for a divisor -1.
Value* quotient(Value* result, const BuiltinCall& call) {
  // Counted before any branch, so a trial that ends in an error value counts as a call too.
  ++calls;
  const Value& a1 = *call.arg(1);
  // For a lifted array argument, element (0, 0) holds the current trial's number by the time the
  // double runs, so .number can be read in both cases.
  const double divisor = a1.kind == kind::array ? a1.array->at(0, 0).number : a1.number;
  if (divisor == 0)
    result->setError(errorvalue::div0);
  else if (divisor == -1)
    result->setError(errorvalue::dyn);
  else
    result->setNumber(call.arg(0)->number / divisor);
  return result;
}

class DispatchTest : public ::testing::Test {
 protected:
  // The counter is a namespace variable and outlives a test. GoogleTest builds a new fixture for
  // each test, so this reset gives each one a start at zero.
  DispatchTest() { calls = 0; }

  // A trial vector of the samples.
  Value& vector(const std::vector<double>& samples) {
    // A deque keeps references to its elements valid when more are added at the end, so a test may
    // hold several of these vectors at once.
    Value& v = values.emplace_back(&h.context);
    // This creates the payload that the cast below relies on, so it has to come first.
    v.setKindSized(kind::trialVector, static_cast<std::int32_t>(samples.size()));
    auto& payload = static_cast<VectorValue&>(*v.payload);
    // Trials are numbered from 1: samples[0] becomes trial 1.
    for (std::size_t i = 0; i < samples.size(); ++i)
      payload.setElement(samples[i], static_cast<std::int32_t>(i + 1));
    return v;
  }
  // A Value array of the given count, for the contiguous arguments.
  std::unique_ptr<Value[]> arguments(std::int32_t count) {
    auto args = std::make_unique<Value[]>(static_cast<std::size_t>(count));
    // make_unique default-constructs the elements, so each one gets its context here before a test
    // sets a value.
    for (std::int32_t i = 0; i < count; ++i) args[i].setContext(&h.context);
    return args;
  }
  // Lifting needs both settings: the mode selects evaluation over trials and the count says how
  // many there are. Vector arguments in the tests have this same length.
  void simulate(std::int32_t trials) {
    h.context.evalMode = kind::trialVector;
    h.context.dimensions->vecTrial().count = trials;
  }
  // Turns the trials 1..count back into a vector that starts at 0. A value without a payload gives
  // an empty vector, but the cast is unchecked, so any payload must be that of a trial vector.
  static std::vector<double> samples(const Value& v) {
    std::vector<double> out;
    const auto* payload = static_cast<const VectorValue*>(v.payload.get());
    for (std::int32_t i = 1; payload && i <= payload->count; ++i)
      out.push_back(payload->element(i));
    return out;
  }

  // h is declared first because result and the elements of values point to its context; members
  // are destroyed in reverse order, so the context outlives them.
  test::FormulaHarness h;
  Value result{&h.context};
  std::deque<Value> values;
};

TEST_F(DispatchTest, TrueAndFalseNeedNoImplementation) {
  // Doubles are bound to both codes only to show that they are not reached: calls is still 0 at
  // the end.
  const test::BoundBuiltin trueDouble(706, quotient);
  const test::BoundBuiltin falseDouble(702, quotient);
  h.functions().dispatch(706, 0, nullptr, 0, L"TRUE", result);
  EXPECT_EQ(result.kind, kind::boolean);
  EXPECT_EQ(result.number, 1);
  h.functions().dispatch(702, 0, nullptr, 0, L"FALSE", result);
  EXPECT_EQ(result.kind, kind::boolean);
  EXPECT_EQ(result.number, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(h.firstError(), kNoError);
}

TEST_F(DispatchTest, CodesWithoutImplementationAreUnsupported) {
  struct Case {
    BuiltinCode code;
    const wchar_t* detail;
  };
  // dispatch gets no written name here, so the expected detail follows from the code alone, and it
  // is empty for a code that has no name to report.
  for (const Case& c : {Case{0, L""}, Case{1035, L"REGEXREPLACE"}, Case{826, L"RTD"},
                        Case{1614, L""}, Case{9999, L""}}) {
    // With a new context for each code, the error and detail of one case cannot be taken for those
    // of the next.
    test::FormulaHarness fresh;
    Value out(&fresh.context);
    // A number set beforehand shows that the refusal overwrites the result with #N/A.
    out.setNumber(5);
    fresh.functions().dispatch(c.code, 0, nullptr, 0, nullptr, out);
    EXPECT_EQ(out.kind, kind::error) << c.code;
    EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::na) << c.code;
    EXPECT_EQ(fresh.firstError(), kErrorUnsupportedFunction) << c.code;
    EXPECT_EQ(fresh.context.errorDetail->detail, c.detail) << c.code;
  }
}

TEST_F(DispatchTest, FeelCallsGoToTheFeelTable) {
  Symbol& formula = h.formula();
  // The error detail quotes this name, so it must be set before the call.
  formula.name = SymbolName(L"decision1");
  h.functions().dispatchFeel(1609, 0, nullptr, result);  // an id without a function
  EXPECT_EQ(errorValueFromNumber(result.number), errorvalue::na);
  EXPECT_EQ(h.firstError(), kErrorUnsupportedFeelFunction);
  EXPECT_EQ(h.context.errorDetail->detail, L"in formula 'decision1'");
  EXPECT_EQ(CFunctionTable::feelFunctionName(1602), L"dateAndTime");
  // An id without a FEEL function gives an empty name, not an error.
  EXPECT_EQ(CFunctionTable::feelFunctionName(1680), L"");
  EXPECT_EQ(CFunctionTable::feelFunctionName(51), L"");
}

TEST_F(DispatchTest, TheBranchLocationOfIfMovesToTheResult) {
  // The double returns the scratch value instead of result, so dispatch has to carry both the
  // number and the location over to the caller's result.
  const test::BoundBuiltin ifDouble(703, [](Value* result, const BuiltinCall& call) {
    Value* scratch = nullptr;
    call.context->threadScratch(&scratch);
    scratch->setNumber(3);
    scratch->location = std::make_unique<CellLocation>();
    // The second number is the row, the 4 expected below.
    test::setRange(*scratch->location, {1, 4, 2, 4, 2});
    (void)result;
    return scratch;
  });
  h.functions().dispatch(703, 0, nullptr, 0, nullptr, result);
  EXPECT_EQ(result.number, 3);
  ASSERT_NE(result.location, nullptr);
  EXPECT_EQ(result.location->row, 4);
  // The location is moved, not copied: the scratch value is used again by later calls and must not
  // keep it.
  EXPECT_EQ(h.context.scratchValue->location, nullptr);
}

TEST_F(DispatchTest, AResultLocationIsAttachedOnlyWhenValid) {
  for (std::uint8_t sheet : {1, 0}) {
    // A static local can be read without a capture, so the lambda still converts to a plain
    // function pointer like quotient.
    static std::uint8_t filledSheet;
    filledSheet = sheet;
    const test::BoundBuiltin indexDouble(808, [](Value* result, const BuiltinCall& call) {
      // The first number is the sheet. With sheet 1 the location is attached to the result; with
      // sheet 0 it counts as unset and the result gets none.
      test::setRange(*call.location, {filledSheet, 2, 2, 3, 2});
      result->setNumber(1);
      return result;
    });
    Value out(&h.context);
    h.functions().dispatch(808, 0, nullptr, 0, nullptr, out);
    EXPECT_EQ(out.location != nullptr, sheet == 1);
  }
}

TEST_F(DispatchTest, ACallOverTrialsCollectsOneValuePerTrial) {
  const test::BoundBuiltin bound(kPerTrialCode, quotient);
  simulate(5);
  auto args = arguments(2);
  args[0].setNumber(12);
  // The plain 12 is used again in each trial: 12/1, 12/2, 12/0, 12/4 and 12/6 give 12, 6, an
  // error, 3 and 2.
  args[1].assign(vector({1, 2, 0, 4, 6}));
  h.functions().dispatch(kPerTrialCode, 2, args.get(), 0, nullptr, result);
  ASSERT_EQ(result.kind, kind::trialVector);
  const std::vector<double> got = samples(result);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], 12);
  EXPECT_EQ(got[1], 6);
  EXPECT_TRUE(std::isnan(got[2]));  // #DIV/0! in trial 3 only
  EXPECT_EQ(got[3], 3);
  EXPECT_EQ(got[4], 2);
  // The error in trial 3 does not stop the loop, so the double runs for all five trials.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(h.firstError(), kNoError);

  // Trial vectors inside an array argument are lifted element by element.
  args[1].makeArray(1, 1);
  // The array stays an array in each trial, with this element replaced by the trial's number:
  // 12/1, 12/2, 12/3, 12/4 and 12/6.
  args[1].array->at(0, 0).assign(vector({1, 2, 3, 4, 6}));
  h.functions().dispatch(kPerTrialCode, 2, args.get(), 0, nullptr, result);
  EXPECT_EQ(samples(result), (std::vector<double>{12, 6, 4, 3, 2}));
}

TEST_F(DispatchTest, ADynErrorInOneTrialIsTheWholeResult) {
  const test::BoundBuiltin bound(kPerTrialCode, quotient);
  simulate(4);
  auto args = arguments(2);
  args[0].setNumber(1);
  // Divisor -1 makes trial 2 return #DYN!. Unlike #DIV/0!, which costs one trial, this ends the
  // loop, hence two calls and not four.
  args[1].assign(vector({1, -1, 1, 1}));
  h.functions().dispatch(kPerTrialCode, 2, args.get(), 0, nullptr, result);
  EXPECT_EQ(result.kind, kind::error);
  EXPECT_EQ(errorValueFromNumber(result.number), errorvalue::dyn);
  EXPECT_EQ(calls, 2);
}

TEST_F(DispatchTest, LiftedArraysMayHoldAtMost100Elements) {
  const test::BoundBuiltin bound(kPerTrialCode, quotient);
  // 10 x 10 = 100 elements are still accepted; 10 x 11 = 110 are refused.
  for (std::int32_t columns : {10, 11}) {
    test::FormulaHarness fresh;
    // simulate() changes only the fixture's own context, so the new harness is set up by hand.
    fresh.context.evalMode = kind::trialVector;
    fresh.context.dimensions->vecTrial().count = 2;
    auto args = std::make_unique<Value[]>(2);
    for (int i = 0; i < 2; ++i) args[i].setContext(&fresh.context);
    args[0].makeArray(10, columns);
    args[1].assign(vector({1, 2}));
    // The loop runs within one test, so the constructor's reset does not cover the second pass.
    calls = 0;
    Value out(&fresh.context);
    fresh.functions().dispatch(kPerTrialCode, 2, args.get(), 0, nullptr, out);
    if (columns == 10) {
      EXPECT_EQ(out.kind, kind::trialVector);
      EXPECT_EQ(calls, 2);
    } else {
      EXPECT_EQ(fresh.firstError(), kErrorVectorEvaluation);
      // The refusal shows in the context's error; the result itself is a plain integer 0, not an
      // error value.
      EXPECT_EQ(out.kind, kind::integer);
      EXPECT_EQ(out.number, 0);
      EXPECT_EQ(calls, 0);  // before any trial
    }
  }
}

TEST_F(DispatchTest, VectorEvaluationRefusesIndirectAndCallsOthersDirectly) {
  simulate(3);
  auto args = arguments(1);
  args[0].assign(vector({1, 2, 3}));
  h.functions().dispatch(809, 1, args.get(), 0, nullptr, result);  // INDIRECT
  EXPECT_EQ(h.firstError(), kErrorVectorEvaluation);
  EXPECT_EQ(result.kind, kind::integer);
  EXPECT_EQ(result.number, 0);

  // ABS (1) handles trial vectors itself: one call with the vector.
  const test::BoundBuiltin absDouble(1, [](Value* result, const BuiltinCall& call) {
    ++calls;
    // The double returns the kind of its argument, so the result shows whether it saw the whole
    // vector or one trial's number.
    result->setNumber(call.arg(0)->kind);
    return result;
  });
  // The INDIRECT call left its error in the context; it is cleared so that the next call starts
  // without one.
  h.context.clearError(-1);
  h.functions().dispatch(1, 1, args.get(), 0, nullptr, result);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(result.number, kind::trialVector);
}

TEST_F(DispatchTest, UserFunctionsAreLiftedInVolatileFormulas) {
  UserFunctionEntry* entry = h.functions().registerUserFunction(L"unknown");
  // The index maps ids to entries, so it is rebuilt after the registration and before the id is
  // dispatched.
  ASSERT_TRUE(h.functions().indexUserFunctions());
  Symbol& formula = h.formula();
  simulate(2);
  // Without vector arguments a user-defined name is called once...
  h.functions().dispatch(entry->id, 0, nullptr, 0, nullptr, result);
  EXPECT_EQ(result.kind, kind::error);
  // ... unless the formula is volatile: then once per trial.
  h.context.clearError(-1);
  // There is still no argument to lift: the volatile flag alone makes the call run for both
  // trials.
  formula.definition->isVolatile = 1;
  h.functions().dispatch(entry->id, 0, nullptr, 0, nullptr, result);
  ASSERT_EQ(result.kind, kind::trialVector);
  const std::vector<double> got = samples(result);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(std::isnan(got[0]) && std::isnan(got[1]));  // #N/A in each trial
  EXPECT_EQ(h.firstError(), kErrorUnknownFunctionName);
}

TEST_F(DispatchTest, ACallLiftedInsideALiftedCallKeepsItsOwnArguments) {
  // The outer call's implementation dispatches a lifted call of its own;
  // the inner lifting must not reuse the outer one's scratch arguments.
  const test::BoundBuiltin inner(kPerTrialCode, quotient);
  const test::BoundBuiltin outer(9, [](Value* result, const BuiltinCall& call) {
    // The inner call has three arguments against the outer call's two, so shared scratch arguments
    // would be overwritten and the sum below would change.
    auto args = std::make_unique<Value[]>(3);
    for (int i = 0; i < 3; ++i) args[i].setContext(call.context);
    args[0].setNumber(1);
    args[1].setKindSized(kind::trialVector, 2);
    static_cast<VectorValue&>(*args[1].payload).setConstant(4);
    Value inner(call.context);
    call.context->functionTable->dispatch(kPerTrialCode, 3, args.get(), 0, nullptr, inner);
    // Read only after the inner dispatch, on purpose. The inner result is not used; the sums must
    // be 10 + 1 = 11 and 20 + 1 = 21.
    result->setNumber(call.arg(0)->number + call.arg(1)->number);
    return result;
  });
  simulate(2);
  auto args = arguments(2);
  args[0].assign(vector({10, 20}));
  args[1].setNumber(1);
  h.functions().dispatch(9, 2, args.get(), 0, nullptr, result);  // CEILING, per trial
  EXPECT_EQ(samples(result), (std::vector<double>{11, 21}));
  EXPECT_EQ(h.firstError(), kNoError);
}

TEST_F(DispatchTest, RegistryCallsWithoutAnEntryAreRefused) {
  result.setNumber(7);
  // The fourth argument is the instance number. No entry has been registered for instance 4, so
  // the call stops before the result is touched.
  h.functions().dispatch(1325, 0, nullptr, 4, nullptr, result);  // QOR_NORMAL, instance 4
  EXPECT_EQ(h.firstError(), kErrorInvalidQorDefinition);
  EXPECT_EQ(result.number, 7);  // unchanged

  test::FormulaHarness fresh;
  Value out(&fresh.context);
  fresh.functions().dispatch(857, 0, nullptr, 0, nullptr, out);  // QOR_CALCPARAM, any instance
  EXPECT_EQ(fresh.firstError(), kErrorInvalidQorDefinition);
  // In a calculation run (solve kind 10) it needs no entry: of 2 and 6 in
  // the first of one calculation it gives 2.
  test::FormulaHarness calculation;
  calculation.context.runType = 10;
  auto bounds = std::make_unique<Value[]>(2);
  for (std::int32_t i = 0; i < 2; ++i) {
    bounds[i].setContext(&calculation.context);
    // Gives 2 + 4 * 0 = 2 and 2 + 4 * 1 = 6.
    bounds[i].setNumber(2 + 4 * i);
  }
  Value point(&calculation.context);
  calculation.functions().dispatch(857, 2, bounds.get(), 0, nullptr, point);
  EXPECT_EQ(calculation.firstError(), kNoError);
  EXPECT_EQ(point.number, 2);

  // Without an instance number a distribution call has no registry entry:
  // it reaches QorNormal itself, which refuses a call without arguments.
  test::FormulaHarness plain;
  Value plainOut(&plain.context);
  plain.functions().dispatch(1325, 0, nullptr, 0, nullptr, plainOut);
  EXPECT_EQ(plain.firstError(), kErrorWrongArgumentCount);
}

TEST_F(DispatchTest, SimulationOptimizationAndSensitivityParametersRunWithoutAnEntry) {
  // QorSimParam, QorOptParam, QorSenParam of 10 and 20 outside any run: the
  // midpoint, the first of one optimization, the midpoint.
  const std::pair<BuiltinCode, double> cases[] = {{1363, 15}, {1408, 10}, {1410, 15}};
  for (const auto& [code, expected] : cases) {
    test::FormulaHarness fresh;
    auto args = std::make_unique<Value[]>(2);
    for (std::int32_t i = 0; i < 2; ++i) {
      args[i].setContext(&fresh.context);
      args[i].setNumber(10 * (i + 1));
    }
    Value out(&fresh.context);
    fresh.functions().dispatch(code, 2, args.get(), 0, nullptr, out);
    EXPECT_EQ(fresh.firstError(), kNoError) << code;
    EXPECT_EQ(out.number, expected) << code;
  }
}

TEST(LiftingPredicatesTest, FunctionsThatTakeWholeArraysAreNotLifted) {
  // Zero and negative codes must be answered as well, with false, and not only codes of built-in
  // functions.
  for (BuiltinCode code : {0, -3, 20, 51, 703, 808, 1500, 1599, 9921})
    EXPECT_FALSE(CFunctionTable::liftsArrays(code)) << code;
  for (BuiltinCode code : {1, 21, 58, 600, 1030, 9916})
    EXPECT_TRUE(CFunctionTable::liftsArrays(code)) << code;

  // Entry i of the mask stands for argument i, counted from 0, and 1 means that the argument is
  // lifted.
  CFunctionTable::LiftMask mask{};
  EXPECT_TRUE(CFunctionTable::liftedArguments(52, mask));
  EXPECT_EQ(mask[0], 0);
  EXPECT_EQ(mask[1], 1);
  EXPECT_EQ(mask[2], 0);
  EXPECT_EQ(mask[31], 1);
  EXPECT_TRUE(CFunctionTable::liftedArguments(957, mask));
  EXPECT_EQ(mask[0], 1);
  EXPECT_EQ(mask[1], 0);
  // A false return still rewrites the mask: mask[1] was 0 after code 957 and has to be 1 now.
  EXPECT_FALSE(CFunctionTable::liftedArguments(1, mask));
  for (std::uint8_t lifted : mask) EXPECT_EQ(lifted, 1);
}

}  // namespace
}  // namespace kelvo
