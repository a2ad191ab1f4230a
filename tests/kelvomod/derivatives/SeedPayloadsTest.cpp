/*
 * Seeds derivative payloads as the starting point for one variable and checks the fields they then
 * hold. Payloads with per-variable arrays are resized with a context first and then seeded at a
 * 1-based position, while the node payloads are seeded without a resize and receive the context
 * together with the position. Two payloads are also copied into a Value and read back through a
 * cast, which is made only after the kind has been confirmed.
 */
#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

TEST(SeedPayloadsTest, MixedHessianSeedMarksTheGroupsTheVariableBelongsTo) {
  // Group 0 puts the 1 into both g and h, -1 into g alone, 1 into h alone and 2 into neither.
  const struct {
    std::int8_t group;
    double g;
    double h;
  } cases[] = {{0, 1, 1}, {-1, 1, 0}, {1, 0, 1}, {2, 0, 0}};
  Context context;
  for (const auto& c : cases) {
    MixedHessianValue real;
    ASSERT_TRUE(real.resize(3, &context));
    real.seedVariable(2, c.group, 4.5);
    EXPECT_EQ(real.value, 4.5);
    for (std::int32_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(real.g[static_cast<std::size_t>(i)], i == 2 ? c.g : 0) << int(c.group) << i;
      EXPECT_EQ(real.h[static_cast<std::size_t>(i)], i == 2 ? c.h : 0) << int(c.group) << i;
      // A variable is linear in itself, so the second-order entries are zero, including the
      // diagonal one at (2, 2).
      for (std::int32_t j = 1; j <= 3; ++j) EXPECT_EQ(real.mixedAt(i, j), 0);
    }
    IntervalMixedHessianValue ranged;
    ASSERT_TRUE(ranged.resize(3, &context));
    ranged.seedVariable(2, c.group, Interval(1, 2));
    EXPECT_EQ(ranged.g[2].lo, c.g);
    EXPECT_EQ(ranged.g[2].hi, c.g);
    EXPECT_EQ(ranged.h[2].hi, c.h);
    EXPECT_EQ(ranged.g[1].hi, 0);
  }
}

TEST(SeedPayloadsTest, AffineSeedIsCentredWithUnitCoefficientAtTheVariable) {
  Context context;
  AffineFormValue form;
  ASSERT_TRUE(form.resize(3, &context));
  form.seedVariable(3, Interval(2, 6));
  // The centre is the midpoint of the range, (2 + 6) / 2 = 4. The coefficient at the variable is
  // 1, not the half-width 2.
  EXPECT_EQ(form.centre, 4);
  EXPECT_EQ(form.error, 0);
  EXPECT_EQ(form.enclosure.lo, 2);
  EXPECT_EQ(form.enclosure.hi, 6);
  EXPECT_EQ(form.coefficients[1], 0);
  EXPECT_EQ(form.coefficients[2], 0);
  EXPECT_EQ(form.coefficients[3], 1);

  Value copy(&context);
  form.copyInto(copy);
  ASSERT_EQ(copy.kind, kind::affineForm);
  const auto& copied = static_cast<const AffineFormValue&>(*copy.payload);
  EXPECT_EQ(copied.coefficients[3], 1);
  EXPECT_EQ(copied.enclosure.hi, 6);
}

TEST(SeedPayloadsTest, NodeSeedsAreLeavesThatCarryTheVariablePosition) {
  Context context;
  GraphNodeValue graph;
  graph.seedVariable(4, 1.5, &context);
  EXPECT_EQ(graph.operation, -2);
  // NaN differs from itself, so an equality check could not confirm it.
  EXPECT_TRUE(std::isnan(graph.constant));
  EXPECT_EQ(graph.operandIndexes[0], -1);
  EXPECT_EQ(graph.own.index, 4);
  EXPECT_EQ(graph.own.code, kind::unknownType);
  EXPECT_EQ(graph.operands[1].index, 0);
  EXPECT_EQ(graph.context, &context);

  IntervalGraphNodeValue ranged;
  ranged.seedVariable(4, Interval(1, 3), &context);
  // The interval node holds operation 0 after seeding, where the plain graph node holds -2.
  EXPECT_EQ(ranged.operation, 0);
  EXPECT_EQ(ranged.value.hi, 3);
  EXPECT_EQ(ranged.own.index, 4);

  AdjointNodeValue adjoint;
  adjoint.seedVariable(2, 7, &context);
  EXPECT_EQ(adjoint.value, 7);
  EXPECT_EQ(adjoint.partials[0], 0);
  EXPECT_EQ(adjoint.own.index, 2);

  LinearityNodeValue linearity;
  linearity.seedVariable(5, &context);
  EXPECT_EQ(linearity.ownClass, 1);
  EXPECT_EQ(linearity.operandClasses[1], 0);
  EXPECT_EQ(linearity.own.index, 5);

  Value copy(&context);
  graph.copyInto(copy);
  ASSERT_EQ(copy.kind, kind::graphNode);
  EXPECT_EQ(static_cast<const GraphNodeValue&>(*copy.payload).own.index, 4);
}

}  // namespace
}  // namespace kelvo
