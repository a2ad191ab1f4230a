#include "kelvomod/derivatives/LinearityNodeKernels.h"

#include "kelvomod/derivatives/LinearityStructure.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "tests/support/NodeModeContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::payloadOf;

// The first occurrence of a structure diagnostic type in the record.
const DiagnosticEntry& diagnosticOf(Context& c, DiagnosticType type) {
  const auto& types = DiagnosticsRecord::kEntryTypes;
  const auto at = std::find(types.begin(), types.end(), type) - types.begin();
  return c.diagnostics->entries[static_cast<std::size_t>(at)];
}

struct LinearityCase {
  const wchar_t* formula;
  std::int32_t first, second;
  std::int32_t nonLinear;  // diagnostics 13 recorded
  const wchar_t* nonLinearName;
  std::int32_t nonSmooth;  // diagnostics 12 recorded
  const wchar_t* nonSmoothName;
};

// Formulas over x (and y) in mode 19: the result's classes and the
// structure diagnostics, with the name of the first of each type.
TEST(LinearityNodeKernels, FormulasGiveTheirClassesAndDiagnostics) {
  const LinearityCase cases[] = {
      {L"=3*x", 0, 1, 0, L"", 0, L""},
      {L"=x*y", 2, 2, 0, L"", 0, L""},
      {L"=x*x", 2, 2, 0, L"", 0, L""},
      {L"=x+y-1", 1, 0, 0, L"", 0, L""},
      {L"=1-x", 0, 1, 0, L"", 0, L""},
      {L"=-x", 1, 0, 0, L"", 0, L""},
      {L"=x^2", 2, 0, 0, L"", 0, L""},
      {L"=POWER(x,2)", 2, 0, 0, L"", 0, L""},
      {L"=x^3", 3, 0, 1, L"POWER", 0, L""},
      {L"=POWER(2,x)", 0, 3, 1, L"POWER", 0, L""},
      {L"=x/y", 3, 3, 1, L"Operator /", 0, L""},
      {L"=x/4", 1, 0, 0, L"", 0, L""},
      {L"=2/x", 0, 3, 1, L"Operator /", 0, L""},
      {L"=0/x", 0, 0, 0, L"", 0, L""},
      {L"=0*x", 0, 0, 0, L"", 0, L""},
      {L"=EXP(x)", 3, 0, 1, L"EXP", 0, L""},
      {L"=SQRT(x)+LN(y)", 1, 1, 2, L"SQRT", 0, L""},
      {L"=ABS(x)", 4, 0, 0, L"", 1, L"ABS"},
      {L"=MAX(x,y)", 4, 4, 0, L"", 2, L"MAX"},
      {L"=IF(x>0,x,0)", 4, 4, 0, L"", 2, L"Operator >"},
      {L"=ROUND(x,2)", 5, 0, 0, L"", 1, L"ROUND"},
  };
  for (const LinearityCase& c : cases) {
    AnalysisModeSettings s = test::nodeModeSettings(kind::linearityNode, {}, 100);
    s.variables = {{L"x", 2, 2}, {L"y", 3, 3}};
    AnalysisModeEvaluation e(c.formula, s);
    Context& context = e.evaluation().context();
    EXPECT_EQ(e.evaluation().error(), kNoError) << c.formula;
    const Value& v = e.evaluation().value();
    ASSERT_EQ(v.kind, kind::linearityNode) << c.formula;
    const auto& n = payloadOf<LinearityNodeValue>(v);
    EXPECT_EQ(n.operandClasses[0], c.first) << c.formula;
    EXPECT_EQ(n.operandClasses[1], c.second) << c.formula;
    ASSERT_TRUE(context.diagnostics) << c.formula;
    const DiagnosticEntry& nonLinear = diagnosticOf(context, structurediagnostic::nonLinear);
    const DiagnosticEntry& nonSmooth = diagnosticOf(context, structurediagnostic::nonSmooth);
    EXPECT_EQ(nonLinear.count, c.nonLinear) << c.formula;
    EXPECT_EQ(nonLinear.name, c.nonLinearName) << c.formula;
    EXPECT_EQ(nonSmooth.count, c.nonSmooth) << c.formula;
    EXPECT_EQ(nonSmooth.name, c.nonSmoothName) << c.formula;
  }
}

TEST(LinearityNodeKernels, ADivisorOfZeroIsDiv0AndTakesNoNode) {
  AnalysisModeSettings s = test::nodeModeSettings(kind::linearityNode, {{2, 2}}, 100);
  AnalysisModeEvaluation e(L"=v1/0", s);
  EXPECT_EQ(e.evaluation().value().kind, kind::error);
  EXPECT_EQ(takenNodeCount(e.evaluation().context()), 0);
}

// 0 * x and 0 / x give class 0 only while the formula entry lacks flag
// 0x800 and the dimensions all have one element.
TEST(LinearityNodeKernels, TheZeroRuleNeedsAnUnflaggedEntryOverOneElement) {
  test::NodeModeContext m(kind::linearityNode, {{2, 2}});
  Context& c = m.context();
  Value x, r(&c);
  m.linearityLeaf(x, 1);
  const auto classOfZeroTimes = [&] {
    EXPECT_TRUE(constantLinearityArithmetic(KernelOperation::product, 0, x, r));
    return payloadOf<LinearityNodeValue>(r).operandClasses[1];
  };
  const auto classOfZeroOver = [&] {
    EXPECT_TRUE(constantLinearityArithmetic(KernelOperation::quotient, 0, x, r));
    return payloadOf<LinearityNodeValue>(r).operandClasses[1];
  };
  EXPECT_EQ(classOfZeroTimes(), 0);
  EXPECT_EQ(classOfZeroOver(), 0);
  ASSERT_TRUE(linearityConstantArithmetic(KernelOperation::product, x, 0, r));
  EXPECT_EQ(payloadOf<LinearityNodeValue>(r).operandClasses[0], 0);
  auto* entry = new FormulaEntry;
  c.formulaTable->entryLists[0].append(entry);
  c.formulaTable->entries.push_back(entry);
  c.formulaTable->count = 1;
  c.formulaIndex = 0;
  entry->flags = 0x800;
  EXPECT_EQ(classOfZeroTimes(), 1);
  EXPECT_EQ(classOfZeroOver(), 3);
  entry->flags = 0;
  EXPECT_EQ(classOfZeroTimes(), 0);
  DimensionSet& dims = *c.dimensions;
  dims.all.push_back(std::make_unique<Dimension>(5, dimensionkind::parametric, 3, L"Region"));
  dims.noteDimensionUse(dims.all.back().get(), 0);
  EXPECT_EQ(classOfZeroTimes(), 1);
  // Any other constant keeps the usual class.
  ASSERT_TRUE(constantLinearityArithmetic(KernelOperation::product, 2, x, r));
  EXPECT_EQ(payloadOf<LinearityNodeValue>(r).operandClasses[1], 1);
}

TEST(LinearityNodeKernels, TheNodePastTheLimitIsTheLastOneAgain) {
  test::NodeModeContext m(kind::linearityNode, {{2, 2}}, 3);
  Value x, r(&m.context());
  m.linearityLeaf(x, 1);
  for (std::int32_t i = 1; i <= 4; ++i) {
    ASSERT_TRUE(linearityNegate(x, r));
    EXPECT_EQ(payloadOf<LinearityNodeValue>(r).own.index, std::min(i, 3));
  }
  EXPECT_EQ(m.context().errorCode, kErrorNotEnoughMemory);
}

// A context of the linearity mode with one variable's leaf x and room for
// nodeLimit nodes, whose passes each prepare the buffer and then apply the
// operation again and again to the result before (to x at first) and x.
struct LinearityPasses {
  LinearityPasses(std::int32_t nodeLimit, KernelOperation operation)
      : m(kind::linearityNode, {{2, 2}}, nodeLimit), operation(operation) {
    m.linearityLeaf(x, 1);
  }
  void run(std::int32_t operations) {
    c.operationCount = 0;
    ASSERT_TRUE(prepareAnalysisNodes(c, kind::linearityNode));
    for (std::int32_t i = 0; i < operations; ++i) {
      y.assign(r.kind == kind::linearityNode ? r : x);
      ASSERT_TRUE(linearityArithmetic(operation, y, x, r));
    }
  }
  const std::vector<LinearityNodeValue>& nodes() const { return c.analysisNodes->linearity; }
  std::int32_t resultNode() const { return payloadOf<LinearityNodeValue>(r).own.index; }

  test::NodeModeContext m;
  Context& c = m.context();
  Value x, y, r{&c};
  KernelOperation operation;
};

// A buffer prepared again after a run is as made: the nodes the run took
// (the one at the limit among them, taken twice) hold their classes no
// more, and every node names itself; the next run takes them from 1.
TEST(LinearityNodeKernels, NodesTakenInARunAreAsMadeOnceTheBufferIsPreparedAgain) {
  LinearityPasses passes(5, KernelOperation::product);
  passes.run(6);
  passes.c.clearError(-1);
  passes.run(0);
  const std::vector<LinearityNodeValue>& nodes = passes.nodes();
  ASSERT_EQ(nodes.size(), 6u);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nodes[i].own.index, static_cast<std::int32_t>(i));
    EXPECT_EQ(nodes[i].own.code, kind::linearityNode);
    EXPECT_EQ(nodes[i].operandClasses, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(nodes[i].operands[0].index, 0);
    EXPECT_EQ(nodes[i].context, &passes.c);
  }
  passes.run(2);
  EXPECT_EQ(passes.resultNode(), 2);
  EXPECT_EQ(nodes[2].operandClasses, (std::array<std::int32_t, 2>{degree::quadratic, degree::quadratic}));
  EXPECT_EQ(nodes[3].operandClasses, (std::array<std::int32_t, 2>{0, 0}));
}

// A buffer holds the nodes its passes took, not all it has room for: one
// made for 100,000 nodes holds the three that three operations took, each
// naming itself and chaining to the one before, and a later pass that
// takes more makes them in turn.
TEST(LinearityNodeKernels, ABufferMakesOnlyTheNodesItsPassesTake) {
  LinearityPasses passes(100000, KernelOperation::sum);
  passes.run(3);
  const std::vector<LinearityNodeValue>& nodes = passes.nodes();
  ASSERT_EQ(nodes.size(), 4u);
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nodes[i].own.index, static_cast<std::int32_t>(i));
    EXPECT_EQ(nodes[i].context, &passes.c);
  }
  EXPECT_EQ(nodes[3].operands[0].code, kind::linearityNode);
  EXPECT_EQ(nodes[3].operands[0].index, 2);
  EXPECT_EQ(passes.resultNode(), 3);
  passes.run(5);
  ASSERT_EQ(nodes.size(), 6u);
  EXPECT_EQ(passes.resultNode(), 5);
  EXPECT_EQ(nodes[5].operands[0].code, kind::linearityNode);
  EXPECT_EQ(nodes[5].operands[0].index, 4);
}

// The merging structure operations: every kind-19 part of the operands
// (array elements row by row, within the given rows and columns) joins
// the scratch node with the class; no node part: false and nothing.
TEST(LinearityStructure, MergesJoinEveryNodePart) {
  test::NodeModeContext m(kind::linearityNode, {{1, 1}, {2, 2}, {3, 3}});
  Context& c = m.context();
  Value a, b, d, list(&c);
  m.linearityLeaf(a, 1);
  m.linearityLeaf(b, 2);
  m.linearityLeaf(d, 3);
  ASSERT_TRUE(list.makeArray(2, 2));
  list.array->at(0, 0).assign(a);
  list.array->at(0, 1).setNumber(5);
  list.array->at(1, 0).assign(b);
  list.array->at(1, 1).assign(d);

  LinearityMerge all(&c, degree::nonSmoothInteger);
  ASSERT_TRUE(all.active());
  all.add(list);
  ASSERT_TRUE(all.finish(structurediagnostic::nonSmooth, L"SUMIFS"));
  Value* scratch = nullptr;
  c.threadScratch(&scratch);
  // Three nodes: (a), (a, b), ((a, b), d).
  const auto& top = payloadOf<LinearityNodeValue>(*scratch);
  EXPECT_EQ(top.operandClasses[0], 5);
  EXPECT_EQ(top.operandClasses[1], 5);
  EXPECT_EQ(top.operands[0].code, kind::linearityNode);
  EXPECT_EQ(top.operands[1].index, 3);
  EXPECT_EQ(m.taken(), 3);

  LinearityMerge firstRow(&c, degree::nonSmoothInteger);
  firstRow.add(list, 1, 2);
  ASSERT_TRUE(firstRow.finish(structurediagnostic::nonSmooth, nullptr));
  EXPECT_EQ(payloadOf<LinearityNodeValue>(*scratch).operands[0].index, 1);
  EXPECT_EQ(payloadOf<LinearityNodeValue>(*scratch).operandClasses[1], 0);

  Value number(&c);
  number.setNumber(4);
  LinearityMerge none(&c, degree::smooth);
  none.add(number);
  EXPECT_FALSE(none.finish(structurediagnostic::nonLinear, L"QorStddev"));
  EXPECT_EQ(diagnosticOf(c, structurediagnostic::nonSmooth).count, 1);
  EXPECT_EQ(diagnosticOf(c, structurediagnostic::nonLinear).count, 0);

  // An unknown function refers to its last node argument only.
  Value args[3];
  for (Value& arg : args) arg.setContext(&c);
  args[0].assign(a);
  args[1].assign(number);
  args[2].assign(d);
  ASSERT_TRUE(linearityUnknownFunction(3, args, c));
  EXPECT_EQ(payloadOf<LinearityNodeValue>(*scratch).operandClasses[0], 6);
  EXPECT_EQ(payloadOf<LinearityNodeValue>(*scratch).operands[0].index, 3);
  EXPECT_EQ(diagnosticOf(c, structurediagnostic::unknownFunction).count, 1);
  EXPECT_EQ(diagnosticOf(c, structurediagnostic::unknownFunction).name, L"");
}

TEST(LinearityStructure, OutsideModeNineteenNothingMerges) {
  test::NodeModeContext m(kind::graphNode, {{1, 1}});
  LinearityMerge merge(&m.context(), degree::nonSmooth);
  EXPECT_FALSE(merge.active());
  EXPECT_FALSE(merge.finish(structurediagnostic::nonSmooth, L"IF"));
}

}  // namespace
}  // namespace kelvo
