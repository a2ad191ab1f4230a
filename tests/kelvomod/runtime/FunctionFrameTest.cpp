/*
 * Tests the named members of a function frame: how they are numbered, found, laid out in an array
 * and cleared. Ids come from a counter in the context's symbol table, shared by all frames, while
 * the names stay private to each frame.
 */
#include "kelvomod/runtime/FunctionFrame.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

class FunctionFrameTest : public ::testing::Test {
 protected:
  // Without this table addMember has no counter and returns null.
  FunctionFrameTest() { ctx.symbolTable = std::make_unique<SymbolTable>(&ctx); }

  Context ctx;
  FunctionFrame frame{L"f", framekind::let};
};

}  // namespace

TEST_F(FunctionFrameTest, MembersCountDownFromTheLargestId) {
  Symbol* x = frame.addMember(L"x", &ctx);
  Symbol* y = frame.addMember(L"y", &ctx);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(x->id, 2147483647);
  EXPECT_EQ(y->id, 2147483646);
  EXPECT_EQ(x->value.context, &ctx);
  // A repeated name gives null and leaves the counter alone.
  EXPECT_EQ(frame.addMember(L"x", &ctx), nullptr);
  // Two ids were taken from 2147483647 downwards, so the next free one is 2147483645; the refused
  // repeat used none.
  EXPECT_EQ(ctx.symbolTable->memberId, 2147483645);
  // Members are not symbols of the table.
  EXPECT_EQ(ctx.symbolTable->find(L"x"), nullptr);
  EXPECT_EQ(frame.findMember(L"y"), y);
  EXPECT_EQ(frame.findMember(L"Y"), nullptr);
}

TEST_F(FunctionFrameTest, FramesShareTheTablesMemberCounter) {
  FunctionFrame other(L"g", framekind::lambda);
  EXPECT_EQ(frame.addMember(L"a", &ctx)->id, 2147483647);
  // The same name is allowed in another frame, and the id continues from the shared counter.
  EXPECT_EQ(other.addMember(L"a", &ctx)->id, 2147483646);
  // Without a symbol table there is nothing to number a member from.
  Context bare;
  EXPECT_EQ(frame.addMember(L"b", &bare), nullptr);
  EXPECT_EQ(frame.addMember(L"b", nullptr), nullptr);
}

TEST_F(FunctionFrameTest, MemberArrayFollowsInsertionOrder) {
  Symbol* z = frame.addMember(L"z", &ctx);
  Symbol* a = frame.addMember(L"a", &ctx);
  Symbol* res = frame.addMember(L"f_res", &ctx);
  ASSERT_TRUE(frame.buildMemberArray());
  EXPECT_EQ(frame.memberCount, 3);
  // Slot 0 stays null so that members are numbered from 1, which makes the array one longer than
  // memberCount.
  EXPECT_EQ(frame.memberArray, (std::vector<Symbol*>{nullptr, z, a, res}));

  a->extras().slotValues = std::make_unique<Value[]>(1);
  // Frees the members' working values but keeps the members themselves.
  frame.releaseThreadValues();
  EXPECT_EQ(a->slotValues(), nullptr);

  frame.clearMembers();
  EXPECT_EQ(frame.memberCount, 0);
  EXPECT_EQ(frame.findMember(L"z"), nullptr);
  EXPECT_TRUE(frame.members.empty());
  // A name can be added again after clearing.
  EXPECT_NE(frame.addMember(L"z", &ctx), nullptr);
}
