#pragma once
// The search of XLOOKUP and XMATCH along one line (a column or a row).
//
// Match modes: 0 exact, -1 exact or the next smaller element, 1 exact or the
// next larger element, 2 wildcard pattern (a text lookup value is the
// pattern, matched case-sensitively). Search modes: positive scans from the
// first element, negative from the last.
//
// The first pass looks for an equal element (texts ignore the case of A to
// Z, numbers, booleans, empty values and errors compare by their number).
// For match modes -1 and 1 an ordered pass follows when nothing was found,
// or always for a text lookup value when orderedText is set: scanning
// forward it stops at the first element not below the lookup value (mode 1
// takes it) or the first one above it (mode -1 takes the element before);
// scanning in reverse at the first element not above the lookup value (mode
// -1 takes it) or the first one below it (mode 1 takes the element after).
// An ordered pass that runs off the line gives the last element (forward,
// mode -1) or the first (reverse, mode 1), as every element lies on the
// side asked for; for the other two it, like a neighbour off the line,
// leaves the position of the first pass (0: not found).

//
// With trialPositions given, a trial-vector lookup value, or a number
// lookup value along a line holding trial-vector elements, is searched
// trial by trial, each trial as a number (trial-vector elements by their
// number of that trial): trialPositions receives the trial count and one
// position per trial, and the result is 0. A dimensioned lookup value is
// searched element by element, each element as a number: trialPositions
// receives one position per element (from entry 0, no count entry),
// *dimensioned is set, and the result is 0. Otherwise trialPositions is
// left empty.

#include "kelvomod/functions/lookup/TrialLookups.h"

#include <cstdint>

namespace kelvo {

class Value;

// 1-based position of the lookup value along the line, 0 when not found.
// An element of the dimensioned kind records error 42 and gives 0.
std::int32_t xlookupPosition(const Value& lookup, const Value& line, bool vertical,
                             std::int32_t matchMode, std::int32_t searchMode, bool orderedText,
                             TrialPositions* trialPositions = nullptr, bool* dimensioned = nullptr);

// Whether the candidate matches the pattern ("*" any run, "?" one
// character, "~" makes the next character literal), comparing characters by
// their code.
bool xlookupWildcardMatch(const Value& pattern, const Value& candidate);

}  // namespace kelvo
