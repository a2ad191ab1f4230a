/*
 * Exercises the storage of a trial vector: how its array grows, is released, copied and shared,
 * and how a Value owns one as its payload. Elements are addressed from 1, and index 0 of the
 * underlying arrays is not an element. A vector may point at an array that others hold too, and it
 * then has to move to an array of its own before a write. The pointer comparisons tell a write in
 * place from a move to a new array.
 */
#include "kelvomod/derivatives/VectorValue.h"

#include "kelvomod/runtime/Context.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

std::vector<double> elements(const VectorValue& v) {
  std::vector<double> out;
  for (std::int32_t i = 1; i <= v.count; ++i) out.push_back(v.element(i));
  return out;
}

// The cast is unchecked, so the value must already have the trialVector kind.
VectorValue& payloadOf(Value& v) { return static_cast<VectorValue&>(*v.payload); }

TEST(VectorValueTest, CapacityOnlyGrows) {
  Context context;
  VectorValue v;
  ASSERT_TRUE(v.resize(1000, &context));
  EXPECT_EQ(v.owner, &context);
  const double* array = v.data.get();
  ASSERT_TRUE(v.resize(10, &context));
  // Shrinking keeps the allocation: the count drops to 10 while the capacity stays 1000.
  EXPECT_EQ(v.data.get(), array);
  EXPECT_EQ(v.capacity, 1000);
  EXPECT_EQ(v.count, 10);
  ASSERT_TRUE(v.resize(2000, &context));
  EXPECT_EQ(v.capacity, 2000);
  EXPECT_EQ(v.count, 2000);
  v.release();
  EXPECT_EQ(v.data, nullptr);
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.capacity, 0);
  EXPECT_EQ(context.errorCount, 0);
}

TEST(VectorValueTest, ANegativeSizeRecordsError2AndLeavesNoArray) {
  Context context;
  VectorValue v;
  ASSERT_TRUE(v.resize(4, &context));
  // The failed resize also drops the four elements held before and reports the error as lack of
  // memory.
  EXPECT_FALSE(v.resize(-1, &context));
  EXPECT_EQ(v.data, nullptr);
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.capacity, 0);
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
}

TEST(VectorValueTest, ElementWritesAndCopies) {
  Context context;
  VectorValue v;
  ASSERT_TRUE(v.resize(3, &context));
  v.setConstant(2);
  EXPECT_EQ(elements(v), (std::vector<double>{2, 2, 2}));
  v.setElement(5, 2);
  EXPECT_EQ(elements(v), (std::vector<double>{2, 5, 2}));
  // Positions outside 1..count set every element.
  v.setElement(7, 0);
  EXPECT_EQ(elements(v), (std::vector<double>{7, 7, 7}));
  v.setElement(8, 4);
  EXPECT_EQ(elements(v), (std::vector<double>{8, 8, 8}));

  const double source[] = {-1, 10, 20, 30};  // 1-based: index 0 is not read
  // The count must equal the vector's own. With 2 against 3 nothing is written and the call
  // returns false.
  EXPECT_FALSE(v.copyFrom(2, source));
  EXPECT_EQ(elements(v), (std::vector<double>{8, 8, 8}));
  EXPECT_TRUE(v.copyFrom(3, source));
  EXPECT_EQ(elements(v), (std::vector<double>{10, 20, 30}));

  VectorValue copy;
  copy.assign(v);
  EXPECT_EQ(elements(copy), elements(v));
  // The copy had no owner before, so it takes over the context of its source.
  EXPECT_EQ(copy.owner, &context);
  EXPECT_NE(copy.data.get(), v.data.get());
}

// Trials held by other owners too are only read: every write through the
// vector (an element, a constant, a copy, a resize, a Value assigned over
// it) first gives it an array of its own, with its elements as they were.
TEST(VectorValueTest, ASharedArrayIsOnlyRead) {
  Context context;
  // Five doubles back a vector of four, since element 1 is read from index 1.
  const std::vector<double> trials = {0, 1, 2, 3, 4};
  const auto shared = [&] {
    std::shared_ptr<double[]> store(new double[5]);
    std::copy(trials.begin(), trials.end(), store.get());
    return store;
  };
  const double source[] = {0, 9, 9, 9, 9};
  struct Case {
    const char* write;
    void (*apply)(VectorValue&, const double*);
    std::vector<double> after;
  };
  // Both resizes count as writes. The shorter one keeps the leading elements, and the longer one
  // keeps all four and fills the new positions with 0.
  const Case cases[] = {
      {"element", [](VectorValue& v, const double*) { v.setElement(8, 2); }, {1, 8, 3, 4}},
      {"constant", [](VectorValue& v, const double*) { v.setConstant(5); }, {5, 5, 5, 5}},
      {"copy",
       [](VectorValue& v, const double* s) { EXPECT_TRUE(v.copyFrom(4, s)); },
       {9, 9, 9, 9}},
      {"shorter", [](VectorValue& v, const double*) { EXPECT_TRUE(v.resize(2, v.owner)); }, {1, 2}},
      {"longer",
       [](VectorValue& v, const double*) { EXPECT_TRUE(v.resize(6, v.owner)); },
       {1, 2, 3, 4, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    // This local pointer stays a second owner during the write, which is what forces the vector to
    // detach.
    const std::shared_ptr<double[]> store = shared();
    VectorValue v;
    v.share(4, store, &context);
    EXPECT_EQ(v.data.get(), store.get());
    EXPECT_EQ(elements(v), (std::vector<double>{1, 2, 3, 4}));
    c.apply(v, source);
    EXPECT_NE(v.data.get(), store.get());
    EXPECT_EQ(elements(v), c.after);
    // The whole store is compared, including index 0, to show that the write did not reach it.
    EXPECT_EQ(std::vector<double>(store.get(), store.get() + 5), trials);
  }
  // A Value whose vector shares the trials, computed anew.
  test::RuntimeValues values;
  Value& shown = values.make();
  ASSERT_TRUE(shown.setKind(kind::trialVector));
  const std::shared_ptr<double[]> store = shared();
  payloadOf(shown).share(4, store, &context);
  Value& computed = values.make();
  // The size matches that of the shared vector, so reusing the target's array would look possible
  // but would overwrite the trials.
  ASSERT_TRUE(computed.setKindSized(kind::trialVector, 4));
  payloadOf(computed).setConstant(-1);
  shown.assign(computed);
  EXPECT_EQ(elements(payloadOf(shown)), (std::vector<double>{-1, -1, -1, -1}));
  EXPECT_EQ(std::vector<double>(store.get(), store.get() + 5), trials);
  // Once it is the only owner, the vector writes in place again.
  VectorValue alone;
  // The temporary pointer is gone once this statement ends, which leaves the vector as the sole
  // owner.
  alone.share(4, shared(), &context);
  const double* array = alone.data.get();
  alone.setElement(6, 1);
  EXPECT_EQ(alone.data.get(), array);
  EXPECT_EQ(context.errorCount, 0);
}

TEST(VectorValueTest, ValuesOfKind5OwnAndCopyTheirVector) {
  test::RuntimeValues values;
  Value& v = values.make();
  ASSERT_TRUE(v.setKindSized(kind::trialVector, 3));
  ASSERT_NE(v.payload, nullptr);
  payloadOf(v).copyFrom(3, std::vector<double>{0, 1, 2, 3}.data());

  // The target starts as a number, so the assignment has to change its kind and give it a vector.
  Value& copy = values.number(9);
  copy.assign(v);
  ASSERT_EQ(copy.kind, kind::trialVector);
  EXPECT_EQ(elements(payloadOf(copy)), (std::vector<double>{1, 2, 3}));
  payloadOf(copy).setElement(0, 1);
  EXPECT_EQ(payloadOf(v).element(1), 1);  // a deep copy

  // A vector without elements leaves the target empty.
  Value& none = values.make();
  // No size is given, so the payload exists but has no elements. Assigning it turns the target
  // from a vector into an empty value without recording an error.
  ASSERT_TRUE(none.setKind(kind::trialVector));
  copy.assign(none);
  EXPECT_EQ(copy.kind, kind::empty);
  EXPECT_EQ(values.firstError(), kNoError);
}

}  // namespace
}  // namespace kelvo
