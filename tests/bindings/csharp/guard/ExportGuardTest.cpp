/*
 * Checks the guards that stand between C++ code and its C# callers. A guarded call that throws, or
 * a null pointer that is checked, must end as a text sent to a registered callback plus a plain
 * return value. The ExportGuard cases provoke such a failure, then compare that value and the
 * texts collected in reports(). Two cases swap the registered callbacks themselves, so they take
 * over the state the others rely on. The Marshalling case needs no callbacks and checks value
 * conversions alone.
 */
#include "bindings/csharp/ExportGuard.h"
#include "bindings/csharp/Marshalling.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/ValueHolder.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace VexaroCs;

namespace {

// Counts its live instances; a copy throws when asked to.
struct Tracked {
  static inline int live = 0;
  // Static, so a test that sets it must clear it again, or later copies in other tests throw too.
  static inline bool copyFails = false;
  int value = 0;
  explicit Tracked(int v) : value(v) { ++live; }
  Tracked(const Tracked& other) : value(other.value) {
    // Thrown before the count goes up: no destructor runs for an object whose constructor throws,
    // so counting first would leave live one too high.
    if (copyFails) throw std::bad_alloc();
    ++live;
  }
  ~Tracked() { --live; }
};

int secondCallbackCalls = 0;
void countSecondCallback(const char*) { ++secondCallbackCalls; }
// Replaces itself by the second callback while it runs.
void replaceSelf(const char* message) {
  recordException(message);
  VexaroExceptionRegisterCallback(countSecondCallback);
}

}  // namespace

class ExportGuard : public RecordingCallbacks {};

TEST_F(ExportGuard, EveryExceptionBecomesOneReportAndTheEmptyResult) {
  EXPECT_EQ(guarded(-1, [] { return 4; }), 4);
  EXPECT_TRUE(reports().exceptions.empty());
  EXPECT_EQ(guarded(-1, []() -> int { throw std::out_of_range("past the end"); }), -1);
  // An int has no what(), so the report carries the fixed text for unknown exceptions.
  EXPECT_EQ(guarded(0.0, []() -> double { throw 42; }), 0.0);
  EXPECT_FALSE(guardedRun([] { throw std::length_error("too long"); }));
  EXPECT_TRUE(guardedRun([] {}));
  const std::vector<std::string> expected{"past the end", kUnknownExceptionText, "too long"};
  EXPECT_EQ(reports().exceptions, expected);
  EXPECT_TRUE(reports().argumentNull.empty());
}

TEST_F(ExportGuard, NullChecksReportThroughTheirOwnCallback) {
  int object = 0;
  EXPECT_FALSE(isNullObject(&object, "unused"));
  EXPECT_FALSE(isNullArgument(&object, "unused"));
  EXPECT_TRUE(isNullArgument(nullptr, "Vexaro::Vector & type is null"));
  EXPECT_TRUE(isNullObject(nullptr, "Vexaro::Vector object is null"));
  EXPECT_EQ(reports().argumentNull, std::vector<std::string>{"Vexaro::Vector & type is null"});
  EXPECT_EQ(reports().exceptions, std::vector<std::string>{"Vexaro::Vector object is null"});
}

TEST_F(ExportGuard, AFailedHeapCopyReportsAndLeavesNothingBehind) {
  const Tracked result(7);
  Tracked* copy = heapCopy(result);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->value, 7);
  delete copy;
  Tracked::copyFails = true;
  EXPECT_EQ(heapCopy(result), nullptr);
  Tracked::copyFails = false;
  EXPECT_EQ(reports().exceptions, std::vector<std::string>{"std::bad_alloc"});
  // The one left is result itself; a failed copy that had been counted would make it 2.
  EXPECT_EQ(Tracked::live, 1);
}

TEST_F(ExportGuard, ValueHolderKeepsOneCopyAndFreesItWithItself) {
  {
    ValueHolder<Tracked> holder;
    EXPECT_FALSE(holder.holds());
    // The temporary dies at the end of this statement, so the instance counted below is the
    // holder's own.
    holder = Tracked(1);
    EXPECT_EQ((*holder).value, 1);
    EXPECT_EQ(Tracked::live, 1);
    holder = Tracked(2);  // the first copy is freed
    EXPECT_EQ((*holder).value, 2);
    EXPECT_EQ(Tracked::live, 1);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(ExportGuard, ReportsBeforeRegistrationCallNothing) {
  SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(nullptr, nullptr, nullptr);
  VexaroExceptionRegisterCallback(nullptr);
  EXPECT_EQ(guarded(5, []() -> int { throw std::runtime_error("unheard"); }), 5);
  EXPECT_TRUE(isNullArgument(nullptr, "unheard"));
  EXPECT_TRUE(reports().exceptions.empty());
  EXPECT_TRUE(reports().argumentNull.empty());
}

TEST_F(ExportGuard, ACallbackMayRegisterAnotherWhileItRuns) {
  secondCallbackCalls = 0;
  VexaroExceptionRegisterCallback(replaceSelf);
  // This report reaches replaceSelf, which records it and swaps the callback; the next one goes to
  // the counter instead.
  reportException("first");
  reportException("second");
  EXPECT_EQ(reports().exceptions, std::vector<std::string>{"first"});
  EXPECT_EQ(secondCallbackCalls, 1);
}

TEST(Marshalling, ConvertsTheCrossingValuesAsDeclared) {
  enum class Order : unsigned char { RowMajor = 0, ColumnMajor = 1 };
  // 0x100 has a zero low byte, so plain truncation to a byte would wrongly give false and
  // RowMajor. Characters do keep the low 16 bits: 0x10041 becomes 0x41, 'A'.
  const struct {
    std::uint32_t in;
    bool asBool;
    Order asOrder;
    wchar_t asChar;
  } cases[] = {{0, false, Order::RowMajor, L'\0'},
               {1, true, Order::ColumnMajor, L'\x1'},
               {2, true, Order::ColumnMajor, L'\x2'},
               {5, true, Order::ColumnMajor, L'\x5'},
               {0x100, true, Order::ColumnMajor, L'\x100'},
               {0x10041, true, Order::ColumnMajor, L'A'},
               {0xFFFFFFFF, true, Order::ColumnMajor, L'\xFFFF'}};
  for (const auto& c : cases) {
    EXPECT_EQ(toBool(c.in), c.asBool) << c.in;
    EXPECT_EQ(toByteEnum<Order>(c.in), c.asOrder) << c.in;
    EXPECT_EQ(toWchar(c.in), c.asChar) << c.in;
  }
  EXPECT_EQ(fromBool(true), 1u);
  EXPECT_EQ(fromBool(false), 0u);
  EXPECT_EQ(toSize(4294967295u), std::size_t{4294967295u});
  // 0x100000005 is 2^32 + 5, and only the low 32 bits survive.
  EXPECT_EQ(fromSize(std::size_t{0x100000005}), 5u);
  EXPECT_EQ(fromSize(std::size_t{4294967295u}), 4294967295u);
}
