#pragma once
// A calculation parameter declared by a QORCALCPARAM call: its range, its
// base value and its value at each point of the calculation runs, filled
// during a setup evaluation.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kelvo {

class Dimension;

struct CalcParameterRecord {
  double baseValue = std::numeric_limits<double>::quiet_NaN();  // NaN: none
  double lower = 0;
  double upper = 0;
  std::vector<double> pointNumbers;
  std::vector<std::wstring> pointTexts;
  std::vector<std::uint8_t> pointBooleans;
  std::uint8_t dependent = 0;  // the parameter's value depends on decision variables
  Dimension* boundDimension = nullptr;  // the dimension a sensitivity parameter follows; not owned
};

}  // namespace kelvo
