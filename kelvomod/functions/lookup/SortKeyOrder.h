#pragma once
// The order of key values in SORT, SORTBY and GROUPBY: numbers by value,
// then texts compared without the case of A to Z, then truth values (FALSE
// before TRUE), then errors by their codes; ascending or descending, with
// empty elements last either way.

namespace kelvo {

class Value;

// Whether the value can be a key: an empty element, a truth value, a
// number, a text or an error.
bool isSortKey(const Value& v);

// Whether the key a goes before the key b in the direction asked for.
bool sortsBefore(const Value& a, const Value& b, bool ascending);

}  // namespace kelvo
