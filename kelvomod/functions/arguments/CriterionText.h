#pragma once
// The parts of a text criterion of the conditional aggregates ("<=5",
// "<>x", "=a*", "apple"): its comparison operator and its operand, and the
// conversion of a text to the number it is compared as.

#include <optional>
#include <string_view>

namespace kelvo {

class Context;

enum class CriterionOperator { equal, notEqual, less, atMost, greater, atLeast };

struct TextCriterion {
  CriterionOperator op;
  std::wstring_view operand;
};

// The leading operator of the text (equal when it has none) and the rest.
TextCriterion parseCriterion(std::wstring_view text);

// The number of a text converted by the workbook host in the automatic
// way; none when it does not convert to a scalar (kinds 0 to 4).
std::optional<double> convertedNumber(std::wstring_view text, Context* context);

}  // namespace kelvo
