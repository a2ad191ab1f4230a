#pragma once
// The symbol of a formula constant (a number, an array constant, a boolean
// or error literal): named by the constant's token text, and standing for
// exactly one constant. Texts such as "%g" number texts or cut array texts
// can spell several constants; the first constant met keeps the plain
// name, each other one gets the name with "#2", "#3", ... appended.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvo {

class SymbolTable;
class Symbol;
class Value;

// Same kind and same datum, exactly: numbers by their bits (0 and -0
// differ), texts by every character, arrays by their shape and each
// element. Kinds that a constant never has compare unequal.
bool isSameConstant(const Value& a, const Value& b);

// The symbols under the plain names of the constants one compiler has met,
// by their text, so that a constant met again is reached without a search
// of the symbol tree; so is the numbered symbol of the text found last (a
// literal 7 beside the cells' number 7, which took the plain name). A
// symbol never moves, and the table lets go of its symbols only all at
// once, which changes its contents stamp: a stamp other than the one the
// symbols were remembered under (another table, or this one emptied since)
// makes it forget them before it looks.
class ConstantSymbols {
 public:
  // The symbol that holds exactly this constant, found under the text or
  // created for it; null when the table can hand out no more symbols.
  Symbol* find(SymbolTable& symbols, const std::wstring& text, const Value& value);
  // The symbol of a number that a cell holds: as find gives it for the
  // number's shortest text, remembered by the number's bits, so that a
  // number met again needs neither its text nor a search.
  Symbol* findCellNumber(SymbolTable& symbols, const Value& value);
  void clear();

 private:
  // Forgets the symbols of another table, or of this one before it was
  // emptied.
  void followTable(const SymbolTable& symbols);

  std::uint64_t tableStamp_ = 0;  // the contents stamp of the symbols' table
  // The symbol of a plain name, and the numbered symbol found last for a
  // constant that the plain one did not hold.
  struct Named {
    Symbol* plain = nullptr;
    Symbol* numbered = nullptr;
  };
  // Constant texts are a few characters long: hashed and compared in
  // place, character by character, without a library call.
  struct TextHash {
    std::size_t operator()(std::wstring_view text) const noexcept;
  };
  struct TextEqual {
    bool operator()(std::wstring_view a, std::wstring_view b) const noexcept;
  };
  // By the plain symbol's own name, which stays where it is while the
  // symbol lives.
  std::unordered_map<std::wstring_view, Named, TextHash, TextEqual> plain_;
  std::unordered_map<std::uint64_t, Symbol*> cellNumbers_;  // by the number's bits
};

}  // namespace kelvo
