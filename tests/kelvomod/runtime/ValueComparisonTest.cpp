#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/Value.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kelvo;

namespace {

class ValueComparisonTest : public ::testing::Test {
 protected:
  // The results for the relation codes 1 to 7 as a text of T and F.
  std::string underAllRelations(const Value& x, const Value& y) {
    std::string results;
    for (RelationCode code = 1; code <= 7; ++code) results += x.compareNumbers(y, code) ? 'T' : 'F';
    return results;
  }

  std::string againstNumber(const Value& v, double x) {
    std::string results;
    for (RelationCode code = 1; code <= 7; ++code)
      results += v.compareWithNumber(x, code) ? 'T' : 'F';
    return results;
  }

  test::RuntimeValues values;
};

}  // namespace

TEST_F(ValueComparisonTest, NumbersUnderEachRelationCodeWithBooleansAboveNumbers) {
  const struct {
    Value& x;
    Value& y;
    const char* codes1to7;  // =, <>, <, <=, >, >=, = (contains)
  } cases[] = {
      {values.number(2), values.number(3), "FTTTFFF"},
      {values.number(3), values.integer(3), "TFFTFTT"},
      {values.integer(3), values.number(2), "FTFFTTF"},
      {values.number(std::nan("")), values.number(1), "FTFFFFF"},
      {values.boolean(true), values.number(5), "FTFFTTF"},
      {values.boolean(false), values.number(-5), "FTFFTTF"},
      {values.number(5), values.boolean(true), "FTTTFFF"},
      {values.boolean(true), values.integer(1), "FTFFTTF"},
      {values.boolean(true), values.boolean(true), "TFFTFTT"},
      {values.boolean(false), values.boolean(true), "FTTTFFF"},
      // Empty and missing values compare with booleans as the number 0.
      {values.boolean(true), values.ofKind(kind::empty), "FTFFTTF"},
      {values.boolean(false), values.ofKind(kind::empty), "TFFTFTT"},
      {values.ofKind(kind::missing), values.boolean(true), "FTTTFFF"},
      {values.ofKind(kind::empty), values.number(0), "TFFTFTT"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(underAllRelations(c.x, c.y), c.codes1to7) << "kinds " << c.x.kind << ", " << c.y.kind;
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueComparisonTest, AnUnknownRelationCodeRecordsInvalidOperation) {
  for (RelationCode code : {0, 8}) {
    values.context.clearError(-1);
    EXPECT_FALSE(values.number(1).compareNumbers(values.number(1), code));
    EXPECT_EQ(values.firstError(), kErrorInvalidOperation) << code;
    values.context.clearError(-1);
    EXPECT_FALSE(values.number(1).compareWithNumber(1, code));
    EXPECT_EQ(values.firstError(), kErrorInvalidOperation) << code;
  }
  EXPECT_EQ(values.context.errorDetail->detail, L"_varcmp");
  // Booleans against numbers answer before the code is looked at.
  values.context.clearError(-1);
  EXPECT_FALSE(values.boolean(true).compareNumbers(values.number(1), 8));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueComparisonTest, KindsWithoutANumberCompareFalseWithoutError) {
  for (ValueKind k : {kind::text, kind::error, kind::array, kind::trialVector, kind::dimArray,
                      kind::feelDate, kind::dimensionList}) {
    const Value& v = values.ofKind(k);
    EXPECT_FALSE(v.compareNumbers(values.number(0), relation::equal)) << k;
    EXPECT_FALSE(values.number(0).compareNumbers(v, relation::notEqual)) << k;
    EXPECT_FALSE(v.compareWithNumber(0, relation::notEqual)) << k;
    EXPECT_FALSE(v.testSamples(0, relation::notEqual)) << k;
  }
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueComparisonTest, PlainValuesAgainstANumber) {
  EXPECT_EQ(againstNumber(values.number(2), 3), "FTTTFFF");
  EXPECT_EQ(againstNumber(values.integer(3), 3), "TFFTFTT");
  EXPECT_EQ(againstNumber(values.boolean(true), 0.5), "FTFFTTF");  // a boolean is its number here
  EXPECT_EQ(againstNumber(values.ofKind(kind::empty), 0), "TFFTFTT");
  EXPECT_EQ(againstNumber(values.number(std::nan("")), 0), "FTFFFFF");
}

// The derivative payloads compare by their value parts (all 0 or [0, 0]
// when fresh).
TEST_F(ValueComparisonTest, DerivativeKindsCompareTheirValueParts) {
  EXPECT_TRUE(
      values.ofKind(kind::gradient).compareNumbers(values.ofKind(kind::gradient), relation::equal));
  EXPECT_FALSE(values.ofKind(kind::hessian).compareWithNumber(0, relation::notEqual));
  EXPECT_TRUE(values.ofKind(kind::intervalGradient).compareWithNumber(1, relation::less));
  EXPECT_EQ(values.firstError(), kNoError);
}

// The payload classes of the other kinds are not built: reading their value
// parts records error 64 and never yields a result. (The samples of a
// trial vector are read as they are.)
TEST_F(ValueComparisonTest, AffineFormsCompareByTheirRange) {
  // An empty form is the point 0.
  EXPECT_TRUE(values.ofKind(kind::affineForm).compareWithNumber(2, relation::less));
  EXPECT_FALSE(values.ofKind(kind::affineForm).compareWithNumber(-1, relation::less));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueComparisonTest, ElementwiseComparisonsRefuseBooleansAndUnknownCodes) {
  using Compare = bool (Value::*)(const Value&, OperatorCode) const;
  const struct {
    Compare compare;
    ValueKind payloadKind;
  } forms[] = {{&Value::compareVectors, kind::trialVector},
               {&Value::compareDimArrays, kind::dimArray}};
  for (const auto& form : forms) {
    const Value& payload = values.ofKind(form.payloadKind);
    const struct {
      const Value& x;
      const Value& y;
      OperatorCode code;
    } refused[] = {
        {payload, values.boolean(true), operatorcode::equal},
        {values.boolean(false), payload, operatorcode::less},
        {values.boolean(false), values.text(L"x"), operatorcode::less},
        {payload, values.number(1), operatorcode::logicalXor},
        {values.number(1), payload, 34},
    };
    for (const auto& c : refused) {
      values.context.clearError(-1);
      values.scratch.setNumber(7);
      EXPECT_TRUE((c.x.*form.compare)(c.y, c.code));
      EXPECT_EQ(values.firstError(), kErrorVectorEvaluation);
      EXPECT_EQ(values.scratch.kind, kind::boolean);
      EXPECT_EQ(values.scratch.number, 0);
    }
    // Pairs without the payload kind are not compared: the scratch Value
    // stays as it was and nothing is recorded.
    values.context.clearError(-1);
    values.scratch.setNumber(7);
    EXPECT_FALSE((values.number(1).*form.compare)(values.number(2), operatorcode::equal));
    EXPECT_FALSE((payload.*form.compare)(values.text(L"x"), operatorcode::equal));
    EXPECT_EQ(values.scratch.number, 7);
    EXPECT_EQ(values.firstError(), kNoError);
    // A supported pair reaches the payload class, which refuses a payload
    // without elements.
    EXPECT_FALSE((payload.*form.compare)(values.number(2), operatorcode::greater));
    EXPECT_EQ(values.firstError(), kErrorInvalidOperation);
    EXPECT_EQ(values.scratch.number, 7);
  }
}

TEST_F(ValueComparisonTest, DimensionedArraysAlsoPairWithTrialVectors) {
  const Value& vector = values.ofKind(kind::trialVector);
  const Value& dims = values.ofKind(kind::dimArray);
  EXPECT_FALSE(vector.compareVectors(dims, operatorcode::equal));  // not a vector pair
  EXPECT_EQ(values.firstError(), kNoError);
  // Reaches the class, which refuses payloads without elements.
  EXPECT_FALSE(vector.compareDimArrays(dims, operatorcode::equal));
  EXPECT_EQ(values.firstError(), kErrorInvalidOperation);
}
