#include "kelvomod/functions/lookup/LookupPosition.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

bool isComparableNumber(ValueKind k) { return isScalarNumberKind(k) || k == kind::error; }

const VectorValue* lookupTrialsOf(const Value& v) {
  if (v.kind != kind::trialVector) return nullptr;
  const auto* vector = dynamic_cast<const VectorValue*>(v.payload.get());
  return vector && vector->isUsable() ? vector : nullptr;
}

const DimArrayValue* lookupElementsOf(const Value& v) {
  if (v.kind != kind::dimArray) return nullptr;
  const auto* elements = dynamic_cast<const DimArrayValue*>(v.payload.get());
  return elements && elements->isUsable() ? elements : nullptr;
}

// Trial j of a trial vector, or the number of a scalar.
double numberOfTrial(const Value& v, const VectorValue* trials, std::int32_t j) {
  return trials && j <= trials->count ? trials->element(j) : v.number;
}

// How an element compares with the lookup value: -1 below, 0 equal, 1
// beyond it (greater), 2 not comparable (another family, or NaN).
int compareLookupElement(const Value& lookup, const Value& e) {
  if (lookup.kind == kind::text && e.kind == kind::text) {
    const int c = compareFoldedAtoZ(e.text, lookup.text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (isComparableNumber(lookup.kind) && isComparableNumber(e.kind)) {
    if (std::isnan(e.number) || std::isnan(lookup.number)) return 2;
    return e.number < lookup.number ? -1 : e.number > lookup.number ? 1 : 0;
  }
  return 2;
}

class LookupScan {
 public:
  LookupScan(const Value& lookup, const Value& table, bool vertical, int matchType, int& position,
             std::vector<std::int32_t>* trials)
      : lookup_(lookup),
        table_(table),
        vertical_(vertical),
        matchType_(matchType),
        position_(position),
        trials_(trials),
        lookupTrials_(lookupTrialsOf(lookup)),
        lookupElements_(lookupElementsOf(lookup)),
        firstEntry_(lookupElements_ ? 0 : 1),
        scratch_(table.context) {
    if (table.kind == kind::array && table.array)
      n_ = vertical ? table.array->rows : table.array->columns;
    else
      n_ = 1;
  }

  std::int32_t length() const { return n_; }

  const Value& element(std::int32_t i) const {
    if (table_.kind != kind::array || !table_.array) return table_;
    return vertical_ ? table_.array->read(i, 0, scratch_) : table_.array->read(0, i, scratch_);
  }

  // The exact pass; false when the routine ends with a recorded error.
  bool exactPass() {
    for (std::int32_t i = 0; i < n_; ++i) {
      const Value& e = element(i);
      const int comparison =
          lookup_.kind == kind::trialVector ? 2 : compareLookupElement(lookup_, e);
      if (comparison == 0) {
        position_ = i + 1;
        if (matchType_ == 1)
          while (position_ < n_ && compareLookupElement(lookup_, element(position_)) == 0)
            ++position_;
        return true;
      }
      if (comparison != 2) continue;
      if (!trials_) {
        if (e.kind == kind::dimArray) return refuse(kErrorVectorEvaluation);
        continue;
      }
      if (!matchTrials(e, i)) return false;
    }
    return true;
  }

  // Whether the positions were laid out one per element of a dimensioned
  // lookup value.
  bool dimensioned() const { return lookupElements_ && trials_ && !trials_->empty(); }

  bool orderedPassNeeded(bool orderedText) const {
    if (!trials_ || trials_->empty())
      return position_ == 0 || (orderedText && lookup_.kind == kind::text);
    if (orderedText) return true;
    for (std::size_t j = firstEntry_; j < trials_->size(); ++j)
      if ((*trials_)[j] == 0) return true;
    return false;
  }

  // The ordered pass and its completion; false when the routine ends with
  // a recorded error.
  bool orderedPass() {
    const bool withTrials = trials_ && !trials_->empty();
    std::vector<bool> decided(withTrials ? trials_->size() : 0, false);
    if (withTrials) std::fill(trials_->begin() + firstEntry_, trials_->end(), 0);
    bool positionDecided = false;
    for (std::int32_t i = 0; i < n_; ++i) {
      const Value& e = element(i);
      if (!positionDecided && lookup_.kind != kind::trialVector &&
          isBeyond(compareLookupElement(lookup_, e))) {
        position_ = i;
        positionDecided = true;
        if (!withTrials) break;
      }
      if (!withTrials) continue;
      if (e.kind == kind::dimArray) return refuse(kErrorVectorEvaluation);
      if (!pairsWithTrials(e)) continue;
      for (std::size_t j = firstEntry_; j < trials_->size(); ++j) {
        if (decided[j]) continue;
        const auto t = static_cast<std::int32_t>(j);
        const double a = lookupNumber(t);
        const double b = elementNumber(e, t);
        if (matchType_ == 1 ? b > a : b < a) {
          (*trials_)[j] = i;
          decided[j] = true;
        }
      }
    }
    if (!positionDecided && position_ == 0) position_ = n_;
    for (std::size_t j = firstEntry_; j < decided.size(); ++j)
      if (!decided[j]) (*trials_)[j] = n_;
    return true;
  }

 private:
  bool isBeyond(int comparison) const {
    return (matchType_ == 1 && comparison == 1) || (matchType_ == -1 && comparison == -1);
  }

  // A lookup value of kinds up to 5 with an element of kinds up to 4 or 5,
  // at least one of them a trial vector; a dimensioned lookup value with an
  // element of kinds up to 4.
  bool pairsWithTrials(const Value& e) const {
    if (lookupElements_) return isScalarNumberKind(e.kind);
    const bool lookupFits = isScalarNumberKind(lookup_.kind) || lookupTrials_;
    const bool elementFits = isScalarNumberKind(e.kind) || lookupTrialsOf(e);
    return lookupFits && elementFits && (lookupTrials_ || lookupTrialsOf(e));
  }

  // The number that trial (or element) entry j of the positions searches
  // for, and the number element e offers it.
  double lookupNumber(std::int32_t j) const {
    if (lookupElements_) return lookupElements_->data[static_cast<std::size_t>(j)];
    return numberOfTrial(lookup_, lookupTrials_, j);
  }
  double elementNumber(const Value& e, std::int32_t j) const {
    return lookupElements_ ? e.number : numberOfTrial(e, lookupTrialsOf(e), j);
  }

  // Sizes the positions on their first use: one entry per element of a
  // dimensioned lookup value; otherwise the trial count (of the element's
  // vector when it is one) and one entry per trial.
  void allocateEntries(const Value& e) {
    if (!trials_->empty()) return;
    if (lookupElements_) {
      trials_->assign(static_cast<std::size_t>(lookupElements_->count), 0);
      return;
    }
    const VectorValue* elementTrials = lookupTrialsOf(e);
    const std::int32_t count = elementTrials ? elementTrials->count : lookupTrials_->count;
    trials_->assign(static_cast<std::size_t>(count) + 1, 0);
    (*trials_)[0] = count;
  }

  bool matchTrials(const Value& e, std::int32_t i) {
    if (e.kind == kind::dimArray) return refuse(kErrorVectorEvaluation);
    if (!pairsWithTrials(e)) return true;
    allocateEntries(e);
    for (std::size_t j = firstEntry_; j < trials_->size(); ++j) {
      const auto t = static_cast<std::int32_t>(j);
      if ((*trials_)[j] == 0 && lookupNumber(t) == elementNumber(e, t)) (*trials_)[j] = i + 1;
    }
    return true;
  }

  bool refuse(ErrorCode code) {
    if (lookup_.context) lookup_.context->setError(code);
    return false;
  }

  const Value& lookup_;
  const Value& table_;
  bool vertical_;
  int matchType_;
  int& position_;
  std::vector<std::int32_t>* trials_;
  const VectorValue* lookupTrials_;
  const DimArrayValue* lookupElements_;
  std::size_t firstEntry_;  // the first entry of the positions that holds one
  std::int32_t n_ = 0;
  mutable Value scratch_;  // the element last read from a packed table
};

}  // namespace

void lookupPosition(const Value& lookup, const Value& table, bool vertical, int matchType,
                    int& position, bool orderedText, std::vector<std::int32_t>* trialPositions,
                    bool* dimensioned) {
  position = 0;
  if (dimensioned) *dimensioned = false;
  LookupScan scan(lookup, table, vertical, matchType, position, trialPositions);
  const bool searched = scan.exactPass();
  // Only the types 1 and -1 look for the nearest element; every other type
  // is exact only.
  if (searched && (matchType == 1 || matchType == -1) && scan.orderedPassNeeded(orderedText))
    scan.orderedPass();
  if (dimensioned) *dimensioned = scan.dimensioned();
}

}  // namespace kelvo
