/*
 * Checks what a CodeBlock owns and when it lets go of it. Text and code hang on the block
 * directly, while the less common companions sit in an Extras object made on the first call of
 * extras(); the reading methods answer null or 0 without making it. Releasing frees the parts but
 * keeps plain flags, and the destructor releases too. Logged node destructors and the live record
 * count of the formula pool make the freeing visible.
 */
#include "kelvomod/runtime/CodeBlock.h"

#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/numeric/memory/RecordPool.h"
#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DataTableRecord.h"
#include "kelvomod/runtime/FormulaRecordPool.h"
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
  // One log serves the whole program, so SetUp has to empty it; otherwise nodes freed by an
  // earlier test would be counted in the next one.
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
    // The table needs its range, C3:D4, before fill passes it to DataTableRecord::init, which is
    // expected to succeed.
    table.value.location = std::make_unique<CellLocation>();
    test::setRange(*table.value.location, {1, 3, 3, 4, 4});
  }

  // A block with every part present.
  void fill(CodeBlock& block) {
    block.formulaText = L"a1+b1";
    block.code = std::make_unique<CodeSegment>(ctx, 5);
    CodeBlock::Extras& extras = block.extras();
    extras.nodeKind = 8;
    for (int i = 0; i < 2; ++i) extras.nodes.push_back(std::make_unique<LoggedNode>());
    extras.dataTable = std::make_unique<DataTableRecord>();
    EXPECT_TRUE(extras.dataTable->init(table));
    extras.dataTable->rowInputCovers = std::make_unique<RangeList<Symbol>>();
    // The lists point to members of the fixture, here table and below boundRecord. They must not
    // delete them, since the fixture destroys both itself.
    extras.dataTable->rowInputCovers->append(&table);
    extras.boundRecords = std::make_unique<RangeList<UncertainVar>>();
    extras.boundRecords->append(&boundRecord);
    // Counting a step is what makes the call counter; an Extras object fresh from extras() has
    // none.
    CallCounter::step(block, -1);
    extras.slotRunMarkers.assign(2, 7);
    extras.referenceTexts = {L"a1 : b2"};
    extras.canonicalReferenceTexts = {L"a1:b2"};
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
  EXPECT_EQ(block.statement, nullptr);
  EXPECT_EQ(block.runMarker, 0);
  // The companions read as absent without being made.
  EXPECT_EQ(block.dataTable(), nullptr);
  EXPECT_EQ(block.boundRecords(), nullptr);
  EXPECT_EQ(block.callCounter(), nullptr);
  EXPECT_EQ(block.nodeKind(), 0);
  // A marker written to a block without extras is dropped. It must not make them, as the next
  // check shows.
  block.setSlotRunMarker(0, 3);
  EXPECT_EQ(block.extrasIfMade(), nullptr);

  block.release();  // nothing to free: nothing happens
  block.releaseNodes();
  block.releaseThreadState();
  EXPECT_EQ(block.extrasIfMade(), nullptr);
  EXPECT_TRUE(disposalLog().empty());
}

TEST_F(CodeBlockTest, TheExtrasAreMadeOnFirstNeedAndStartEmpty) {
  CodeBlock block;
  CodeBlock::Extras& extras = block.extras();
  EXPECT_EQ(block.extrasIfMade(), &extras);
  EXPECT_EQ(&block.extras(), &extras);  // made once
  EXPECT_FALSE(extras.dataTable);
  EXPECT_FALSE(extras.boundRecords);
  EXPECT_TRUE(extras.slotRunMarkers.empty());
  EXPECT_EQ(extras.nodeKind, 0);
  EXPECT_TRUE(extras.nodes.empty());
  EXPECT_FALSE(extras.callCounter);
  EXPECT_TRUE(extras.referenceTexts.empty());
  EXPECT_TRUE(extras.canonicalReferenceTexts.empty());
}

TEST_F(CodeBlockTest, OnlyTheSlotsWithAMarkerAreMarked) {
  CodeBlock block;
  block.extras().slotRunMarkers.assign(2, 7);
  // With two markers the valid slots are 0 and 1. Slots -1 and 2 are ignored without growing the
  // list, so {7, 7} becomes {7, 0}.
  for (std::int32_t slot : {-1, 1, 2}) block.setSlotRunMarker(slot, 0);
  EXPECT_EQ(block.extras().slotRunMarkers, (std::vector<std::int32_t>{7, 0}));
  block.releaseThreadState();
  EXPECT_TRUE(block.extras().slotRunMarkers.empty());
}

TEST_F(CodeBlockTest, ReleaseFreesEveryPartInOrderAndKeepsTheFlags) {
  CodeBlock block;
  fill(block);
  EXPECT_EQ(block.nodeKind(), 8);
  EXPECT_NE(block.dataTable(), nullptr);
  EXPECT_NE(block.boundRecords(), nullptr);
  EXPECT_NE(block.callCounter(), nullptr);

  block.release();
  EXPECT_EQ(disposalLog(), (std::vector<std::string>{"node", "node"}));
  EXPECT_FALSE(block.formulaText);
  EXPECT_FALSE(block.code);
  EXPECT_EQ(block.extrasIfMade(), nullptr);  // with them every companion
  EXPECT_EQ(block.nodeKind(), 0);
  EXPECT_EQ(block.dataTable(), nullptr);
  EXPECT_EQ(block.boundRecords(), nullptr);
  EXPECT_EQ(block.callCounter(), nullptr);
  EXPECT_EQ(block.isVolatile, 1);
  EXPECT_EQ(block.modelLine, 14);

  // A second release must find nothing left; a third "node" in the log would mean that a node was
  // freed twice.
  block.release();
  EXPECT_EQ(disposalLog().size(), 2u);
}

TEST_F(CodeBlockTest, DestroyingABlockReleasesIt) {
  {
    CodeBlock block;
    fill(block);
  }
  EXPECT_EQ(disposalLog(), (std::vector<std::string>{"node", "node"}));
}

TEST_F(CodeBlockTest, ReleasingTheNodesClearsTheNodeKind) {
  CodeBlock block;
  block.extras().nodeKind = 12;
  block.extras().nodes.push_back(std::make_unique<LoggedNode>());
  // The kind is reset together with the nodes, so the block does not go on reporting 12 for nodes
  // that are gone.
  block.releaseNodes();
  EXPECT_EQ(block.nodeKind(), 0);
  EXPECT_TRUE(block.extras().nodes.empty());
  EXPECT_EQ(disposalLog(), (std::vector<std::string>{"node"}));
}

TEST_F(CodeBlockTest, BlocksAndTheirCodeAreRecordsOfTheFormulaPool) {
  const RecordPool& pool = formulaRecordPool();
  // The pool is shared, so the test compares with the count at its start instead of expecting
  // absolute numbers.
  const std::size_t before = pool.liveRecords();
  // A segment's buffer is a record too while it is short (a formula of 40
  // characters gets 205 bytes), and comes from the heap beyond (5,005 bytes).
  struct Case {
    std::int32_t textLength;
    std::size_t records;
  };
  for (const Case& c : {Case{40, 3}, Case{1000, 2}}) {
    {
      auto block = std::make_unique<CodeBlock>();
      block->code = std::make_unique<CodeSegment>(ctx, c.textLength);
      block->extras();
      // Block, segment and a pooled buffer make three records for 40 characters; with 1000
      // characters the buffer is on the heap and two remain. The extras add none.
      EXPECT_EQ(pool.liveRecords(), before + c.records) << c.textLength;
      block->code->fitToCode();  // a lone end moves inline
      EXPECT_EQ(pool.liveRecords(), before + 2) << c.textLength;
    }
    EXPECT_EQ(pool.liveRecords(), before) << c.textLength;
  }
}
