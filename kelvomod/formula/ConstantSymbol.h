#pragma once
// The symbol of a formula constant (a number, an array constant, a boolean
// or error literal): named by the constant's token text, and standing for
// exactly one constant. Texts such as "%g" number texts or cut array texts
// can spell several constants; the first constant met keeps the plain
// name, each other one gets the name with "#2", "#3", ... appended.

#include <string>

namespace kelvo {

class SymbolTable;
class Symbol;
class Value;

// Same kind and same datum, exactly: numbers by their bits (0 and -0
// differ), texts by every character, arrays by their shape and each
// element. Kinds that a constant never has compare unequal.
bool isSameConstant(const Value& a, const Value& b);

// The symbol that holds exactly this constant, found under the text or
// created for it; null when the table can hand out no more symbols.
Symbol* constantSymbol(SymbolTable& symbols, const std::wstring& text, const Value& value);

}  // namespace kelvo
