/*
 * Checks what the distribution functions report when they are evaluated for structure instead of
 * numbers. The fixture switches a context to degree maps, builds maps as arguments and reads the
 * resulting class of each variable back into a vector. The functions are called directly, with a
 * null result pointer, so the context must be fully set up before the first call.
 */
#include "kelvomod/functions/statistics/DistributionArguments.h"

#include "kelvomod/functions/statistics/AnalysisDistributionFunctions.h"
#include "kelvomod/functions/statistics/DistributionFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;

namespace {

// The structure analysis (evaluation mode 20): every shape of the
// distribution functions marks the dependence of its arguments non-smooth
// (class 5) under the function's name.
class DistributionAnalysisTest : public ::testing::Test {
 protected:
  // The array elements are default-constructed without a context, so each is given one here,
  // before a test sets its kind. The body runs after all members exist, so taking the address of
  // scratch is fine.
  DistributionAnalysisTest() {
    context.scratchValue = &scratch;
    context.evalMode = kind::degreeMap;
    context.formulaTable = std::make_unique<FormulaTable>(&context);
    for (Value& a : args) a.setContext(&context);
  }

  // v becomes a degree map: variable i has classes[i - 1].
  static void makeDistributionMap(Value& v, const std::vector<std::int32_t>& classes) {
    // The payload exists only once the kind is set, so the cast below relies on this check. A
    // failure leaves only this helper, not the calling test.
    ASSERT_TRUE(v.setKindSized(kind::degreeMap, static_cast<std::int32_t>(classes.size())));
    auto& map = static_cast<DegreeMapValue&>(*v.payload);
    for (std::size_t i = 0; i < classes.size(); ++i)
      map.setDegree(static_cast<std::int32_t>(i + 1), classes[i]);
  }

  // Anything that is not a degree map yields an empty vector, so a wrong result fails the
  // comparison instead of being cast. The classes are copied out, so they do not depend on the
  // value afterwards.
  static std::vector<std::int32_t> distributionClassesOf(const Value* v) {
    if (!v || v->kind != kind::degreeMap) return {};
    const auto& map = static_cast<const DegreeMapValue&>(*v->payload);
    std::vector<std::int32_t> out;
    for (std::int32_t i = 1; i <= map.count; ++i) out.push_back(map.degreeOf(i));
    return out;
  }

  // The tests expect the non-smooth entry at index 1 of the diagnostics.
  const DiagnosticEntry& nonSmoothDiagnostic() const { return context.diagnostics->entries[1]; }

  // Declared before scratch, which is built with its address; members are initialised in order of
  // declaration.
  Context context;
  Value scratch{&context};
  Value args[4];
};

TEST_F(DistributionAnalysisTest, ListPairAndSingleShapesMarkTheirArgumentsNonSmooth) {
  using Classes = std::vector<std::int32_t>;
  // The first map depends on variable 1 only, the third argument on variable 2 only. NORMDIST sees
  // both and gives 5, 5, while CHIDIST sees just the first and leaves variable 2 at 0.
  makeDistributionMap(args[0], {1, 0});
  args[1].setNumber(0);
  makeDistributionMap(args[2], {0, 1});
  args[3].setBoolean(1);
  EXPECT_EQ(distributionClassesOf(fnNORMDIST(nullptr, 4, args, &context)), (Classes{5, 5}));
  EXPECT_EQ(nonSmoothDiagnostic().name, L"NORMDIST");

  EXPECT_EQ(distributionClassesOf(fnCHIDIST(nullptr, &args[0], &args[1], &context)),
            (Classes{5, 0}));
  EXPECT_EQ(distributionClassesOf(fnNORMSINV(nullptr, &args[2], &context)), (Classes{0, 5}));
  EXPECT_EQ(distributionClassesOf(fnPERMUT(nullptr, &args[1], &args[2], &context)),
            (Classes{0, 5}));
  // One entry counts all four calls above, whichever function made them, so a further call in this
  // test changes the number.
  EXPECT_EQ(nonSmoothDiagnostic().count, 4);
}

// The functions over the runtime operators mark the non-smoothly used
// argument (here LOGINV's probability) and combine the others in.
TEST_F(DistributionAnalysisTest, OperatorFunctionsMarkTheNonSmoothArgument) {
  makeDistributionMap(args[0], {1, 0});
  makeDistributionMap(args[1], {0, 1});
  args[2].setNumber(1);
  const Value* r = fnLOGINV(nullptr, &args[0], &args[1], &args[2], &context);
  const std::vector<std::int32_t> classes = distributionClassesOf(r);
  // Stops the test before the indexing below if the result was no map of two variables.
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0], 5);
  // Only dependence is required of the second variable, since its class comes from combining
  // operators and not from the marking.
  EXPECT_GT(classes[1], 0);
}

}  // namespace
