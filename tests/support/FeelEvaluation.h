#pragma once
// One FEEL text compiled and run on its own, in a fresh context with its
// FEEL runtime, and its outcome as one line:
// - the value, converted as the formula evaluator converts FEEL results
//   (dates, times and durations become their ISO texts);
// - numbers with up to 15 significant digits, TRUE and FALSE, texts as they
//   stand (in double quotes inside lists), lists as {a;b;c}, FEEL null as
//   null, a range as [1..10) ("(" and ")" for open ends, nothing for an
//   unbounded end), an empty Value as nothing;
// - or, when an error was recorded while compiling or running,
//   "error N: message" with " [detail]" when the error has one.
// Warnings are not part of the line.

#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

#include <memory>
#include <string>

namespace kelvo {
class Context;
}  // namespace kelvo

namespace kelvo::test {

class FeelEvaluation {
 public:
  explicit FeelEvaluation(const std::wstring& text);
  ~FeelEvaluation();
  FeelEvaluation(const FeelEvaluation&) = delete;
  FeelEvaluation& operator=(const FeelEvaluation&) = delete;

  // The text compiled (and was run).
  bool compiled() const { return compiled_; }
  // The first error recorded, kNoError when none was.
  ErrorCode error() const;
  // The converted result; empty when the text did not compile.
  const Value& value() const { return result_; }
  std::wstring line() const;

  Context& context() { return *context_; }

 private:
  std::unique_ptr<Context> context_;
  bool compiled_ = false;
  Value result_;
};

// A FEEL result as the line shows it.
std::wstring feelValueText(const Value& value);

}  // namespace kelvo::test
