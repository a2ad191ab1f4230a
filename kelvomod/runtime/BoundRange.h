#pragma once
// A model entry bound with "get": the host fills the entry's cells from its
// own data when the model runs.

#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Symbol;

struct BoundRange {
  // The one entry kind that binds a range.
  static constexpr std::int32_t kEntryKind = 5;

  std::wstring entryName;
  std::int32_t kindNumber = 0;
  CellLocation location;
  std::vector<std::wstring> optionNames;
  std::int32_t entryKind = kEntryKind;
  Symbol* symbol = nullptr;  // not owned
  std::wstring bindingText;
};

}  // namespace kelvo
