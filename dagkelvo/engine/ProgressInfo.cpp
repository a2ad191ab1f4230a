#include "dagkelvo/engine/ProgressInfo.h"

#include <cwchar>
#include <string>

namespace DAG::Kelvo {

namespace {

// A double in the C library's fixed notation with six decimals; the largest
// double takes 316 characters.
std::wstring progressNumberText(double value) {
  wchar_t buffer[400];
  const int length = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%f", value);
  return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace

Vexaro::WString ProgressInfo::toString() const {
  std::wstring text;
  text += L"\t Millis: " + std::to_wstring(elapsedMilliseconds) + L"\n";
  text += L"\t Iterations: " + std::to_wstring(iterations) + L"\n";
  text += L"\t Subproblems: " + std::to_wstring(subProblems) + L"\n";
  text += L"\t Local Solutions: " + std::to_wstring(localSolutions) + L"\n";
  text += L"\t Objective: " + progressNumberText(objective) + L"\n";
  text += L"\t Integer Gap: " + progressNumberText(integerGap) + L"\n";
  return text;
}

}  // namespace DAG::Kelvo
