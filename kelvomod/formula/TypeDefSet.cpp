/*
 * Holds the declared types in one list and decides whether a value conforms to one of them.
 * checkValue sends collection types to checkCollection and others to checkScalar first; only when
 * that leaves the base unhandled does it try fitted models, arrays and data sets, typed arrays and
 * finally records. The two lookups scan the list from the front, so the built-in types added by
 * the constructor are met before later ones.
 */
#include "kelvomod/formula/TypeDefSet.h"

#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/runtime/ValueKind.h"

#include <utility>

namespace kelvo {
namespace {

bool isBooleanKind(ValueKind k) { return k == kind::boolean; }
// A range test over contiguous kinds, so array/number also accepts empty and boolean elements.
bool isNumberLikeKind(ValueKind k) { return k >= kind::empty && k <= kind::number; }
bool isTextKind(ValueKind k) { return k == kind::text; }

// The element test of the typed array types; null for any other base.
bool (*arrayElementTest(std::wstring_view baseName))(ValueKind) {
  if (equalsFoldedAtoZ(baseName, L"array/boolean")) return isBooleanKind;
  if (equalsFoldedAtoZ(baseName, L"array/number")) return isNumberLikeKind;
  if (equalsFoldedAtoZ(baseName, L"array/string")) return isTextKind;
  return nullptr;
}

// Every element of an array passes the test; a non-array value passes when
// its own kind does.
bool everyElement(const Value& value, bool (*test)(ValueKind)) {
  if (value.kind != kind::array) return test(value.kind);
  // A value marked as an array but holding none fails every element test.
  if (!value.array) return false;
  const ValueArray& a = *value.array;
  // One test answers for the whole packed array, whose elements count as numbers: array/number
  // accepts it, array/boolean and array/string do not.
  if (a.isPacked()) return test(kind::number);
  Value scratch;
  for (std::int32_t r = 0; r < a.rows; ++r)
    for (std::int32_t c = 0; c < a.columns; ++c)
      if (!test(a.read(r, c, scratch).kind)) return false;
  return true;
}

// A record: a single-column array with one row per component, each row
// passing the scalar check of its component.
bool checkRecord(const TypeDef& type, const Value& value) {
  if (value.kind != kind::array || !value.array) return false;
  const ValueArray& a = *value.array;
  // A record of three components needs three rows in one column, the transpose of a collection's
  // row, where components are columns.
  if (a.columns != 1 || a.rows != static_cast<std::int32_t>(type.components.size())) return false;
  for (std::int32_t r = 0; r < a.rows; ++r) {
    bool handled = false;
    if (!type.components[static_cast<std::size_t>(r)]->checkScalar(a.at(r, 0), handled))
      return false;
  }
  return true;
}

}  // namespace

TypeDefSet::TypeDefSet() {
  for (const wchar_t* name : kBuiltinTypeNames) add(std::make_unique<TypeDef>(name));
}

TypeDef& TypeDefSet::add(std::unique_ptr<TypeDef> type) {
  // The list stores pointers, so the returned reference stays valid when later additions make the
  // vector grow.
  types.push_back(std::move(type));
  return *types.back();
}

TypeDef* TypeDefSet::findComponent(std::wstring_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& t : types)
    if (equalsFoldedAtoZ(t->name, name)) return t.get();
  return nullptr;
}

TypeDef* TypeDefSet::findCollectionType(std::wstring_view name) const {
  if (name.empty()) return nullptr;
  // Name and base are tested together for each type, so an earlier type matching by base wins over
  // a later one matching by name.
  for (const auto& t : types)
    if (t->isCollection && (equalsFoldedAtoZ(t->name, name) || equalsFoldedAtoZ(t->baseName, name)))
      return t.get();
  return nullptr;
}

bool TypeDefSet::checkValue(const TypeDef& type, const Value& value) {
  if (type.isCollection) return type.checkCollection(value);
  bool handled = false;
  // A false result is final, whereas true counts only when handled is set.
  if (!type.checkScalar(value, handled)) return false;
  if (handled) return true;
  const std::wstring& base = type.baseName;
  if (equalsFoldedAtoZ(base, L"fittedModel")) return value.kind == kind::text;
  if (equalsFoldedAtoZ(base, L"array") || equalsFoldedAtoZ(base, L"dataset"))
    return value.kind == kind::array;
  if (auto test = arrayElementTest(base)) return everyElement(value, test);
  // Bases matched by none of the tests above, including an empty one, are checked as records.
  return checkRecord(type, value);
}

bool TypeDefSet::validate(const TypeDef* listType, const TypeDef* itemType) {
  if (!itemType) return true;
  if (!listType || !listType->isCollection || itemType->isCollection) return false;
  if (!equalsFoldedAtoZ(listType->language, itemType->language)) return false;
  // A list based directly on the item type is accepted here without comparing components.
  if (listType->baseName == itemType->name) return true;
  if (listType->components.size() != itemType->components.size()) return false;
  // Components are paired by position, so the same differently named parts in another order do not
  // match.
  for (std::size_t i = 0; i < listType->components.size(); ++i) {
    const TypeDef& a = *listType->components[i];
    const TypeDef& b = *itemType->components[i];
    if (!equalsFoldedAtoZ(a.name, b.name) || !equalsFoldedAtoZ(a.baseName, b.baseName))
      return false;
  }
  return true;
}

}  // namespace kelvo
