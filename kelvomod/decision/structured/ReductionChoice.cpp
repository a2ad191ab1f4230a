/*
 * Turns a reduction's argument into either an aggregation or the position of one element, trying a
 * text as an aggregation name first.
 */
#include "kelvomod/decision/structured/ReductionChoice.h"

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Value.h"

#include <array>
#include <cmath>
#include <utility>

namespace kelvo {

ReductionKind reductionKindByName(std::wstring_view name) {
  static constexpr std::array<std::pair<std::wstring_view, ReductionKind>, 8> kNames{{
      {L"average", reductionkind::average},
      {L"sum", reductionkind::sum},
      {L"max", reductionkind::maximum},
      {L"min", reductionkind::minimum},
      {L"stdev", reductionkind::standardDeviation},
      {L"stdev.s", reductionkind::standardDeviation},
      {L"var", reductionkind::variance},
      {L"var.s", reductionkind::variance},
  }};
  for (const auto& [text, kind] : kNames)
    if (equalsIgnoringAsciiCase(text, name)) return kind;
  return reductionkind::pick;
}

bool readReductionChoice(const Value& argument, const Dimension* dimension, ReductionChoice& out) {
  out = {};
  if (argument.kind == kind::text) {
    out.kind = reductionKindByName(argument.text);
    // The aggregation wins over an element of the same name: an element called "sum" can be picked
    // only by its position.
    if (out.kind != reductionkind::pick) return true;
    out.element = dimension ? dimension->elementIndexOf(argument.text) : 0;
    return out.element > 0;
  }
  if (!isScalarNumberKind(argument.kind) || !dimension) return false;
  // 2.9 picks element 2, while 0.5 becomes 0 and is refused. The range test is negated so that a
  // NaN fails it too, before the cast.
  const double position = std::trunc(argument.number);
  if (!(position >= 1 && position <= dimension->count)) return false;
  out.element = static_cast<std::int32_t>(position);
  return true;
}

}  // namespace kelvo
