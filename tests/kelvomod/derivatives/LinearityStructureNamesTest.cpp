// Every name that reaches a structure operation of the linearity nodes,
// passed to the analysis layer's helper that serves the operation in mode
// 19: the helper builds the node and records the operation's diagnostic
// type with the name.
#include "kelvomod/derivatives/LinearityStructure.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ValueArray.h"
#include "tests/support/NodeModeContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

namespace kelvo {
namespace {

// Each enumerator picks one helper in callStructureHelper. The included name list writes them
// without their scope, since STRUCTURE_NAMES adds it, so a renamed enumerator has to be renamed
// there too.
enum class StructureOperation {
  combineNonLinear,
  nonLinearUnary,
  markNonLinear,
  combineNonSmooth,
  nonSmoothUnary,
  nonSmoothOverRanges,
  nonSmoothOverArguments,
  nonSmoothPair,
  nonSmoothPairInRange,
  nonSmoothOne,
  markNonSmoothOperation,
  combineNonSmoothOperation,
  nonSmoothOperationUnary,
  nonSmoothMatrix,
};

// One row of the list: all its names go to the same helper and must record the same diagnostic
// type. A name may stand in more than one row.
struct StructureNames {
  StructureOperation operation;
  DiagnosticType type;
  std::initializer_list<const wchar_t*> names;
};

// Turns an entry of the included list into one braced initializer with its trailing comma, which
// lets the include sit inside the array. The names are variadic because they are separated by
// commas themselves.
#define STRUCTURE_NAMES(operation, type, ...) {StructureOperation::operation, type, {__VA_ARGS__}},
const StructureNames kStructureNames[] = {
#include "tests/kelvomod/derivatives/StructureOperationNames.inc"
};
#undef STRUCTURE_NAMES

// The analysis layer's helper of the operation, over the nodes x and y.
bool callStructureHelper(StructureOperation op, const Value& x, const Value& y,
                         const wchar_t* name) {
  // The range helper takes a table of pointers to values, so x is wrapped in a table of one.
  const Value* arrays[] = {&x};
  switch (op) {
    case StructureOperation::combineNonLinear:
      return x.analysisCombine(y, name);
    case StructureOperation::nonLinearUnary:
      return x.analysisUnaryNamed(name);
    case StructureOperation::markNonLinear:
      return analysisMarkNamed(x, name);
    case StructureOperation::combineNonSmooth:
      return x.analysisBinary(y, false, name);
    case StructureOperation::nonSmoothUnary:
      return x.analysisUnary(false, name);
    case StructureOperation::nonSmoothOverRanges:
      return analysisOverArrays(1, arrays, 1, 1, 0, nullptr, false, name);
    case StructureOperation::nonSmoothOverArguments:
      return analysisOverArguments(1, &x, false, name);
    case StructureOperation::nonSmoothPair:
      return analysisNonSmooth2(x, y, false, name);
    case StructureOperation::nonSmoothPairInRange:
      return analysisSelect(x, 1, 1, y, false, name);
    case StructureOperation::nonSmoothOne:
      return analysisNonSmooth(x, false, name);
    case StructureOperation::markNonSmoothOperation:
      return analysisBranch(x, false, name);
    case StructureOperation::combineNonSmoothOperation:
      return x.analysisComparison(y, false, name);
    case StructureOperation::nonSmoothOperationUnary:
      return x.analysisUnaryNamed2(false, name);
    case StructureOperation::nonSmoothMatrix:
      return analysisArrayResult(x, false, name);
  }
  // Reached only by an operation without a case above; the caller's ASSERT_TRUE then stops the
  // test at the first name of that row.
  return false;
}

TEST(LinearityStructureNames, EachNameIsRecordedWithItsOperationsDiagnosticType) {
  // The buffer is not prepared again between names, so the nodes of all the calls add up. Room for
  // 100000 keeps them clear of the limit, and the error count of 0 at the end confirms it.
  test::NodeModeContext m(kind::linearityNode, {{1, 1}, {2, 2}}, 100000);
  Context& c = m.context();
  Value x, y;
  m.linearityLeaf(x, 1);
  m.linearityLeaf(y, 2);
  const auto& types = DiagnosticsRecord::kEntryTypes;
  std::int32_t names = 0;
  for (const StructureNames& list : kStructureNames) {
    // A type's position in kEntryTypes is also the index of its entry in the record, so one search
    // serves all names of the row.
    const auto at =
        static_cast<std::size_t>(std::find(types.begin(), types.end(), list.type) - types.begin());
    for (const wchar_t* name : list.names) {
      // Counts add up over calls and an entry keeps the first name it was given, so without
      // clearing, the second name of a row would already fail both checks.
      c.diagnostics->clear();
      ASSERT_TRUE(callStructureHelper(list.operation, x, y, name)) << name;
      // The helpers return only a bool; the node they build is left in the context's thread
      // scratch.
      Value* scratch = nullptr;
      c.threadScratch(&scratch);
      EXPECT_EQ(scratch->kind, kind::linearityNode) << name;
      EXPECT_EQ(c.diagnostics->entries[at].count, 1) << name;
      EXPECT_EQ(c.diagnostics->entries[at].name, name) << name;
      EXPECT_EQ(c.diagnostics->count, 1) << name;
      ++names;
    }
  }
  // Fixes the length of the list, so an entry lost or added shows up here. A name is counted once
  // per row it stands in: ROMAN adds two.
  EXPECT_EQ(names, 568);
  EXPECT_EQ(c.errorCount, 0);
}

// The quirks of the lists are kept: names reaching two operations and a
// misspelt FEEL name.
TEST(LinearityStructureNames, TheListsKeepTheirQuirks) {
  // Goes on through all rows, as an operation may have several. Taking the name as a wstring makes
  // the comparison one of text and not of pointers.
  const auto reaches = [](StructureOperation op, const std::wstring& name) {
    for (const StructureNames& list : kStructureNames)
      if (list.operation == op)
        for (const wchar_t* n : list.names)
          if (name == n) return true;
    return false;
  };
  EXPECT_TRUE(reaches(StructureOperation::nonSmoothUnary, L"stringLenght"));
  EXPECT_TRUE(reaches(StructureOperation::nonSmoothUnary, L"ROMAN"));
  EXPECT_TRUE(reaches(StructureOperation::combineNonSmooth, L"ROMAN"));
  EXPECT_TRUE(reaches(StructureOperation::nonSmoothPair, L"DATABASE FUNC"));
  EXPECT_TRUE(reaches(StructureOperation::combineNonSmooth, L"DATABASE FUNC"));
  EXPECT_TRUE(reaches(StructureOperation::nonSmoothOne, L"NORMSDIST"));
  EXPECT_TRUE(reaches(StructureOperation::nonSmoothOverArguments, L"NORMSDIST"));
}

}  // namespace
}  // namespace kelvo
