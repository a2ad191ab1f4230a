#pragma once
// A rule of a decision table: one input entry per input, each a disjunction
// of unary tests that may be negated as a whole, and one output entry per
// output.

#include "kelvomod/decision/feel/FeelExpression.h"
#include "kelvomod/decision/tables/UnaryTest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Value;

struct InputEntry {
  // Any test matches, inverted when negated (a not(...) entry).
  bool matches(const Value& input) const;

  std::vector<UnaryTest> tests;
  bool negated = false;
};

// The kinds of a constant output entry.
namespace outputentry {
inline constexpr std::int32_t empty = 0;
inline constexpr std::int32_t boolean = 1;
inline constexpr std::int32_t number = 2;
}  // namespace outputentry

struct OutputEntry {
  std::wstring text;                            // a text output; empty when the output is no text
  double number = 0;                            // a number output, or a boolean one as 0 or 1
  std::int32_t entryType = outputentry::empty;  // any other value: text when text is set
  std::optional<FeelExpression> expression;     // when set, the output is its value
};

struct DecisionRule {
  // Entry i matches input i for every input; the caller checks that the
  // rule has count input entries.
  bool matchesInputs(std::int32_t count, const Value* inputs) const;

  std::vector<InputEntry> inputEntries;
  std::vector<OutputEntry> outputEntries;
};

}  // namespace kelvo
