/*
 * Sorts FEEL operator codes and gives their message texts, with no state of its own.
 */
#include "kelvomod/decision/feel/FeelOperator.h"

namespace kelvo {

// Codes 18 to 28 run without a gap, so a range test covers power to notEqual. Code 29 is the unary
// logicalNot, which is why the remaining operators are compared singly.
bool isFeelBinaryOperator(FeelOperator op) {
  return (op >= feelop::power && op <= feelop::notEqual) || op == feelop::logicalAnd ||
         op == feelop::logicalOr || op == feelop::in || op == feelop::instanceOf;
}

const wchar_t* feelOperatorText(FeelOperator op) {
  switch (op) {
    case feelop::power:
      return L"**";
    case feelop::multiply:
      return L"*";
    case feelop::divide:
      return L"/";
    case feelop::add:
      return L"+";
    case feelop::subtract:
      return L"-";
    case feelop::equal:
      return L"=";
    case feelop::less:
      return L"<";
    case feelop::greater:
      return L">";
    case feelop::lessEqual:
      return L"<=";
    case feelop::greaterEqual:
      return L">=";
    case feelop::notEqual:
      return L"!=";
    default:
      return L"";
  }
}

}  // namespace kelvo
