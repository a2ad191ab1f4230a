/*
 * Checks that analysis results held over one selection of variables land at the right places when
 * they are carried to another selection. A selected position is known by its ordinal, its 1-based
 * rank among the selected positions, so the same position can have different ordinals in two
 * selections. The recurring example is {2, 5} inside {1, 2, 3, 5}, where ordinal 1 becomes 2 and
 * ordinal 2 becomes 4. mapAnalysisValue writes the moved result to a second value, while
 * remapDerivatives changes the value it is given. Refusals show as a false return together with
 * the context's errorCode.
 */
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

// The selection of the listed positions out of 1..length.
IndexSelection selectionOf(std::int32_t length, std::initializer_list<std::int32_t> positions) {
  // Positions count from 1, so the flags need length + 1 entries and index 0 stays clear. Each
  // listed position must be at most length, because the loop indexes without a check.
  std::vector<std::uint8_t> flags(static_cast<std::size_t>(length) + 1, 0);
  for (std::int32_t p : positions) flags[static_cast<std::size_t>(p)] = 1;
  IndexSelection s;
  s.setFromFlags(length, flags);
  return s;
}

TEST(VariablePositionMapTest, MapsEachPositionToItsOrdinalInTheWiderSelection) {
  Context context;
  IndexSelection from = selectionOf(6, {2, 5});
  IndexSelection to = selectionOf(6, {1, 2, 3, 5});
  std::vector<std::int32_t> map;
  ASSERT_TRUE(context.buildPositionMap(from, to, map));
  // The map is indexed by source ordinal, with an unused 0 in front: map[1] = 2 because position 2
  // is second in the target, and map[2] = 4 because position 5 is fourth.
  EXPECT_EQ(map, (std::vector<std::int32_t>{0, 2, 4}));
  EXPECT_EQ(context.errorCount, 0);
}

TEST(VariablePositionMapTest, APositionMissingFromTheTargetIsAnIndexError) {
  const struct {
    std::initializer_list<std::int32_t> from;
    std::initializer_list<std::int32_t> to;
  } cases[] = {
      {{1, 4, 6}, {1, 2}},  // the target runs out
      {{1, 3}, {1, 2, 4}},  // the last position is skipped over
      {{2}, {1, 3}},
  };
  for (const auto& c : cases) {
    // A fresh context for each case keeps an error code left by one case from satisfying the check
    // of the next.
    Context context;
    IndexSelection from = selectionOf(6, c.from);
    IndexSelection to = selectionOf(6, c.to);
    std::vector<std::int32_t> map;
    EXPECT_FALSE(context.buildPositionMap(from, to, map));
    EXPECT_EQ(context.errorCode, kErrorVariableIndices);
  }
}

TEST(VariablePositionMapTest, DegreeMapsMoveToTheirMappedPositionsInBothForms) {
  for (bool sparse : {false, true}) {
    Context context;
    context.sparseAnalysis = sparse;
    IndexSelection from = selectionOf(6, {2, 5});
    IndexSelection to = selectionOf(6, {1, 2, 3, 5});
    Value v(&context), w(&context);
    ASSERT_TRUE(v.setKindSized(kind::degreeMap, 2));
    auto& source = static_cast<DegreeMapValue&>(*v.payload);
    // The storage to fill must match the context's sparseAnalysis setting. Both branches describe
    // the same map: degree 1 at ordinal 1 and degree 3 at ordinal 2.
    if (sparse) {
      source.sparse = {{1, 1}, {2, 3}};
    } else {
      source.setDegree(1, 1);
      source.setDegree(2, 3);
    }
    ASSERT_TRUE(context.mapAnalysisValue(from, v, to, w));
    const auto& mapped = static_cast<const DegreeMapValue&>(*w.payload);
    ASSERT_EQ(mapped.count, 4);
    // Target ordinals 1 and 3 are positions the source did not select, so they get degree 0.
    const std::int32_t expected[] = {0, 1, 0, 3};
    for (std::int32_t i = 1; i <= 4; ++i) EXPECT_EQ(mapped.degreeOf(i), expected[i - 1]) << sparse;
  }
}

TEST(VariablePositionMapTest, GradientsMoveToTheirMappedPositionsCopiedOrInPlace) {
  for (bool sparse : {false, true}) {
    Context context;
    context.sparseAnalysis = sparse;
    IndexSelection from = selectionOf(6, {2, 5});
    IndexSelection to = selectionOf(6, {1, 2, 3, 5});
    Value v(&context), w(&context);
    ASSERT_TRUE(v.setKindSized(kind::gradient, 2));
    auto& source = static_cast<GradientValue&>(*v.payload);
    source.seedVariable(2, 7.5, 2);
    ASSERT_TRUE(context.mapAnalysisValue(from, v, to, w));
    // This has to follow the copy: it rewrites v over four variables, after which v no longer fits
    // the two positions of from.
    ASSERT_TRUE(context.remapDerivatives(from, v, to));
    for (const Value* mapped : {&w, &v}) {
      ASSERT_EQ(mapped->kind, kind::gradient);
      const auto& g = static_cast<const GradientValue&>(*mapped->payload);
      ASSERT_EQ(g.varCount, 4);
      EXPECT_EQ(g.value, 7.5);
      const double expected[] = {0, 0, 0, 1};
      for (std::int32_t i = 1; i <= 4; ++i) EXPECT_EQ(g.partial(i), expected[i - 1]) << sparse;
    }
    EXPECT_FALSE(context.remapDerivatives(from, v, to));  // v is over four variables now
    EXPECT_EQ(context.errorCode, kErrorVariableIndices);
  }
}

TEST(VariablePositionMapTest, HessiansMoveEachSecondPartialToItsMappedRowAndColumn) {
  for (bool sparse : {false, true}) {
    Context context;
    context.sparseAnalysis = sparse;
    IndexSelection from = selectionOf(6, {2, 5});
    IndexSelection to = selectionOf(6, {1, 2, 3, 5});
    Value v(&context), w(&context);
    ASSERT_TRUE(v.setKindSized(kind::hessian, 2));
    auto& source = static_cast<HessianValue&>(*v.payload);
    source.seedVariable(1, 3);
    // The mixed partial is set at both (1, 2) and (2, 1), since the expectations read the two
    // triangles separately.
    if (sparse) {
      source.sparseHess[sparseHessianKey(1, 2, 2)] = source.sparseHess[sparseHessianKey(2, 1, 2)] =
          5;
    } else {
      source.hess[1][2] = source.hess[2][1] = 5;
    }
    ASSERT_TRUE(context.mapAnalysisValue(from, v, to, w));
    ASSERT_TRUE(context.remapDerivatives(from, v, to));
    for (const Value* mapped : {&w, &v}) {
      ASSERT_EQ(mapped->kind, kind::hessian);
      const auto& h = static_cast<const HessianValue&>(*mapped->payload);
      ASSERT_EQ(h.varCount, 4);
      EXPECT_EQ(h.value, 3);
      EXPECT_EQ(h.partial(2), 1) << sparse;
      EXPECT_EQ(h.partial(4), 0) << sparse;
      // The 5 must appear at (2, 4) and (4, 2) alone. The zeros matter too: a 5 still at (1, 2)
      // would mean that the old entry stayed behind.
      for (std::int32_t i = 1; i <= 4; ++i)
        for (std::int32_t j = 1; j <= 4; ++j)
          EXPECT_EQ(h.second(i, j), (i == 2 && j == 4) || (i == 4 && j == 2) ? 5 : 0) << sparse;
    }
  }
}

TEST(VariablePositionMapTest, MappingRefusesWrongCountsAndKinds) {
  Context context;
  IndexSelection from = selectionOf(6, {2, 5});
  IndexSelection to = selectionOf(6, {1, 2, 3, 5});
  Value v(&context), w(&context);
  // A plain number has nothing stored per variable, so it passes through unchanged.
  v.setNumber(4);
  ASSERT_TRUE(context.mapAnalysisValue(from, v, to, w));
  EXPECT_EQ(w.number, 4);

  // Three variables against the two selected in from is a count mismatch.
  ASSERT_TRUE(v.setKindSized(kind::degreeMap, 3));
  EXPECT_FALSE(context.mapAnalysisValue(from, v, to, w));
  EXPECT_EQ(context.errorCode, kErrorVariableIndices);

  // A second context starts without the index error just raised, so the kind error is seen on its
  // own.
  Context other;
  Value text(&other), out(&other);
  text.setString(L"a");
  EXPECT_FALSE(other.mapAnalysisValue(from, text, to, out));
  EXPECT_EQ(other.errorCode, kErrorKindMismatch);
}

TEST(VariablePositionMapTest, MarkPositionsFlagsEverySelectedPositionInsideTheFlags) {
  IndexSelection s = selectionOf(6, {2, 5});
  std::vector<std::uint8_t> flags(4, 0);  // position 5 lies past the flags
  s.markPositions(flags);
  // Flags are indexed by position, not ordinal, so index 2 is set. Comparing whole vectors also
  // shows that the flags were not lengthened to reach position 5.
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0, 1, 0}));
}

}  // namespace
}  // namespace kelvo
