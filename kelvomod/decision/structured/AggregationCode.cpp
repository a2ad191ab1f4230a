/*
 * Turns the aggregation word of a table query into its numeric code by searching a small constant
 * table in which several spellings can share one code.
 */
#include "kelvomod/decision/structured/AggregationCode.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <array>
#include <utility>

namespace kelvo {

AggregationCode aggregationCodeByName(std::wstring_view name) {
  // The size is spelled out, so a new spelling needs the 19 raised with it; one entry too many
  // does not compile.
  static constexpr std::array<std::pair<std::wstring_view, AggregationCode>, 19> kNames{{
      {L"sum", reductionkind::sum},
      {L"+", reductionkind::sum},
      {L"avg", reductionkind::average},
      {L"average", reductionkind::average},
      {L"mean", reductionkind::average},
      {L"prod", aggregationcode::product},
      {L"product", aggregationcode::product},
      {L"mul", aggregationcode::product},
      {L"*", aggregationcode::product},
      {L"max", reductionkind::maximum},
      {L"maximum", reductionkind::maximum},
      {L"min", reductionkind::minimum},
      {L"minimum", reductionkind::minimum},
      {L"count", aggregationcode::count},
      {L"first", aggregationcode::first},
      {L"last", aggregationcode::last},
      {L"stdev", reductionkind::standardDeviation},
      {L"var", reductionkind::variance},
      {L"variance", reductionkind::variance},
  }};
  for (const auto& [text, code] : kNames)
    if (equalsIgnoringAsciiCase(text, name)) return code;
  // No entry carries the code 0, so a caller can take it as "not an aggregation".
  return 0;
}

}  // namespace kelvo
