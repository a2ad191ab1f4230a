#pragma once
// FEEL code bytes made into a FeelExpression that the runtime can run.

#include "kelvomod/decision/feel/FeelExpression.h"
#include "kelvomod/decision/feel/FeelOpcode.h"
#include "kelvomod/runtime/CodeSegment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::test {

// The bytes followed by the end instruction, with the source text that
// messages quote.
inline FeelExpression feelExpression(Context& context, std::wstring source,
                                     const std::vector<std::uint8_t>& bytes) {
  FeelExpression e{std::move(source), CodeSegment::forInstructions(
                                          context, static_cast<std::int32_t>(bytes.size()) + 1)};
  for (std::uint8_t b : bytes) e.code->emitByte(b);
  e.code->emitByte(static_cast<std::uint8_t>(feelcode::end));
  e.code->setCursor(0);
  return e;
}

}  // namespace kelvo::test
