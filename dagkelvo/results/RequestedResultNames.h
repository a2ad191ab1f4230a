#pragma once
// Matching the names of a model element against the results a stage's model
// asks for (entries such as "x", "x.finalValue", "A[1]" or
// "Sheet1!$B$2"). Names compare without regard to case. An absent list asks
// for everything.

#include "dagkelvo/results/NameSet.h"
#include "dagkelvo/results/RequestedNameIndex.h"
#include "platform/pellum/StringVector.h"

#include <string>

namespace DAG::Kelvo {

// The output name of name as the list spells it: the head (before the first
// ".") of an entry equal to name; else the part before "[" of an entry;
// else the head of an entry equal to name once "$" and everything up to "!"
// are dropped from both. Empty when no entry matches; name itself when the
// list is absent.
std::wstring resolveRequestedName(const Vexaro::StringVector* requested, const std::wstring& name);

// The first non-empty resolveRequestedName over the set in its order.
std::wstring findFirstMapped(const Vexaro::StringVector* requested, const NameSet& names);

// True when the list is absent or an entry begins with name.
bool isListedResult(const std::wstring& name, const Vexaro::StringVector* requested);

// An element equal to text, or beginning with it when prefix is set.
bool containsNoCase(const NameSet& names, const std::wstring& text, bool prefix);
// Removes the first such element.
void eraseFirstNoCase(NameSet& names, const std::wstring& text, bool prefix);

// The results asked of one element: the second piece of each binding text
// that cuts at "." (outside parentheses) into exactly two pieces whose first
// is the element's name; then, when includeOwn is set, the results the model
// lists for the element itself.
NameSet collectResultNames(const std::vector<std::wstring>& elementResults,
                           const std::wstring& elementName, const Vexaro::StringVector* bindings,
                           bool includeOwn);
// The same over bindings indexed once for many elements.
NameSet collectResultNames(const std::vector<std::wstring>& elementResults,
                           const std::wstring& elementName, const RequestedNameIndex& bindings,
                           bool includeOwn);

}  // namespace DAG::Kelvo
