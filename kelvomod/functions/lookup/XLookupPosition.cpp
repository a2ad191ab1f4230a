#include "kelvomod/functions/lookup/XLookupPosition.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/arguments/WildcardPattern.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

constexpr int kXNotComparable = 2;

// -1, 0 or 1 as the element orders against the lookup value; kXNotComparable
// for another kind family or NaN.
int orderAgainstLookup(const Value& lookup, const Value& e) {
  if (lookup.kind == kind::text && e.kind == kind::text) {
    const int c = compareFoldedAtoZ(e.text, lookup.text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (isSearchNumberKind(lookup.kind) && isSearchNumberKind(e.kind)) {
    if (std::isnan(e.number) || std::isnan(lookup.number)) return kXNotComparable;
    return e.number < lookup.number ? -1 : e.number > lookup.number ? 1 : 0;
  }
  return kXNotComparable;
}

bool matchesInFirstPass(const Value& lookup, const Value& e, std::int32_t matchMode) {
  if (lookup.kind == kind::text && e.kind == kind::text && matchMode == 2)
    return xlookupWildcardMatch(lookup, e);
  return orderAgainstLookup(lookup, e) == 0;
}

const VectorValue* xlookupTrialsOf(const Value& v) {
  if (v.kind != kind::trialVector) return nullptr;
  const auto* trials = dynamic_cast<const VectorValue*>(v.payload.get());
  return trials && trials->isUsable() ? trials : nullptr;
}

// Trial t of a trial vector as a number Value (NaN beyond its trials).
void setTrialNumber(Value& out, const VectorValue* trials, std::int32_t t) {
  out.setNumber(trials && t <= trials->count ? trials->element(t)
                                             : std::numeric_limits<double>::quiet_NaN());
}

// The elements of the line; with a trial above 0, trial-vector elements
// read as their number of that trial.
class XLine {
 public:
  XLine(const Value& line, bool vertical, std::int32_t trial = 0)
      : line_(line), vertical_(vertical), trial_(trial) {
    const bool isArray = line.kind == kind::array && line.array;
    length = !isArray ? 1 : vertical ? line.array->rows : line.array->columns;
  }
  const Value& raw(std::int32_t i) const {
    if (line_.kind != kind::array || !line_.array) return line_;
    return vertical_ ? line_.array->at(i, 0) : line_.array->at(0, i);
  }
  const Value& operator[](std::int32_t i) const {
    const Value& e = raw(i);
    if (trial_ == 0 || e.kind != kind::trialVector) return e;
    setTrialNumber(trialElement_, xlookupTrialsOf(e), trial_);
    return trialElement_;
  }
  std::int32_t length = 0;

 private:
  const Value& line_;
  bool vertical_;
  std::int32_t trial_;
  mutable Value trialElement_;
};

// The search over one view of the line. metTrials, when given, is set when
// the first pass passed over a trial-vector element.
std::int32_t scanXLine(const Value& lookup, const XLine& elements, std::int32_t matchMode,
                       std::int32_t searchMode, bool orderedText, bool* metTrials) {
  const std::int32_t n = elements.length;
  const bool forward = searchMode > 0;
  const std::int32_t first = forward ? 0 : n - 1;
  const std::int32_t step = forward ? 1 : -1;
  std::int32_t position = 0;
  for (std::int32_t i = first; i >= 0 && i < n; i += step) {
    const Value& e = elements[i];
    if (e.kind == kind::dimArray) {
      if (lookup.context) lookup.context->setError(kErrorVectorEvaluation);
      return 0;
    }
    if (metTrials && e.kind == kind::trialVector) *metTrials = true;
    if (matchesInFirstPass(lookup, e, matchMode)) {
      position = i + 1;
      break;
    }
  }
  if (matchMode != 1 && matchMode != -1) return position;
  if (position != 0 && !(orderedText && lookup.kind == kind::text)) return position;
  // The ordered pass: the element met either is taken or names its
  // neighbour on the side that the scan came from.
  const bool takesMet = (matchMode == 1) == forward;
  for (std::int32_t i = first; i >= 0 && i < n; i += step) {
    const int order = orderAgainstLookup(lookup, elements[i]);
    if (order == kXNotComparable) continue;
    const int beyond = forward ? 1 : -1;
    if (takesMet ? (order == beyond || order == 0) : order == beyond) {
      const std::int32_t p = takesMet ? i + 1 : i + 1 - step;
      return p >= 1 && p <= n ? p : position;
    }
  }
  // Off the line: the neighbour below everything scanned forward is the
  // last element, the one above everything scanned in reverse the first.
  if (!takesMet && n > 0) return forward ? n : 1;
  return position;
}

// The trial count of the search: the lookup value's, else that of the
// line's first trial-vector element.
std::int32_t xlookupTrialCount(const VectorValue* lookupTrials, const XLine& elements) {
  if (lookupTrials) return lookupTrials->count;
  for (std::int32_t i = 0; i < elements.length; ++i)
    if (const VectorValue* trials = xlookupTrialsOf(elements.raw(i))) return trials->count;
  return 0;
}

}  // namespace

bool xlookupWildcardMatch(const Value& pattern, const Value& candidate) {
  return wildcardMatchesExactCase(candidate.text, pattern.text);
}

std::int32_t xlookupPosition(const Value& lookup, const Value& line, bool vertical,
                             std::int32_t matchMode, std::int32_t searchMode, bool orderedText,
                             TrialPositions* trialPositions, bool* dimensioned) {
  if (trialPositions) trialPositions->clear();
  if (dimensioned) *dimensioned = false;
  const VectorValue* lookupTrials = xlookupTrialsOf(lookup);
  bool metTrials = false;
  const XLine elements(line, vertical);
  if (lookup.kind == kind::dimArray) {
    const auto* lookupElements = dynamic_cast<const DimArrayValue*>(lookup.payload.get());
    if (!trialPositions || !lookupElements || !lookupElements->isUsable()) return 0;
    // Each element is searched as a number; trial-vector elements of the
    // line compare with none of them.
    trialPositions->assign(static_cast<std::size_t>(lookupElements->count), 0);
    if (dimensioned) *dimensioned = true;
    Value elementLookup(lookup.context);
    for (std::int32_t j = 0; j < lookupElements->count; ++j) {
      elementLookup.setNumber(lookupElements->data[static_cast<std::size_t>(j)]);
      (*trialPositions)[static_cast<std::size_t>(j)] =
          scanXLine(elementLookup, elements, matchMode, searchMode, orderedText, nullptr);
    }
    return 0;
  }
  if (!lookupTrials) {
    const std::int32_t position =
        scanXLine(lookup, elements, matchMode, searchMode, orderedText, &metTrials);
    if (!metTrials || !trialPositions || !isScalarNumberKind(lookup.kind)) return position;
  } else if (!trialPositions) {
    return 0;
  }
  const std::int32_t n = xlookupTrialCount(lookupTrials, elements);
  trialPositions->assign(static_cast<std::size_t>(n) + 1, 0);
  (*trialPositions)[0] = n;
  Value trialLookup;
  if (!lookupTrials) trialLookup.assign(lookup);
  for (std::int32_t t = 1; t <= n; ++t) {
    if (lookupTrials) setTrialNumber(trialLookup, lookupTrials, t);
    const XLine trialElements(line, vertical, t);
    (*trialPositions)[static_cast<std::size_t>(t)] =
        scanXLine(trialLookup, trialElements, matchMode, searchMode, orderedText, nullptr);
  }
  return 0;
}

}  // namespace kelvo
