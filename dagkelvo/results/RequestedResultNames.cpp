#include "dagkelvo/results/RequestedResultNames.h"

#include "dagkelvo/results/LocaleCase.h"
#include "kelvomod/runtime/TextPieces.h"

namespace DAG::Kelvo {
namespace {

std::wstring before(const std::wstring& text, wchar_t separator) {
  return text.substr(0, text.find(separator));
}

// The form of a cell address that is compared: without "$", and after the
// first "!" when there is one.
std::wstring addressForm(const std::wstring& text) {
  std::wstring plain;
  for (const wchar_t c : text)
    if (c != L'$') plain.push_back(c);
  const std::size_t bang = plain.find(L'!');
  return bang == std::wstring::npos ? plain : plain.substr(bang + 1);
}

bool beginsNoCase(const std::wstring& text, const std::wstring& start) {
  return text.size() >= start.size() && sameIgnoringCase(text.substr(0, start.size()), start);
}

bool matchesNoCase(const std::wstring& element, const std::wstring& text, bool prefix) {
  return prefix ? beginsNoCase(element, text) : sameIgnoringCase(element, text);
}

}  // namespace

std::wstring resolveRequestedName(const Vexaro::StringVector* requested, const std::wstring& name) {
  if (!requested) return name;
  for (const auto& entry : *requested)
    if (sameIgnoringCase(before(entry, L'.'), name)) return before(entry, L'.');
  for (const auto& entry : *requested)
    if (sameIgnoringCase(before(entry, L'['), name)) return before(entry, L'[');
  const std::wstring nameForm = addressForm(name);
  for (const auto& entry : *requested)
    if (sameIgnoringCase(addressForm(before(entry, L'.')), nameForm)) return before(entry, L'.');
  return L"";
}

std::wstring findFirstMapped(const Vexaro::StringVector* requested, const NameSet& names) {
  for (const auto& name : names) {
    std::wstring mapped = resolveRequestedName(requested, name);
    if (!mapped.empty()) return mapped;
  }
  return L"";
}

bool isListedResult(const std::wstring& name, const Vexaro::StringVector* requested) {
  if (!requested) return true;
  for (const auto& entry : *requested)
    if (beginsNoCase(entry, name)) return true;
  return false;
}

bool containsNoCase(const NameSet& names, const std::wstring& text, bool prefix) {
  for (const auto& element : names)
    if (matchesNoCase(element, text, prefix)) return true;
  return false;
}

void eraseFirstNoCase(NameSet& names, const std::wstring& text, bool prefix) {
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (matchesNoCase(*it, text, prefix)) {
      names.erase(it);
      return;
    }
  }
}

NameSet collectResultNames(const std::vector<std::wstring>& elementResults,
                           const std::wstring& elementName, const Vexaro::StringVector* bindings,
                           bool includeOwn) {
  NameSet names;
  if (bindings) {
    for (const auto& binding : *bindings) {
      const std::vector<std::wstring> pieces = kelvo::cutAtEvery(binding, L'.');
      if (pieces.size() == 2 && sameIgnoringCase(pieces[0], elementName)) names.insert(pieces[1]);
    }
  }
  if (includeOwn)
    for (const auto& result : elementResults) names.insert(result);
  return names;
}

}  // namespace DAG::Kelvo
