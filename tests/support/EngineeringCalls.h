/*
 * Lets a test run a worksheet function directly through its raw signature and judge what comes
 * back. EngineeringCalls makes operands in its RuntimeValues, copies them into an argument array
 * and passes the function the same context; holdsText then checks the returned pointer.
 */
#pragma once
// Calls of the engineering worksheet functions in tests: the argument-list
// shape over given Values, and the check of a text result.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

namespace kelvo::test {

using ListFunction = Value* (*)(Value*, std::int32_t, Value*, Context*);

// Suits ASCII text: each wide character becomes one char. Just the failure messages use it; the
// comparison itself stays wide.
inline std::string narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

inline ::testing::AssertionResult holdsText(const Value* v, const std::wstring& expected) {
  if (!v) return ::testing::AssertionFailure() << "no result";
  if (v->kind == kind::text && v->text == expected) return ::testing::AssertionSuccess();
  if (v->kind == kind::text)
    return ::testing::AssertionFailure()
           << "text \"" << narrow(v->text) << "\", expected \"" << narrow(expected) << "\"";
  return ::testing::AssertionFailure()
         << describe(*v) << ", expected text \"" << narrow(expected) << "\"";
}

class EngineeringCalls {
 public:
  // args and out are reused, so check one result before making the next call.
  Value* call(ListFunction f, std::initializer_list<const Value*> given) {
    args = copiedArguments(values.context, given);
    return f(&out, static_cast<std::int32_t>(args.size()), args.data(), &values.context);
  }
  Value& num(double x) { return values.number(x); }
  Value& text(const std::wstring& s) { return values.text(s); }

  // Declared first, so the context is destroyed after out and args.
  RuntimeValues values;
  Value out;
  std::vector<Value> args;
};

}  // namespace kelvo::test
