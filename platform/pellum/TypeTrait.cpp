/*
 * Holds the type names in one place and looks them up by type code.
 */
#include "platform/pellum/TypeTrait.h"

namespace Vexaro {

const WString TypeTrait<int>::name = L"int";
const WString TypeTrait<double>::name = L"double";
const WString TypeTrait<WString>::name = L"string";

const WString& typeNameOf(TypeCode code) {
  // Static, so the reference returned for EmptyType or an unknown code stays valid after the call.
  static const WString none;
  switch (code) {
    case IntegerType: return TypeTrait<int>::name;
    case NumberType: return TypeTrait<double>::name;
    case TextType: return TypeTrait<WString>::name;
    default: return none;
  }
}

}  // namespace Vexaro
