#pragma once
// The common head of every entry of the model's variable tables: decision
// variables, class-4 inputs and parameters are ModelElements, and the
// uncertain variables of the simulation registry extend one. A Value bound
// to a model variable points to its ModelElement.

#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kelvo {

// The input classes a bound Value sees.
namespace inputclass {
inline constexpr std::int32_t decisionVariable = 1;  // of the model variable table
inline constexpr std::int32_t registryDecisionVariable = 2;
inline constexpr std::int32_t uncertainVariable = 3;
inline constexpr std::int32_t classFour = 4;
}  // namespace inputclass

struct ModelElement {
  static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  static constexpr double kInfinity = std::numeric_limits<double>::infinity();

  // The base form: every field at its creation value; input class and use
  // mode are left to the extending record (see initVariable).
  ModelElement() = default;
  // An input of the kind: input class 1, use mode 1, the kind, unbounded.
  void initVariable(std::uint32_t entryKind);
  // The current value of a worker-thread slot when it has one, else the
  // single current value.
  double currentValueFor(std::int32_t slot) const;

  std::int32_t id = 0;         // named decision variables 1, 2, ...; an uncertain variable's index
  std::wstring name;           // empty for cell-based entries
  std::int32_t classCode = 1;  // input class (see inputclass)
  std::int32_t role = 0;       // 1 decision variable, 2 uncertain variable, 4 parameter
  // 0 makes the entry (or a call bound to it) yield fixedValue.
  std::int32_t useMode = 1;
  std::int32_t elementIndex = 0;  // gradient position and parameter column
  std::int32_t group = -1;
  CellRef cell;
  bool named = false;
  double initialValue = kNoValue;
  double fixedValue = kNoValue;
  double currentValue = 0;  // the value assigned by binding
  // The current value of each worker-thread slot, used instead of
  // currentValue on multi-threaded runs; made when a slot's value is set.
  std::vector<double> threadCurrentValues;
  // In the interval modes the current value is the interval [rangeLow,
  // rangeHigh]; NaN bounds: the point interval of the current value.
  double rangeLow = kNoValue;
  double rangeHigh = kNoValue;
  std::uint32_t kind = 0;   // decision variables: the ValueKind; parameters: 1, 2 or 3
  double lowerBound = -kInfinity;
  double upperBound = kInfinity;
  std::int32_t flag = 0;  // parameters: written by CModel::setParameterFlag
  // Above 0 when the entry stands for that decision variable.
  std::int32_t decisionVariableIndex = 0;
};

}  // namespace kelvo
