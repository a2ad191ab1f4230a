/*
 * Checks the Hessian kernels, plain (kind 10) and interval (kind 14), through the generic payload
 * functions. A long chain of operations is run under one worker and under up to eight, in dense
 * and sparse storage, and its second derivatives are compared with reference numbers; the interval
 * run must enclose the same numbers. Smaller tests cover a very large sparse problem, failing
 * arguments and MAX at a tie. Each test builds a HessianChainContext, asserts its ok flag, seeds
 * variables and then lets kernels write into further values of that context.
 */
#include "kelvomod/derivatives/HessianKernels.h"

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/IntervalHessianKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace kelvo {
namespace {

// A context whose Hessian scratch (kind 10 or 14) holds n variables, dense
// or sparse, and the decision variables seeded in it.
template <class Payload>
class HessianChainContext {
 public:
  // The kind must match Payload: both branches compile for either payload type, so a wrong pair is
  // not caught here. The storage flag is set before resize, which is handed the context, and ok
  // keeps its outcome for the test to assert.
  HessianChainContext(ValueKind k, std::int32_t n, bool sparse) : kind_(k), n_(n) {
    context.sparseAnalysis = sparse;
    if (k == kind::hessian)
      context.scratchHessian = &scratch;
    else
      context.scratchIntervalHessian = &scratch;
    ok = scratch.resize(n, &context);
  }
  // Unhooks the scratch before the members go. They are then destroyed in reverse order: the
  // values first, the scratch next and the context last.
  ~HessianChainContext() { context.scratchHessian = context.scratchIntervalHessian = nullptr; }

  // Decision variable k at the point x ([x, x] for kind 14).
  Value& variable(std::int32_t k, double x) {
    // A deque keeps references to its elements valid when it grows at the end, and the chain holds
    // pointers to many earlier values.
    Value& v = values.emplace_back(&context);
    EXPECT_TRUE(v.setKindSized(kind_, n_));
    auto& h = static_cast<Payload&>(*v.payload);
    if constexpr (std::is_same_v<Payload, HessianValue>)
      h.seedVariable(k, x);
    else
      h.seedVariable(k, Interval::fromScalar(x));
    return v;
  }
  Value& make() { return values.emplace_back(&context); }

  Context context;
  Payload scratch;
  std::deque<Value> values;
  bool ok = false;

 private:
  ValueKind kind_;
  std::int32_t n_;
};

constexpr std::int32_t kChainVariables = 300;
// 37 and 300 share no factor, so the fifty steps read fifty different variables: k = 0, 1, 2 give
// 1, 38, 75, and k = 9 wraps round to 333 % 300 + 1 = 34.
std::int32_t chainVariable(std::int32_t k) { return (k * 37) % kChainVariables + 1; }
// Points lie above 1 and up to 2 (variable 300), which keeps the divisors away from zero and the
// LN arguments positive.
double chainPoint(std::int32_t i) { return 1 + static_cast<double>(i) / kChainVariables; }

// Fifty operations over 300 variables: products, sums, quotients, SIN, LN,
// SQRT, ATAN and a power, each step k reading variable chainVariable(k).
template <class Payload>
const Payload& runChain(HessianChainContext<Payload>& c) {
  // Seeds a variable once, on first use. Step 0 reads variable 1 again, which already starts the
  // chain, so that step squares it.
  std::map<std::int32_t, Value*> vars;
  const auto var = [&](std::int32_t i) -> Value& {
    auto found = vars.find(i);
    if (found == vars.end()) found = vars.emplace(i, &c.variable(i, chainPoint(i))).first;
    return *found->second;
  };
  Value* acc = &var(1);
  for (std::int32_t k = 0; k < 50; ++k) {
    Value& v = var(chainVariable(k));
    // Fresh values at each step leave acc and the cached variables untouched while the kernels
    // read them.
    Value& t = c.make();
    Value& u = c.make();
    Value& r = c.make();
    switch (k % 5) {
      case 0:  // acc * v
        EXPECT_TRUE(payloadArithmetic(KernelOperation::product, *acc, v, r));
        break;
      case 1:  // acc + SIN(v * acc)
        EXPECT_TRUE(payloadArithmetic(KernelOperation::product, v, *acc, t));
        EXPECT_TRUE(payloadFunction(ElementaryFunction::sin, t, u));
        EXPECT_TRUE(payloadArithmetic(KernelOperation::sum, *acc, u, r));
        break;
      case 2:  // LN(acc^2 + v)
        EXPECT_TRUE(payloadFunction(ElementaryFunction::square, *acc, t));
        EXPECT_TRUE(payloadArithmetic(KernelOperation::sum, t, v, u));
        EXPECT_TRUE(payloadFunction(ElementaryFunction::ln, u, r));
        break;
      case 3: {  // SQRT(acc * acc + 1) / v
        Value& w = c.make();
        EXPECT_TRUE(payloadArithmetic(KernelOperation::product, *acc, *acc, t));
        EXPECT_TRUE(payloadConstantArithmetic(KernelOperation::sum, t, 1, false, u));
        EXPECT_TRUE(payloadFunction(ElementaryFunction::sqrt, u, w));
        EXPECT_TRUE(payloadArithmetic(KernelOperation::quotient, w, v, r));
        break;
      }
      default:  // ATAN(acc) + v^2
        EXPECT_TRUE(payloadFunction(ElementaryFunction::atan, *acc, t));
        EXPECT_TRUE(payloadPowerConstant(v, 2, u));
        EXPECT_TRUE(payloadArithmetic(KernelOperation::sum, t, u, r));
        break;
    }
    acc = &r;
  }
  // The result lives in c.values, so the reference is good only as long as c.
  return static_cast<const Payload&>(*acc->payload);
}

// Second derivatives of the chain at the points, from mpmath's diff at 40
// digits.
struct ChainEntry {
  std::int32_t i;
  std::int32_t j;
  double second;
};
// Holds one pair in both orders, to check symmetry, and two diagonal entries. The entry for 2 and
// 3 is 0 because no step reads either variable.
const std::vector<ChainEntry> kChainSeconds = {
    {38, 75, -1.4605501838434493268e-16},  {281, 129, -0.0049537498458070980694},
    {129, 281, -0.0049537498458070980694}, {166, 203, -0.78384046993051860328},
    {277, 277, 0.046456943840821776948},   {1, 203, -2.1809763078797257392e-14},
    {203, 203, -0.76104351047676019438},   {2, 3, 0},
};
constexpr double kChainValue = 2.1894096632105232272;

// Compares with ==, without tolerance, over both orders of each index pair. Indices are 1-based,
// and a NaN on either side fails.
void expectSameHessian(const HessianValue& a, const HessianValue& b) {
  ASSERT_EQ(a.varCount, b.varCount);
  EXPECT_EQ(a.value, b.value);
  for (std::int32_t i = 1; i <= a.varCount; ++i) {
    ASSERT_EQ(a.partial(i), b.partial(i)) << i;
    for (std::int32_t j = 1; j <= a.varCount; ++j) ASSERT_EQ(a.second(i, j), b.second(i, j));
  }
}

class HessianChainTest : public ::testing::TestWithParam<bool> {};

TEST_P(HessianChainTest, OneAndEightWorkersGiveTheSameBitsAndMpmathsSecondDerivatives) {
  HessianChainContext<HessianValue> one(kind::hessian, kChainVariables, GetParam());
  HessianChainContext<HessianValue> eight(kind::hessian, kChainVariables, GetParam());
  ASSERT_TRUE(one.ok && eight.ok);
  const HessianValue* single = nullptr;
  {
    // The limit holds while this object lives. The block ends it before the next one starts, since
    // the smallest of several live limits would win and keep the second run at one worker.
    tbb::global_control workers(tbb::global_control::max_allowed_parallelism, 1);
    single = &runChain(one);
  }
  const HessianValue* parallel = nullptr;
  {
    tbb::global_control workers(tbb::global_control::max_allowed_parallelism, 8);
    parallel = &runChain(eight);
  }
  EXPECT_EQ(single->isDense(), !GetParam());
  expectSameHessian(*single, *parallel);
  EXPECT_NEAR(single->value, kChainValue, 1e-12);
  for (const ChainEntry& e : kChainSeconds) {
    const double got = single->second(e.i, e.j);
    // The tolerance is relative, so even the entry near -1.5e-16 is held to ten digits; for the
    // entry 0 only 1e-300 remains.
    EXPECT_NEAR(got, e.second, 1e-10 * std::fabs(e.second) + 1e-300) << e.i << ", " << e.j;
  }
}

// Sparse: the dense chain costs seconds of directed rounding.
TEST(HessianKernelsTest, IntervalHessianEnclosesTheSecondDerivativesOfTheChain) {
  HessianChainContext<IntervalHessianValue> c(kind::intervalHessian, kChainVariables, true);
  ASSERT_TRUE(c.ok);
  const IntervalHessianValue& r = runChain(c);
  EXPECT_TRUE(Interval::contains(r.value, kChainValue)) << r.value.lo << ", " << r.value.hi;
  for (const ChainEntry& e : kChainSeconds) {
    const Interval h = r.second(e.i, e.j);
    // The reference is rounded to a double: allow it one unit either way.
    EXPECT_LE(h.lo, std::nextafter(e.second, INFINITY)) << e.i << ", " << e.j;
    EXPECT_GE(h.hi, std::nextafter(e.second, -INFINITY)) << e.i << ", " << e.j;
    // Keeps the enclosure from passing merely by being wide: for -0.784 the width must stay below
    // about 7.8e-7.
    EXPECT_LT(h.hi - h.lo, 1e-6 * std::fabs(e.second) + 1e-12) << e.i << ", " << e.j;
  }
}

INSTANTIATE_TEST_SUITE_P(DenseAndSparse, HessianChainTest, ::testing::Bool());

TEST(HessianKernelsTest, SparseProductOfTheLastTwoOfFiftyThousandVariables) {
  // A full matrix would need 2.5 billion entries here. For x * y at (2, 3) the sparse result holds
  // two, and both index orders read 1.
  constexpr std::int32_t n = 50000;
  HessianChainContext<HessianValue> c(kind::hessian, n, true);
  ASSERT_TRUE(c.ok);
  Value& x = c.variable(n - 1, 2);
  Value& y = c.variable(n, 3);
  Value& r = c.make();
  ASSERT_TRUE(payloadArithmetic(KernelOperation::product, x, y, r));
  const HessianValue& h = hessianOf(r);
  EXPECT_EQ(h.value, 6);
  EXPECT_EQ(h.partial(n - 1), 3);
  EXPECT_EQ(h.partial(n), 2);
  EXPECT_EQ(h.second(n, n - 1), 1);
  EXPECT_EQ(h.second(n - 1, n), 1);
  EXPECT_EQ(h.second(n, n), 0);
  EXPECT_EQ(h.sparseHess.size(), 2u);
}

// Failing arguments: the error, and X (kind 10) or the NaN constant (kind
// 14) as the result.
TEST(HessianKernelsTest, DomainFailuresRecordTheirErrors) {
  HessianChainContext<HessianValue> c(kind::hessian, 2, false);
  ASSERT_TRUE(c.ok);
  Value& x = c.variable(1, -1);
  Value& r = c.make();
  EXPECT_TRUE(payloadFunction(ElementaryFunction::ln, x, r));
  EXPECT_EQ(c.context.errorCode, kErrorInfeasibleArgument);
  EXPECT_EQ(hessianOf(r).value, -1);
  EXPECT_EQ(hessianOf(r).partial(1), 1);

  HessianChainContext<IntervalHessianValue> ic(kind::intervalHessian, 2, false);
  ASSERT_TRUE(ic.ok);
  // Seeded by hand, because variable() makes only point intervals and this one must contain 0 for
  // the power -1 to fail.
  Value& a = ic.make();
  ASSERT_TRUE(a.setKindSized(kind::intervalHessian, 2));
  intervalHessianOf(a).seedVariable(1, Interval(-1, 1));
  Value& ir = ic.make();
  EXPECT_TRUE(payloadPowerInteger(a, -1, ir));
  EXPECT_EQ(ic.context.errorCode, kErrorDivisionByZero);
  const IntervalHessianValue& h = intervalHessianOf(ir);
  EXPECT_TRUE(std::isnan(h.value.lo) && std::isnan(h.value.hi));
  EXPECT_TRUE(Interval::equalsPoint(h.partial(1), 0));
}

// MAX of two kind-10 values at a tie takes, variable by variable, the
// steeper argument, in both storages.
TEST(HessianKernelsTest, MaxAtATieTakesTheSteeperRowInBothStorages) {
  for (bool sparse : {false, true}) {
    HessianChainContext<HessianValue> c(kind::hessian, 2, sparse);
    ASSERT_TRUE(c.ok);
    Value& x = c.variable(1, 1);
    Value& y = c.variable(2, 1);
    Value& three = c.make();
    Value& first = c.make();
    Value& twice = c.make();
    Value& second = c.make();
    Value& r = c.make();
    // first = x - 3y + 3, second = 2x + 2y - 3, both 1 at (1, 1).
    ASSERT_TRUE(constantPayloadArithmetic(KernelOperation::product, 3, y, false, three));
    ASSERT_TRUE(payloadArithmetic(KernelOperation::difference, x, three, first));
    // The same value is argument and result here, and again for twice below, so the kernels must
    // allow that.
    ASSERT_TRUE(payloadConstantArithmetic(KernelOperation::sum, first, 3, false, first));
    ASSERT_TRUE(payloadArithmetic(KernelOperation::sum, x, y, twice));
    ASSERT_TRUE(constantPayloadArithmetic(KernelOperation::product, 2, twice, false, twice));
    ASSERT_TRUE(payloadConstantArithmetic(KernelOperation::difference, twice, 3, false, second));
    ASSERT_TRUE(payloadExtreme(true, first, second, r));
    const HessianValue& h = hessianOf(r);
    EXPECT_EQ(h.value, 1);
    // The gradients are (1, -3) and (2, 2). Steepness goes by magnitude, so the result (2, -3)
    // mixes both and equals neither.
    EXPECT_EQ(h.partial(1), 2) << sparse;
    EXPECT_EQ(h.partial(2), -3) << sparse;
  }
}

}  // namespace
}  // namespace kelvo
