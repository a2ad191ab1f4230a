/*
 * Checks how a cube is reduced along a dimension and how the result is handed on in the different
 * evaluation modes. The fixture stores a small cube in the record of call site 1; a test either
 * clears the record's reduced mark, so the call computes, or sets it, so the call hands on a
 * stored output. The context's mode, flags and current positions steer each call, so they must be
 * set before it. The choice of aggregation or element is also tested alone, without a cube.
 */
#include "StructuredTestContext.h"
#include "kelvomod/decision/structured/CubeFunctions.h"
#include "kelvomod/decision/structured/ReductionChoice.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ReductionEntry.h"
#include "kelvomod/runtime/Symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace kelvo;

namespace {

// A cube over Region (North, South) x Year (2020, 2021, 2022) holding 1..6
// in linear order (Region fastest), reduced into Region by the call site's
// record 1.
class QorReduceCalls : public ::testing::Test, public test::StructuredTestContext {
 protected:
  QorReduceCalls() {
    context.formulaTable = std::make_unique<FormulaTable>(&context);
    record = context.formulaTable->addEntry(1, nullptr);
    // The record is listed here as well as added, so that a call naming site 1 can find it. A call
    // naming site 2, for which nothing is listed, ends in #N/A.
    context.formulaTable->reductionArray.push_back(record);
    DimensionList elements, outputs;
    elements.dimensions = {&region, &year};
    outputs.dimensions = {&region};
    // The first list spans the input values, the second the dimensions that remain after the
    // reduction. Year is missing from the second, so it is the one reduced away.
    EXPECT_TRUE(record->cube.setDimensions(elements, &outputs));
    CubePart& cube = record->cube;
    cube.inputCount = 6;
    cube.inputValues = std::make_unique<Value[]>(6);
    // The value at region r and year y is r + 2 * y + 1, counting both from 0. North therefore
    // holds 1, 3, 5 and South 2, 4, 6.
    for (std::int32_t i = 0; i < 6; ++i) {
      cube.inputValues[i].setContext(&context);
      cube.inputValues[i].setNumber(i + 1);
    }
    // One output per remaining element: slot 0 for North, slot 1 for South.
    cube.outputCount = 2;
    cube.outputValues = std::make_unique<Value[]>(2);
    for (std::int32_t i = 0; i < 2; ++i) cube.outputValues[i].setContext(&context);
  }

  // The stored result of South, already reduced, handed on in the mode.
  const Value& southIn(ValueKind mode) {
    // The mark makes the call skip the computation and use output 1, so a test must fill that
    // output first. The cube argument can stay empty for the same reason.
    record->cube.setReduced(true, -1);
    region.putIndex(1, -1);
    context.evalMode = mode;
    auto& args = arguments({&make(), &text(L"sum"), &text(L"Year")});
    return *QorReduce(nullptr, 1, 3, args.data(), &context);
  }

  // The selection of the listed positions out of 1..length.
  static IndexSelection selectionOf(std::int32_t length,
                                    std::initializer_list<std::int32_t> positions) {
    // Positions count from 1, so slot 0 is unused and the flags need one slot more than length.
    // Positions 2 and 4 out of 5 give 0, 0, 1, 0, 1, 0. A position above length would write past
    // the end.
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(length) + 1, 0);
    for (std::int32_t p : positions) flags[static_cast<std::size_t>(p)] = 1;
    IndexSelection s;
    s.setFromFlags(length, flags);
    return s;
  }

  const Value& reduce(const Value& choice, const wchar_t* dimensionName) {
    // Without clearing the mark, the second of two calls would get the result of the first,
    // whatever its choice.
    record->cube.setReduced(false, -1);
    auto& args = arguments({&make(), &choice, &text(dimensionName)});
    return *QorReduce(nullptr, 1, 3, args.data(), &context);
  }

  // These initialisers run before the constructor's body, which already puts both dimensions into
  // its lists.
  Dimension& region = namedDimension(L"Region", dimensionkind::structural, {L"North", L"South"});
  Dimension& year = namedDimension(L"Year", dimensionkind::structural, {L"2020", L"2021", L"2022"});
  ReductionEntry* record = nullptr;
};

}  // namespace

TEST(ReductionChoice, AggregationNamesElementsAndPositions) {
  test::StructuredTestContext t;
  Dimension& years = t.dimension(L"years", dimensionkind::structural, 6);
  // Names the six elements 2020 to 2025, so the text 2021 means element 2 and 2025 element 6.
  years.setRange(2020, 2025);
  struct ChoiceCase {
    const Value* argument;
    bool valid;
    ReductionKind kind;
    std::int32_t element;
  };
  // An aggregation gives its kind and element 0; a single element gives kind 0 and its position
  // from 1. Names match in any case, and stdev and var mean the same as their .s forms. Numbers
  // are cut to whole ones, so 3.9 is element 3, and must then lie in 1 to 6. True counts as 1; NaN
  // and error values are refused.
  const ChoiceCase cases[] = {
      {&t.text(L"SUM"), true, 29, 0},    {&t.text(L"Average"), true, 3, 0},
      {&t.text(L"max"), true, 2, 0},     {&t.text(L"MIN"), true, 4, 0},
      {&t.text(L"stdev.s"), true, 9, 0}, {&t.text(L"StDev"), true, 9, 0},
      {&t.text(L"var.s"), true, 11, 0},  {&t.text(L"VAR"), true, 11, 0},
      {&t.text(L"2021"), true, 0, 2},    {&t.text(L"2025"), true, 0, 6},
      {&t.text(L"2030"), false, 0, 0},   {&t.text(L"median"), false, 0, 0},
      {&t.number(3.9), true, 0, 3},      {&t.number(0), false, 0, 0},
      {&t.number(7), false, 0, 0},       {&t.number(std::nan("")), false, 0, 0},
      {&t.boolean(true), true, 0, 1},    {&t.error(errorvalue::na), false, 0, 0},
  };
  for (const ChoiceCase& c : cases) {
    ReductionChoice choice;
    EXPECT_EQ(readReductionChoice(*c.argument, &years, choice), c.valid)
        << test::narrowText(test::resultText(*c.argument));
    // After a refusal the contents of the choice are not checked, so callers should not rely on
    // them.
    if (!c.valid) continue;
    EXPECT_EQ(choice.kind, c.kind) << test::narrowText(test::resultText(*c.argument));
    EXPECT_EQ(choice.element, c.element) << test::narrowText(test::resultText(*c.argument));
  }
  ReductionChoice none;
  // A number can only mean an element, so without a dimension even 1 is refused.
  EXPECT_FALSE(readReductionChoice(t.number(1), nullptr, none));
}

TEST_F(QorReduceCalls, ReducesTheCubeAtTheCurrentPositionOfTheRemainingDimensions) {
  region.putIndex(1, -1);
  struct ReduceCase {
    const Value* choice;
    double south;
  };
  // South holds 2, 4, 6. The mean is 4 and the variance divides by n - 1: (4 + 0 + 4) / 2 = 4, so
  // the deviation is 2. The text 2021 and the number 3 pick the second and third value.
  const ReduceCase cases[] = {
      {&text(L"sum"), 12}, {&text(L"average"), 4}, {&text(L"max"), 6},  {&text(L"min"), 2},
      {&text(L"var"), 4},  {&text(L"stdev"), 2},   {&text(L"2021"), 4}, {&number(3), 6},
  };
  for (const ReduceCase& c : cases) {
    const Value& r = reduce(*c.choice, L"Year");
    EXPECT_EQ(r.number, c.south) << test::narrowText(test::resultText(*c.choice));
  }
  EXPECT_EQ(region.currentIndex(-1), 1);    // the reduction leaves the position as it was
  EXPECT_TRUE(std::isnan(record->number));  // two results: no single scalar
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(QorReduceCalls, BadChoicesDimensionsAndRecordsAreRefused) {
  // An unknown dimension name gives #VALUE! without recording an error, unlike an unknown
  // aggregation or element below.
  EXPECT_EQ(test::resultText(reduce(text(L"sum"), L"nosuch")), L"#VALUE!");
  EXPECT_EQ(firstError(), kNoError);

  EXPECT_EQ(test::resultText(reduce(text(L"2030"), L"Year")), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorReductionAggregation);

  // Each step clears the errors first, so the code checked comes from its own call and not from an
  // earlier one.
  clearErrors();
  EXPECT_EQ(test::resultText(reduce(number(0), L"Year")), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorReductionAggregation);

  clearErrors();
  // A parametric dimension exists under this name but cannot be reduced, and this, unlike a
  // missing name, is recorded as an error.
  dimension(L"p", dimensionkind::parametric, 2);
  EXPECT_EQ(test::resultText(reduce(text(L"sum"), L"p")), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorReductionUse);

  clearErrors();
  auto& args = arguments({&make(), &text(L"sum"), &text(L"Year")});
  EXPECT_EQ(test::resultText(*QorReduce(nullptr, 2, 3, args.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorReductionUse);

  // In the setup evaluation without the cube flag the cube passes through.
  clearErrors();
  context.dimensionSetup = true;
  // The unknown name shows that the later arguments do not matter here: the 5 comes back as it is
  // and no error is recorded.
  auto& passing = arguments({&number(5), &text(L"nosuch")});
  EXPECT_EQ(test::resultText(*QorReduce(nullptr, 1, 2, passing.data(), &context)), L"5");
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(QorReduceCalls, DimensionedArraysAndDimensionListsReduceInTheirModes) {
  context.evalMode = kind::dimArray;
  Value& cube = make();
  ASSERT_TRUE(cube.setKind(kind::dimArray));
  auto& array = static_cast<DimArrayValue&>(*cube.payload);
  array.owner = &context;
  DimensionList both;
  // The order fixes the layout: Region runs fastest, so along Year the sums are 1 + 3 + 5 = 9 and
  // 2 + 4 + 6 = 12.
  both.dimensions = {&region, &year};
  std::unique_ptr<double[]> data(new double[6]{1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(array.setData(both, 6, data));

  auto& alongYear = arguments({&cube, &text(L"sum"), &text(L"Year")});
  const Value& r = *QorReduce(nullptr, 1, 3, alongYear.data(), &context);
  ASSERT_EQ(r.kind, kind::dimArray);
  const auto& reduced = static_cast<const DimArrayValue&>(*r.payload);
  EXPECT_EQ(std::vector<double>(reduced.data.get(), reduced.data.get() + reduced.count),
            (std::vector<double>{9, 12}));

  // Without a dimension name the whole array is reduced, so the result is a plain number, and the
  // record keeps it too.
  auto& whole = arguments({&cube, &text(L"max")});
  EXPECT_EQ(QorReduce(nullptr, 1, 2, whole.data(), &context)->number, 6);
  EXPECT_EQ(record->number, 6);

  context.evalMode = kind::dimensionList;
  Symbol formula(L"f");
  formula.value.location = std::make_unique<CellLocation>();
  // The formula fills two rows, 4 to 5 in column 3, and the record's location checked below has to
  // take over both ends.
  formula.value.location->set(1, 4, 3, 5, 3, 0);
  context.setCurrentSymbol(&formula);
  Value& list = make();
  ASSERT_TRUE(list.setKind(kind::dimensionList));
  // In this mode the argument carries only dimensions and no data, and the result is the list
  // without the one reduced. The name year finds Year despite its case.
  static_cast<DimensionListValue&>(*list.payload).dimensions = {&region, &year};
  auto& listArgs = arguments({&list, &text(L"sum"), &text(L"year")});
  const Value& remaining = *QorReduce(nullptr, 1, 3, listArgs.data(), &context);
  ASSERT_EQ(remaining.kind, kind::dimensionList);
  EXPECT_EQ(static_cast<const DimensionListValue&>(*remaining.payload).dimensions,
            (std::vector<const Dimension*>{&region}));
  // The call site is noted once, at the formula's cell.
  ASSERT_EQ(context.formulaTable->reductionCells.count(), 1);
  const ReductionCell& site = *context.formulaTable->reductionCells.first();
  EXPECT_TRUE(site.cell.equals(record->cell));
  EXPECT_EQ(record->location.row, 4);
  EXPECT_EQ(record->location.lastRow, 5);
  QorReduce(nullptr, 1, 3, listArgs.data(), &context);
  EXPECT_EQ(context.formulaTable->reductionCells.first()->count, 1);
  // Each call site's record is listed once in the context's list of the
  // reductions met, however often its cell is evaluated.
  ReductionEntry* other = context.formulaTable->addEntry(2, nullptr);
  context.formulaTable->reductionArray.push_back(other);
  QorReduce(nullptr, 2, 3, listArgs.data(), &context);
  QorReduce(nullptr, 1, 3, listArgs.data(), &context);
  ASSERT_EQ(context.reductionRanges, &context.formulaTable->notedReductions);
  std::vector<const ReductionEntry*> listed;
  // The list keeps its own place for next, so it must not be walked a second time inside this
  // loop. The order is that of the first meeting: the repeated call for site 1 does not move it
  // behind site 2.
  for (const ReductionEntry* e = context.reductionRanges->first(); e;
       e = context.reductionRanges->next())
    listed.push_back(e);
  EXPECT_EQ(listed, (std::vector<const ReductionEntry*>{record, other}));

  auto& notList = arguments({&number(1), &text(L"sum"), &text(L"year")});
  EXPECT_EQ(test::resultText(*QorReduce(nullptr, 1, 3, notList.data(), &context)), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorReductionUse);
  // The symbol is local to this test, so the context must let go of it before it is destroyed.
  context.setCurrentSymbol(nullptr);
}

TEST_F(QorReduceCalls, NodeModesReferToTheStoredResult) {
  Value& south = record->cube.outputValues[1];
  struct NodeCase {
    ValueKind mode;
    ValueKind stored;
  };
  // Pairs each node mode with the kind of stored result it refers to.
  const NodeCase cases[] = {{kind::adjointNode, kind::gradient},
                            {kind::intervalAdjointNode, kind::intervalGradient},
                            {kind::linearityNode, kind::degreeMap}};
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(south.setKindSized(c.stored, 2));
    if (c.stored == kind::gradient) static_cast<GradientValue&>(*south.payload).value = 12;
    if (c.stored == kind::intervalGradient)
      static_cast<IntervalGradientValue&>(*south.payload).value.assign(Interval(11, 13));
    const Value& r = southIn(c.mode);
    ASSERT_EQ(r.kind, c.mode);
    // The three node types share these two parts, so the common checks after the branches can go
    // through the pointers.
    const NodeSlots* slots = nullptr;
    const NodeSource* source = nullptr;
    if (c.mode == kind::adjointNode) {
      const auto& node = static_cast<const AdjointNodeValue&>(*r.payload);
      EXPECT_EQ(node.value, 12);
      // The node has no operands of its own: its partials and operand indices are zero, and its
      // source leads to the stored result.
      EXPECT_EQ(node.partials, (std::array<double, 2>{0, 0}));
      slots = &node;
      source = &node.source;
    } else if (c.mode == kind::intervalAdjointNode) {
      const auto& node = static_cast<const IntervalAdjointNodeValue&>(*r.payload);
      EXPECT_EQ(node.value.lo, 11);
      EXPECT_EQ(node.value.hi, 13);
      EXPECT_EQ(node.partials[1].hi, 0);
      slots = &node;
      source = &node.source;
    } else {
      const auto& node = static_cast<const LinearityNodeValue&>(*r.payload);
      EXPECT_EQ(node.ownClass, 1);
      EXPECT_EQ(node.operandClasses, (std::array<std::int32_t, 2>{0, 0}));
      slots = &node;
      source = &node.source;
    }
    EXPECT_EQ(source->kind, c.stored);
    // The source points at the very payload of the stored result, not at a copy. Replacing that
    // payload would leave the node pointing at the old one.
    EXPECT_EQ(source->payload, south.payload.get());
    EXPECT_EQ(slots->context, &context);
    for (const OperandSlot& operand : slots->operands) EXPECT_EQ(operand.index, 0);
  }
  // A stored number is copied in a node mode.
  south.setNumber(12);
  EXPECT_EQ(test::resultText(southIn(kind::adjointNode)), L"12");
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(QorReduceCalls, TheHessianModeCarriesTheResultIntoTheVariableSelection) {
  Value& south = record->cube.outputValues[1];
  ASSERT_TRUE(south.setKindSized(kind::gradient, 1));
  auto& stored = static_cast<GradientValue&>(*south.payload);
  stored.value = 12;
  // The stored gradient is compact: it knows a single variable, numbered 1, with derivative 1.
  stored.seedVariable(1, 12, 1);  // d/dx of the stored result's one variable: 1
  record->cube.outputSets.resize(2);
  // Gives that one variable its place among all four, which is number 3. The sets run parallel to
  // the outputs, so South uses slot 1.
  record->cube.outputSets[1] = selectionOf(4, {3});
  IndexSelection all = selectionOf(4, {1, 2, 3, 4});
  context.variableSelection = &all;
  const Value& r = southIn(kind::hessian);
  ASSERT_EQ(r.kind, kind::gradient);
  const auto& mapped = static_cast<const GradientValue&>(*r.payload);
  EXPECT_EQ(mapped.varCount, 4);
  EXPECT_EQ(mapped.value, 12);
  // Variable 1 of the stored result has moved to place 3 of the wider selection; the variables it
  // does not depend on get 0.
  EXPECT_EQ(std::vector<double>(
                {mapped.partial(1), mapped.partial(2), mapped.partial(3), mapped.partial(4)}),
            (std::vector<double>{0, 0, 1, 0}));

  // A result whose variables the selection does not hold cannot be carried.
  IndexSelection narrow = selectionOf(4, {1});
  context.variableSelection = &narrow;
  EXPECT_EQ(test::resultText(southIn(kind::hessian)), L"#VALUE!");
  // With no selection at all there is nothing to carry the result into, so it is refused as well.
  // This also drops the pointer to a local object.
  context.variableSelection = nullptr;
  EXPECT_EQ(test::resultText(southIn(kind::hessian)), L"#VALUE!");
  // A number needs no carrying.
  south.setNumber(12);
  EXPECT_EQ(test::resultText(southIn(kind::hessian)), L"12");
}

TEST_F(QorReduceCalls, TheCubeCollectionMarksTheResultsVariables) {
  context.dimensionSetup = true;
  // Together with the setup flag this makes the call use the stored result; with the setup flag
  // alone the cube argument would just pass through.
  context.cubeCollection = true;
  context.decisionVariableCount = 5;
  record->cube.outputValues[1].setNumber(12);
  record->cube.outputSets.resize(2);
  record->cube.outputSets[1] = selectionOf(5, {2, 4});
  EXPECT_EQ(test::resultText(southIn(kind::empty)), L"12");
  // One flag per decision variable plus the unused slot 0, so five variables give six flags, with
  // those of South's set, 2 and 4, marked.
  EXPECT_EQ(context.formulaTable->reductionFlags, (std::vector<std::uint8_t>{0, 0, 1, 0, 1, 0}));
}

TEST_F(QorReduceCalls, ASingleResultIsKeptPerCrossingOfTheRunsDimensions) {
  DimensionList elements, none;
  elements.dimensions = {&region, &year};
  // With no remaining dimension the six values collapse into a single output, 1 + 2 + ... + 6 =
  // 21.
  ASSERT_TRUE(record->cube.setDimensions(elements, &none));
  record->cube.outputCount = 1;
  const auto sumAll = [&] {
    // The mark is cleared on each run, so that changed inputs and positions take effect.
    record->cube.setReduced(false, -1);
    auto& args = arguments({&make(), &text(L"sum")});
    return QorReduce(nullptr, 1, 2, args.data(), &context)->number;
  };
  EXPECT_EQ(sumAll(), 21);
  EXPECT_EQ(record->number, 21);
  EXPECT_TRUE(record->crossingResults.empty());

  // Crossed with p (3 elements) and a fixed q: one result per element of p.
  Dimension& p = dimension(L"p", dimensionkind::parametric, 3);
  Dimension& q = dimension(L"q", dimensionkind::parametric, 2);
  // Fixing q removes it from the crossing, so the results take three slots and not six.
  q.fixed = 1;
  q.putIndex(1, -1);
  context.dimensions->inUse.dimensions = {&q, &p};
  p.putIndex(2, -1);
  EXPECT_EQ(sumAll(), 21);
  // Raises the first input from 1 to 11 and thereby the total from 21 to 31. Run at another
  // element of p, it shows that each result goes to its own slot.
  record->cube.inputValues[0].setNumber(11);
  p.putIndex(0, -1);
  EXPECT_EQ(sumAll(), 31);
  ASSERT_EQ(record->crossingResults.size(), 3u);
  EXPECT_EQ(record->crossingResults[0], 31);
  // The middle element of p was never current, so its slot still holds NaN rather than 0.
  EXPECT_TRUE(std::isnan(record->crossingResults[1]));
  EXPECT_EQ(record->crossingResults[2], 21);

  // The optimization run type keeps nothing.
  context.runType = 6;
  sumAll();
  EXPECT_TRUE(std::isnan(record->number));
  EXPECT_TRUE(record->crossingResults.empty());
}

TEST_F(QorReduceCalls, WithStatisticsOnTheStoredResultIsReadWithoutReducing) {
  CubeStatistics& statistics = context.dimensions->cubeStatistics;
  statistics.enabled = 1;
  // The inputs would give 12 for South, so 42 can only come from the record's own value.
  record->value.setNumber(42);
  region.putIndex(1, -1);
  EXPECT_EQ(test::resultText(reduce(text(L"sum"), L"Year")), L"42");
  EXPECT_FALSE(record->cube.isReduced(-1));
  EXPECT_EQ(statistics.tableCubeUsed, 0);
  EXPECT_EQ(statistics.emptyCellRead, 0);

  // A table cube whose records have no row for the current position.
  TableIndex table;
  ASSERT_TRUE(table.addRecord(0, 1));
  record->cube.inputTable = &table;
  // The missing row counts as 0 and is noted as the read of an empty cell. Unlike the stored 42
  // above, this result comes from the table.
  EXPECT_EQ(test::resultText(reduce(text(L"sum"), L"Year")), L"0");
  EXPECT_EQ(statistics.tableCubeUsed, 1);
  EXPECT_EQ(statistics.emptyCellRead, 1);
  // The table is local to this test while the record belongs to the fixture, so the pointer is
  // taken back before the table goes away.
  record->cube.inputTable = nullptr;
}
