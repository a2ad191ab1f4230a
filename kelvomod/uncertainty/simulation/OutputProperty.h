#pragma once
// The output properties that a QorOutput call attaches to its formula: the
// six-sigma numbers, the convergence numbers, and the date and discrete
// flags (accepted, not kept).

namespace kelvo {

class Value;
struct FormulaEntry;

// Reads one property argument into the entry; false without an entry, for
// an error value, or for an array that is no output property. A value that
// is no array is accepted and changes nothing.
bool readOutputProperty(const Value& argument, FormulaEntry* entry);

}  // namespace kelvo
