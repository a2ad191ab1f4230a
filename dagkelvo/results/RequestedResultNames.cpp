/*
 * Wraps the indexed name lookups as single calls and gathers the results asked of one element. The
 * functions that take a plain list build an index for that one call, so code that handles many
 * elements should build a RequestedNameIndex once and pass it to the matching collectResultNames
 * overload.
 */
#include "dagkelvo/results/RequestedResultNames.h"

#include "dagkelvo/results/ListedResultIndex.h"
#include "dagkelvo/results/LocaleCase.h"
#include "dagkelvo/results/RequestedNameIndex.h"

namespace DAG::Kelvo {
namespace {

bool beginsNoCase(const std::wstring& text, const std::wstring& start) {
  // The size check spares the copy when text is too short to begin with start.
  return text.size() >= start.size() && sameIgnoringCase(text.substr(0, start.size()), start);
}

bool matchesNoCase(const std::wstring& element, const std::wstring& text, bool prefix) {
  return prefix ? beginsNoCase(element, text) : sameIgnoringCase(element, text);
}

}  // namespace

std::wstring resolveRequestedName(const Vexaro::StringVector* requested, const std::wstring& name) {
  return RequestedNameIndex(requested).resolve(name);
}

std::wstring findFirstMapped(const Vexaro::StringVector* requested, const NameSet& names) {
  return RequestedNameIndex(requested).findFirstMapped(names);
}

bool isListedResult(const std::wstring& name, const Vexaro::StringVector* requested) {
  return ListedResultIndex(requested).lists(name);
}

bool containsNoCase(const NameSet& names, const std::wstring& text, bool prefix) {
  for (const auto& element : names)
    if (matchesNoCase(element, text, prefix)) return true;
  return false;
}

void eraseFirstNoCase(NameSet& names, const std::wstring& text, bool prefix) {
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (matchesNoCase(*it, text, prefix)) {
      // Erasing invalidates the iterator, so the function returns at once. With prefix set,
      // further elements that begin with text stay in the set.
      names.erase(it);
      return;
    }
  }
}

NameSet collectResultNames(const std::vector<std::wstring>& elementResults,
                           const std::wstring& elementName, const RequestedNameIndex& bindings,
                           bool includeOwn) {
  NameSet names;
  // Results from the bindings are taken whatever includeOwn says. An absent list adds none, so
  // without includeOwn the set then stays empty.
  for (const auto& result : bindings.resultsOf(elementName)) names.insert(result);
  if (includeOwn)
    for (const auto& result : elementResults) names.insert(result);
  return names;
}

NameSet collectResultNames(const std::vector<std::wstring>& elementResults,
                           const std::wstring& elementName, const Vexaro::StringVector* bindings,
                           bool includeOwn) {
  return collectResultNames(elementResults, elementName, RequestedNameIndex(bindings), includeOwn);
}

}  // namespace DAG::Kelvo
