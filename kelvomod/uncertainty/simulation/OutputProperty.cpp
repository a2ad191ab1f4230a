/*
 * Moves the numbers of a property array onto a formula's entry. readOutputProperty checks the
 * shape, takes the code from the first cell and lets readPropertyNumbers replace the list that
 * belongs to that code, so a second property of the same code overwrites the first.
 */
#include "kelvomod/uncertainty/simulation/OutputProperty.h"

#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

constexpr std::int32_t kSixSigmaNumbers = 5;

// The numbers of row 0 from column 1 up to (not including) end.
void readPropertyNumbers(const ValueArray& a, std::int32_t end, std::vector<double>& out) {
  out.clear();
  // An array with fewer columns than end is filled up with NaN: a six-sigma array of four columns
  // gives three numbers and two NaN.
  for (std::int32_t c = 1; c < end; ++c)
    out.push_back(c < a.columns ? a.at(0, c).number : std::nan(""));
}

}  // namespace

bool readOutputProperty(const Value& argument, FormulaEntry* entry) {
  if (!entry) return false;
  if (argument.kind != kind::array) return argument.kind != kind::error;
  if (!argument.array || argument.array->rows < 1 || argument.array->columns < 1) return false;
  const ValueArray& a = *argument.array;
  const Value& head = a.at(0, 0);
  if (head.kind != kind::integer) return false;
  switch (static_cast<std::int32_t>(std::trunc(head.number))) {
    case property_code::sixSigma:
      readPropertyNumbers(a, kSixSigmaNumbers + 1, entry->sixSigmaParameters);
      return true;
    case property_code::convergence:
      readPropertyNumbers(a, a.columns, entry->convergenceParameters);
      return true;
    case property_code::isDate:
    case property_code::isDiscrete:
      return true;
    default:
      return false;
  }
}

}  // namespace kelvo
