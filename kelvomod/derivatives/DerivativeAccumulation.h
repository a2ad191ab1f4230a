#pragma once
// A running sum of derivative payloads (gradients, kind 7, and Hessians,
// kind 10) added to in place: the sum the operator gives, without building
// it anew for every term, so that a sum of n terms costs the terms'
// entries instead of n copies of the growing total.

#include <cstddef>

namespace kelvo {

class Value;

// Adds v into total when total holds a gradient or a Hessian and v holds
// one of the same kind in the same storage (both dense over the same
// variables, or both sparse), or a plain number; not in the symbolic-text
// and recording modes. False, and nothing changed, for every other pair
// (which the operator then adds).
bool addDerivativesInPlace(Value& total, const Value& v);
// Adds the product of the number scale and v into total when both hold
// Hessians (kind 10) in the same storage, as addDerivativesInPlace adds
// the product the operator gives: its value and each of its entries scale
// times v's. False, and nothing changed, for every other pair.
bool addScaledDerivativesInPlace(Value& total, double scale, const Value& v);
// Makes room in a sparse sum's first derivatives for the entries of terms
// more terms of one variable each (no more than the sum's variables), so
// that the map is not rebuilt as it grows; the entries and their values do
// not change. Nothing for a dense sum and for what takes no terms in place.
void reserveDerivativeEntries(Value& total, std::size_t terms);

}  // namespace kelvo
