#pragma once
// An uncertain function of the simulation registry: a call whose output
// cells keep one value per trial. The dispatcher also answers a time-series
// call from its stored result while its mode is 0.

#include "kelvomod/model/variables/CalcParameterRecord.h"
#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

struct UncertainFunction {
  UncertainFunction() = default;
  ~UncertainFunction();
  UncertainFunction(const UncertainFunction&) = delete;
  UncertainFunction& operator=(const UncertainFunction&) = delete;

  // Makes sure both trial matrices exist for the trial count: (trials + 1)
  // rows by (cells + 1) columns; a matrix made for another count is made
  // anew, the trial-value matrix then NaN throughout. False when the memory
  // cannot be had (both matrices are then absent).
  bool allocTrials(std::int32_t trials);
  // Frees both matrices.
  void releaseTrials();

  std::int32_t cellCount = 0;       // cells of the output
  std::int32_t trialCount = 0;      // the count the matrices were made for
  double** auxiliaryTrials = nullptr;
  double** trialValues = nullptr;   // row i trial i, column j cell j; NaN where none stored

  // What a time-series call yields when its mode is 0.
  std::int32_t mode = 0;
  CellLocation range;          // the rows and columns of the result
  std::vector<double> values;  // 1-based, row by row; empty when the entry has one value
  double singleValue = 0;

  // The record of a QORCALCPARAM call site; null for other calls.
  std::unique_ptr<CalcParameterRecord> calcParameter;
};

}  // namespace kelvo
