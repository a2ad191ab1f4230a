// The model texts that fuzzing once found faults with, each kept in
// fuzz/regressions/model/ beside a .expected file holding the first error
// that the run driver must report for it ("error N").
#include "kelvomod/engine/RunDriver.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "support/FuzzFindings.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

TEST(ModelFindingsTest, EachFindingReportsItsExpectedError) {
  const auto findings = test::fuzzFindings("model");
  for (const test::FuzzFinding& finding : findings) {
    ASSERT_TRUE(finding.hasExpected) << finding.input << " has no .expected file";
    const std::wstring text = fromUtf8(finding.bytes);
    test::RecordingHost host;
    RunDriver driver(&host);
    EXPECT_FALSE(driver.run(nullptr, text.c_str())) << finding.input;
    ASSERT_FALSE(host.reports.empty()) << finding.input;
    EXPECT_EQ("error " + std::to_string(host.reports.front().errorCode) + "\n", finding.expected)
        << finding.input;
  }
  EXPECT_GT(findings.size(), 0u);
}

}  // namespace
}  // namespace kelvo
