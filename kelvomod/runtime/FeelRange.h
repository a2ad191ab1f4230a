#pragma once
// A FEEL range: the payload of kind 40. A bound is a number, or a text (the
// number is then NaN).

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueKind.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <limits>
#include <string>

namespace kelvo {

class FeelRange : public ValuePayload {
 public:
  // Copies every field, the texts deeply.
  void assign(const FeelRange& source);
  // Same bounds (two NaN bounds, the mark of text bounds, are equal), same
  // inclusion flags, same bound texts (case-sensitive) and endpoint kind.
  bool equals(const FeelRange& other) const;
  void copyInto(Value& target) const override { target.assign(*this); }

  std::uint8_t startIncluded = 1;  // 1 = the start bound belongs to the range
  std::uint8_t endIncluded = 1;
  double start = -std::numeric_limits<double>::infinity();
  double end = std::numeric_limits<double>::infinity();
  std::wstring startText;
  std::wstring endText;
  std::int32_t endpointKind = kind::feelNull;  // the greater of the two endpoint kinds
};

}  // namespace kelvo
