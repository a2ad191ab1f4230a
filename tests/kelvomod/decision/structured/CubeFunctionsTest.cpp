/*
 * Tests cubes, which pick a cell from a table by the current positions of named dimensions, and
 * table cubes, which look up a record by its element names. A test creates dimensions, moves them
 * with putIndex and calls the function directly. The evaluation mode in the context then decides
 * what comes back: the value at the current position, the list of dimensions, or an array over the
 * active dimensions. Error records, statistics and formula flags live in the same context, so they
 * are reset where a case must start afresh.
 */
#include "kelvomod/decision/structured/CubeFunctions.h"

#include "StructuredTestContext.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;

namespace {

class CubeFunctions : public ::testing::Test, public test::StructuredTestContext {
 protected:
  // The element values of a dimensioned-array result.
  static std::vector<double> cubeData(const Value& v) {
    // A result of another kind gives an empty vector, so the comparison fails plainly and the cast
    // below is not reached with the wrong payload.
    if (v.kind != kind::dimArray || !v.payload) return {};
    const auto& a = static_cast<const DimArrayValue&>(*v.payload);
    return std::vector<double>(a.data.get(), a.data.get() + a.count);
  }
  static std::vector<std::wstring> listNames(const Value& v) {
    std::vector<std::wstring> names;
    // As in cubeData, a wrong kind gives an empty list. The names keep the order of the dimension
    // list, which the comparisons rely on.
    if (v.kind != kind::dimensionList || !v.payload) return names;
    for (const Dimension* d : static_cast<const DimensionListValue&>(*v.payload).dimensions)
      names.push_back(d->name);
    return names;
  }
};

}  // namespace

TEST_F(CubeFunctions, TheFirstDimensionRunsAlongTheColumns) {
  Dimension& x = dimension(L"x", dimensionkind::structural, 3);
  Dimension& y = dimension(L"y", dimensionkind::structural, 2);
  // Three columns for x and two rows for y. Each cell holds 10 * row + column, so its value tells
  // where it was read.
  Value& cells = table({{0.0, 1.0, 2.0}, {10.0, 11.0, 12.0}});
  // X finds the dimension x despite its case. The number 7 and the unknown name are passed over
  // and do not take up an axis, so y still runs down the rows.
  auto& args = arguments({&cells, &text(L"X"), &number(7), &text(L"nosuch"), &text(L"y")});
  for (std::int32_t i = 0; i < 3; ++i)
    for (std::int32_t j = 0; j < 2; ++j) {
      x.putIndex(i, -1);
      y.putIndex(j, -1);
      // For i = 2 and j = 1 the cell is row 1, column 2, which holds 12.
      EXPECT_EQ(QorCube(nullptr, 5, args.data(), &context)->number, 10 * j + i);
    }
  EXPECT_EQ(firstError(), kNoError);

  // With two elements x no longer matches the three columns of the table, and the call records a
  // shape error instead of reading part of it.
  x.count = 2;
  EXPECT_EQ(test::resultText(*QorCube(nullptr, 5, args.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorCubeShape);

  clearErrors();
  // No name here belongs to a dimension, which gives #N/A without an error record. A first
  // argument that is not an array ends the same way below.
  auto& unknown = arguments({&cells, &text(L"a"), &text(L"b")});
  EXPECT_EQ(test::resultText(*QorCube(nullptr, 3, unknown.data(), &context)), L"#N/A");
  auto& notArray = arguments({&number(1), &text(L"x")});
  EXPECT_EQ(test::resultText(*QorCube(nullptr, 2, notArray.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kNoError);
  // Both names mean the dimension y, since case is ignored, so this counts as a duplicate.
  auto& twice = arguments({&cells, &text(L"y"), &text(L"Y")});
  EXPECT_EQ(test::resultText(*QorCube(nullptr, 3, twice.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorDuplicateDimension);
}

TEST_F(CubeFunctions, ANumericDimensionGivesItsCurrentElementValue) {
  struct NumericCase {
    double low, high;
    std::int32_t count, index;
    double expected;
  };
  // The value is low + index * (high - low) / (count - 1). For 10 to 6 with five elements, index 1
  // gives 10 - 4 / 4 = 9. A single element has no step and gives low.
  const NumericCase cases[] = {
      {1, 5, 5, 3, 4},
      {10, 6, 5, 1, 9},
      {4, 4, 1, 0, 4},
      {0, 1, 5, 2, 0.5},
  };
  Dimension& d = dimension(L"d", dimensionkind::structural, 1);
  auto& args = arguments({&text(L"d")});
  for (const NumericCase& c : cases) {
    d.setRange(c.low, c.high);
    d.count = c.count;
    d.putIndex(c.index, -1);
    EXPECT_DOUBLE_EQ(QorCube(nullptr, 1, args.data(), &context)->number, c.expected);
  }
  // Elements with names have no numeric value to give, hence #VALUE!, while an unknown dimension
  // gives #N/A. Neither records an error.
  namedDimension(L"n", dimensionkind::structural, {L"a", L"b"});
  auto& named = arguments({&text(L"n")});
  EXPECT_EQ(test::resultText(*QorCube(nullptr, 1, named.data(), &context)), L"#VALUE!");
  auto& unknown = arguments({&text(L"nosuch")});
  EXPECT_EQ(test::resultText(*QorCube(nullptr, 1, unknown.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(CubeFunctions, ModeEighteenListsTheStructuralDimensionsWithinTheLimits) {
  context.evalMode = kind::dimensionList;
  // Holds ten arguments in the end: the table first, then nine dimension names, which is more than
  // a cube accepts.
  std::vector<const Value*> nine{&make()};
  for (std::int32_t i = 0; i < 9; ++i) {
    dimension(L"s" + std::to_wstring(i), dimensionkind::structural, 1);
    nine.push_back(&text(L"s" + std::to_wstring(i)));
  }
  // The list stores pointers to const values, so the cast is needed to turn the first argument
  // into an array before the arguments are put together.
  const_cast<Value*>(nine[0])->makeArray(1, 1);
  auto& nineArgs = arguments(nine);
  EXPECT_EQ(test::resultText(*QorCube(nullptr, 10, nineArgs.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorTooManyCubeDimensions);

  // A table cube spans its header's dimensions without a value per
  // combination; the parametric one is left out of the list.
  for (const std::int32_t n : {100, 101}) {
    // Three structural dimensions of 100 give 1,000,000 combinations, which passes; 101 * 101 *
    // 101 = 1,030,301 is refused. Counting the parametric dimension as well would put even the
    // first round far above that.
    clearErrors();
    // The names carry n, so the second round looks up its own dimensions and not those of the
    // first.
    Dimension& a = dimension(L"a" + std::to_wstring(n), dimensionkind::structural, n);
    Dimension& b = dimension(L"b" + std::to_wstring(n), dimensionkind::structural, n);
    Dimension& c = dimension(L"c" + std::to_wstring(n), dimensionkind::parametric, n);
    Dimension& e = dimension(L"e" + std::to_wstring(n), dimensionkind::structural, n);
    Value& records = table({{a.name, b.name, c.name, e.name}, {L"1", L"1", L"1", L"1"}});
    Value& values = table({{1.0}, {2.0}});
    const Value& r = *QorTableCube(nullptr, &records, &values, &context);
    if (n == 100) {
      EXPECT_EQ(listNames(r), (std::vector<std::wstring>{a.name, b.name, e.name}));
      EXPECT_EQ(firstError(), kNoError);
    } else {
      EXPECT_EQ(test::resultText(r), L"#N/A");
      EXPECT_EQ(firstError(), kErrorTooManyCubeElements);
    }
  }
}

TEST_F(CubeFunctions, ModeSixGivesTheCubeOverItsActiveDimensions) {
  context.evalMode = kind::dimArray;
  Dimension& p = dimension(L"p", dimensionkind::parametric, 3);
  Dimension& s = dimension(L"s", dimensionkind::structural, 2);
  // p is named first and runs along the three columns, s runs down the two rows.
  Value& cells = table({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}});
  auto& args = arguments({&cells, &text(L"p"), &text(L"s")});
  // Puts s on the second row, so the parametric evaluation below gives 4, 5, 6.
  s.putIndex(1, -1);
  // Parametric evaluation: p varies, s stays at its element.
  EXPECT_EQ(cubeData(*QorCube(nullptr, 3, args.data(), &context)), (std::vector<double>{4, 5, 6}));
  // The evaluation must leave the position of the dimension that does not vary as it was.
  EXPECT_EQ(s.currentIndex(-1), 1);
  // Structural evaluation: s varies, p stays.
  context.structuralDimensionsActive = true;
  // Puts p on the third column; with s varying, the result is 3 from the first row and 6 from the
  // second.
  p.putIndex(2, -1);
  EXPECT_EQ(cubeData(*QorCube(nullptr, 3, args.data(), &context)), (std::vector<double>{3, 6}));
  // Every dimension structural: all values at once.
  p.kind = dimensionkind::structural;
  // The dimension named first varies fastest, so the values come out row by row.
  EXPECT_EQ(cubeData(*QorCube(nullptr, 3, args.data(), &context)),
            (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // The numeric one-dimension form.
  auto& one = arguments({&text(L"s")});
  // Two elements from 10 to 20 have the values 10 and 20, and the array holds both ends.
  s.setRange(10, 20);
  EXPECT_EQ(cubeData(*QorCube(nullptr, 1, one.data(), &context)), (std::vector<double>{10, 20}));
}

TEST_F(CubeFunctions, TableCubesFindTheRecordOfTheCurrentPosition) {
  Dimension& a = namedDimension(L"a", dimensionkind::structural, {L"u", L"v"});
  Dimension& b = namedDimension(L"b", dimensionkind::structural, {L"x", L"y", L"z"});
  // The first row names the dimensions, in either case, and each row below is one record given by
  // its element names.
  Value& records = table({{L"A", L"b"}, {L"v", L"x"}, {L"u", L"z"}, {L"v", L"z"}});
  // The values have a header row too, so the value of a record stands in the same row as the
  // record.
  Value& values = table({{L"amount"}, {1.5}, {2.5}, {3.5}});
  struct RecordCase {
    std::int32_t a, b;
    const wchar_t* expected;
  };
  // Position {1, 0} means v and x, the first record, hence 1.5. Position {0, 0} means u and x,
  // which no record holds, and the result is 0 without an error.
  const RecordCase cases[] = {{1, 0, L"1.5"}, {0, 2, L"2.5"}, {1, 2, L"3.5"}, {0, 0, L"0"}};
  for (const RecordCase& c : cases) {
    a.putIndex(c.a, -1);
    b.putIndex(c.b, -1);
    EXPECT_EQ(test::resultText(*QorTableCube(nullptr, &records, &values, &context)), c.expected);
  }
  // After these calls the records array carries its table cube, so whoever changes the records
  // must bear in mind that data derived from them hangs on the array.
  EXPECT_NE(records.array->tableCube, nullptr);
  EXPECT_EQ(firstError(), kNoError);

  // Two rows of records do not pair with a values table of one row and two columns. The answer is
  // #REF!, with nothing in the error record.
  EXPECT_EQ(test::resultText(
                *QorTableCube(nullptr, &table({{L"a"}, {L"b"}}), &table({{1.0, 2.0}}), &context)),
            L"#REF!");
  EXPECT_EQ(firstError(), kNoError);

  // Both records name v and x, so that position would have two values, and the table is refused.
  Value& repeated = table({{L"a", L"b"}, {L"v", L"x"}, {L"v", L"x"}});
  Value& two = table({{L"amount"}, {1.0}, {2.0}});
  EXPECT_EQ(test::resultText(*QorTableCube(nullptr, &repeated, &two, &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorTableCubeRecords);

  clearErrors();
  // A cube with just one element in one dimension is refused with the records error too, even
  // though its single record matches.
  namedDimension(L"one", dimensionkind::structural, {L"only"});
  Value& single = table({{L"one"}, {L"only"}});
  Value& oneValue = table({{L"amount"}, {1.0}});
  EXPECT_EQ(test::resultText(*QorTableCube(nullptr, &single, &oneValue, &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorTableCubeRecords);

  clearErrors();
  // An unknown name in the header is a shape error here, whereas QorCube passes over unknown names
  // among its arguments.
  Value& unnamed = table({{L"a", L"nosuch"}, {L"v", L"x"}});
  EXPECT_EQ(test::resultText(*QorTableCube(nullptr, &unnamed, &oneValue, &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorCubeShape);
}

TEST_F(CubeFunctions, SetupRegistersParametricDimensionsAndOutputsPassThrough) {
  context.dimensionSetup = true;
  context.dimensions->vecTrial().count = 0;  // registration happens without trials
  Dimension& p = dimension(L"p", dimensionkind::parametric, 2);
  auto& args = arguments({&table({{1.0, 2.0}}), &text(L"p")});
  // The setup call still gives a value, the first cell, besides registering p.
  EXPECT_EQ(QorCube(nullptr, 2, args.data(), &context)->number, 1);
  ASSERT_EQ(context.dimensions->inUse.dimensions.size(), 1u);
  EXPECT_EQ(context.dimensions->inUse.dimensions[0], &p);

  // Without arguments the output function gives 0, otherwise the argument it was passed.
  EXPECT_EQ(test::resultText(*QorCubeOutput(nullptr, 0, nullptr, &context)), L"0");
  auto& out = arguments({&text(L"t")});
  EXPECT_EQ(test::resultText(*QorCubeOutput(nullptr, 1, out.data(), &context)), L"\"t\"");
}

TEST_F(CubeFunctions, StatisticsNoteSparseCubesEmptyReadsAndTableCubes) {
  // A reference, so assigning a fresh CubeStatistics below resets the statistics that the
  // functions write to.
  CubeStatistics& statistics = context.dimensions->cubeStatistics;
  dimension(L"x", dimensionkind::structural, 3);
  Dimension& y = dimension(L"y", dimensionkind::structural, 3);
  // A 3 x 3 cube with its first `empty` cells (row by row) left empty.
  const auto cubeWithEmpty = [&](std::int32_t empty) -> Value& {
    Value& cells = table({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}});
    // Counts the cells row by row: i = 3 is row 1, column 0.
    for (std::int32_t i = 0; i < empty; ++i) cells.array->at(i / 3, i % 3).setKind(kind::empty);
    return cells;
  };
  struct SparseCase {
    std::int32_t empty;
    std::uint8_t sparse;
  };
  // Four empty cells of nine (44%) count as sparse, three of nine (33%) do not, so the threshold
  // lies between the two.
  for (const SparseCase c : {SparseCase{4, 1}, SparseCase{3, 0}}) {
    // The fresh object also forgets that a cube was checked; without that, the second case would
    // not be examined. It starts switched off, so enabled has to be set again afterwards.
    statistics = CubeStatistics{};
    statistics.enabled = 1;
    auto& args = arguments({&cubeWithEmpty(c.empty), &text(L"x"), &text(L"y")});
    y.putIndex(2, -1);
    QorCube(nullptr, 3, args.data(), &context);
    EXPECT_EQ(statistics.sparseCube, c.sparse) << c.empty;
    EXPECT_EQ(statistics.sparsenessChecked, 1);
    EXPECT_EQ(statistics.emptyCellRead, 0);  // row 2 is full
  }
  // Checked once: a sparser cube later changes nothing; reading an empty
  // cell is noted.
  auto& sparse = arguments({&cubeWithEmpty(9), &text(L"x"), &text(L"y")});
  EXPECT_EQ(QorCube(nullptr, 3, sparse.data(), &context)->kind, kind::empty);
  EXPECT_EQ(statistics.sparseCube, 0);
  EXPECT_EQ(statistics.emptyCellRead, 1);

  // Off, nothing is noted.
  statistics = CubeStatistics{};
  QorCube(nullptr, 3, sparse.data(), &context);
  EXPECT_EQ(statistics.sparsenessChecked + statistics.emptyCellRead, 0);

  // A table cube is noted as used, and a position without a record as an
  // empty read.
  Dimension& a = namedDimension(L"a", dimensionkind::structural, {L"u", L"v"});
  Value& records = table({{L"a"}, {L"v"}});
  Value& values = table({{L"amount"}, {1.5}});
  statistics.enabled = 1;
  a.putIndex(1, -1);
  EXPECT_EQ(QorTableCube(nullptr, &records, &values, &context)->number, 1.5);
  EXPECT_EQ(statistics.tableCubeUsed, 1);
  EXPECT_EQ(statistics.emptyCellRead, 0);
  // Position 0 is u, which has no record: the value is 0 and the read is noted as empty.
  a.putIndex(0, -1);
  EXPECT_EQ(test::resultText(*QorTableCube(nullptr, &records, &values, &context)), L"0");
  EXPECT_EQ(statistics.emptyCellRead, 1);
}

TEST_F(CubeFunctions, ModeEighteenTakesTheConstantDataMarksOffForComputedCells) {
  context.formulaTable = std::make_unique<FormulaTable>(&context);
  FormulaEntry entry;
  entry.flags = entryflag::constantData | entryflag::cube;
  // The table gets a pointer to the local entry, and formulaIndex 0 below makes it the formula
  // being evaluated.
  context.formulaTable->entries.push_back(&entry);
  context.formulaTable->count = 1;
  context.formulaIndex = 0;
  context.evalMode = kind::dimensionList;
  dimension(L"x", dimensionkind::structural, 2);

  auto& constant = arguments({&table({{1.0, 2.0}}), &text(L"x")});
  EXPECT_EQ(listNames(*QorCube(nullptr, 2, constant.data(), &context)),
            (std::vector<std::wstring>{L"x"}));
  // Plain numbers in the table leave both flags in place, and the formula table is marked as
  // having constant cube data.
  EXPECT_EQ(entry.flags, entryflag::constantData | entryflag::cube);
  EXPECT_EQ(context.formulaTable->constantCubeData, 1);

  Value& computed = table({{1.0, 2.0}});
  // One cell of this kind is enough to make the table count as computed. The call then takes
  // constantData off the entry, keeps the cube flag and sets constantCubeData back to 0.
  ASSERT_TRUE(computed.array->at(0, 1).setKind(kind::dimensionList));
  auto& args = arguments({&computed, &text(L"x")});
  EXPECT_EQ(listNames(*QorCube(nullptr, 2, args.data(), &context)),
            (std::vector<std::wstring>{L"x"}));
  EXPECT_EQ(entry.flags, entryflag::cube);
  EXPECT_EQ(context.formulaTable->constantCubeData, 0);
  EXPECT_EQ(firstError(), kNoError);
  // The entry is a local of this test while the table belongs to the fixture's context, so the
  // pointer is removed before the entry goes away.
  context.formulaTable->entries.clear();
  context.formulaTable->count = 0;
}

TEST_F(CubeFunctions, ModeSixReadsBoundDecisionInputsAtTheirCurrentValue) {
  context.evalMode = kind::dimArray;
  context.structuralDimensionsActive = true;
  dimension(L"s", dimensionkind::structural, 3);
  auto& args = arguments({&table({{1.0, 2.0, 3.0}}), &text(L"s")});
  ModelElement decision, uncertain;
  decision.role = 1;
  decision.currentValue = 7.5;
  uncertain.role = 2;
  uncertain.currentValue = 9.5;
  // The element with role 1 replaces the cell's 2 by its current value 7.5. The one with role 2 is
  // not read, so the third cell keeps its own 3 and not 9.5.
  args[0].array->at(0, 1).binding = &decision;
  args[0].array->at(0, 2).binding = &uncertain;
  EXPECT_EQ(cubeData(*QorCube(nullptr, 2, args.data(), &context)),
            (std::vector<double>{1, 7.5, 3}));
  // The cells outlive the two local elements, so the bindings are cleared before those are
  // destroyed.
  args[0].array->at(0, 1).binding = nullptr;
  args[0].array->at(0, 2).binding = nullptr;
}
