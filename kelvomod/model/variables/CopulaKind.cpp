/*
 * Maps a copula's type name to its number by a linear search of a fixed table.
 */
#include "kelvomod/model/variables/CopulaKind.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <array>
#include <utility>

namespace kelvo {

std::int32_t copulaKindFromName(std::wstring_view name) {
  static constexpr std::array<std::pair<std::wstring_view, std::int32_t>, 9> kCopulaKinds = {{
      {L"clayton", 1},
      {L"frank", 2},
      {L"gumbel", 3},
      {L"gauss", 4},
      {L"gaussian", 4},
      {L"normal", 4},
      {L"student", 5},
      {L"t", 5},
      {L"empirical", 6},
  }};
  // Whole names must match, so "gaus" gives 0 while "Gaussian" gives 4.
  for (const auto& [text, kind] : kCopulaKinds)
    if (equalsIgnoringAsciiCase(name, text)) return kind;
  return 0;
}

}  // namespace kelvo
