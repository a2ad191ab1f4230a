#include "kelvomod/derivatives/VectorValue.h"

#include "kelvomod/runtime/Context.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

std::vector<double> elements(const VectorValue& v) {
  std::vector<double> out;
  for (std::int32_t i = 1; i <= v.count; ++i) out.push_back(v.element(i));
  return out;
}

VectorValue& payloadOf(Value& v) { return static_cast<VectorValue&>(*v.payload); }

TEST(VectorValueTest, CapacityOnlyGrows) {
  Context context;
  VectorValue v;
  ASSERT_TRUE(v.resize(1000, &context));
  EXPECT_EQ(v.owner, &context);
  const double* array = v.data.get();
  ASSERT_TRUE(v.resize(10, &context));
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
  EXPECT_FALSE(v.copyFrom(2, source));
  EXPECT_EQ(elements(v), (std::vector<double>{8, 8, 8}));
  EXPECT_TRUE(v.copyFrom(3, source));
  EXPECT_EQ(elements(v), (std::vector<double>{10, 20, 30}));

  VectorValue copy;
  copy.assign(v);
  EXPECT_EQ(elements(copy), elements(v));
  EXPECT_EQ(copy.owner, &context);
  EXPECT_NE(copy.data.get(), v.data.get());
}

TEST(VectorValueTest, ValuesOfKind5OwnAndCopyTheirVector) {
  test::RuntimeValues values;
  Value& v = values.make();
  ASSERT_TRUE(v.setKindSized(kind::trialVector, 3));
  ASSERT_NE(v.payload, nullptr);
  payloadOf(v).copyFrom(3, std::vector<double>{0, 1, 2, 3}.data());

  Value& copy = values.number(9);
  copy.assign(v);
  ASSERT_EQ(copy.kind, kind::trialVector);
  EXPECT_EQ(elements(payloadOf(copy)), (std::vector<double>{1, 2, 3}));
  payloadOf(copy).setElement(0, 1);
  EXPECT_EQ(payloadOf(v).element(1), 1);  // a deep copy

  // A vector without elements leaves the target empty.
  Value& none = values.make();
  ASSERT_TRUE(none.setKind(kind::trialVector));
  copy.assign(none);
  EXPECT_EQ(copy.kind, kind::empty);
  EXPECT_EQ(values.firstError(), kNoError);
}

}  // namespace
}  // namespace kelvo
