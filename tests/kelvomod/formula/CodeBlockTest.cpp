/*
 * Checks what a CodeBlock holds when new, after release and when destroyed. The fixture fills a
 * block with every kind of part, and its recording nodes write to a shared log when they are
 * freed, which shows that each node goes exactly once. The other parts are checked by being empty
 * afterwards, while the flags and the model line must survive a release.
 */
#include "kelvomod/formula/CodeBlock.h"

#include "kelvomod/formula/CodeSegment.h"
#include "kelvomod/model/CallCounter.h"
#include "kelvomod/model/DataTableRecord.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValuePayload.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// Events in the order they happened.
std::vector<std::string>& disposalLog() {
  // One log serves all tests of the program run, so SetUp has to empty it before each of them.
  static std::vector<std::string> log;
  return log;
}

// A recording node that logs "node" when it is freed.
class LoggedNode : public ValuePayload {
 public:
  ~LoggedNode() override { disposalLog().push_back("node"); }
  void copyInto(Value&) const override {}
};

class CodeBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disposalLog().clear();
    table.value.location = std::make_unique<CellLocation>();
    test::setRange(*table.value.location, {1, 3, 3, 4, 4});
  }

  // A block with every part present.
  void fill(CodeBlock& block) {
    // The lists get pointers to members of the fixture, which the block does not own: releasing it
    // may free the lists but not their entries. The table's location is set in SetUp, before init
    // is given the table here.
    block.formulaText = L"a1+b1";
    block.code = std::make_unique<CodeSegment>(ctx, 5);
    block.nodeKind = 8;
    for (int i = 0; i < 2; ++i) block.nodes.push_back(std::make_unique<LoggedNode>());
    block.dataTable = std::make_unique<DataTableRecord>();
    EXPECT_TRUE(block.dataTable->init(table));
    block.dataTable->rowInputCovers = std::make_unique<RangeList<Symbol>>();
    block.dataTable->rowInputCovers->append(&table);
    block.boundRecords = std::make_unique<RangeList<UncertainVar>>();
    block.boundRecords->append(&boundRecord);
    CallCounter::step(block, -1);
    block.runMarker.slots.assign(2, 7);
    block.referenceTexts = {L"a1 : b2"};
    block.canonicalReferenceTexts = {L"a1:b2"};
    block.isVolatile = 1;
    block.modelLine = 14;
  }

  Context ctx;
  Symbol table{L"s1!c3"};
  UncertainVar boundRecord;
};

}  // namespace

TEST_F(CodeBlockTest, ANewBlockIsEmpty) {
  CodeBlock block;
  EXPECT_FALSE(block.formulaText);
  EXPECT_FALSE(block.code);
  for (std::uint8_t flag :
       {block.dynamicArray, block.isVolatile, block.indirect, block.feelFormula, block.compound})
    EXPECT_EQ(flag, 0);
  EXPECT_EQ(block.modelLine, 0);
  EXPECT_EQ(block.loopCount, 0);
  EXPECT_FALSE(block.dataTable);
  EXPECT_EQ(block.statement, nullptr);
  EXPECT_FALSE(block.boundRecords);
  EXPECT_EQ(block.runMarker.single, 0);
  EXPECT_TRUE(block.runMarker.slots.empty());
  EXPECT_EQ(block.nodeKind, 0);
  EXPECT_TRUE(block.nodes.empty());
  EXPECT_FALSE(block.callCounter);
  EXPECT_TRUE(block.referenceTexts.empty());
  EXPECT_TRUE(block.canonicalReferenceTexts.empty());

  block.release();  // nothing to free: nothing happens
  // releaseNodes must also cope with a block that has no nodes.
  block.releaseNodes();
  EXPECT_TRUE(disposalLog().empty());
}

TEST_F(CodeBlockTest, ReleaseFreesEveryPartInOrderAndKeepsTheFlags) {
  CodeBlock block;
  fill(block);

  block.release();
  EXPECT_EQ(disposalLog(), (std::vector<std::string>{"node", "node"}));
  EXPECT_FALSE(block.formulaText);
  EXPECT_FALSE(block.code);
  EXPECT_EQ(block.nodeKind, 0);
  EXPECT_TRUE(block.nodes.empty());
  EXPECT_FALSE(block.dataTable);
  EXPECT_FALSE(block.boundRecords);
  EXPECT_FALSE(block.callCounter);
  EXPECT_TRUE(block.runMarker.slots.empty());
  EXPECT_TRUE(block.referenceTexts.empty());
  EXPECT_TRUE(block.canonicalReferenceTexts.empty());
  // Release drops only what the block owns; these plain values stay as fill set them.
  EXPECT_EQ(block.isVolatile, 1);
  EXPECT_EQ(block.modelLine, 14);

  // A second release finds nothing left, so the log stays at two entries. The destructor relies on
  // this too, since it releases the block once more.
  block.release();
  EXPECT_EQ(disposalLog().size(), 2u);
}

TEST_F(CodeBlockTest, DestroyingABlockReleasesIt) {
  {
    // The inner scope ends the block's life before the log is read.
    CodeBlock block;
    fill(block);
  }
  EXPECT_EQ(disposalLog(), (std::vector<std::string>{"node", "node"}));
}

// The kind describes the nodes, so it goes back to 0 together with them.
TEST_F(CodeBlockTest, ReleasingTheNodesClearsTheNodeKind) {
  CodeBlock block;
  block.nodeKind = 12;
  block.nodes.push_back(std::make_unique<LoggedNode>());
  block.releaseNodes();
  EXPECT_EQ(block.nodeKind, 0);
  EXPECT_TRUE(block.nodes.empty());
  EXPECT_EQ(disposalLog(), (std::vector<std::string>{"node"}));
}
