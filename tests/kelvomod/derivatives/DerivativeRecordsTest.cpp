/*
 * Checks the storage behind gradients and Hessians, real and interval: how resize chooses dense
 * arrays, sparse maps or texts from the context's flags, and how release, assign and failed sizes
 * leave a payload. Dense arrays are indexed from 1. The sparse map is compared with std::map
 * through the same operations. The last test follows the context's recording nodes, which are
 * prepared as a block and then handed out one by one.
 */
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>

namespace kelvo {
namespace {

// Sizing, storage choice and release are the same rule for the four kinds.
template <class Payload>
class DerivativeRecordSizing : public ::testing::Test {};

using DerivativeRecordKinds =
    ::testing::Types<GradientValue, HessianValue, IntervalGradientValue, IntervalHessianValue>;
TYPED_TEST_SUITE(DerivativeRecordSizing, DerivativeRecordKinds);

TYPED_TEST(DerivativeRecordSizing, ArraysOnlyGrowAndTheSparseFlagDropsThem) {
  Context context;
  TypeParam p;
  ASSERT_TRUE(p.resize(5, &context));
  // The address shows whether a later resize reuses the array or allocates again.
  const auto* storage = p.grad.get();
  ASSERT_NE(storage, nullptr);
  // Shrinking from 5 to 3 changes only the number of variables in use; the array and its capacity
  // of 5 stay. Going to 7 exceeds the capacity, so the array grows.
  ASSERT_TRUE(p.resize(3, &context));
  EXPECT_EQ(p.grad.get(), storage);
  EXPECT_EQ(p.varCount, 3);
  EXPECT_EQ(p.capacity, 5);
  ASSERT_TRUE(p.resize(7, &context));
  EXPECT_EQ(p.varCount, 7);
  EXPECT_EQ(p.capacity, 7);

  // The flag is read at each resize, so a payload that was dense changes its storage on the next
  // call.
  context.sparseAnalysis = true;
  ASSERT_TRUE(p.resize(4, &context));
  EXPECT_EQ(p.grad, nullptr);
  EXPECT_FALSE(p.isDense());
  EXPECT_EQ(p.varCount, 4);
  // The capacity still reads 7 although the array is gone, so capacity alone does not show that
  // dense storage exists; isDense() does.
  EXPECT_EQ(p.capacity, 7);
  EXPECT_EQ(context.errorCount, 0);
}

TYPED_TEST(DerivativeRecordSizing, ReleaseOfAFreshPayloadLeavesItReusable) {
  Context context;
  TypeParam p;
  // Release must cope with a payload that never held an array.
  p.release();
  ASSERT_TRUE(p.resize(2, &context));
  p.release();
  EXPECT_EQ(p.grad, nullptr);
  // The same size as before the release must allocate again; a remembered capacity must not pass
  // for an array.
  ASSERT_TRUE(p.resize(2, &context));
  EXPECT_TRUE(p.isDense());
}

TYPED_TEST(DerivativeRecordSizing, ImpossibleSizesRecordError2) {
  Context context;
  TypeParam p;
  ASSERT_TRUE(p.resize(3, &context));
  // A refused size also drops what the payload held: the array for 3 variables is gone and both
  // counts are 0, so no stale partials can be read.
  EXPECT_FALSE(p.resize(-1, &context));
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
  EXPECT_EQ(p.varCount, 0);
  EXPECT_EQ(p.capacity, 0);
  EXPECT_EQ(p.grad, nullptr);
}

TEST(DerivativeRecordsTest, HessianSizesAreCheckedIn64Bits) {
  Context context;
  HessianValue h;
  // A square of this side has about 2^62 entries. The product has to be formed in 64 bits, since
  // in 32 bits it would overflow and could look like a small size.
  EXPECT_FALSE(h.resize(INT32_MAX, &context));
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
  EXPECT_EQ(h.grad, nullptr);
  // Keys number the entries row by row from 0. The largest one, 2^62 - 2^32, still fits in 64
  // bits, and the cast comes before the multiplication for the same reason.
  EXPECT_EQ(sparseHessianKey(INT32_MAX, INT32_MAX, INT32_MAX),
            (static_cast<std::int64_t>(INT32_MAX) - 1) * INT32_MAX + INT32_MAX - 1);
}

TEST(DerivativeRecordsTest, IntervalEntriesAndHessiansStartAtZero) {
  Context context;
  IntervalHessianValue h;
  ASSERT_TRUE(h.resize(3, &context));
  for (std::int32_t i = 1; i <= 3; ++i) {
    // Kernels can add to these entries without clearing them first, because a fresh resize leaves
    // the point interval 0 in gradient and Hessian alike.
    EXPECT_TRUE(Interval::equalsPoint(h.grad[i], 0));
    for (std::int32_t j = 1; j <= 3; ++j) EXPECT_TRUE(Interval::equalsPoint(h.hess[i][j], 0));
  }
  HessianValue real;
  ASSERT_TRUE(real.resize(2, &context));
  EXPECT_EQ(real.hess[2][1], 0);
  IntervalGradientValue g;
  EXPECT_EQ(g.curvature, IntervalGradientValue::kCurvatureZero);
}

TEST(DerivativeRecordsTest, AssignCopiesBetweenDenseAndSparseStorage) {
  Context context;
  GradientValue dense;
  ASSERT_TRUE(dense.resize(3, &context));
  dense.value = 2.5;
  dense.grad[1] = 0;
  dense.grad[2] = -1;
  dense.grad[3] = 4;

  context.sparseAnalysis = true;
  GradientValue sparse;
  // The copy takes its storage from the context's flag at the time of the call, not from the form
  // of its source, so this dense gradient arrives sparse.
  sparse.assign(dense);
  EXPECT_FALSE(sparse.isDense());
  EXPECT_EQ(sparse.value, 2.5);
  EXPECT_EQ(sparse.sparseGrad.size(), 2u);  // the zero partial is not stored
  EXPECT_EQ(sparse.partial(2), -1);
  EXPECT_EQ(sparse.partial(3), 4);

  context.sparseAnalysis = false;
  GradientValue back;
  ASSERT_TRUE(back.resize(3, &context));
  // The sparse source has no entry for index 1. The 99 must still become 0, so the copy has to
  // overwrite partials that the source leaves out.
  back.grad[1] = 99;
  back.assign(sparse);
  ASSERT_TRUE(back.isDense());
  EXPECT_EQ(back.grad[1], 0);
  EXPECT_EQ(back.grad[2], -1);
  EXPECT_EQ(back.grad[3], 4);

  HessianValue h;
  ASSERT_TRUE(h.resize(2, &context));
  h.grad[1] = 1;
  h.grad[2] = 0;
  h.hess[1][1] = 2;
  h.hess[1][2] = h.hess[2][1] = 3;
  h.hess[2][2] = 0;
  context.sparseAnalysis = true;
  HessianValue hs;
  hs.assign(h);
  // Of the four entries hess[2][2] is 0 and is left out. Both triangles are stored, so 3 appears
  // under (1, 2) and (2, 1).
  EXPECT_EQ(hs.sparseHess.size(), 3u);
  EXPECT_EQ(hs.second(2, 1), 3);
  // Row 1, column 2 of two variables has the key (1 - 1) * 2 + 2 - 1 = 1.
  const auto entry = hs.sparseHess.find(sparseHessianKey(1, 2, 2));
  ASSERT_NE(entry, hs.sparseHess.end());
  EXPECT_EQ(entry->second, 3);
}

// The sparse maps hold what an ordered map given the same operations holds,
// through the single slot, the growth of the block, keys that a power of
// two apart would crowd one place, copies, moves and clearing.
TEST(DerivativeRecordsTest, SparseMapsHoldWhatAnOrderedMapHolds) {
  const auto contents = [](const SparseHessian& m) {
    std::map<std::int64_t, double> seen;
    // A std::map would hide a key that iteration visits twice, so the insertion itself is checked.
    for (const auto& [k, e] : m) EXPECT_TRUE(seen.emplace(k, e).second) << "key twice: " << k;
    return seen;
  };
  const struct {
    const char* name;
    std::int64_t first, step;
    int count;
  } cases[] = {
      {"one entry", 7, 1, 1},
      {"sequential", 1, 1, 300},
      {"a power of two apart", 0, 1024, 200},
      {"negative and spread", -5000, 37, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SparseHessian map;
    std::map<std::int64_t, double> expected;
    for (int i = 0; i < c.count; ++i) {
      const std::int64_t k = c.first + c.step * i;
      // Keys and values are added to both maps in step, so any later difference comes from the map
      // under test.
      EXPECT_TRUE(map.try_emplace(k, i).second);
      expected.emplace(k, i);
      // Adding again keeps the entry; insert_or_assign and [] change it.
      EXPECT_FALSE(map.emplace(k, -1.0).second);
      // The inner assignment updates the expected map in the same step. For i = 15 both changes
      // apply: 2 * 15 = 30, then 30.5.
      if (i % 3 == 0) map.insert_or_assign(k, expected[k] = 2.0 * i);
      if (i % 5 == 0) map[k] += 0.5, expected[k] += 0.5;
    }
    map[c.first - 1] = 9;  // absent: added as zero, then set
    expected[c.first - 1] = 9;
    EXPECT_EQ(map.size(), expected.size());
    EXPECT_EQ(contents(map), expected);
    for (const auto& [k, e] : expected) {
      ASSERT_NE(map.find(k), map.end()) << k;
      EXPECT_EQ(map.find(k)->second, e);
    }
    // The key one step past the last was never added, and looking it up must not create it.
    EXPECT_EQ(map.count(c.first + c.step * c.count), 0u);

    SparseHessian copy = map;
    copy[c.first] = 123;
    EXPECT_EQ(contents(map), expected);  // the copy is apart
    SparseHessian moved = std::move(copy);
    EXPECT_EQ(moved.find(c.first)->second, 123);
    // The map promises an empty source after a move, which the standard containers do not do in
    // general.
    EXPECT_TRUE(copy.empty());
    // Reserving room after the entries exist makes the block move them, and none may be lost or
    // doubled.
    map.reserve(4 * expected.size());
    EXPECT_EQ(contents(map), expected);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_EQ(map.find(c.first), map.end());
  }
}

TEST(DerivativeRecordsTest, ValuesOfTheDerivativeKindsCarryTheirPayloads) {
  Context context;
  Value v(&context);
  ASSERT_TRUE(v.setKindSized(kind::intervalGradient, 2));
  auto& g = static_cast<IntervalGradientValue&>(*v.payload);
  g.value = Interval(1, 2);
  g.grad[2] = Interval(-1, 1);
  g.curvature = 4;
  Value copy(&context);
  copy.assign(v);
  ASSERT_EQ(copy.kind, kind::intervalGradient);
  const auto& c = static_cast<const IntervalGradientValue&>(*copy.payload);
  // Different addresses show that the copy has its own array, so a change to one Value cannot
  // reach the other.
  EXPECT_NE(c.grad.get(), g.grad.get());
  EXPECT_EQ(c.grad[2].lo, -1);
  EXPECT_EQ(c.value.hi, 2);
  EXPECT_EQ(c.curvature, 4);
  // The same Value passes through three more kinds, so each change must replace the old payload
  // with one of the new kind and size.
  for (ValueKind k : {kind::gradient, kind::hessian, kind::intervalHessian}) {
    ASSERT_TRUE(v.setKindSized(k, 3)) << k;
    EXPECT_EQ(v.payload->size(), 3) << k;
  }
}

TEST(DerivativeRecordsTest, SymbolicModeSizesTextsInsteadOfNumbers) {
  Context context;
  context.symbolicText = true;
  GradientValue g;
  ASSERT_TRUE(g.resize(3, &context));
  EXPECT_EQ(g.grad, nullptr);
  // Three variables need four texts, because index 0 stays unused as in the numeric arrays.
  ASSERT_EQ(g.gradText.size(), 4u);
  g.valueText = L"0x1";
  g.gradText[1] = L"01";
  GradientValue copy;
  copy.assign(g);
  EXPECT_EQ(copy.valueText, L"0x1");
  EXPECT_EQ(copy.gradText[1], L"01");
  // Even a smaller size empties the texts, so nothing from an earlier formula can survive in a
  // reused gradient.
  ASSERT_TRUE(g.resize(2, &context));
  EXPECT_TRUE(g.valueText.empty());
  EXPECT_TRUE(g.gradText[1].empty());
}

TEST(DerivativeRecordsTest, RecordingNodesAreTakenInTurnUpToTheLimit) {
  Context context;
  // No node has been prepared yet, so there is none to fall back on and the answer is null with an
  // error.
  EXPECT_EQ(context.nextRecordingNode(), nullptr);
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
  context.clearError(-1);
  EXPECT_FALSE(context.prepareRecordingNodes(0));
  EXPECT_EQ(context.errorCount, 1);
  context.clearError(-1);

  ASSERT_TRUE(context.prepareRecordingNodes(2));
  RecordingNode* first = context.nextRecordingNode();
  RecordingNode* second = context.nextRecordingNode();
  ASSERT_NE(first, nullptr);
  // The nodes lie next to each other in one block, so the next one is reached by adding 1 to the
  // pointer.
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(first->left.code, kind::unknownType);
  EXPECT_EQ(context.errorCount, 0);
  // Past the limit the last node serves again; the counter is shared with
  // the interval nodes.
  EXPECT_EQ(context.nextRecordingNode(), second);
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
  EXPECT_NE(context.nextIntervalRecordingNode(), nullptr);
  // Two regular nodes, one request past the limit and one interval node make 4. The request before
  // the preparation is not among them.
  EXPECT_EQ(context.operationCount, 4);
}

}  // namespace
}  // namespace kelvo
