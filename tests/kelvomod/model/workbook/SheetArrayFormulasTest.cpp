#include "kelvomod/model/workbook/SheetArrayFormulas.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

using Vexaro::Xlsx::ArrayFormula;
using Vexaro::Xlsx::CellPosition;

ArrayFormula formula(const wchar_t* range, bool dynamic = false) {
  return {*Vexaro::Xlsx::parseCellRange(range), dynamic};
}

// A tall range (B1:B100) starts above short ones that lie beside it and
// below it: each cell finds the range that holds it, and no other.
TEST(SheetArrayFormulas, EachCellFindsTheRangeThatHoldsIt) {
  const SheetArrayFormulas formulas(
      {formula(L"B1:B100", true), formula(L"C5:D6"), formula(L"A50:A51"), formula(L"E200")});
  const struct {
    const wchar_t* cell;
    const wchar_t* range;  // null: none
  } cases[] = {{L"B1", L"B1:B100"}, {L"B100", L"B1:B100"}, {L"B101", nullptr},
               {L"D6", L"C5:D6"},   {L"C7", nullptr},      {L"A51", L"A50:A51"},
               {L"A49", nullptr},   {L"E200", L"E200"},    {L"E199", nullptr}};
  for (const auto& c : cases) {
    const CellPosition cell = *Vexaro::Xlsx::parseCellPosition(c.cell);
    const ArrayFormula* found = formulas.containing(cell);
    if (!c.range) {
      EXPECT_EQ(found, nullptr) << c.cell;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.cell;
    EXPECT_EQ(found->range, *Vexaro::Xlsx::parseCellRange(c.range)) << c.cell;
  }
  EXPECT_EQ(SheetArrayFormulas().containing({0, 0}), nullptr);
}

}  // namespace
}  // namespace kelvo
