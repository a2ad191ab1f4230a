#pragma once
// An input source or parameter of a model, registered by name.

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/VariantCell.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvo {

struct InputSourceEntry {
  explicit InputSourceEntry(std::wstring entryName) : name(std::move(entryName)) {}
  InputSourceEntry(const InputSourceEntry&) = delete;
  InputSourceEntry& operator=(const InputSourceEntry&) = delete;

  std::wstring name;
  std::array<std::wstring, 3> texts;
  std::unordered_map<std::wstring, std::wstring> textProperties;
  CellTable cells;               // the inline data; its texts point into value
  std::unique_ptr<Value> value;  // kept while cells point into it
  CellLocation location;
  std::vector<std::wstring> textList;
  std::int32_t word = 0;
};

}  // namespace kelvo
