#pragma once
// Declared types that assignments into a Value must satisfy. A Value only
// points at its declared type; the type checks complete the class.

namespace kelvo {

class TypeDef;

}  // namespace kelvo
