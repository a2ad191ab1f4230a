#pragma once
// The frame of one call of a conditional aggregate (SUMIF, SUMIFS, MAXIFS,
// MINIFS, and the conditional counts and averages): its entry in the
// formula's evaluation record, the pending-reference error, the criterion
// that an array criterion stands for in the formula's cell, the analysis
// opening, and the walk over the matching cells.
//
// The cell positions that matched are remembered in the call's entry at
// the first evaluation that scans, together with the criteria they were
// found for, and later evaluations with the same criteria visit only them,
// without testing criteria. A call whose do-not-reuse bit is set (its
// ranges may change, or an analysis mode produced its result) always
// scans.

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

struct CallCounter;

// A criteria range and its criterion; a null criterion matches no cell.
struct CriteriaPair {
  const Value* range;
  const Value* criterion;
};

// Element (i, j) of a range: the Value itself for a scalar range; null for
// a position outside an array.
const Value* cellAt(const Value& range, std::int32_t i, std::int32_t j);
// The same without unpacking a packed array: its element is read into
// scratch.
const Value* cellAt(const Value& range, std::int32_t i, std::int32_t j, Value& scratch);

// Rows and columns of a range; 1 x 1 for a scalar.
std::int32_t rowsOf(const Value& range);
std::int32_t columnsOf(const Value& range);

class ConditionalCall {
 public:
  explicit ConditionalCall(FunctionCall& call) : call(call) {}

  // Steps the formula's record to this call's entry. False when no record
  // can be had: error 2 recorded at the current Symbol and #N/A as the
  // result.
  bool open();
  // The pending-reference error value among the arguments (array elements
  // too); null when there is none.
  static const Value* pendingReference(std::int32_t count, const Value* args);
  // The criterion that an argument stands for: itself when it is not an
  // array, else its element in the formula's row (a one-column range) or
  // column (a one-row range) of the same sheet; null when there is none.
  // located is false when the array or the formula's cell has no location.
  const Value* criterionOf(const Value& argument, bool& located) const;
  // The analysis openings; each answers whether it produced the result, in
  // which case the call's do-not-reuse bit is set.
  //
  // The forms of one range and criterion (SUMIF, AVERAGEIF: args[0] the
  // range, args[1] the criterion, args[2] the summed or averaged values):
  // the selection of the range's rows x columns by the criterion (the whole
  // criterion argument when it stands for no single criterion), completed
  // in the degree analysis by the third argument; else the arguments'
  // dimension lists, else their dependency sets (counted when the range or
  // the criterion holds one).
  bool selectionAnalysis(std::int32_t count, const Value* args, std::int32_t rows,
                         std::int32_t columns, const Value* criterion, const wchar_t* name);
  // The forms of criteria pairs (SUMIFS, AVERAGEIFS, MAXIFS, MINIFS): the
  // criteria ranges within rows x columns with their criteria (the whole
  // criterion argument where a pair has none); else the arguments'
  // dimension lists, else their dependency sets.
  bool criteriaAnalysis(std::int32_t count, const Value* args, std::int32_t rows,
                        std::int32_t columns, const std::vector<CriteriaPair>& pairs,
                        const wchar_t* name);
  // For the functions that run their own analysis opening: sets the call's
  // do-not-reuse bit when the opening produced the result; answers produced.
  bool analysisOpened(bool produced);

  // Calls take(i, j) for every matching cell of the rows x columns shape
  // in row-major order, or for the remembered positions. take answers
  // whether it took the cell's value, which makes the position worth
  // remembering.
  template <class Take>
  void forEachMatch(std::int32_t rows, std::int32_t columns, const std::vector<CriteriaPair>& pairs,
                    Take take);

  FunctionCall& call;

 private:
  // The remembered positions and their key of this call's entry; null when
  // the entry has none.
  std::vector<std::int32_t>* positions() const;
  std::wstring* positionsKey() const;
  bool reusable(const std::wstring& key) const;
  bool mayRemember() const;

  CallCounter* record_ = nullptr;
  std::int32_t slot_ = -1;
  std::int32_t entry_ = 0;
};

// Whether cell (i, j) satisfies every pair, tested in order; the elements
// of packed ranges are read into scratch.
bool matchesAllCriteria(const std::vector<CriteriaPair>& pairs, std::int32_t i, std::int32_t j,
                        Value& scratch);
// What the remembered positions are found for: the criteria's kinds and
// contents.
std::wstring criteriaKey(const std::vector<CriteriaPair>& pairs);

template <class Take>
void ConditionalCall::forEachMatch(std::int32_t rows, std::int32_t columns,
                                   const std::vector<CriteriaPair>& pairs, Take take) {
  const std::wstring key = criteriaKey(pairs);
  std::vector<std::int32_t>* list = positions();
  if (reusable(key)) {
    for (std::size_t p = 0; p + 1 < list->size(); p += 2) take((*list)[p], (*list)[p + 1]);
    return;
  }
  const bool remember = mayRemember();
  if (remember) {
    list->clear();
    *positionsKey() = key;
  }
  Value scratch(call.context);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      if (matchesAllCriteria(pairs, i, j, scratch) && take(i, j) && remember) {
        list->push_back(i);
        list->push_back(j);
      }
}

}  // namespace kelvo
