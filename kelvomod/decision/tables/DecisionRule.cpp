/*
 * Matches inputs against a rule: the tests of an entry are tried until one matches, the entries
 * until one fails.
 */
#include "kelvomod/decision/tables/DecisionRule.h"

#include "kelvomod/runtime/Value.h"

namespace kelvo {

bool InputEntry::matches(const Value& input) const {
  bool any = false;
  for (const UnaryTest& test : tests) {
    if (matchesUnaryTest(input, test)) {
      any = true;
      break;
    }
  }
  // Without tests, any stays false, so only a negated entry matches then.
  return any != negated;
}

bool DecisionRule::matchesInputs(std::int32_t count, const Value* inputs) const {
  for (std::int32_t i = 0; i < count; ++i)
    if (!inputEntries[static_cast<std::size_t>(i)].matches(inputs[i])) return false;
  return true;
}

}  // namespace kelvo
