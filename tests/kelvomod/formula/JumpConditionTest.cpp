/*
 * Runs jumpIfFalseTaken over tables of condition values, split into kinds that count as a truth
 * value and kinds that are refused. Each case fills a Value through its own setter on a fresh
 * Context, so an error raised by one case cannot reach the next.
 */
#include "kelvomod/formula/JumpCondition.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvo;

TEST(JumpCondition, NumericConditionsJumpWhenZero) {
  struct Case {
    const char* what;
    std::function<void(Value&)> make;
    bool jumps;
  };
  const Case cases[] = {
      {"empty", [](Value&) {}, true},
      {"missing", [](Value& v) { v.setKind(kind::missing); }, true},
      {"false", [](Value& v) { v.setBoolean(0); }, true},
      {"true", [](Value& v) { v.setBoolean(1); }, false},
      {"integer 0", [](Value& v) { v.setInteger(0); }, true},
      {"integer -3", [](Value& v) { v.setInteger(-3); }, false},
      {"number -0", [](Value& v) { v.setNumber(-0.0); }, true},
      {"number 0.25", [](Value& v) { v.setNumber(0.25); }, false},
  };
  for (const Case& c : cases) {
    Context ctx;
    Value condition(&ctx);
    c.make(condition);
    EXPECT_EQ(jumpIfFalseTaken(condition, ctx, nullptr), c.jumps) << c.what;
    EXPECT_EQ(ctx.errorCount, 0) << c.what;
  }
}

// A refused condition returns false just as a true one does, so the result alone cannot tell them
// apart; the error code in the context does.
TEST(JumpCondition, OtherKindsAreATypeMismatchAtTheCallerAndDoNotJump) {
  struct Case {
    const char* what;
    std::function<void(Value&)> make;
  };
  const Case cases[] = {
      {"text", [](Value& v) { v.setString(L""); }},
      {"error value", [](Value& v) { v.setError(7); }},
      {"array", [](Value& v) { v.makeArray(1, 1); }},
  };
  for (const Case& c : cases) {
    Context ctx;
    ctx.modelTextMode = true;
    Symbol caller(L"fact");
    // The line set on the caller's symbol must come back as ctx.errorLine, which places the error
    // at the call.
    caller.line = 12;
    Value condition(&ctx);
    c.make(condition);
    EXPECT_FALSE(jumpIfFalseTaken(condition, ctx, &caller)) << c.what;
    EXPECT_EQ(ctx.errorCode, kErrorTypeMismatch) << c.what;
    EXPECT_EQ(ctx.errorLine, 12) << c.what;
    EXPECT_EQ(ctx.errorDetail->detail, L"IF condition must be boolean") << c.what;
  }
}
