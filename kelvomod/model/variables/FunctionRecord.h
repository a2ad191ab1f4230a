#pragma once
// A function record of the model variable table: the texts and ranges of a
// function that the model declares, and the Symbol it stands for. The table
// keeps three lists of them; the third is what CModel::dependsOnCell
// searches.

#include "kelvomod/runtime/CellLocation.h"

#include <array>
#include <string>
#include <vector>

namespace kelvo {

class Symbol;

struct FunctionRecord {
  std::wstring text;
  CellLocation firstRange;   // with its cell mask
  CellLocation secondRange;  // with its cell mask
  std::vector<std::vector<std::wstring>> table;
  std::vector<std::wstring> texts;
  std::array<std::wstring, 4> names;
  Symbol* symbol = nullptr;  // not owned
};

}  // namespace kelvo
