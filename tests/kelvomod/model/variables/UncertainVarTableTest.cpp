/*
 * Tests the registry of uncertain variables, decision ranges, correlation matrices and copulas
 * that a model keeps, together with the small record types stored in it. Variables and decision
 * ranges are added first and become reachable by position, name or cell once buildIndexes has run;
 * correlations and copulas get their number on adding and can be found at once. The registry takes
 * ownership of those entries, so the tests keep a raw pointer from before the move for comparing
 * identities. Numbers handed out start at 1, and a failed search gives 0 or null.
 */
#include "kelvomod/model/variables/UncertainVarTable.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/CopulaKind.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {
namespace {

constexpr double kRegistryInf = std::numeric_limits<double>::infinity();

// Reaches the registry through the model of a fresh Context, so that binding and error reporting
// work on the same Context as the entries.
class UncertainVarTableTest : public ::testing::Test {
 protected:
  UncertainVarTable& registry() { return context.model->registry(); }

  static void setRange(CellLocation& at, std::int32_t row, std::int32_t column,
                       std::int32_t lastRow, std::int32_t lastColumn) {
    // All ranges lie on sheet 1, so the tests differ only in rows, columns and flags.
    at.set(1, row, column, lastRow, lastColumn, 0);
  }

  Context context;
};

TEST_F(UncertainVarTableTest, UncertainVariablesAreFoundOnlyAfterIndexing) {
  UncertainVar* first = registry().addUncertainVar(1, nullptr, 38, -1);
  registry().addUncertainVar(2, nullptr, 38, 4);
  registry().addUncertainVar(3, nullptr, 1003, -1);
  // The count is available before indexing, unlike the entries themselves. The variable with code
  // 1003 is not part of it.
  EXPECT_EQ(registry().randCount(), 2);  // two RAND calls
  EXPECT_EQ(registry().at(1), nullptr);  // not indexed yet
  ASSERT_TRUE(registry().buildIndexes());
  EXPECT_EQ(registry().uncertainVarCount(), 3);
  EXPECT_EQ(registry().at(1), first);
  EXPECT_EQ(registry().at(2)->group, 4);
  EXPECT_EQ(first->group, -1);
  EXPECT_EQ(first->classCode, inputclass::uncertainVariable);
  EXPECT_EQ(first->useMode, 3);
  EXPECT_EQ(registry().at(0), nullptr);
  EXPECT_EQ(registry().at(4), nullptr);
  EXPECT_EQ(registry().at(-1), nullptr);
  // The flag is set by 1-based position, so this reaches the second variable. A position past the
  // end changes nothing.
  registry().setFlag(2, 1);
  registry().setFlag(4, 1);  // ignored
  EXPECT_EQ(registry().at(2)->analysisFlag, 1);
}

TEST_F(UncertainVarTableTest, DecisionVariablesAreNumberedAcrossRangesRowByRow) {
  CellLocation ab;
  setRange(ab, 1, 1, 2, 2);  // A1:B2
  CellLocation d;
  setRange(d, 1, 4, 3, 4);  // D1:D3
  registry().addDecisionVariableRange(ab);
  registry().addDecisionVariableRange(d);
  ASSERT_TRUE(registry().buildIndexes());
  // The first range takes numbers 1 to 4, row by row, and D1 to D3 take 5 to 7, so number 6 is D2.
  ModelElement* d2 = registry().decisionVariableAt(6);
  ASSERT_NE(d2, nullptr);
  EXPECT_EQ(d2->cell.row, 2);
  EXPECT_EQ(d2->cell.column, 4);

  Value value;
  value.context = &context;
  value.location = std::make_unique<CellLocation>();
  setRange(*value.location, 2, 4, 2, 4);
  EXPECT_TRUE(registry().bindDecisionVariables(value, false));
  EXPECT_EQ(value.binding, d2);
}

TEST_F(UncertainVarTableTest, ReportingFindsACoveredDecisionCellAsAnError) {
  CellLocation ab;
  setRange(ab, 1, 1, 2, 2);
  registry().addDecisionVariableRange(ab);
  ASSERT_TRUE(registry().buildIndexes());
  Value value;
  value.context = &context;
  value.location = std::make_unique<CellLocation>();
  setRange(*value.location, 2, 2, 2, 2);
  // True means the cell was found, not that it was bound: with reporting on, the match becomes an
  // error and the binding stays null.
  EXPECT_TRUE(registry().bindDecisionVariables(value, true));
  EXPECT_EQ(value.binding, nullptr);
  EXPECT_EQ(context.errorCode, kErrorDecisionVariableCellWithFormula);
}

TEST_F(UncertainVarTableTest, BoundsNarrowByBothPairsAndTheSupport) {
  UncertainVar variable;
  CDist support;
  support.supportLower = 1;
  // The larger lower limit and the smaller upper limit win. Of 0, -5 and the support's 1 the lower
  // bound is 1; of 10 and 5 the upper is 5, and the support's own upper end does not narrow it
  // further.
  variable.clipToSupport(&support, 0, 10, -5, 5);
  EXPECT_EQ(variable.lowerBound, 1);
  EXPECT_EQ(variable.upperBound, 5);

  UncertainVar unbounded;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Comparisons with NaN are false, so the second pair's limit is the one kept: NaN against 2
  // gives 2, but 4 against NaN gives NaN. Swapping the operands would change both results.
  unbounded.clipToSupport(nullptr, nan, 4, 2, nan);  // NaN takes the right operand
  EXPECT_EQ(unbounded.lowerBound, 2);
  EXPECT_TRUE(std::isnan(unbounded.upperBound));
  UncertainVar crossing;
  // The open ends give way to the finite limits, 6 from the first pair and 3 from the second, and
  // the result is not reordered.
  crossing.clipToSupport(nullptr, 6, kRegistryInf, -kRegistryInf, 3);
  EXPECT_EQ(crossing.lowerBound, 6);  // may end above the upper bound
  EXPECT_EQ(crossing.upperBound, 3);
}

TEST_F(UncertainVarTableTest, UncertainVariablesAreFoundByNameAndDefiningCell) {
  CellRef b3;
  b3.sheet = 1;
  b3.row = 3;
  b3.column = 2;
  registry().addUncertainVar(1, nullptr, 1003, -1);
  UncertainVar* second = registry().addUncertainVar(2, &b3, 1003, -1);
  // Shares both its cell and, apart from case, its name with the second variable, so each search
  // has two candidates and must return the earlier one.
  UncertainVar* third = registry().addUncertainVar(3, &b3, 1003, -1);
  second->name = L"Demand";
  third->name = L"demand";
  EXPECT_EQ(registry().indexOfName(L"DEMAND"), 0);  // not indexed yet
  ASSERT_TRUE(registry().buildIndexes());
  EXPECT_EQ(registry().indexOfName(L"DEMAND"), 2);  // the first match
  EXPECT_EQ(registry().findByName(L"demand"), second);
  EXPECT_EQ(registry().indexOfName(L""), 0);  // unnamed variables never match
  EXPECT_EQ(registry().findByName(L"price"), nullptr);

  EXPECT_EQ(registry().indexOfCell(1, 3, 2, 0), 2);
  EXPECT_EQ(registry().findByCell(b3), second);
  EXPECT_EQ(registry().indexOfCell(1, 3, 2, 1), 0);    // another book
  // 257 cut down to eight bits would be 1 and would wrongly match the variable's sheet.
  EXPECT_EQ(registry().indexOfCell(257, 3, 2, 0), 0);  // no sheet 1 by wrapping
  // Sheet, row, column and book still agree; this difference alone must prevent the match.
  b3.flags = 1;
  EXPECT_EQ(registry().findByCell(b3), nullptr);  // flags must agree
}

TEST_F(UncertainVarTableTest, CorrelationMatricesAreNumberedAndFoundByIdNameAndLocation) {
  auto first = std::make_unique<CorrelationMatrix>(3);
  ASSERT_EQ(first->memberCount, 3);
  // Three members need four rows because index 0 is left unused and members count from 1.
  ASSERT_EQ(first->coefficients.size(), 4u);
  EXPECT_EQ(first->coefficients[3][3], 0);
  EXPECT_EQ(first->positionFlags[2], 1);
  setRange(first->location, 1, 1, 3, 3);
  first->tagName = L"Risks";
  // Taken before the move below, after which the local pointer is empty.
  CorrelationMatrix* risks = first.get();
  EXPECT_EQ(registry().addCorrelation(std::move(first)), 1);
  auto unnamed = std::make_unique<CorrelationMatrix>(3);
  setRange(unnamed->location, 1, 1, 3, 3);
  CorrelationMatrix* anonymous = unnamed.get();
  EXPECT_EQ(registry().addCorrelation(std::move(unnamed)), 2);
  // A matrix for one member still takes a number, though its member count ends up as 0.
  EXPECT_EQ(registry().addCorrelation(std::make_unique<CorrelationMatrix>(1)), 3);
  // A dependency group named like the matrix's tag stays a group of its own.
  auto named = std::make_unique<CorrelationMatrix>(0);
  // This sets the name, whereas the first matrix carries only a tag. The search by name looks at
  // names without regard to case and does not look at tags.
  named->name = L"risks";
  CorrelationMatrix* group = named.get();
  EXPECT_EQ(registry().addCorrelation(std::move(named)), 4);

  EXPECT_EQ(registry().correlationById(1), risks);
  EXPECT_EQ(registry().correlationById(3)->memberCount, 0);  // one member makes no matrix
  EXPECT_EQ(registry().correlationById(0), nullptr);
  EXPECT_EQ(registry().correlationById(5), nullptr);
  EXPECT_EQ(registry().correlationByName(L"RISKS"), group);  // never the tagged matrix
  EXPECT_EQ(registry().correlationByName(L""), nullptr);

  CellLocation at;
  setRange(at, 1, 1, 3, 3);
  const std::wstring exact = L"Risks";
  const std::wstring folded = L"risks";
  // The tagged and the unnamed matrix share location and size, so the name decides between them. A
  // null name picks the unnamed one; it does not mean any name.
  EXPECT_EQ(registry().correlationByLocation(at, 3, 0, &exact), risks);
  EXPECT_EQ(registry().correlationByLocation(at, 3, 0, &folded), nullptr);  // names compare exactly
  EXPECT_EQ(registry().correlationByLocation(at, 3, 0, nullptr), anonymous);
  // The location agrees but the size does not, and both are needed for a match.
  EXPECT_EQ(registry().correlationByLocation(at, 2, 0, nullptr), nullptr);
  at.flags = 1;
  EXPECT_EQ(registry().correlationByLocation(at, 3, 0, nullptr), nullptr);

  risks->addMember(4, 0.5);
  risks->addMember(7, -0.25);
  // The repeated variable keeps its first coefficient, so the two lists stay the same length and
  // in step.
  risks->addMember(4, 0.9);  // a member already: nothing changes
  EXPECT_EQ(risks->memberVariables, (std::vector<std::int32_t>{4, 7}));
  EXPECT_EQ(risks->memberCoefficients, (std::vector<double>{0.5, -0.25}));
}

TEST_F(UncertainVarTableTest, CopulasAreFoundByKindKeysParametersAndName) {
  const std::wstring clayton = L"Clayton";
  auto named = std::make_unique<CopulaEntry>(&clayton, 11);
  named->kind = 1;
  named->secondKey = 2;
  named->firstParameter = 1.5;
  named->secondParameter = 3;
  setRange(named->location, 1, 1, 2, 2);
  CopulaEntry* first = named.get();
  EXPECT_EQ(registry().fillEntry(std::move(named)), 1);
  auto plain = std::make_unique<CopulaEntry>(nullptr, 11);
  plain->kind = 1;
  plain->secondKey = 2;
  // A NaN parameter makes this entry unreachable by parameter search, even when the search passes
  // NaN too. It can still be found by its number.
  plain->firstParameter = std::numeric_limits<double>::quiet_NaN();
  CopulaEntry* second = plain.get();
  EXPECT_EQ(registry().fillEntry(std::move(plain)), 2);
  EXPECT_EQ(second->key, 11);
  EXPECT_TRUE(second->name.empty());

  EXPECT_EQ(registry().copulaById(2), second);
  EXPECT_EQ(registry().copulaById(3), nullptr);
  const std::wstring upper = L"CLAYTON";
  const std::wstring other = L"frank";
  // Kind, first parameter, second key and key must all agree. A null name puts no limit on the
  // search and finds the named entry, unlike the search for a correlation by location.
  EXPECT_EQ(registry().findCopula(1, 1.5, 2, 11, nullptr), first);
  EXPECT_EQ(registry().findCopula(1, 1.5, 2, 11, &upper), first);
  EXPECT_EQ(registry().findCopula(1, 1.5, 2, 11, &other), nullptr);
  EXPECT_EQ(registry().findCopula(1, 1.5, 3, 11, nullptr), nullptr);
  EXPECT_EQ(registry().findCopula(1, std::numeric_limits<double>::quiet_NaN(), 2, 11, nullptr),
            nullptr);  // NaN never matches

  CellLocation at;
  setRange(at, 1, 1, 2, 2);
  // This search compares the second parameter, 3, in place of the second key, and adds the
  // location. A null location, as in the next call, leaves the location out of the comparison.
  EXPECT_EQ(registry().findCopulaByMatrix(1, &at, 1.5, 3, 11, &upper), first);
  EXPECT_EQ(registry().findCopulaByMatrix(1, nullptr, 1.5, 3, 11, nullptr), first);
  EXPECT_EQ(registry().findCopulaByMatrix(1, nullptr, 1.5, 4, 11, nullptr), nullptr);
  // One more column is enough to make the location differ.
  setRange(at, 1, 1, 2, 3);
  EXPECT_EQ(registry().findCopulaByMatrix(1, &at, 1.5, 3, 11, nullptr), nullptr);
}

TEST_F(UncertainVarTableTest, DefaultBoundsAreOpenAndAuxiliaryRecordsGoWithTheEntries) {
  for (const DefaultBoundSetting& bounds : registry().defaultBounds) {
    EXPECT_EQ(bounds.lower, -kRegistryInf);
    EXPECT_EQ(bounds.upper, kRegistryInf);
    EXPECT_EQ(bounds.kind, 0);
  }
  // Counts its own destruction through a reference, which shows whether the lists really destroy
  // their records through the base type.
  struct CountedRecord : RegistryRecord {
    explicit CountedRecord(int& released) : released(released) {}
    ~CountedRecord() override { ++released; }
    int& released;
  };
  // The registry outlives this local counter, so the records must be released before the test
  // ends; a later destruction would write to a variable that is gone.
  int released = 0;
  registry().auxiliaryRecords.push_back(std::make_unique<CountedRecord>(released));
  registry().plainRecords.push_back(std::make_unique<CountedRecord>(released));
  registry().arrayRecords.push_back(std::make_unique<CountedRecord>(released));
  registry().addCorrelation(std::make_unique<CorrelationMatrix>(2));
  registry().releaseEntries();
  // One record was put in each of the three lists, so each list must have released its own.
  EXPECT_EQ(released, 3);
  EXPECT_TRUE(registry().auxiliaryRecords.empty());
  EXPECT_EQ(registry().correlationById(1), nullptr);
  // Numbering starts again at 1 after the release, so numbers kept from before must not be used.
  EXPECT_EQ(registry().addCorrelation(std::make_unique<CorrelationMatrix>(2)), 1);
}

TEST(CopulaKindTest, NamesCompareWithoutCase) {
  const struct {
    const wchar_t* name;
    std::int32_t kind;
  } cases[] = {{L"T", 5},         {L"Gaussian", 4}, {L"NORMAL", 4},      {L"gauss", 4},
               {L"Clayton", 1},   {L"frank", 2},    {L"GUMBEL", 3},      {L"student", 5},
               {L"empirical", 6}, {L"", 0},         {L"gauss-copula", 0}};
  // Several names share a kind, such as T and student. The whole name must match: gauss is known
  // but gauss-copula is not, and an unknown or empty name gives 0.
  for (const auto& c : cases) EXPECT_EQ(copulaKindFromName(c.name), c.kind) << c.name;
}

TEST(UncertainFunctionTest, TrialMatricesAreMadeAnewOnlyForAnotherCount) {
  UncertainFunction function;
  function.cellCount = 3;
  ASSERT_TRUE(function.allocTrials(4));
  // The matrix is indexed from 1 by trial and then by cell, so this is its last element. A new
  // matrix is filled with NaN.
  EXPECT_TRUE(std::isnan(function.trialValues[4][3]));
  function.trialValues[2][1] = 8;
  double** before = function.trialValues;
  ASSERT_TRUE(function.allocTrials(4));
  // The same count keeps both the matrix and its contents; the call does not reset earlier values.
  EXPECT_EQ(function.trialValues, before);
  EXPECT_EQ(function.trialValues[2][1], 8);
  ASSERT_TRUE(function.allocTrials(2));
  // The 8 stored here before is gone, because a different count brings a new matrix rather than a
  // shortened old one.
  EXPECT_TRUE(std::isnan(function.trialValues[2][1]));
  EXPECT_EQ(function.trialCount, 2);
  // The product of the two counts is about 2 to the 62nd, and at eight bytes each the size exceeds
  // 64 bits. The call must refuse, and the earlier matrix is not kept: the pointer becomes null.
  function.cellCount = INT_MAX;
  EXPECT_FALSE(function.allocTrials(INT_MAX));
  EXPECT_EQ(function.trialValues, nullptr);
}

}  // namespace
}  // namespace kelvo
