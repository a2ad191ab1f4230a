#pragma once
// The match routine behind HLOOKUP, VLOOKUP, LOOKUP and MATCH: the 1-based
// position of a lookup value along the first column (vertical) or first
// row of a table, 0 when it is not found.
//
// Match type 0 finds the first equal element; 1 the last element not
// greater than the lookup value (data sorted ascending); -1 the last
// element not less than it (data sorted descending); any other type finds
// an equal element only. Numbers, booleans, empty and missing values and
// errors compare by their number (NaN equals nothing); texts with texts,
// ignoring the case of A to Z. Both passes are linear scans.
//
// A trial-vector lookup value, or trial-vector elements, give one position
// per trial in trialPositions (entry 0 the trial count, entries 1 to count
// the positions); the routine allocates it when it is empty, and reuses it
// as it is otherwise. A dimensioned lookup value gives one position per
// element against the scalar elements of the line (entries 0 to count - 1,
// no count entry), and *dimensioned tells that layout apart. A dimensioned
// table element records error 42 and ends the routine.

#include <cstdint>
#include <vector>

namespace kelvo {

class Value;

void lookupPosition(const Value& lookup, const Value& table, bool vertical, int matchType,
                    int& position, bool orderedText,
                    std::vector<std::int32_t>* trialPositions = nullptr,
                    bool* dimensioned = nullptr);

}  // namespace kelvo
