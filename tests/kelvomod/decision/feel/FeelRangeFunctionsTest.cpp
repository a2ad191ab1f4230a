/*
 * Turns texts such as [1..5] into range values and checks the endpoints that come out, or the null
 * and the error for a text that is refused. Each case of the table has its own values, so an error
 * does not carry over.
 */
#include "kelvomod/decision/feel/FeelRangeFunctions.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FeelRange.h"
#include "support/RuntimeValues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace kelvo;

namespace {

TEST(FeelRangeTexts, LongTextsAndEndpointsAreRefusedWith265) {
  // The zeros make an endpoint long without changing its value: 251 characters pass, 301 do not.
  // The third case has short endpoints and fails through its trailing blanks alone.
  const struct {
    std::wstring text;
    bool valid;
  } cases[] = {
      {L"[1.." + std::wstring(250, L'0') + L"1]", true},  // an endpoint of 251 characters
      {L"[1.." + std::wstring(300, L'0') + L"1]", false},
      {L"[1..5]" + std::wstring(32800, L' '), false},  // beyond the text buffer
      {L"[\"a\"..\"m\"]", true},
  };
  for (const auto& c : cases) {
    test::RuntimeValues values;
    Value& text = values.text(c.text);
    const Value* range = feelRange(nullptr, &text, &values.context);
    EXPECT_EQ(range->kind, c.valid ? kind::feelRange : kind::feelNull) << c.text.size();
    EXPECT_EQ(values.firstError(), c.valid ? kNoError : kErrorRangeBounds) << c.text.size();
  }
}

TEST(FeelRangeTexts, TextEndpointsKeepTheirTextsAndNaNBounds) {
  test::RuntimeValues values;
  const Value* range = feelRange(nullptr, &values.text(L"[\"a\"..\"m\"]"), &values.context);
  ASSERT_EQ(range->kind, kind::feelRange);
  const auto& r = static_cast<const FeelRange&>(*range->payload);
  EXPECT_TRUE(std::isnan(r.start) && std::isnan(r.end));
  EXPECT_EQ(r.startText, L"a");
  EXPECT_EQ(r.endText, L"m");
  EXPECT_EQ(r.endpointKind, kind::text);
  // A bare word also yields a range value; its endpoint kind of feelNull is what tells it from a
  // range with real endpoints.
  const Value* word = feelRange(nullptr, &values.text(L"abc"), &values.context);
  ASSERT_EQ(word->kind, kind::feelRange);
  EXPECT_EQ(static_cast<const FeelRange&>(*word->payload).endpointKind, kind::feelNull);
}

}  // namespace
