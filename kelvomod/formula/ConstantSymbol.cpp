#include "kelvomod/formula/ConstantSymbol.h"

#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <charconv>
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
Symbol* numberedConstantSymbol(SymbolTable& symbols, std::wstring_view text, const Value& value) {
  for (std::int32_t n = 2;; ++n) {
    // One search: a symbol made here is unclaimed.
    Symbol* s = symbols.findOrInsert(std::wstring(text) + L'#' + std::to_wstring(n));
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

// FNV-1a over the characters.
std::size_t ConstantSymbols::TextHash::operator()(std::wstring_view text) const noexcept {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const wchar_t c : text) {
    hash ^= static_cast<std::uint32_t>(c);
    hash *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(hash);
}

bool ConstantSymbols::TextEqual::operator()(std::wstring_view a,
                                            std::wstring_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void ConstantSymbols::followTable(const SymbolTable& symbols) {
  if (tableStamp_ == symbols.contentsStamp()) return;
  plain_.clear();
  cellNumbers_.clear();
  tableStamp_ = symbols.contentsStamp();
}

Symbol* ConstantSymbols::find(SymbolTable& symbols, const std::wstring& text, const Value& value) {
  followTable(symbols);
  auto known = plain_.find(text);
  if (known == plain_.end()) {
    Symbol* plain = symbols.findOrInsert(text);
    if (!plain) return nullptr;
    known = plain_.emplace(plain->name.view(), Named{plain, nullptr}).first;
  }
  Named& named = known->second;
  if (holdsConstant(*named.plain, value)) return named.plain;
  // Only the compiler gives constant symbols their values: the numbered
  // symbol found before still holds its constant, and no symbol numbered
  // lower has become free since.
  if (named.numbered && isSameConstant(named.numbered->value, value))
    return SymbolTable::noteUse(named.numbered);
  Symbol* numbered = numberedConstantSymbol(symbols, text, value);
  if (numbered) named.numbered = numbered;
  return numbered;
}

// The number's text is searched in the table itself: a cell's numbers are
// mostly met once, and the plain names keep only the texts met again.
Symbol* ConstantSymbols::findCellNumber(SymbolTable& symbols, const Value& value) {
  followTable(symbols);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value.number, sizeof bits);
  if (const auto known = cellNumbers_.find(bits); known != cellNumbers_.end()) {
    // Only the compiler gives constant symbols their values: one found
    // before still holds its number.
    if (isSameConstant(known->second->value, value)) return SymbolTable::noteUse(known->second);
  }
  char digits[32];
  const char* end = std::to_chars(digits, digits + sizeof digits, value.number).ptr;
  wchar_t wide[sizeof digits];
  const wchar_t* wideEnd = std::copy(static_cast<const char*>(digits), end, wide);
  const std::wstring_view text(wide, static_cast<std::size_t>(wideEnd - wide));
  Symbol* plain = symbols.findOrInsert(text);
  if (!plain) return nullptr;
  Symbol* symbol =
      holdsConstant(*plain, value) ? plain : numberedConstantSymbol(symbols, text, value);
  if (symbol) cellNumbers_.insert_or_assign(bits, symbol);
  return symbol;
}

void ConstantSymbols::clear() {
  tableStamp_ = 0;
  plain_.clear();
  cellNumbers_.clear();
}

}  // namespace kelvo
