// The members defined by a value table: QorCumul and QorCumulD
// (cumulative probabilities at values), QorGeneral (density heights at
// values) and QorHistogram (weights of equal bins) between min and max;
// QorDiscrete (weighted values) and QorDisUniform (equally likely values);
// QorStep (weighted steps from min up to each value).

#include "kelvomod/distributions/families/CCumulDDist.h"
#include "kelvomod/distributions/families/CCumulDist.h"
#include "kelvomod/distributions/families/CDUniformDist.h"
#include "kelvomod/distributions/families/CDiscreteDist.h"
#include "kelvomod/distributions/families/CGeneralDist.h"
#include "kelvomod/distributions/families/CHistogramDist.h"
#include "kelvomod/distributions/families/CStepDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/uncertainty/tables/TableDistributionFunction.h"
#include "kelvomod/uncertainty/tables/TableDistributionFunctions.h"

#include <memory>

namespace kelvo {
namespace {

using TableParameters = DistributionMember::Parameters;

// The classes take their tables 0-based, the draws 1-based.
const double* zeroBased(const double* oneBased) { return oneBased ? oneBased + 1 : nullptr; }

// Families over [min, max] with values and probabilities or weights.
template <class Dist>
std::unique_ptr<CDist> makeBoundedPairs(const TableParameters& p, const DistributionTable& t) {
  // Receives min and max as p[0] and p[1], in the order in which the bounds were read from the
  // arguments. The count is the same for both arrays and is not changed by the shift to 0-based
  // pointers.
  return std::make_unique<Dist>(p[0], p[1], t.count, zeroBased(t.values), zeroBased(t.weights));
}

// Draw is a pointer to a CVariateGenerator method fixed at compile time. Each instantiation is
// therefore an ordinary function whose address fits the draw hook of the member row.
template <auto Draw>
double drawBoundedPairs(CVariateGenerator& g, const TableParameters& p, const DrawRequest& d) {
  const DistributionTable& t = *d.table;
  // The table pointers go in unshifted, since the generator reads from index 1. Truncation, shift
  // and the shiftedBounds flag are passed along, so the generator applies them rather than this
  // wrapper.
  return (g.*Draw)(p[0], p[1], t.count, t.values, t.weights, d.lower, d.upper, d.shift, d.u,
                   d.shiftedBounds);
}

// The compound counterpart of drawBoundedPairs. It takes the same bounds, table and truncation,
// but passes the count, deductible and limit of the compound request in place of d.u.
template <auto Sum>
double sumBoundedPairs(CVariateGenerator& g, const TableParameters& p, const DrawRequest& d,
                       const CompoundRequest& c) {
  const DistributionTable& t = *d.table;
  return (g.*Sum)(p[0], p[1], t.count, t.values, t.weights, d.lower, d.upper, d.shift, c.count,
                  c.deductible, c.limit, d.shiftedBounds);
}

// Fills the row shared by the families that take min, max, values and weights. The form stays at
// pairs and sorted stays false, so the table reaches the generator in the order the formula gave
// it.
template <class Dist, auto Draw, auto Sum>
constexpr TableMember boundedPairsMember(std::int32_t code, const wchar_t* name, DistKind kind,
                                         bool arrayBoundFirstElement) {
  TableMember m;
  m.row.code = code;
  m.row.name = name;
  m.row.distKind = kind;
  // Two bounds and two table arguments. With k at 4, the runner reads bounds from args[0] and
  // args[1], and the pairs from args[2] and args[3]. The parameter count has to equal boundCount
  // plus the number of table arguments, or bounds and table would overlap or leave a gap.
  m.row.parameterCount = 4;
  m.row.minimumArguments = 4;
  m.row.makeWithTable = makeBoundedPairs<Dist>;
  m.row.draw = drawBoundedPairs<Draw>;
  m.row.sum = sumBoundedPairs<Sum>;
  m.boundCount = 2;
  m.arrayBoundFirstElement = arrayBoundFirstElement;
  return m;
}

// With false as the last argument, an array given as min or max is refused with #VALUE!.
const TableMember kCumulMember = boundedPairsMember<CCumulDist, &CVariateGenerator::drawCumulative,
                                                    &CVariateGenerator::sumCumulative>(
    1306, L"QorCumul", dist_kind::cumul, false);
// Uses the same wrappers and argument layout as QorCumul. The probabilities are passed on
// unchanged, so any difference in how they are read lies in CCumulDDist and the two Desc generator
// methods.
const TableMember kCumulDMember =
    boundedPairsMember<CCumulDDist, &CVariateGenerator::drawCumulativeDesc,
                       &CVariateGenerator::sumCumulativeDesc>(1393, L"QorCumulD", dist_kind::cumulD,
                                                              false);
// With true as the last argument, an array {3, 7} given as min counts as 3.
const TableMember kGeneralMember = boundedPairsMember<CGeneralDist, &CVariateGenerator::drawGeneral,
                                                      &CVariateGenerator::sumGeneral>(
    1314, L"QorGeneral", dist_kind::general, true);

// Only weights are passed, because the single list is stored as weights. The count is the number
// of bins: min 0, max 10 and five weights give bins 2 wide.
std::unique_ptr<CDist> makeHistogram(const TableParameters& p, const DistributionTable& t) {
  return std::make_unique<CHistogramDist>(p[0], p[1], t.count, zeroBased(t.weights));
}
double drawHistogramTable(CVariateGenerator& g, const TableParameters& p, const DrawRequest& d) {
  const DistributionTable& t = *d.table;
  return g.drawHistogram(p[0], p[1], t.count, t.weights, d.lower, d.upper, d.shift, d.u,
                         d.shiftedBounds);
}
double sumHistogramTable(CVariateGenerator& g, const TableParameters& p, const DrawRequest& d,
                         const CompoundRequest& c) {
  const DistributionTable& t = *d.table;
  return g.sumHistogram(p[0], p[1], t.count, t.weights, d.lower, d.upper, d.shift, c.count,
                        c.deductible, c.limit, d.shiftedBounds);
}

// Built by hand because the boundedPairsMember wrappers pass a values array, which the histogram
// methods do not take.
TableMember histogramMember() {
  TableMember m;
  m.row.code = 1316;
  m.row.name = L"QorHistogram";
  m.row.distKind = dist_kind::histogram;
  // Two bounds and one list, so the list is args[2] when k is 3.
  m.row.parameterCount = 3;
  m.row.minimumArguments = 3;
  m.row.makeWithTable = makeHistogram;
  m.row.draw = drawHistogramTable;
  m.row.sum = sumHistogramTable;
  m.boundCount = 2;
  m.arrayBoundFirstElement = true;
  m.form = TableMember::Form::list;
  // Sends the list to table.weights. Without this flag the runner would store it as values, and
  // the histogram hooks, which read t.weights, would not see it.
  m.listHoldsWeights = true;
  return m;
}
const TableMember kHistogramMember = histogramMember();

// Steps from min to the first value and from each value to the next.
std::unique_ptr<CDist> makeStep(const TableParameters& p, const DistributionTable& t) {
  // There is one bound only, and the upper end comes from the values. With min 0 and values 2 and
  // 5, the steps run from 0 to 2 and from 2 to 5.
  return std::make_unique<CStepDist>(p[0], t.count, zeroBased(t.values), zeroBased(t.weights));
}
double drawStepTable(CVariateGenerator& g, const TableParameters& p, const DrawRequest& d) {
  const DistributionTable& t = *d.table;
  return g.drawStep(p[0], t.count, t.values, t.weights, d.lower, d.upper, d.shift, d.u,
                    d.shiftedBounds);
}
double sumStepTable(CVariateGenerator& g, const TableParameters& p, const DrawRequest& d,
                    const CompoundRequest& c) {
  const DistributionTable& t = *d.table;
  return g.sumStep(p[0], t.count, t.values, t.weights, d.lower, d.upper, d.shift, c.count,
                   c.deductible, c.limit, d.shiftedBounds);
}

TableMember stepMember() {
  TableMember m;
  m.row.code = 1390;
  m.row.name = L"QorStep";
  m.row.distKind = dist_kind::step;
  // One bound and two table arguments: min is args[0], the values are args[1] and the weights
  // args[2].
  m.row.parameterCount = 3;
  m.row.minimumArguments = 3;
  m.row.makeWithTable = makeStep;
  m.row.draw = drawStepTable;
  m.row.sum = sumStepTable;
  m.boundCount = 1;
  m.arrayBoundFirstElement = true;
  // The form is left at pairs and sorted at false, so the steps follow the order of the values as
  // given.
  return m;
}
const TableMember kStepMember = stepMember();

// Weighted values (no weights: equally likely) walked in ascending order.
std::unique_ptr<CDist> makeDiscrete(const TableParameters&, const DistributionTable& t) {
  // The class gets the table in the order given and no sort index; only the draw and sum hooks
  // below receive the index.
  return std::make_unique<CDiscreteDist>(t.count, zeroBased(t.values), zeroBased(t.weights));
}
std::unique_ptr<CDist> makeDisUniform(const TableParameters&, const DistributionTable& t) {
  return std::make_unique<CDUniformDist>(t.count, zeroBased(t.values));
}
// Serves both value-list members. For QorDisUniform the runner fills only the values, so no
// weights come from the formula. The parameters are ignored because these members have no bounds.
double drawDiscreteTable(CVariateGenerator& g, const TableParameters&, const DrawRequest& d) {
  const DistributionTable& t = *d.table;
  return g.drawDiscrete(t.count, t.values, t.weights, t.sortIndex, d.lower, d.upper, d.shift, d.u,
                        d.shiftedBounds);
}
double sumDiscreteTable(CVariateGenerator& g, const TableParameters&, const DrawRequest& d,
                        const CompoundRequest& c) {
  const DistributionTable& t = *d.table;
  return g.sumDiscrete(t.count, t.values, t.weights, t.sortIndex, d.lower, d.upper, d.shift,
                       c.count, c.deductible, c.limit, d.shiftedBounds);
}

TableMember valueListMember(std::int32_t code, const wchar_t* name, DistKind kind,
                            TableMember::Form form, DistributionMember::MakeWithTableFn make) {
  TableMember m;
  m.row.code = code;
  m.row.name = name;
  m.row.distKind = kind;
  // No bounds come first, so the parameter count is just the number of table arguments: values and
  // weights for pairs, values alone for a list.
  m.row.parameterCount = form == TableMember::Form::pairs ? 2 : 1;
  m.row.minimumArguments = m.row.parameterCount;
  m.row.makeWithTable = make;
  m.row.draw = drawDiscreteTable;
  m.row.sum = sumDiscreteTable;
  m.form = form;
  // Makes the runner build the index that drawDiscrete and sumDiscrete are handed. Values 5, 1, 3
  // are then visited as 1, 3, 5, while the table itself is not reordered and each weight keeps the
  // position of its value.
  m.sorted = true;
  return m;
}
const TableMember kDiscreteMember = valueListMember(1307, L"QorDiscrete", dist_kind::discrete,
                                                    TableMember::Form::pairs, makeDiscrete);
const TableMember kDisUniformMember = valueListMember(1308, L"QorDisUniform", dist_kind::dUniform,
                                                      TableMember::Form::list, makeDisUniform);

}  // namespace

// The result parameter is ignored here and in the entries below. The returned pointer is the
// thread's scratch Value, so a caller has to take the result before that scratch is written again.
Value* QorCumul(Value*, std::int32_t variableIndex, std::int32_t count, Value* args, Context* ctx) {
  return runTableDistributionFunction(kCumulMember, variableIndex, count, args, ctx);
}
Value* QorCumulD(Value*, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx) {
  return runTableDistributionFunction(kCumulDMember, variableIndex, count, args, ctx);
}
Value* QorDiscrete(Value*, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runTableDistributionFunction(kDiscreteMember, variableIndex, count, args, ctx);
}
Value* QorDisUniform(Value*, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runTableDistributionFunction(kDisUniformMember, variableIndex, count, args, ctx);
}
Value* QorGeneral(Value*, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runTableDistributionFunction(kGeneralMember, variableIndex, count, args, ctx);
}
Value* QorHistogram(Value*, std::int32_t variableIndex, std::int32_t count, Value* args,
                    Context* ctx) {
  return runTableDistributionFunction(kHistogramMember, variableIndex, count, args, ctx);
}

Value* QorStep(Value*, std::int32_t variableIndex, std::int32_t count, Value* args, Context* ctx) {
  return runTableDistributionFunction(kStepMember, variableIndex, count, args, ctx);
}

}  // namespace kelvo
