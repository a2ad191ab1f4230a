/*
 * Changes one context step by step and asks cancellationGateOpen after each change. The gate stays
 * open for a plain formula entry and for a dimension held at one element; it closes for entry flag
 * 0x800 and for a dimension in use with three elements. The steps build on each other, so their
 * order matters.
 */
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/OperatorServices.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

TEST(CancellationGate, OpensOnlyForAnUnflaggedFormulaOverOneElementCombination) {
  Context context;
  EXPECT_TRUE(cancellationGateOpen(context));  // no formula entry, no dimension in use

  context.formulaTable = std::make_unique<FormulaTable>(&context);
  auto* entry = new FormulaEntry;
  context.formulaTable->entryLists[0].append(entry);
  context.formulaTable->entries.push_back(entry);
  context.formulaTable->count = 1;
  context.formulaIndex = 0;
  EXPECT_TRUE(cancellationGateOpen(context));
  entry->flags = 0x800;
  EXPECT_FALSE(cancellationGateOpen(context));
  // Cleared so that the next refusal can come from the dimension alone.
  entry->flags = 0;

  DimensionSet& dims = *context.dimensions;
  dims.all.push_back(std::make_unique<Dimension>(5, dimensionkind::parametric, 3, L"Region"));
  Dimension& region = *dims.all.back();
  dims.noteDimensionUse(&region, 0);
  EXPECT_FALSE(cancellationGateOpen(context));  // three combinations
  region.fixed = 1;
  EXPECT_TRUE(cancellationGateOpen(context));   // held at one element
  EXPECT_EQ(context.errorCount, 0);
}

}  // namespace
