#include "brennix/problem/SimulationModel.h"

#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueKind.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::DAG {
namespace {

// A calculation of these formulas (name, formula) and one data value e.
SimulationModelText calculation(
    const std::vector<std::pair<std::wstring, std::wstring>>& formulas) {
  SimulationModelText text;
  for (const auto& [name, formula] : formulas) {
    SimulationEntryText entry;
    entry.section = SimulationSection::formulas;
    entry.name = name;
    entry.formula = formula;
    text.entries.push_back(std::move(entry));
  }
  SimulationEntryText data;
  data.name = L"e";
  data.value = EntryScalar{EntryScalar::Kind::number, 5, {}};
  text.entries.push_back(std::move(data));
  return text;
}

// c reads the circle of a and b; d reads itself.
const std::vector<std::pair<std::wstring, std::wstring>> kCircles = {
    {L"c", L"=a*10+e"}, {L"a", L"=b/2+1"}, {L"b", L"=a"}, {L"d", L"=d/2+1"}};

// With iteration on, the formulas of a circle (and only they) are marked
// circular and follow one another in entry order, after what they read and
// before what reads them; each settles as the evaluator iterates it.
TEST(SimulationModelCircles, IteratedInEntryOrderBeforeTheirReaders) {
  SimulationModel model(calculation(kCircles), kelvo::IterationSettings{true, 100, 0.001});
  std::vector<std::wstring> order;
  std::vector<std::wstring> circular;
  for (const SimulationModelEntry* e : model.evaluationOrder()) {
    order.push_back(e->name);
    if (e->symbol->flags & kelvo::symbolflag::circular) circular.push_back(e->name);
  }
  EXPECT_EQ(order, (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
  EXPECT_EQ(circular, (std::vector<std::wstring>{L"a", L"b", L"d"}));

  model.startPass(kelvo::kind::number, 1, 0);
  for (const SimulationModelEntry* e : model.evaluationOrder()) model.evaluate(*e);
  // a and b: 2 - 2^-10 (see WorkbookModelTest); c once from them; d alone
  // stops at 2 - 2^-9, its change from 2 - 2^-8 relative to its size being
  // below 0.001.
  const double ab = 2 - std::ldexp(1.0, -10);
  const std::vector<double> expected = {ab, ab, ab * 10 + 5, 2 - std::ldexp(1.0, -9)};
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_DOUBLE_EQ(model.evaluationOrder()[k]->symbol->value.number, expected[k]) << order[k];
}

TEST(SimulationModelCircles, WithoutIterationACircleIsError23NamingIt) {
  try {
    SimulationModel model(calculation(kCircles));
    ADD_FAILURE() << "the circle was accepted";
  } catch (const CSolverException& e) {
    EXPECT_EQ(e.get_ErrorCode(), kelvo::kErrorCircularReference);
    EXPECT_NE(e.get_Description().find(L"a -> b -> a"), std::wstring::npos) << e.get_Description();
  }
}

}  // namespace
}  // namespace Corvane::DAG
