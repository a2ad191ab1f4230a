#pragma once
// A compiled FEEL expression: its source text, which messages quote, and
// its code.

#include "kelvomod/runtime/CodeSegment.h"

#include <memory>
#include <string>

namespace kelvo {

struct FeelExpression {
  std::wstring sourceText;
  std::unique_ptr<CodeSegment> code;
};

}  // namespace kelvo
