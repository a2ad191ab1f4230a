#include "kelvomod/model/variables/CopulaKind.h"

#include <array>
#include <cwctype>
#include <utility>

namespace kelvo {
namespace {

bool copulaNameEquals(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

}  // namespace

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
  for (const auto& [text, kind] : kCopulaKinds)
    if (copulaNameEquals(name, text)) return kind;
  return 0;
}

}  // namespace kelvo
