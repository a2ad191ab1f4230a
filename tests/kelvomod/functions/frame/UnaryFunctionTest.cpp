// The one-argument frame, driven by a test function of its own ("TWICE":
// 2 x, refusing x < 0), so that each step of the order is seen apart from
// the families that use it.
#include "kelvomod/functions/frame/UnaryFunction.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kelvo;
using test::holds;
using test::holdsError;
using test::holdsNumber;

namespace {

// The payload kinds whose kernels are built.
bool hasBuiltKernels(ValueKind k) {
  return k == kind::gradient || k == kind::hessian || k == kind::intervalGradient ||
         k == kind::intervalHessian || k == kind::interval || k == kind::mixedHessian ||
         k == kind::intervalMixedHessian || k == kind::affineForm;
}

// The error of a kernel call on a Value of kind k in a context without node
// buffers: none for the built kernels, 2 for the node kinds (no node to
// take), 33 for an empty trial vector or dimensioned array (their kernels
// refuse an operand without elements).
ErrorCode kernelCallError(ValueKind k) {
  if (hasBuiltKernels(k)) return kNoError;
  const bool node = k == kind::adjointNode || k == kind::intervalAdjointNode ||
                    k == kind::intervalGraphNode || k == kind::linearityNode ||
                    k == kind::graphNode;
  return node ? kErrorNotEnoughMemory : kErrorInvalidOperation;
}

void twice(const Value& x, Value& r) { r.setNumber(2 * x.number); }

const UnaryFunction kTwice{L"TWICE",
                           ElementaryFunction::exp,
                           twice,
                           Dependence::nonLinear,
                           Domain{{relation::less, 0}, {}},
                           true};
const UnaryFunction kTwiceNonSmooth{L"TWICE", ElementaryFunction::abs, twice,
                                    Dependence::nonSmooth};

// The payload kinds (trial vectors to affine forms, linearity and graph
// nodes) whose kernels the smooth functions call.
constexpr ValueKind kKernelKinds[] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 23};

DiagnosticEntry& diagnostic(Context& context, DiagnosticType type) {
  const auto& types = DiagnosticsRecord::kEntryTypes;
  const auto i = std::find(types.begin(), types.end(), type) - types.begin();
  return context.diagnostics->entries[static_cast<std::size_t>(i)];
}

class UnaryFunctionTest : public ::testing::Test {
 protected:
  // Applies f to x in a clean error state.
  Value* apply(const UnaryFunction& f, const Value& x) {
    values.context.clearError(-1);
    return applyUnary(f, x);
  }

  // The gradient kinds made to hold the value 1, inside TWICE's domain.
  static Value& insideTheDomain(Value& v) {
    if (v.kind == kind::gradient) static_cast<GradientValue&>(*v.payload).value = 1;
    if (v.kind == kind::intervalGradient)
      static_cast<IntervalGradientValue&>(*v.payload).value = Interval::fromScalar(1);
    return v;
  }

  test::RuntimeValues values;
};

}  // namespace

TEST_F(UnaryFunctionTest, ScalarKindsGoThroughTheScalarRuleByTheirNumber) {
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.number(1.25)), 2.5));
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.integer(3)), 6));
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.boolean(true)), 2));
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.ofKind(kind::empty)), 0));
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.ofKind(kind::missing)), 0));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(UnaryFunctionTest, TheResultIsTheScratchValueAndAnArgumentWithoutContextStillWorks) {
  Value* r = apply(kTwice, values.number(1));
  EXPECT_EQ(r, &values.scratch);
  Value loose;
  loose.setNumber(4);
  EXPECT_TRUE(holdsNumber(applyUnary(kTwice, loose), 8));
}

TEST_F(UnaryFunctionTest, RefusedNumbersGiveNumWithoutARecordedError) {
  EXPECT_TRUE(holdsError(apply(kTwice, values.number(-0.5)), errorvalue::num));
  EXPECT_TRUE(holdsError(apply(kTwice, values.integer(-1)), errorvalue::num));
  EXPECT_EQ(values.firstError(), kNoError);
  // NaN fails every test of the domain and reaches the rule.
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.number(std::nan(""))), std::nan("")));
}

TEST_F(UnaryFunctionTest, AnErrorArgumentComesBackUnchanged) {
  for (ErrorValueCode code : {errorvalue::na, errorvalue::div0, errorvalue::calc}) {
    EXPECT_TRUE(holdsError(apply(kTwice, values.error(code)), code));
    EXPECT_TRUE(holdsError(apply(kTwiceNonSmooth, values.error(code)), code));
  }
}

TEST_F(UnaryFunctionTest, KindsWithoutARuleGiveValueAndRecordNothing) {
  Value& grid = values.integerGrid(2, 2);
  Value& date = values.number(45296);
  date.kind = kind::feelDate;
  Value& nullValue = values.make();
  nullValue.kind = kind::feelNull;
  for (const Value* v : {&grid, &date, &nullValue, &values.ofKind(kind::symbolicText),
                         &values.ofKind(kind::valueVector), &values.ofKind(kind::feelRange)}) {
    EXPECT_TRUE(holdsError(apply(kTwice, *v), errorvalue::value)) << v->kind;
    EXPECT_EQ(values.firstError(), kNoError) << v->kind;
  }
}

TEST_F(UnaryFunctionTest, ATextThatDoesNotConvertGivesValue) {
  for (const wchar_t* text : {L"", L"abc", L"1 2"}) {
    EXPECT_TRUE(holdsError(apply(kTwice, values.text(text)), errorvalue::value)) << text;
    EXPECT_TRUE(holdsError(apply(kTwiceNonSmooth, values.text(text)), errorvalue::value));
  }
}

TEST_F(UnaryFunctionTest, ATextIsConvertedAndTheFunctionAppliedToItsValue) {
  values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.text(L"0.5")), 1));
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.text(L"50%")), 1));
  EXPECT_TRUE(holdsNumber(apply(kTwice, values.text(L"TRUE")), 2));
  // The converted Value goes through the whole order again: the domain too.
  EXPECT_TRUE(holdsError(apply(kTwice, values.text(L"-1")), errorvalue::num));
  EXPECT_TRUE(holdsError(apply(kTwice, values.text(L"abc")), errorvalue::value));
}

// A kernel that cannot build its result records why and the result is
// #VALUE!, never a value left over in the scratch Value; the node kinds
// find no node buffer here (error 2). A gradient, an
// interval gradient and an interval get their kernel's result.
TEST_F(UnaryFunctionTest, PayloadKindsGoToTheFunctionsKernel) {
  for (ValueKind k : kKernelKinds) {
    values.context.clearError(-1);
    values.scratch.setNumber(99);
    if (hasBuiltKernels(k)) {
      EXPECT_EQ(apply(kTwice, insideTheDomain(values.ofKind(k)))->kind, k);
      EXPECT_EQ(values.firstError(), kNoError);
      continue;
    }
    EXPECT_TRUE(holdsError(apply(kTwice, values.ofKind(k)), errorvalue::value)) << k;
    EXPECT_EQ(values.firstError(), kernelCallError(k)) << k;
  }
}

TEST_F(UnaryFunctionTest, AnalysisKindsGoToTheAnalysisLayer) {
  for (ValueKind k : {kind::dimensionList, kind::degreeMap}) {
    for (const UnaryFunction* f : {&kTwice, &kTwiceNonSmooth}) {
      EXPECT_EQ(apply(*f, values.ofKind(k))->kind, k);
      EXPECT_EQ(values.firstError(), kNoError) << k;
    }
  }
  // A dependency set passes through with one more operation.
  for (const UnaryFunction* f : {&kTwice, &kTwiceNonSmooth}) {
    EXPECT_EQ(apply(*f, values.ofKind(kind::dependencySet))->kind, kind::dependencySet);
    EXPECT_EQ(values.firstError(), kNoError);
  }
}

TEST_F(UnaryFunctionTest, NonSmoothFunctionsNeedThePermissionForKindsSixToSeventeen) {
  values.context.compareAnalysisKinds = false;
  for (ValueKind k = kind::dimArray; k <= kind::affineForm; ++k) {
    EXPECT_TRUE(holdsError(apply(kTwiceNonSmooth, values.ofKind(k)), errorvalue::value)) << k;
    EXPECT_EQ(values.firstError(), kErrorNonSmooth) << k;
  }
  // Trial vectors are never refused; they go to the kernel (which refuses
  // an empty one).
  values.context.clearError(-1);
  apply(kTwiceNonSmooth, values.ofKind(kind::trialVector));
  EXPECT_EQ(values.firstError(), kErrorInvalidOperation);
  // With the permission every payload kind reaches the kernel; those of
  // the gradients and the interval are built.
  values.context.compareAnalysisKinds = true;
  for (ValueKind k = kind::trialVector; k <= kind::affineForm; ++k) {
    values.context.clearError(-1);
    apply(kTwiceNonSmooth, values.ofKind(k));
    EXPECT_EQ(values.firstError(), kernelCallError(k)) << k;
  }
}

TEST_F(UnaryFunctionTest, NonSmoothFunctionsRefuseGraphNodesWithoutAnError) {
  EXPECT_TRUE(
      holdsError(apply(kTwiceNonSmooth, values.ofKind(kind::graphNode)), errorvalue::value));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(UnaryFunctionTest, TheEngineCheckNamesTheFunctionForTheSpecialEngineOnly) {
  struct Case {
    const wchar_t* engine;
    bool counting;
    const UnaryFunction& f;
    std::int32_t diagnostics;
  } cases[] = {
      {L"gurobi SOLVER", false, kTwice, 1},
      {L"Gurobi Solver", true, kTwice, 0},            // counting instead of diagnosing
      {L"Gurobi", false, kTwice, 0},                  // another engine
      {L"Gurobi Solver", false, kTwiceNonSmooth, 0},  // a function without the check
  };
  for (const Case& c : cases) {
    values.context.diagnostics->clear();
    values.context.engineSettings->engineName = c.engine;
    values.context.countingMode = c.counting;
    apply(c.f, values.ofKind(kind::degreeMap));
    DiagnosticEntry& entry = diagnostic(values.context, 15);
    EXPECT_EQ(entry.count, c.diagnostics) << c.engine;
    if (c.diagnostics > 0) {
      EXPECT_EQ(entry.name, L"TWICE");
    }
  }
  // Plain values are never checked.
  values.context.diagnostics->clear();
  values.context.countingMode = false;
  values.context.engineSettings->engineName = L"Gurobi Solver";
  apply(kTwice, values.number(1));
  EXPECT_EQ(diagnostic(values.context, 15).count, 0);
}
