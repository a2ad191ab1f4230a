// A formula text (UTF-8) compiled and evaluated in a fresh context, as
// `kelvo eval` does. Every outcome, errors included, is fine; a crash, a
// sanitizer report or a hang is a finding.
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const kelvo::FormulaEvaluation evaluation(kelvo::fromUtf8(bytes));
  return 0;
}
