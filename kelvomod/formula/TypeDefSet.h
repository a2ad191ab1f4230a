#pragma once
// The declared types of a run, owned by the context: the 15 built-in types
// first, then the types the model readers define.

#include "kelvomod/formula/TypeDef.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kelvo {

class TypeDefSet {
 public:
  // The set of the built-in types, in this order: boolean, number, string,
  // text, array, array/boolean, array/number, array/string, dataset,
  // fittedModel, date, time, dateTime, duration, any.
  TypeDefSet();
  TypeDefSet(const TypeDefSet&) = delete;
  TypeDefSet& operator=(const TypeDefSet&) = delete;

  // Appends a type and returns it.
  TypeDef& add(std::unique_ptr<TypeDef> type);

  // The first type whose name equals name ignoring case; null for an empty
  // name or when there is none.
  TypeDef* findComponent(std::wstring_view name) const;
  // The first collection type whose name or baseName equals name ignoring
  // case; null for an empty name or when there is none.
  TypeDef* findCollectionType(std::wstring_view name) const;

  // Whether value conforms to type.
  static bool checkValue(const TypeDef& type, const Value& value);
  // Whether itemType is the item type of the collection type listType; a
  // missing item type is accepted.
  static bool validate(const TypeDef* listType, const TypeDef* itemType);

  std::vector<std::unique_ptr<TypeDef>> types;
};

}  // namespace kelvo
