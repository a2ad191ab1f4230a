/*
 * Cuts a name at its first bracket and resolves the index words in turn, trying the enclosing
 * loops before the table, so a loop index hides a symbol of the same name.
 */
#include "kelvomod/model/CHeaderManager.h"
#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/runtime/SymbolTable.h"

namespace kelvo {

bool SymbolTable::splitIndexedName(const std::wstring& text, std::wstring& base,
                                   const CJCodeObj* statement, std::vector<Symbol*>& symbols) {
  symbols.clear();
  const std::size_t bracket = text.find(L'[');
  if (bracket == std::wstring::npos) {
    base = text;
    return true;
  }
  // For x[i,k] the base is x, and the index reader receives [i,k] with its bracket.
  base = text.substr(0, bracket);
  CIndexManager indexNames(std::wstring_view(text).substr(bracket));
  std::wstring name;
  do {
    if (!indexNames.nextWord(name)) break;
    Symbol* symbol = statement ? CJCodeObj::findLoopIndex(statement, name) : nullptr;
    if (!symbol) symbol = find(name);
    if (!symbol) {
      symbols.clear();
      return false;
    }
    symbols.push_back(symbol);
  } while (indexNames.nextIndex());
  return !symbols.empty() || indexNames.taken();
}

}  // namespace kelvo
