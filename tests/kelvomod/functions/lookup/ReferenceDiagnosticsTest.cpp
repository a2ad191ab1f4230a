/*
 * Checks the side effects that INDEX, the range operator, INDIRECT and OFFSET have on the formula
 * being evaluated: a recorded diagnostic, cleared diagnosis marks and a cleared fixed-structure
 * flag. A test sets the mode, the switches, the evaluation count and the caller on the shared
 * context, calls the function, and reads the effects back from the context and the formula-table
 * entry. That state outlives a call, so the loops set up again what the previous case may have
 * changed.
 */
#include "kelvomod/functions/lookup/ReferenceDiagnostics.h"

#include "kelvomod/functions/lookup/RangeOperator.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Symbol.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kelvo;
using test::holds;
using test::holdsError;

namespace {

constexpr DiagnosticType kUnsupportedElement = 24;

// A formula being evaluated: its formula-table entry carries the
// fixed-structure flag, its Symbol is the current one, and INDEX is
// called on the column {11;21;31}.
class ReferenceDiagnosticsTest : public ::testing::Test {
protected:
  ReferenceDiagnosticsTest() {
    // The entry is registered by hand in the entry list, the entries vector and the count, which
    // have to agree.
    context.formulaTable = std::make_unique<FormulaTable>(&context);
    context.formulaTable->entryLists[0].append(entry);
    context.formulaTable->entries.push_back(entry);
    context.formulaTable->count = 1;
    entry->flags = entryflag::fixedStructure | entryflag::noIndexRange;
    formula.sourceText = L"INDEX(A1:A3,2)";
    context.setCurrentSymbol(&formula);
    // The marks start nonzero so that clearing them can be seen.
    context.formulaDiagnosisMarks = {1, 1, 1};
    // The grid holds 11, 21, 31, and index 2 selects 21.
    args[0].assign(values.integerGrid(3, 1));
    args[1].setNumber(2);
  }
  // formula is destroyed before the context in values, so the context must let go of it first.
  ~ReferenceDiagnosticsTest() override { context.setCurrentSymbol(nullptr); }

  const DiagnosticEntry &unsupported() const {
    // The entry is found by its place, the last of kEntryTypes, so a type added after it would
    // make this read a different entry.
    return context.diagnostics
        ->entries[DiagnosticsRecord::kEntryTypes.size() - 1];
  }
  bool flagKept() const {
    return (entry->flags & entryflag::fixedStructure) != 0;
  }
  bool marksCleared() const {
    // The comparison is with an array of zeros, so one mark left standing is enough to make it
    // false.
    return context.formulaDiagnosisMarks == std::array<std::uint8_t, 3>{};
  }
  Value *index() { return fnINDEX(&result, 2, args, &context, &location); }

  test::RuntimeValues values;
  Context &context = values.context;
  FormulaEntry *entry = new FormulaEntry; // owned by the table's entry list
  Symbol formula{L"b1"};
  Symbol caller{L"c1"};
  Value args[2] = {Value(&context), Value(&context)};
  Value result{&context};
  CellLocation location;
};

// One setting of the diagnosis and evaluation state of the context.
struct DiagnosisCase {
  const char *name;
  bool diagnosis;
  bool compiled;
  std::int32_t evaluations; // earlier evaluations of the record
  ValueKind mode;
  // True sets the context's callerSymbol to c1; the flag then stays, even in the degree map
  // analysis.
  bool withCaller;
  bool recorded;    // diagnostic 24 recorded, marks cleared
  bool flagCleared; // the entry lost its fixed-structure flag
};

} // namespace

TEST_F(ReferenceDiagnosticsTest,
       IndexIsReportedWhenCompiledFunctionsAreDiagnosed) {
  // INDEX is recorded only with both switches on, and earlier evaluations make no difference. The
  // flag follows a different rule: it is lost in the degree map mode without a caller, even with
  // both switches off.
  const DiagnosisCase cases[] = {
      {"off", false, true, 0, kind::empty, false, false, false},
      {"not compiled", true, false, 0, kind::empty, false, false, false},
      {"diagnosed", true, true, 0, kind::empty, false, true, false},
      {"diagnosed again", true, true, 3, kind::empty, false, true, false},
      {"degree map", false, false, 0, kind::degreeMap, false, false, true},
      {"degree map, called", false, false, 0, kind::degreeMap, true, false,
       false},
      {"trial vectors", false, false, 0, kind::trialVector, false, false,
       false},
  };
  for (const DiagnosisCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Diagnostics, marks and flag carry over from case to case. Without this reset the flag
    // cleared by the "degree map" case would still be missing in the next one.
    context.diagnostics->clear();
    context.formulaDiagnosisMarks = {1, 1, 1};
    entry->flags |= entryflag::fixedStructure;
    context.structureDiagnosis = c.diagnosis;
    context.compiledFunctions = c.compiled;
    context.recordEvaluationCount = c.evaluations;
    context.evalMode = c.mode;
    context.callerSymbol = c.withCaller ? &caller : nullptr;
    EXPECT_TRUE(holds(index(), kind::integer,
                      21)); // the diagnosis leaves the result alone
    EXPECT_EQ(unsupported().count, c.recorded ? 1 : 0);
    EXPECT_EQ(marksCleared(), c.recorded);
    EXPECT_EQ(flagKept(), !c.flagCleared);
    EXPECT_EQ(context.errorCount, 0);
  }
  EXPECT_EQ(unsupported().name, L""); // the last case recorded nothing
  // The mode is still trialVector from the last case. With both switches on the call is recorded
  // there too, with the function's name and the source text of the current Symbol.
  context.structureDiagnosis = context.compiledFunctions = true;
  index();
  EXPECT_EQ(unsupported().name, L"INDEX");
  EXPECT_EQ(unsupported().text, L"INDEX(A1:A3,2)");
}

TEST_F(ReferenceDiagnosticsTest,
       IndexOverADegreeMapIsEmptyAfterTheFirstEvaluation) {
  ASSERT_TRUE(args[0].array->at(2, 0).setKind(
      kind::degreeMap)); // an element, not the index
  context.evalMode = kind::degreeMap;
  context.structureDiagnosis = true;
  // The shortcut needs both a diagnosis and at least one earlier evaluation. Evaluation 0 with the
  // diagnosis on, and evaluation 1 with it off, still compute 21.
  struct {
    std::int32_t evaluations;
    bool diagnosis;
    bool shortcut;
  } cases[] = {
      {0, true, false}, {1, true, true}, {4, true, true}, {1, false, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.evaluations);
    context.recordEvaluationCount = c.evaluations;
    context.structureDiagnosis = c.diagnosis;
    const Value *r = index();
    if (c.shortcut)
      EXPECT_EQ(r->kind, kind::degreeMap);
    else
      EXPECT_TRUE(holds(r, kind::integer, 21));
  }
  // Mode, count and diagnosis are as in the shortcut cases, so the element alone makes the
  // difference.
  args[0].array->at(2, 0).setNumber(1); // no degree map left: INDEX computes
  context.recordEvaluationCount = 1;
  context.structureDiagnosis = true;
  EXPECT_TRUE(holds(index(), kind::integer, 21));
}

TEST_F(ReferenceDiagnosticsTest,
       TheRangeOperatorIsReportedInTheFirstEvaluationOnly) {
  // Unlike INDEX, the operator does not need compiledFunctions, and the compiled column is not
  // applied in this loop. Both effects depend on the diagnosis being on and on no earlier
  // evaluation: "off" and "later evaluation" run in the degree map mode and still keep the flag.
  const DiagnosisCase cases[] = {
      {"off", false, false, 0, kind::degreeMap, false, false, false},
      {"first evaluation", true, false, 0, kind::empty, false, true, false},
      {"later evaluation", true, false, 2, kind::degreeMap, false, false,
       false},
      {"degree map", true, false, 0, kind::degreeMap, false, true, true},
      {"degree map, called", true, false, 0, kind::degreeMap, true, true,
       false},
  };
  for (const DiagnosisCase &c : cases) {
    SCOPED_TRACE(c.name);
    context.diagnostics->clear();
    context.formulaDiagnosisMarks = {1, 1, 1};
    entry->flags |= entryflag::fixedStructure;
    context.structureDiagnosis = c.diagnosis;
    context.recordEvaluationCount = c.evaluations;
    context.evalMode = c.mode;
    context.callerSymbol = c.withCaller ? &caller : nullptr;
    // Operands without locations: the diagnosis comes before the #REF!.
    EXPECT_TRUE(holdsError(
        rangeOperator(&result, &args[0], &args[1], &context, &location),
        errorvalue::ref));
    EXPECT_EQ(unsupported().count, c.recorded ? 1 : 0);
    EXPECT_EQ(marksCleared(), c.recorded);
    EXPECT_EQ(flagKept(), !c.flagCleared);
    // The record is emptied before each case, so a case that records nothing reads an empty name.
    EXPECT_EQ(unsupported().name, c.recorded ? L"':' oper" : L"");
  }
}

TEST_F(ReferenceDiagnosticsTest,
       IndirectAndOffsetClearTheFlagInTheDegreeMapAnalysis) {
  using Reference =
      Value *(*)(Value *, std::int32_t, Value *, Context *, CellLocation *);
  // Both share one signature, so the same arguments serve for both. The first one is an array
  // without a location, which INDIRECT and OFFSET alike answer with #REF!.
  const Reference functions[] = {fnINDIRECT, fnOFFSET};
  context.structureDiagnosis = context.compiledFunctions = true;
  for (Reference f : functions) {
    for (bool called : {true, false}) {
      context.callerSymbol = called ? &caller : nullptr;
      context.evalMode = kind::degreeMap;
      // Set again for each call, because the call without a caller clears it.
      entry->flags |= entryflag::fixedStructure;
      EXPECT_TRUE(holdsError(f(&result, 2, args, &context, &location),
                             errorvalue::ref));
      // The flag goes although the result is an error, and it stays only when there is a caller.
      EXPECT_EQ(flagKept(), called);
    }
  }
  EXPECT_EQ(context.diagnostics->count, 0); // neither is reported
}
