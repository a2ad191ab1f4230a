/*
 * Checks the numeric gradient kernels, which carry a value and its partial derivatives through
 * each operation. Operands are seeded as variables or constants, a kernel combines them, and the
 * result is compared with hand-worked or reference numbers. The parameterised tests run once with
 * dense and once with sparse partials. Context, scratch gradient and operands are shared by the
 * steps of a test, so the scratch must be sized before the first kernel runs, and recorded errors
 * stay in the context until cleared. The last fixture repeats the product on a worker slot, whose
 * scratch, recording nodes and errors are separate from the context's.
 */
#include "kelvomod/derivatives/GradientKernels.h"

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "platform/os/ThreadLocalSlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

// A context whose gradient scratch holds n variables (dense, or sparse),
// and gradients seeded in it.
class GradientKernelsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { prepare(GetParam()); }

  // Sets the storage mode and the scratch pointer before resize, which is handed the context. The
  // product test then expects a dense result exactly when the parameter is false.
  void prepare(bool sparse) {
    context.sparseAnalysis = sparse;
    context.scratchGradient = &scratch;
    ASSERT_TRUE(scratch.resize(kVariables, &context));
  }

  // Variable d with value v, or (d = 0) the constant v.
  Value& seeded(Value& v, std::int32_t d, double value) {
    // Sizing again on every call lets a test reseed x or y with another variable or a constant
    // without keeping partials from the step before.
    EXPECT_TRUE(v.setKindSized(kind::gradient, kVariables));
    if (d == 0)
      gradientOf(v).setConstant(value);
    else
      gradientOf(v).seedVariable(d, value, d);
    return v;
  }

  static constexpr std::int32_t kVariables = 5;
  // Declared ahead of the scratch and the values because they are given its address: members are
  // built in this order and destroyed in reverse, so the context outlives them.
  Context context;
  GradientValue scratch;
  Value x{&context};
  Value y{&context};
  Value result{&context};
};

// With x = 3 as variable 2 and y = 4 as variable 5, the partials are y = 4 for variable 2 and x =
// 3 for variable 5. The operands share no variable, so in sparse mode the merge has to keep an
// entry found on one side only.
TEST_P(GradientKernelsTest, ProductOfTwoVariablesFollowsTheProductRule) {
  seeded(x, 2, 3);
  seeded(y, 5, 4);
  ASSERT_TRUE(gradientArithmetic(KernelOperation::product, x, y, result));
  const GradientValue& r = gradientOf(result);
  EXPECT_EQ(r.value, 12);
  for (std::int32_t i = 1; i <= kVariables; ++i)
    EXPECT_EQ(r.partial(i), i == 2 ? 4 : (i == 5 ? 3 : 0)) << i;
  EXPECT_EQ(r.isDense(), !GetParam());
}

// Variable 3 occurs in y alone, so its partial must be negated and not merely copied: 2 - 1 gives
// value 1 with partials 1 and -1.
TEST_P(GradientKernelsTest, DifferenceKeepsAVariableOfTheSubtrahendAlone) {
  seeded(x, 1, 2);
  seeded(y, 3, 1);
  ASSERT_TRUE(gradientArithmetic(KernelOperation::difference, x, y, result));
  EXPECT_EQ(gradientOf(result).value, 1);
  EXPECT_EQ(gradientOf(result).partial(1), 1);
  EXPECT_EQ(gradientOf(result).partial(3), -1);
}

// For 3 / 4 the partials are 1/4 and -3/16. These are exact binary fractions, so plain equality is
// enough here.
TEST_P(GradientKernelsTest, QuotientRuleAndItsZeroDivisors) {
  seeded(x, 1, 3);
  seeded(y, 2, 4);
  ASSERT_TRUE(gradientArithmetic(KernelOperation::quotient, x, y, result));
  EXPECT_EQ(gradientOf(result).value, 0.75);
  EXPECT_EQ(gradientOf(result).partial(1), 0.25);
  EXPECT_EQ(gradientOf(result).partial(2), -3.0 / 16);

  // c / x with c = 0: value and partials 0.
  ASSERT_TRUE(constantGradientArithmetic(KernelOperation::quotient, 0, x, result));
  EXPECT_EQ(gradientOf(result).value, 0);
  EXPECT_EQ(gradientOf(result).partial(1), 0);

  // A zero divisor records error 30 and hands back x.
  seeded(y, 0, 0);
  // The kernel still returns true: a division by zero shows up only in the context's error code,
  // and the calculation goes on with x = 3 and its unit partial as the result.
  ASSERT_TRUE(gradientArithmetic(KernelOperation::quotient, x, y, result));
  EXPECT_EQ(context.errorCode, kErrorDivisionByZero);
  EXPECT_EQ(gradientOf(result).value, 3);
  EXPECT_EQ(gradientOf(result).partial(1), 1);
}

// Comparing with 0 would accept either zero, since -0.0 == 0.0, so the sign bit is read instead. A
// kernel computing 0 - x would give +0 and fail.
TEST_P(GradientKernelsTest, NegatingZeroGivesMinusZero) {
  seeded(x, 4, 0);
  ASSERT_TRUE(gradientNegate(x, result));
  EXPECT_TRUE(std::signbit(gradientOf(result).value));
  EXPECT_EQ(gradientOf(result).partial(4), -1);
}

// Value and derivative of each function at a point inside its domain, from
// mpmath (30 digits: the value and mp.diff).
TEST_P(GradientKernelsTest, FunctionsAgreeWithMpmath) {
  // The references belong to the double nearest each written argument, which is why abs(-0.7) is
  // listed as 0.69999999999999995559.
  const struct {
    ElementaryFunction f;
    double x;
    double value;
    double derivative;
  } cases[] = {
      {ElementaryFunction::abs, -0.7, 0.69999999999999995559, -1.0},
      {ElementaryFunction::acos, 0.3, 1.2661036727794991229, -1.0482848367219182919},
      {ElementaryFunction::asin, -0.4, -0.41151684606748804361, 1.0910894511799619179},
      {ElementaryFunction::atan, 1.7, 1.0390722595360910162, 0.25706940874035990715},
      {ElementaryFunction::cos, 2.1, -0.50484610459985752829, -0.86320936664887372584},
      {ElementaryFunction::cosh, -1.3, 1.9709142303266284872, -1.6983824372926158962},
      {ElementaryFunction::exp, 0.9, 2.4596031111569497184, 2.4596031111569497184},
      {ElementaryFunction::ln, 3.5, 1.2527629684953679957, 0.28571428571428571429},
      {ElementaryFunction::sign, 2.0, 1.0, 0.0},
      {ElementaryFunction::sin, 0.6, 0.56464247339503533887, 0.82533561490967830978},
      {ElementaryFunction::sinh, 1.1, 1.3356474701241769276, 1.6685185538222564513},
      {ElementaryFunction::square, -2.5, 6.25, -5.0},
      {ElementaryFunction::sqrt, 6.25, 2.5, 0.2},
      {ElementaryFunction::tan, 1.2, 2.5721516221263185972, 7.6159639672070520533},
      {ElementaryFunction::tanh, -0.8, -0.66403677026784898851, 0.55905516773224394557},
  };
  for (const auto& c : cases) {
    seeded(x, 3, c.x);
    ASSERT_TRUE(gradientFunction(c.f, x, result)) << int(c.f);
    const GradientValue& r = gradientOf(result);
    // The tolerance is relative, so it shrinks to zero where the reference is zero: the derivative
    // of sign has to be exactly 0.
    EXPECT_NEAR(r.value, c.value, 1e-12 * std::fabs(c.value)) << int(c.f);
    EXPECT_NEAR(r.partial(3), c.derivative, 1e-12 * std::fabs(c.derivative)) << int(c.f);
    // The argument depends on variable 3 only, so the chain rule must not leak anything into
    // variable 1.
    EXPECT_EQ(r.partial(1), 0) << int(c.f);
  }
  EXPECT_EQ(context.errorCount, 0);
}

// For 2^3 the partials are 3 * 2^2 = 12 by the base and 8 * ln 2 = 5.545 by the exponent. The
// variants with one constant side give only one of them: 2^1.5 * ln 2 = 1.9605 and 2.5 * 1.5^1.5 =
// 4.5928.
TEST_P(GradientKernelsTest, PowersAgreeWithMpmath) {
  seeded(x, 1, 2);
  seeded(y, 2, 3);
  ASSERT_TRUE(gradientPower(x, y, result));
  EXPECT_EQ(gradientOf(result).value, 8);
  EXPECT_NEAR(gradientOf(result).partial(1), 12, 1e-12 * 12);
  EXPECT_NEAR(gradientOf(result).partial(2), 5.5451774444795624753, 1e-12 * 5.6);

  seeded(x, 1, 1.3);
  seeded(y, 2, 0.7);
  ASSERT_TRUE(gradientPower(x, y, result));
  EXPECT_NEAR(gradientOf(result).value, 1.2016011812929524696, 1e-12);
  EXPECT_NEAR(gradientOf(result).partial(1), 0.64701602069620517596, 1e-12);
  EXPECT_NEAR(gradientOf(result).partial(2), 0.31525721011319384345, 1e-12);

  seeded(x, 1, 1.5);
  ASSERT_TRUE(constantGradientPower(2, x, result));
  EXPECT_NEAR(gradientOf(result).partial(1), 1.9605162869370943834, 1e-12 * 2);
  ASSERT_TRUE(gradientPowerConstant(x, 2.5, result));
  EXPECT_NEAR(gradientOf(result).value, 2.7556759606310753605, 1e-12 * 3);
  EXPECT_NEAR(gradientOf(result).partial(1), 4.5927932677184589341, 1e-12 * 5);
  EXPECT_EQ(context.errorCount, 0);
}

// The end points count as outside although sqrt(0), acos(1) and asin(-1) have values, because
// their derivatives are unbounded there. As with a zero divisor, the kernel returns true and hands
// back the argument with its own partials.
TEST_P(GradientKernelsTest, ArgumentsOutsideTheDomainRecordError31AndGiveX) {
  const struct {
    ElementaryFunction f;
    double x;
  } cases[] = {{ElementaryFunction::sqrt, 0},
               {ElementaryFunction::ln, -1},
               {ElementaryFunction::acos, 1},
               {ElementaryFunction::asin, -1}};
  for (const auto& c : cases) {
    // Without clearing, the code left by the previous case would satisfy the check below even if
    // this case recorded nothing.
    context.clearError(-1);
    seeded(x, 2, c.x);
    ASSERT_TRUE(gradientFunction(c.f, x, result));
    EXPECT_EQ(context.errorCode, kErrorInfeasibleArgument) << int(c.f);
    EXPECT_EQ(gradientOf(result).value, c.x);
    EXPECT_EQ(gradientOf(result).partial(2), 1);
  }
  context.clearError(-1);
  seeded(x, 1, 0);
  seeded(y, 2, 2);
  // 0^2 has a value, but the partial by the exponent needs ln 0, so a base of zero is refused when
  // both sides are gradients.
  ASSERT_TRUE(gradientPower(x, y, result));
  EXPECT_EQ(context.errorCode, kErrorInfeasibleArgument);
}

TEST_P(GradientKernelsTest, MaxAndMinTakeTheSelectedPartialsAndMergeTies) {
  // A tie of two gradients takes each partial of larger magnitude.
  seeded(x, 1, 3);
  // Seeding gives a slope of 1 only, so y is built by kernels as -2 * v + 3 with v = 0. It then
  // ties with x at 3 while its partial for variable 2 is -2. The merge compares magnitudes: 1
  // against 0 keeps 1, and 0 against -2 keeps -2, where a plain maximum would give 0.
  Value seed2(&context);
  seeded(seed2, 2, 0);
  Value shifted(&context);
  ASSERT_TRUE(gradientConstantArithmetic(KernelOperation::product, seed2, -2, shifted));
  ASSERT_TRUE(gradientConstantArithmetic(KernelOperation::sum, shifted, 3, y));
  ASSERT_TRUE(gradientExtreme(true, x, y, result));
  EXPECT_EQ(gradientOf(result).value, 3);
  EXPECT_EQ(gradientOf(result).partial(1), 1);
  EXPECT_EQ(gradientOf(result).partial(2), -2);

  // No tie: the larger one's partials.
  seeded(y, 2, 3 + 1e-6);
  // A gap of 1e-6 at 3 is already wide enough to count as different, while the relative gap of
  // 1e-10 in the next step still counts as a tie.
  ASSERT_TRUE(gradientExtreme(true, x, y, result));
  EXPECT_EQ(gradientOf(result).value, 3 + 1e-6);
  EXPECT_EQ(gradientOf(result).partial(1), 0);
  EXPECT_EQ(gradientOf(result).partial(2), 1);

  // MIN(2, x) with x = 2 (1 + 1e-10) ties: x's partials.
  seeded(x, 1, 2 * (1 + 1e-10));
  Value two(&context);
  two.setNumber(2);
  // By strict comparison the number 2 would win and bring partials of 0. The tie keeps its value 2
  // but takes the partial of x.
  ASSERT_TRUE(gradientExtreme(false, two, x, result));
  EXPECT_EQ(gradientOf(result).value, 2);
  EXPECT_EQ(gradientOf(result).partial(1), 1);
  // MIN(x, 1): the number, partials 0.
  Value one(&context);
  one.setNumber(1);
  ASSERT_TRUE(gradientExtreme(false, x, one, result));
  EXPECT_EQ(gradientOf(result).value, 1);
  EXPECT_EQ(gradientOf(result).partial(1), 0);
}

// Records (x / 2) * y with x = 3 and y = 4. The value is 1.5 * 4 = 6, and the partials are 4 / 2 =
// 2 for variable 2 and 1.5 for variable 5. Nodes are prepared and recording is switched on before
// the first kernel runs, and the first operation goes into node 1, not node 0.
TEST_P(GradientKernelsTest, RecordingWritesTheOperationIntoTheNextNode) {
  ASSERT_TRUE(context.prepareRecordingNodes(4));
  context.recordOperations = true;
  seeded(x, 2, 3);
  seeded(y, 5, 4);
  EXPECT_EQ(gradientOf(x).operand.index, 2);
  ASSERT_TRUE(gradientConstantArithmetic(KernelOperation::quotient, x, 2, result));
  // Here result is both left operand and destination, so the kernel must finish reading it before
  // it is overwritten. It also carries the link to the node that produced it, which becomes the
  // left operand of the second node.
  ASSERT_TRUE(gradientArithmetic(KernelOperation::product, result, y, result));
  const RecordingNode& first = context.recordingNodes->gradient[1];
  const RecordingNode& second = context.recordingNodes->gradient[2];
  EXPECT_EQ(first.operation, recording::division);
  EXPECT_EQ(first.left.index, 2);
  // A plain number has no variable index, so the operand's index is 0 and the number is kept in
  // the node's constant.
  EXPECT_EQ(first.right.index, 0);
  EXPECT_EQ(first.constant, 2);
  EXPECT_EQ(second.operation, recording::product);
  EXPECT_EQ(second.left.node, &first);
  EXPECT_EQ(second.right.index, 5);
  EXPECT_EQ(gradientOf(result).value, 6);
  EXPECT_EQ(gradientOf(result).partial(2), 2);
  EXPECT_EQ(gradientOf(result).partial(5), 1.5);
  EXPECT_EQ(context.errorCount, 0);
}

// Each TEST_P above runs once per value: false selects dense storage, true sparse.
INSTANTIATE_TEST_SUITE_P(Storage, GradientKernelsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sparse" : "Dense"; });

// The scratch has room for 2 variables while x has 5 and is seeded in the last one. Unlike a
// domain error this makes the kernel return false, so callers must check the return value before
// using the result.
TEST(GradientKernelsFrameTest, AScratchOfTheWrongStorageIsError2NotAnOverrun) {
  Context context;
  GradientValue scratch;
  ASSERT_TRUE(scratch.resize(2, &context));
  context.scratchGradient = &scratch;
  Value x(&context);
  ASSERT_TRUE(x.setKindSized(kind::gradient, 5));
  gradientOf(x).seedVariable(5, 1, 5);
  Value result(&context);
  EXPECT_FALSE(gradientNegate(x, result));
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
}

// A Context with two worker slots, the calling thread in slot 1.
class GradientKernelsWorkerSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.scratchGradient = &mainScratch;
    ASSERT_TRUE(mainScratch.resize(2, &context));
    // Slots are numbered from 0, and the thread-local value set below tells the context which one
    // the calling thread owns. Slot 1 is used so that a mix-up with slot 0 would be noticed.
    context.threadSlots = std::make_unique<ThreadSlotState[]>(2);
    context.threadCount = 2;
    context.tlsIndex = platform::os::tlsAlloc();
    ASSERT_NE(context.tlsIndex, 0u);
    platform::os::tlsSetValue(context.tlsIndex, 1);
  }
  void TearDown() override { platform::os::tlsFree(context.tlsIndex); }

  // The index must match the thread-local value stored in SetUp.
  ThreadSlotState& slot() { return context.threadSlots[1]; }

  // result = x·y with x the variable 1 at 3 and y the variable 2 at 4.
  void multiplySeeds() {
    ASSERT_TRUE(x.setKindSized(kind::gradient, 2));
    ASSERT_TRUE(y.setKindSized(kind::gradient, 2));
    gradientOf(x).seedVariable(1, 3, 1);
    gradientOf(y).seedVariable(2, 4, 2);
    ASSERT_TRUE(gradientArithmetic(KernelOperation::product, x, y, result));
    EXPECT_EQ(gradientOf(result).value, 12);
  }

  Context context;
  GradientValue mainScratch;
  Value x{&context};
  Value y{&context};
  Value result{&context};
};

// A worker slot that enters mode 7 or 11 gets scratch payloads of its own,
// in its own storage mode, and its kernels build there.
TEST_F(GradientKernelsWorkerSlotTest, BuildsInItsOwnScratch) {
  // The mode is set on the slot alone and before its scratch is prepared, so the slot's payload
  // turns out sparse while the context's stays dense.
  slot().sparseAnalysis = true;
  // Before preparation the slot has no scratch, and the lookup does not fall back to the context's
  // own.
  EXPECT_EQ(context.derivativeScratch(kind::gradient), nullptr);
  ASSERT_TRUE(context.prepareDerivativeScratch(kind::gradient, 2));
  ASSERT_TRUE(context.prepareDerivativeScratch(kind::intervalGradient, 2));
  // A Hessian scratch is refused for a worker slot, so the caller has to check the result.
  EXPECT_FALSE(context.prepareDerivativeScratch(kind::hessian, 2));
  const auto* own = static_cast<GradientValue*>(context.derivativeScratch(kind::gradient));
  ASSERT_EQ(own, slot().gradientScratch.get());
  EXPECT_FALSE(own->isDense());
  EXPECT_EQ(context.derivativeScratch(kind::intervalGradient),
            slot().intervalGradientScratch.get());

  multiplySeeds();
  EXPECT_EQ(gradientOf(result).partial(1), 4);
  EXPECT_EQ(gradientOf(result).partial(2), 3);
  EXPECT_EQ(slot().errorCount, 0);
  EXPECT_TRUE(mainScratch.isDense());
}

// A worker slot records into node arrays of its own, under its own node
// counter and errors; the Context's nodes stay as they were.
TEST_F(GradientKernelsWorkerSlotTest, RecordsIntoItsOwnNodes) {
  // With no threads counted, the call prepares the context's own nodes. Restoring the count to 2
  // sends the next call to the slot, which gets a smaller limit.
  context.threadCount = 0;
  ASSERT_TRUE(context.prepareRecordingNodes(4));
  context.threadCount = 2;
  ASSERT_TRUE(context.prepareDerivativeScratch(kind::gradient, 2));
  ASSERT_TRUE(context.prepareRecordingNodes(2));
  ASSERT_NE(slot().recordingNodes, nullptr);
  slot().recordOperations = true;

  multiplySeeds();
  const RecordingNode& first = slot().recordingNodes->gradient[1];
  EXPECT_EQ(first.operation, recording::product);
  EXPECT_EQ(first.left.index, 1);
  EXPECT_EQ(first.right.index, 2);
  EXPECT_EQ(slot().operationCount, 1);
  EXPECT_EQ(context.operationCount, 0);
  // Equal to a freshly constructed node's operation, so the product was not written to the
  // context's nodes as well.
  EXPECT_EQ(context.recordingNodes->gradient[1].operation, RecordingNode().operation);

  // Past the slot's limit of 2 the node at the limit is reused, with error 2
  // on the slot only.
  ASSERT_TRUE(gradientArithmetic(KernelOperation::sum, x, y, result));
  // The sum is the second operation and fills node 2, which is still within the limit. Only the
  // third one, the difference, overflows and overwrites that node.
  EXPECT_EQ(slot().errorCount, 0);
  gradientArithmetic(KernelOperation::difference, x, y, result);
  EXPECT_EQ(slot().errorCode, kErrorNotEnoughMemory);
  EXPECT_EQ(slot().recordingNodes->gradient[2].operation, recording::subtraction);
  EXPECT_EQ(context.errorCount, 0);

  // A thread outside the slots gets no nodes.
  platform::os::tlsSetValue(context.tlsIndex, 5);
  // Index 5 lies beyond the two slots. Both calls refuse it and do not fall back to the context's
  // nodes, which other threads could be using.
  EXPECT_FALSE(context.prepareRecordingNodes(2));
  EXPECT_EQ(context.nextRecordingNode(), nullptr);
}

}  // namespace
}  // namespace kelvo
