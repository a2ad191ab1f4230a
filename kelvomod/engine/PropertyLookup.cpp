/*
 * Looks up properties with one tolerant search, the exact key first and then its ASCII lower-cased
 * form, and gives callers a shared empty text or a quiet NaN on a miss.
 */
#include "kelvomod/engine/PropertyLookup.h"

#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/NumericConstants.h"

namespace Vexaro::Kelvo {
namespace {

template <class Table>
const typename Table::mapped_type* findEngineProperty(const Table& table, const std::wstring& key) {
  auto found = table.find(key);
  // Only the requested key is folded: "MaxDepth" finds a stored "maxdepth", but "maxdepth" does
  // not find a stored "MaxDepth".
  if (found == table.end()) found = table.find(kelvo::lowerAscii(key));
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace

const std::wstring& emptyText() {
  static const std::wstring empty;
  return empty;
}

const std::wstring& stringProperty(const TextPropertyTable& table, const std::wstring& key) {
  const std::wstring* value = findEngineProperty(table, key);
  return value ? *value : emptyText();
}

double numberProperty(const NumberPropertyTable& table, const std::wstring& key) {
  const double* value = findEngineProperty(table, key);
  return value ? *value : kelvo::QUIET_NAN;
}

}  // namespace Vexaro::Kelvo
