// The inputs that fuzzing of formulas once found faults with, each kept in
// fuzz/regressions/formula/ beside a .expected file holding the line that
// `kelvo eval` must print for it (the clear error it must give).
#include "examples/host/HostOutput.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "support/FuzzFindings.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(FormulaFindingsTest, EachFindingGivesItsExpectedLine) {
  const auto findings = test::fuzzFindings("formula");
  for (const test::FuzzFinding& finding : findings) {
    ASSERT_TRUE(finding.hasExpected) << finding.input << " has no .expected file";
    const FormulaEvaluation evaluation(fromUtf8(finding.bytes));
    EXPECT_EQ(toUtf8(host::outcomeLine(evaluation)) + "\n", finding.expected) << finding.input;
  }
  EXPECT_GT(findings.size(), 0u);
}

}  // namespace
}  // namespace kelvo
