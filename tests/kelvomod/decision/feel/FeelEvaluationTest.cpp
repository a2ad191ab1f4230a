/*
 * Checks the one line of text that an evaluated FEEL expression gives, be it a value or an error,
 * and the text of ranges that have open or unbounded ends.
 */
#include "support/FeelEvaluation.h"

#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

TEST(FeelEvaluationTest, OneLinePerOutcome) {
  struct Case {
    const wchar_t* text;
    const wchar_t* line;
  };
  for (const Case& c :
       {Case{L"1 / 3", L"0.333333333333333"}, Case{L"1 = 1", L"TRUE"},
        Case{L"\"a\" + \"b\"", L"ab"}, Case{L"null", L"null"},
        Case{L"[\"a\\\"b\", null, [1, 2], 3 < 2]", L"{\"a\"\"b\";null;{1;2};FALSE}"},
        Case{L"[1..10)", L"[1..10)"}, Case{L"(\"a\"..\"b\"]", L"(a..b]"},
        Case{L"[1, 2, 3][4]",
             L"error 210: Collection index [ ] misused or out of range [[1, 2, 3]]"},
        Case{L"1 + ", L"error 13: Invalid expression"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(test::FeelEvaluation(c.text).line(), c.line);
  }
}

TEST(FeelEvaluationTest, RangesShowOpenAndUnboundedEnds) {
  FeelRange r;
  // Only the end is given a value, so the start stays unbounded and prints as nothing, after a
  // round bracket because it is not included.
  r.startIncluded = 0;
  r.end = 5;
  Value v;
  v.assign(r);
  EXPECT_EQ(test::feelValueText(v), L"(..5]");
  EXPECT_EQ(test::feelValueText(Value()), L"");
}

}  // namespace
