#include "kelvomod/formula/ConstantSymbol.h"

#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstring>

namespace kelvo {
namespace {

bool sameNumberBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A symbol that nothing has given a value or a formula yet.
bool isUnclaimed(const Symbol& s) { return s.value.kind == kind::empty && !s.definesFormula(); }

// Gives s the constant when nothing has claimed s yet or s holds exactly
// that constant already; s is marked used as a plain look-up marks it.
bool holdsConstant(Symbol& s, const Value& value) {
  SymbolTable::noteUse(&s);
  if (!isUnclaimed(s) && !isSameConstant(s.value, value)) return false;
  s.value.assign(value);
  return true;
}

// The symbol of the constant among the numbered names "text#2", "text#3",
// ..., once the symbol of the plain name holds another constant.
Symbol* numberedConstantSymbol(SymbolTable& symbols, const std::wstring& text, const Value& value) {
  for (std::int32_t n = 2;; ++n) {
    // One search: a symbol made here is unclaimed.
    Symbol* s = symbols.findOrInsert(text + L'#' + std::to_wstring(n));
    if (!s) return nullptr;
    if (holdsConstant(*s, value)) return s;
  }
}

}  // namespace

bool isSameConstant(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  if (isScalarNumberKind(a.kind) || a.kind == kind::error)
    return sameNumberBits(a.number, b.number);
  if (a.kind == kind::text) return a.text == b.text;
  if (a.kind != kind::array || !a.array || !b.array) return false;
  const ValueArray& x = *a.array;
  const ValueArray& y = *b.array;
  if (x.rows != y.rows || x.columns != y.columns) return false;
  for (std::int32_t r = 0; r < x.rows; ++r)
    for (std::int32_t c = 0; c < x.columns; ++c)
      if (!isSameConstant(x.at(r, c), y.at(r, c))) return false;
  return true;
}

Symbol* ConstantSymbols::find(SymbolTable& symbols, const std::wstring& text, const Value& value) {
  if (tableStamp_ != symbols.contentsStamp()) {
    plain_.clear();
    tableStamp_ = symbols.contentsStamp();
  }
  Symbol*& plain = plain_[text];
  if (!plain) {
    plain = symbols.findOrInsert(text);
    if (!plain) {
      plain_.erase(text);
      return nullptr;
    }
  }
  return holdsConstant(*plain, value) ? plain : numberedConstantSymbol(symbols, text, value);
}

void ConstantSymbols::clear() {
  tableStamp_ = 0;
  plain_.clear();
}

}  // namespace kelvo
