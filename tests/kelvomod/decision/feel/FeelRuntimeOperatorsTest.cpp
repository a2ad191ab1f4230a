/*
 * Drives the runtime's operators directly, with no assembled code: a test pushes operands on the
 * stack and calls the operation, which writes to a result value it is given. Failures show in two
 * separate places, the warning count of the diagnostics record and the first error of the context,
 * and the tests check which of them changes. Both persist through a test, so later checks build on
 * earlier ones.
 */
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "support/RuntimeValues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace kelvo;

namespace {

class FeelOperatorsTest : public ::testing::Test {
 protected:
  // warnings() reads the record without a check, so it has to exist before any test body runs.
  FeelOperatorsTest() { values.context.diagnostics = std::make_unique<DiagnosticsRecord>(); }

  // Builds a value of any kind from its raw number: whole days for a date, a fraction of a day for
  // a time, months for a years-and-months duration.
  Value& feel(ValueKind k, double x) {
    Value& v = values.make();
    v.setKind(k);
    v.number = x;
    return v;
  }
  Value& null() { return feel(kind::feelNull, 0); }
  Value& list(std::initializer_list<double> xs) {
    Value& v = values.make();
    v.makeArray(static_cast<std::int32_t>(xs.size()), 1);
    std::int32_t r = 0;
    for (double x : xs) v.array->at(r++, 0).setNumber(x);
    return v;
  }
  // left (op) right through the stack, as the interpreter hands it over.
  Value& apply(FeelOperator op, Value& left, Value& right) {
    // The left operand goes first and the right one ends on top. Swapping them would turn 12 / 4
    // into 4 / 12.
    runtime.stack.pushRef(&left);
    runtime.stack.pushRef(&right);
    // Each call gets a new result value, so a test can hold several results side by side.
    Value& result = values.make();
    runtime.binaryOp(runtime.stack, op, &expression, nullptr, result);
    return result;
  }
  std::int32_t warnings() const { return values.context.diagnostics->count; }

  test::RuntimeValues values;
  FeelRuntime runtime{&values.context, nullptr};
  FeelExpression expression{L"a op b", nullptr};
};

void expectNumber(const Value& v, double x) {
  EXPECT_EQ(v.kind, kind::number);
  EXPECT_DOUBLE_EQ(v.number, x);
}
void expectBoolean(const Value& v, bool b) {
  EXPECT_EQ(v.kind, kind::boolean);
  EXPECT_EQ(v.number != 0, b);
}

TEST_F(FeelOperatorsTest, TextsActAsNumbersOnlyWhenBothAreNumeric) {
  expectNumber(apply(feelop::multiply, values.text(L"3"), values.text(L"4")), 12);
  expectNumber(apply(feelop::divide, values.text(L"12"), values.text(L"4")), 3);
  expectNumber(apply(feelop::subtract, values.text(L"10"), values.text(L"4")), 6);
  // Addition is the exception: two numeric texts are joined to "34" and not summed to 7. For the
  // other operators a text beside a number, or one such as "3x", gives null without a warning.
  const Value& joined = apply(feelop::add, values.text(L"3"), values.text(L"4"));
  EXPECT_EQ(joined.kind, kind::text);
  EXPECT_EQ(joined.text, L"34");
  EXPECT_EQ(apply(feelop::multiply, values.text(L"3"), values.number(4)).kind, kind::feelNull);
  EXPECT_EQ(apply(feelop::multiply, values.text(L"3x"), values.text(L"4")).kind, kind::feelNull);
  EXPECT_EQ(warnings(), 0);
}

TEST_F(FeelOperatorsTest, FailedOperationBecomesNullWithWarning) {
  const double day = dateSerialChecked(2024, 1, 15);
  // A date plus a plain number is null and leaves the count at 0, while a date plus a date is null
  // and raises it to 1.
  EXPECT_EQ(apply(feelop::add, feel(kind::feelDate, day), values.number(1)).kind, kind::feelNull);
  EXPECT_EQ(warnings(), 0);
  EXPECT_EQ(apply(feelop::add, feel(kind::feelDate, day), feel(kind::feelDate, day)).kind,
            kind::feelNull);
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(values.context.diagnostics->firstType, kFeelInvalidOperationDiagnostic);
  // The null scope is what makes the detail say 'global'.
  EXPECT_EQ(feelInvalidOperationDetail(feelop::add, &expression, nullptr),
            L"'+' in expression 'a op b' in 'global' scope");
  // A scope name of 300 characters is cut to the limit.
  FunctionFrame scope(std::wstring(300, L's'), 0);
  EXPECT_EQ(feelScopeName(&scope).size(), kFeelScopeNameLimit);
  // An error operand passes unchanged, without a warning.
  const Value& passed = apply(feelop::add, values.error(errorvalue::div0), values.number(1));
  EXPECT_TRUE(passed.containsError(errorvalue::div0));
  EXPECT_EQ(warnings(), 1);
}

// Null equals null, but ordering or adding nulls stays null. In logic the other operand can decide
// alone: FALSE settles an and, TRUE settles an or, whereas TRUE and null remains null. None of
// this counts as a warning.
TEST_F(FeelOperatorsTest, NullLogic) {
  expectBoolean(apply(feelop::equal, null(), null()), true);
  expectBoolean(apply(feelop::notEqual, null(), null()), false);
  expectBoolean(apply(feelop::equal, null(), values.number(1)), false);
  EXPECT_EQ(apply(feelop::less, null(), null()).kind, kind::feelNull);
  EXPECT_EQ(apply(feelop::add, null(), null()).kind, kind::feelNull);
  expectBoolean(apply(feelop::logicalAnd, null(), values.boolean(false)), false);
  expectBoolean(apply(feelop::logicalOr, null(), values.boolean(true)), true);
  EXPECT_EQ(apply(feelop::logicalAnd, values.boolean(true), null()).kind, kind::feelNull);
  expectBoolean(apply(feelop::logicalAnd, values.boolean(true), values.boolean(true)), true);
  EXPECT_EQ(warnings(), 0);
}

TEST_F(FeelOperatorsTest, DurationArithmetic) {
  expectNumber(apply(feelop::multiply, feel(kind::feelYearsMonths, 2), values.number(3)), 6);
  // The kind of a difference depends on its sign: 3 - 2 months stays a duration of 1, while the -1
  // and 0 below come back as plain numbers.
  const Value& step =
      apply(feelop::subtract, feel(kind::feelYearsMonths, 3), feel(kind::feelYearsMonths, 2));
  EXPECT_EQ(step.kind, kind::feelYearsMonths);
  EXPECT_EQ(step.number, 1);
  expectNumber(
      apply(feelop::subtract, feel(kind::feelYearsMonths, 2), feel(kind::feelYearsMonths, 3)), -1);
  expectNumber(
      apply(feelop::subtract, feel(kind::feelYearsMonths, 2), feel(kind::feelYearsMonths, 2)), 0);
  // Negation takes a single operand from the stack, so apply() does not serve here.
  runtime.stack.pushRef(&feel(kind::feelYearsMonths, 1));
  Value& negated = values.make();
  runtime.negate(runtime.stack, negated);
  expectNumber(negated, -1);

  // One month after January 31 would be February 31; the day is held to the month's last, the 29th
  // in the leap year 2024.
  const double jan31 = dateSerialChecked(2024, 1, 31);
  const Value& shifted =
      apply(feelop::add, feel(kind::feelDate, jan31), feel(kind::feelYearsMonths, 1));
  EXPECT_EQ(shifted.kind, kind::feelDate);
  EXPECT_EQ(shifted.number, dateSerialChecked(2024, 2, 29));
  // Dates count in days but the duration in seconds, so two days back is -2 * 86400 = -172800.
  const Value& between =
      apply(feelop::subtract, feel(kind::feelDate, jan31), feel(kind::feelDate, jan31 + 2));
  EXPECT_EQ(between.kind, kind::feelDaysTime);
  EXPECT_EQ(between.number, -2 * 86400);
  // Times are fractions of a day: 0.25 - 0.5 is a quarter of a day back, -6 * 3600 = -21600
  // seconds.
  const Value& times =
      apply(feelop::subtract, feel(kind::feelTime, 0.25), feel(kind::feelTime, 0.5));
  EXPECT_EQ(times.kind, kind::feelDaysTime);
  EXPECT_EQ(times.number, -6 * 3600);
}

TEST_F(FeelOperatorsTest, TextFacingATemporalIsConvertedInACopy) {
  const double day = dateSerialChecked(2024, 3, 1);
  Value& text = values.text(L"2024-03-01");
  expectBoolean(apply(feelop::equal, text, feel(kind::feelDate, day)), true);
  // The conversion works on either side: here the text is the right operand and the date is one
  // day earlier.
  expectBoolean(apply(feelop::less, feel(kind::feelDate, day - 1), text), true);
  EXPECT_EQ(text.kind, kind::text);  // the variable itself keeps its text
  EXPECT_EQ(text.text, L"2024-03-01");
  // A dateTime is never compared with a text.
  expectBoolean(apply(feelop::equal, text, feel(kind::feelDateTime, day)), false);
  EXPECT_EQ(apply(feelop::less, text, feel(kind::feelDateTime, day)).kind, kind::feelNull);
}

TEST_F(FeelOperatorsTest, ListsCombineElementByElement) {
  const Value& sums = apply(feelop::add, list({1, 2, 3}), values.number(1));
  ASSERT_EQ(sums.kind, kind::array);
  ASSERT_EQ(sums.array->rows, 3);
  for (std::int32_t r = 0; r < 3; ++r) EXPECT_EQ(sums.array->at(r, 0).number, r + 2);
  // Equality of two lists answers per element with a list of booleans, whereas in, below, gives
  // one boolean for the whole list.
  const Value& same = apply(feelop::equal, list({1, 2}), list({1, 2}));
  ASSERT_EQ(same.kind, kind::array);
  expectBoolean(same.array->at(0, 0), true);
  expectBoolean(same.array->at(1, 0), true);
  expectBoolean(apply(feelop::in, values.number(2), list({1, 2, 3})), true);
}

TEST_F(FeelOperatorsTest, BroadcastShapes) {
  // Rows and columns are settled separately: a length of 1 stretches to the other, and of two
  // longer ones the smaller wins, so 1x4 with 3x2 gives 3x2. The order of operands counts for a
  // 1x1: in front of 3x2 it gives 3x2, but after 3x4 the shape is 1x1.
  const struct {
    std::int32_t r1, c1, r2, c2, rows, columns;
  } cases[] = {
      {1, 1, 3, 2, 3, 2}, {3, 4, 2, 5, 2, 4}, {1, 4, 3, 2, 3, 2}, {4, 1, 3, 2, 3, 2},
      {3, 4, 2, 1, 2, 4}, {3, 4, 1, 2, 3, 2}, {3, 4, 1, 1, 1, 1}, {4, 1, 1, 3, 4, 3},
      {1, 4, 3, 1, 3, 4}, {1, 4, 1, 2, 1, 2}, {4, 1, 2, 1, 2, 1},
  };
  for (const auto& c : cases) {
    const Value* operands[] = {&values.integerGrid(c.r1, c.c1), &values.integerGrid(c.r2, c.c2)};
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    FeelRuntime::broadcastShape(2, operands, rows, columns);
    EXPECT_EQ(rows, c.rows) << c.r1 << "x" << c.c1 << " with " << c.r2 << "x" << c.c2;
    EXPECT_EQ(columns, c.columns) << c.r1 << "x" << c.c1 << " with " << c.r2 << "x" << c.c2;
  }
}

TEST_F(FeelOperatorsTest, PowersTakeTheRootAndSquarePaths) {
  expectNumber(apply(feelop::power, values.number(9), values.number(0.5)), 3);
  expectNumber(apply(feelop::power, values.number(9), values.number(2)), 81);
  expectNumber(apply(feelop::power, values.number(2), values.number(10)), 1024);
  // A numeric text is not converted when the exponent is a number, the same as for multiplication.
  EXPECT_EQ(apply(feelop::power, values.text(L"3"), values.number(2)).kind, kind::feelNull);
}

TEST_F(FeelOperatorsTest, UnknownOperatorIsAnInvalidOperation) {
  // No operator has the code 29. The result stays empty instead of becoming null, and the failure
  // is an error in the context, not a warning.
  const Value& result = apply(29, values.number(1), values.number(2));
  EXPECT_EQ(result.kind, kind::empty);
  EXPECT_EQ(values.firstError(), kErrorInvalidOperation);
  EXPECT_EQ(warnings(), 0);
}

// Adds range building to the operator fixture, so that ranges made on the stack can be passed
// straight to apply() for comparison.
class FeelRangeTest : public FeelOperatorsTest {
 protected:
  Value& range(Value& low, Value& high, std::int32_t type) {
    runtime.stack.pushRef(&low);
    runtime.stack.pushRef(&high);
    Value& result = values.make();
    runtime.makeRange(runtime.stack, type, result);
    return result;
  }
};

TEST_F(FeelRangeTest, EndpointsAndInclusion) {
  // Type 3 includes both ends and type 0 below excludes the start. The bounds are kept as given:
  // 10 to 1 is neither swapped nor refused.
  const Value& closed = range(values.number(10), values.number(1), 3);
  ASSERT_EQ(closed.kind, kind::feelRange);
  const auto& bounds = static_cast<const FeelRange&>(*closed.payload);
  EXPECT_EQ(bounds.startIncluded, 1);
  EXPECT_EQ(bounds.endIncluded, 1);
  EXPECT_EQ(bounds.start, 10);
  EXPECT_EQ(bounds.end, 1);
  // An integer and a number may be mixed; the range then has the endpoint kind number.
  const Value& open = range(values.integer(1), values.number(5), 0);
  EXPECT_EQ(static_cast<const FeelRange&>(*open.payload).startIncluded, 0);
  EXPECT_EQ(static_cast<const FeelRange&>(*open.payload).endpointKind, kind::number);
  EXPECT_EQ(values.firstError(), kNoError);

  // Infinity is accepted beside a text, but the ordinary number 5 is not. The accepted pair has to
  // be checked first, as the refused one leaves an error behind.
  const Value& toInfinity = range(values.text(L"a"), values.number(INFINITY), 1);
  EXPECT_EQ(toInfinity.kind, kind::feelRange);
  EXPECT_EQ(values.firstError(), kNoError);
  const Value& mixed = range(values.text(L"a"), values.number(5), 1);
  EXPECT_EQ(mixed.kind, kind::feelNull);
  EXPECT_EQ(values.firstError(), kErrorRangeBounds);
}

// The ranges are separate values, so a and b can be equal only through their contents; a and c
// differ in nothing but the end text.
TEST_F(FeelRangeTest, TextRangesAreEqualByTheirTexts) {
  Value& a = range(values.text(L"a"), values.text(L"m"), 3);
  Value& b = range(values.text(L"a"), values.text(L"m"), 3);
  Value& c = range(values.text(L"a"), values.text(L"z"), 3);
  expectBoolean(apply(feelop::equal, a, b), true);
  expectBoolean(apply(feelop::notEqual, a, c), true);
}

TEST_F(FeelOperatorsTest, TemporalLiterals) {
  const struct {
    const wchar_t* text;
    ValueKind kind;
  } cases[] = {
      {L"2024-03-01", kind::feelDate},
      {L"10:30:00", kind::feelTime},
      {L"2024-03-01T10:30:00", kind::feelDateTime},
      {L"P1Y2M", kind::feelYearsMonths},
      {L"P1DT2H", kind::feelDaysTime},
      {L"12", kind::feelNull},
      {L"nonsense", kind::feelNull},
  };
  // The form of the text decides the kind, and a text that has none of the forms, even the number
  // 12, gives null.
  for (const auto& c : cases) {
    runtime.stack.pushString(c.text);
    Value& result = values.make();
    runtime.temporalLiteral(runtime.stack, result);
    EXPECT_EQ(result.kind, c.kind) << c.text;
  }
}

TEST_F(FeelOperatorsTest, NotAndFeelEquality) {
  runtime.stack.pushRef(&values.boolean(true));
  Value& negated = values.make();
  runtime.logicalNot(runtime.stack, negated);
  expectBoolean(negated, false);
  runtime.stack.pushRef(&values.number(1));
  // The number 1 is not taken as TRUE, so its negation is null. The result value is reused and
  // must lose its earlier boolean.
  runtime.logicalNot(runtime.stack, negated);
  EXPECT_EQ(negated.kind, kind::feelNull);

  Value& out = values.make();
  feelEquals(null(), null(), out);
  expectBoolean(out, true);
  // Equal numbers are not enough: a date with the number 5 differs from the plain 5, while number
  // and integer count as the same below.
  feelEquals(feel(kind::feelDate, 5), values.number(5), out);
  expectBoolean(out, false);
  feelEquals(values.number(5), values.integer(5), out);
  expectBoolean(out, true);
}

}  // namespace
