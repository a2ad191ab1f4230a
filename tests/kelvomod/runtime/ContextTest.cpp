/*
 * Checks the state an evaluation Context keeps: its error and diagnostic records, its current
 * symbols, its per-thread slots and its argument buffers. Without worker slots the thread index is
 * -1 and the state lives in plain members. Once slots, a thread count and a thread-local index are
 * set, the value stored by the calling thread selects the slot that holds its own symbol and error
 * cells, while the error detail stays common to all threads. Pointers handed out by the context
 * lead to its live cells and buffers, so callers change its state directly.
 */
#include "kelvomod/runtime/Context.h"

#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/Symbol.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace kelvo;

TEST(Context, StartsWithNoErrorAndTheDocumentedDefaults) {
  Context ctx;
  EXPECT_EQ(ctx.threadIndex(), -1);
  EXPECT_EQ(ctx.errorCount, 0);
  EXPECT_EQ(ctx.errorCode, 0);
  EXPECT_EQ(ctx.errorLine, 0);
  EXPECT_TRUE(ctx.errorText.empty());
  ASSERT_NE(ctx.errorLocation, nullptr);
  EXPECT_TRUE(ctx.errorLocation->equals(CellLocation{}));
  ASSERT_NE(ctx.errorDetail, nullptr);
  EXPECT_FALSE(ctx.errorDetail->complete);
  EXPECT_TRUE(ctx.errorDetail->detail.empty());
  EXPECT_TRUE(ctx.errorDetail->chain.empty());
  ASSERT_NE(ctx.diagnostics, nullptr);
  EXPECT_EQ(ctx.diagnostics->count, 0);
  EXPECT_EQ(ctx.diagnostics->firstType, 0);
  // The settings are not made in a fresh context, yet the next line can read through them and
  // finds an empty name, so no separate creation step is needed. The order of the two checks
  // matters, because the first one asks about the untouched state.
  EXPECT_FALSE(ctx.engineSettings.made());
  EXPECT_TRUE(ctx.engineSettings->engineName.empty());

  EXPECT_TRUE(ctx.reuseValues);
  EXPECT_TRUE(ctx.compareAnalysisKinds);
  EXPECT_TRUE(ctx.entryLocationFirst);
  EXPECT_TRUE(ctx.affineEnclosure);
  EXPECT_FALSE(ctx.modelTextMode);
  EXPECT_FALSE(ctx.countingMode);
  EXPECT_EQ(ctx.sourceMode, 1);
  EXPECT_EQ(ctx.languageVersion, 16.0);
  EXPECT_EQ(ctx.evalMode, kind::empty);
  EXPECT_EQ(ctx.threadCount, 0);
  EXPECT_EQ(ctx.scratchValue, nullptr);
  EXPECT_EQ(ctx.currentSymbol(), nullptr);
}

TEST(Context, TearsDownCleanlyAfterItsOwnedObjectsWereReleased) {
  auto ctx = std::make_unique<Context>();
  // The mask is given a pointer to the location that owns it, so the release also runs over an
  // owned object that knows its owner.
  ctx->errorLocation->mask = std::make_unique<CellMask>(ctx->errorLocation.get());
  ctx->errorDetail->chain.push_back(L"'Sheet1'!A1");
  ctx->releaseOwnedObjects();
  EXPECT_EQ(ctx->errorLocation, nullptr);
  EXPECT_EQ(ctx->errorDetail, nullptr);
  EXPECT_EQ(ctx->diagnostics, nullptr);
  EXPECT_FALSE(ctx->engineSettings.made());
  // Recording without the records neither crashes nor loses the count.
  CellLocation range;
  kelvo::test::setRange(range, {1, 1, 1, 1, 1});
  ctx->setErrorAt(4, L"detail", &range);
  ctx->addDiagnostic(12, L"ABS", nullptr);
  // Clearing drops error 4, so the 5 checked below can only come from the next call.
  ctx->clearError(-1);
  ctx->setError(5);
  EXPECT_EQ(ctx->errorCode, 5);
  // The destructor runs here with the owned objects already gone and has to accept the null
  // pointers.
  ctx.reset();
}

TEST(Context, SingleThreadStateIsThePlainMembers) {
  Context ctx;
  // The context only borrows these stack objects. It is declared before them and therefore
  // outlives them, so its destructor must not follow these pointers.
  Symbol current(L"x"), caller(L"f");
  int object = 0;
  ctx.setCurrentSymbol(&current);
  ctx.setCurrentObject(&object);
  ctx.callerSymbol = &caller;
  EXPECT_EQ(ctx.currentSymbol(), &current);
  EXPECT_EQ(ctx.currentObject(), &object);

  Value scratch(&ctx);
  ctx.scratchValue = &scratch;
  Value* gotScratch = nullptr;
  Symbol* gotCurrent = nullptr;
  Symbol* gotCaller = nullptr;
  // The return value is the index of the slot in use; -1 says that the three pointers came from
  // the plain members.
  EXPECT_EQ(ctx.threadScratch(&gotScratch, &gotCurrent, &gotCaller), -1);
  EXPECT_EQ(gotScratch, &scratch);
  EXPECT_EQ(gotCurrent, &current);
  EXPECT_EQ(gotCaller, &caller);

  std::int32_t *mode, *index, *operations, *errors, *code;
  bool* reuse;
  // The caller receives addresses and not copies, so a write through errors or code changes the
  // context itself.
  EXPECT_EQ(ctx.threadState(&mode, &index, &reuse, &operations, &errors, &code), -1);
  EXPECT_EQ(mode, &ctx.evalMode);
  EXPECT_EQ(index, &ctx.formulaIndex);
  EXPECT_EQ(reuse, &ctx.reuseValues);
  EXPECT_EQ(operations, &ctx.operationCount);
  EXPECT_EQ(errors, &ctx.errorCount);
  EXPECT_EQ(code, &ctx.errorCode);
  EXPECT_EQ(ctx.threadState(&mode, &index), -1);  // the optional cells may be left out
}

TEST(Context, WorkerSlotsSelectTheirOwnState) {
  Context ctx;
  ctx.threadSlots = std::make_unique<ThreadSlotState[]>(2);
  ctx.threadCount = 2;
  ctx.tlsIndex = platform::os::tlsAlloc();
  // An index of 0 is taken as a failed allocation, and the test stops before storing anything
  // under it.
  ASSERT_NE(ctx.tlsIndex, 0u);
  // This thread picks the second of the two slots, so a mix-up with slot 0, which a thread gets by
  // default, would show.
  platform::os::tlsSetValue(ctx.tlsIndex, 1);

  Symbol symbol(L"s");
  EXPECT_EQ(ctx.threadIndex(), 1);
  ctx.setCurrentSymbol(&symbol);
  ctx.setError(30, L"slot one");
  EXPECT_EQ(ctx.threadSlots[1].currentSymbol, &symbol);
  EXPECT_EQ(ctx.threadSlots[1].errorCount, 1);
  EXPECT_EQ(ctx.threadSlots[1].errorCode, 30);
  EXPECT_EQ(ctx.threadErrorCount(), 1);
  EXPECT_EQ(ctx.errorCount, 0);  // the plain cells are untouched
  EXPECT_EQ(ctx.errorDetail->detail, L"slot one");  // shared by all threads

  std::int32_t* errors = nullptr;
  std::int32_t *mode, *index;
  // A null pointer skips a cell that is not wanted, which lets the caller reach errors without
  // supplying reuse and operations.
  ctx.threadState(&mode, &index, nullptr, nullptr, &errors);
  EXPECT_EQ(errors, &ctx.threadSlots[1].errorCount);

  // Neither start value is an expected answer, so the zeros checked after the join prove that the
  // lambda ran.
  std::int32_t otherSlot = -2;
  std::int32_t otherErrors = -1;
  std::thread other([&] {
    otherSlot = ctx.threadIndex();  // this thread stored nothing: slot 0
    otherErrors = ctx.threadErrorCount();
  });
  // The two results are written by the other thread and may be read only after the join.
  other.join();
  EXPECT_EQ(otherSlot, 0);
  EXPECT_EQ(otherErrors, 0);

  // The slot is named explicitly here, where -1 elsewhere means the plain members.
  ctx.clearError(1);
  EXPECT_EQ(ctx.threadSlots[1].errorCount, 0);

  // A slot outside the allocated ones falls back to the plain members.
  platform::os::tlsSetValue(ctx.tlsIndex, 7);
  ctx.setError(4);
  EXPECT_EQ(ctx.errorCount, 1);

  ctx.freeThreadArrays();
  EXPECT_EQ(ctx.threadSlots, nullptr);
  // The count goes back to 0 together with the slots, so that it does not describe an array that
  // is gone.
  ctx.threadCount = 0;
  platform::os::tlsFree(ctx.tlsIndex);
}

TEST(Context, HessianScratchIsAbsentUntilTheEvaluatorMakesIt) {
  Context ctx;
  EXPECT_EQ(ctx.hessianScratchSize(-1), 0);
  // Resizing does not create the Hessian: without one it reports failure and leaves the size at 0.
  EXPECT_FALSE(ctx.resizeHessianScratch(3, -1));

  CVarVec sized;  // any sized payload stands in for the Hessian here
  ctx.scratchHessian = &sized;
  EXPECT_TRUE(ctx.resizeHessianScratch(3, -1));
  EXPECT_EQ(ctx.hessianScratchSize(-1), 3);
  // The size belongs to the plain members (-1) only; slot 0 does not exist in this context and
  // gives 0.
  EXPECT_EQ(ctx.hessianScratchSize(0), 0);
  // The stack object is detached before the context is destroyed, because the context outlives it.
  ctx.scratchHessian = nullptr;
}

TEST(Context, ArgumentBuffersGrowToEveryCountAskedFor) {
  Context ctx;
  EXPECT_EQ(ctx.argumentBufferCount, 0);
  Value* three = ctx.argumentArray(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(ctx.argumentBufferCount, 3);
  EXPECT_EQ(three, ctx.argumentBuffers.get());
  EXPECT_EQ(three[2].context, &ctx);
  three[2].setString(L"kept");
  EXPECT_EQ(ctx.argumentArray(2), three);  // big enough: kept with its Values
  EXPECT_EQ(three[2].text, L"kept");
  // Growing from 3 to 5 replaces the buffer, so the pointer three is dangling from here on and
  // must not be used again.
  Value* five = ctx.argumentArray(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(ctx.argumentBufferCount, 5);
  EXPECT_EQ(five[4].context, &ctx);
  EXPECT_EQ(five[2].kind, kind::empty);  // made anew

  // A negative count gives null and records the same error as a lack of memory.
  EXPECT_EQ(ctx.argumentArray(-1), nullptr);
  EXPECT_EQ(ctx.errorCode, kErrorNotEnoughMemory);
}
