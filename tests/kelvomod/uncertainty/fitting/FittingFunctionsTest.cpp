/*
 * Calls QorSIP, QorSLURP, QorSample, QorFitInfo, QorFit and QorMomentFit directly and checks the
 * draws, the property arrays or the error values that come back. A test fills an argument vector
 * taken from the shared context, chooses the evaluation mode with simulate, singleTrial or
 * registrationPass, and then calls the function for a variable. The variable's record carries
 * state from one call to the next: a packet text is read in the registration pass and drawn from
 * later, and a column found by its header stays with the variable. The order of the calls inside a
 * test therefore matters.
 */
#include "kelvomod/uncertainty/fitting/FittingFunctions.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/distributions/sip/SipPacket.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;

// Gives 0 for a value that is not an error, so a call that unexpectedly succeeds shows up as a
// mismatch with the expected code.
ErrorValueCode errorOfFittingValue(const Value& v) {
  return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
}

class FittingFunctionsTest : public ::testing::Test {
 protected:
  // A table of rows x columns whose cell (r, c) (0-based) holds
  // 100 x (r + 1) + c + 1.
  static void numberTable(Value& v, std::int32_t rows, std::int32_t columns) {
    // A failed ASSERT leaves only this helper, not the test that called it. It also needs a
    // function returning void, which is why the table is filled through a reference.
    ASSERT_TRUE(v.makeArray(rows, columns));
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < columns; ++c) v.array->at(r, c).setNumber(100 * (r + 1) + c + 1);
  }
  // Copies out the trials, which are counted from 1. A value of another kind gives an empty
  // vector, so the comparison in the test fails instead of reading a payload that is not there.
  static std::vector<double> trialsOf(const Value& v) {
    std::vector<double> out;
    if (v.kind != kind::trialVector) return out;
    const VectorValue& trials = UncertaintyContext::trials(v);
    for (std::int32_t j = 1; j <= trials.count; ++j) out.push_back(trials.element(j));
    return out;
  }
  // Draws for variable 1, so successive calls within a test share that variable's kept column.
  const Value& slurp(std::vector<Value>& args) {
    return *QorSLURP(nullptr, 1, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }

  UncertaintyContext u;
};

TEST_F(FittingFunctionsTest, SipTableWrapsRowByRow) {
  std::vector<Value>& args = u.arguments(1);
  ASSERT_TRUE(args[0].makeArray(1, 5));
  for (std::int32_t k = 0; k < 5; ++k) args[0].array->at(0, k).setNumber(k + 1);
  // Trial t takes element (t - 1) mod 5, so twelve trials run through the five values twice and
  // then take the first two again.
  u.simulate(12, 0);
  EXPECT_EQ(trialsOf(*QorSIP(nullptr, 1, 1, args.data(), &u.context)),
            (std::vector<double>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2}));
  // With offset 7 the three trials are numbers 8 to 10. Trial 8 takes element 7 mod 5 = 2, which
  // holds 3.
  u.simulate(3, 7);
  EXPECT_EQ(trialsOf(*QorSIP(nullptr, 1, 1, args.data(), &u.context)),
            (std::vector<double>{3, 4, 5}));
  // Trial 9 takes element 8 mod 5 = 3, which holds 4: a single evaluation follows the same rule as
  // a simulation.
  u.singleTrial(9);
  EXPECT_EQ(QorSIP(nullptr, 1, 1, args.data(), &u.context)->number, 4);
}

TEST_F(FittingFunctionsTest, SipTableCells) {
  std::vector<Value>& args = u.arguments(1);
  ASSERT_TRUE(args[0].makeArray(1, 3));
  args[0].array->at(0, 0).setNumber(1);
  args[0].array->at(0, 1).setString(L"abc");
  args[0].array->at(0, 2).makeError(errorvalue::div0);
  // Two trials stop short of the third cell, so the error stored there does not affect the result.
  u.simulate(2, 0);
  const std::vector<double> two = trialsOf(*QorSIP(nullptr, 1, 1, args.data(), &u.context));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], 1);
  EXPECT_TRUE(std::isnan(two[1]));  // a text that converts to no number
  // The third trial now reaches the error cell, and that one error replaces the whole trial
  // vector.
  u.simulate(3, 0);
  EXPECT_EQ(errorOfFittingValue(*QorSIP(nullptr, 1, 1, args.data(), &u.context)), errorvalue::div0);
  // An array nested in a cell gives the num error, while a plain number in place of the table,
  // below, gives the value error.
  args[0].array->at(0, 2).makeArray(1, 1);
  EXPECT_EQ(errorOfFittingValue(*QorSIP(nullptr, 1, 1, args.data(), &u.context)), errorvalue::num);
  args[0].setNumber(3);
  EXPECT_EQ(errorOfFittingValue(*QorSIP(nullptr, 1, 1, args.data(), &u.context)),
            errorvalue::value);
}

TEST_F(FittingFunctionsTest, SipTableDescribesTheVariableInTheRegistrationPass) {
  std::vector<Value>& args = u.arguments(1);
  ASSERT_TRUE(args[0].makeArray(1, 4));
  // The cells hold 1, 3, 5 and 7, whose mean is 16 / 4 = 4. The registration pass must store it on
  // the variable's record.
  for (std::int32_t k = 0; k < 4; ++k) args[0].array->at(0, k).setNumber(2 * k + 1);
  u.simulate(4, 0);
  u.context.registrationPass = true;
  QorSIP(nullptr, 1, 1, args.data(), &u.context);
  EXPECT_EQ(u.variable(1).mean, 4);
}

TEST_F(FittingFunctionsTest, SipPacketIsReadInRegistrationAndDrawn) {
  std::vector<Value>& args = u.arguments(1);
  // Five one-byte values 0, 10, 20, 30, 255 scaled into [0, 255], mean 63.
  args[0].setString(
      L"<dist avg=\"63\" min=\"0\" max=\"255\" count=\"5\" type=\"single\" "
      L"ver=\"1.1\">AAoUHv8=");
  // The text is decoded during this pass and kept on the record. The draws further down depend on
  // it, so registration has to come first.
  u.registrationPass(12);
  QorSIP(nullptr, 1, 1, args.data(), &u.context);
  ASSERT_NE(u.variable(1).sipPacket, nullptr);
  EXPECT_EQ(u.variable(1).sipPacket->values, (std::vector<double>{0, 10, 20, 30, 255}));
  // Leaves the registration pass by hand, so that the next calls draw trials from the kept packet.
  u.context.evalMode = kind::trialVector;
  u.context.registrationPass = false;
  u.simulate(12, 0);
  EXPECT_EQ(trialsOf(*QorSIP(nullptr, 1, 1, args.data(), &u.context)),
            (std::vector<double>{0, 10, 20, 30, 255, 0, 10, 20, 30, 255, 0, 10}));
  // Trial 9 takes value 8 mod 5 = 3, counted from 0, which is 30.
  u.singleTrial(9);
  EXPECT_EQ(QorSIP(nullptr, 1, 1, args.data(), &u.context)->number, 30);
  // The packet path captures no first draw.
  EXPECT_FALSE(u.variable(1).hasFixedValue());
  // Without a packet read in registration the draws are NaN.
  u.variable(1).sipPacket.reset();
  EXPECT_TRUE(std::isnan(QorSIP(nullptr, 1, 1, args.data(), &u.context)->number));
}

TEST_F(FittingFunctionsTest, UnreadablePacketTextsAreRefused) {
  std::vector<Value>& args = u.arguments(1);
  // A readable packet on which the refused texts are variations. It also serves at the end, where
  // the text must not be the cause of the refusal.
  const std::wstring valid =
      L"<dist avg=\"0.5\" min=\"0\" max=\"1\" count=\"4\" type=\"single\">AECA/w==";
  const std::wstring texts[] = {
      L"",
      L"no packet",
      L"<dist avg=\"0.5\" min=\"0\" max=\"1\" count=\"4\" type=\"single\">AE",  // too short
      L"<dist avg=\"0.5\" min=\"0\" max=\"1\" count=\"0\" type=\"single\">AECA/w==",
      L"<dist avg=\"0.5\" min=\"0\" max=\"1\" count=\"4\" type=\"custom\">AECA/w==",
      L"<dist avg=\"0.5\" min=\"0\" max=\"1\" count=\"4\" "
      L"type=\"single\">\u00e9\u00e9\u00e9\u00e9\u00e9",
      valid + std::wstring(32768 - valid.size(), L'A'),  // a readable packet, too long
  };
  for (const std::wstring& text : texts) {
    args[0].setString(text);
    // Packet texts are read in the registration pass, so the refusal has to be provoked there.
    u.registrationPass(4);
    // Clears the code left by the previous text; otherwise a call that recorded nothing could
    // still pass the check on errorCode.
    u.context.clearError(-1);
    EXPECT_EQ(errorOfFittingValue(*QorSIP(nullptr, 1, 1, args.data(), &u.context)),
              errorvalue::value)
        << text.size();
    EXPECT_EQ(u.context.errorCode, kErrorInvalidSipPacket);
    EXPECT_EQ(u.variable(1).sipPacket, nullptr);  // a packet that failed is not kept
    // Cleared again so that the code seen next was recorded by QorSample and not by QorSIP.
    u.context.clearError(-1);
    EXPECT_EQ(errorOfFittingValue(*QorSample(nullptr, 1, args.data(), &u.context)),
              errorvalue::value);
    EXPECT_EQ(u.context.errorCode, kErrorInvalidSipPacket);
  }
  // A packet text without a variable record.
  args[0].setString(valid);
  // Variable 7 has no record to hold the packet, which gives na and not the value error of an
  // unreadable text.
  EXPECT_EQ(errorOfFittingValue(*QorSIP(nullptr, 7, 1, args.data(), &u.context)), errorvalue::na);
}

TEST_F(FittingFunctionsTest, SlurpReadsTheHeadedColumn) {
  std::vector<Value>& args = u.arguments(2);
  // The first row becomes the header, which leaves 100 data rows. Trial 1 reads the second row,
  // whose third cell holds 100 x 2 + 3 = 203.
  numberTable(args[0], 101, 3);
  args[0].array->at(0, 0).setString(L"price");
  args[0].array->at(0, 2).setString(L"PRICE");
  // Matches both headers because case is ignored.
  args[1].setString(L"Price");
  u.singleTrial(1);
  EXPECT_EQ(slurp(args).number, 203);  // C2: the later column of that name
  EXPECT_EQ(u.variable(1).slurpColumn, 3);
  u.singleTrial(101);
  EXPECT_EQ(slurp(args).number, 203);  // wraps after 100 rows
  u.singleTrial(100);
  EXPECT_EQ(slurp(args).number, 10103);
  // The column stays once found, even for another name.
  args[1].setString(L"nothing");
  u.singleTrial(2);
  EXPECT_EQ(slurp(args).number, 303);
}

TEST_F(FittingFunctionsTest, SlurpColumnsByNumberKeepRowsTogether) {
  std::vector<Value>& args = u.arguments(2);
  numberTable(args[0], 100, 3);
  // Trials 99 to 102 over 100 rows without a header: the last two rows, then the first two again.
  u.simulate(4, 98);
  // The fraction is dropped, giving column 3; rounding up would ask for a fourth column that does
  // not exist.
  args[1].setNumber(3.7);
  EXPECT_EQ(trialsOf(slurp(args)), (std::vector<double>{9903, 10003, 103, 203}));
  // A column given by number is read anew in each call, unlike one found by header. The rows stay
  // the same as for column 3, which is what keeps the columns of one table correlated.
  args[1].setNumber(1);
  EXPECT_EQ(trialsOf(slurp(args)), (std::vector<double>{9901, 10001, 101, 201}));
}

TEST_F(FittingFunctionsTest, SlurpRefusals) {
  std::vector<Value>& args = u.arguments(2);
  u.singleTrial(1);
  const auto check = [&](const char* what, ErrorValueCode expected) {
    EXPECT_EQ(errorOfFittingValue(slurp(args)), expected) << what;
  };
  numberTable(args[0], 3, 2);
  // The table has two columns, so 3 is the first number too high. The value 1e12 does not even fit
  // a 32-bit index, and NaN compares false with any limit.
  for (double column : {0.0, -1.0, 3.0, std::nan(""), 1e12}) {
    args[1].setNumber(column);
    check("column out of the table", errorvalue::na);
  }
  args[1].setString(L"missing");
  check("header of no column", errorvalue::na);
  args[1].makeArray(1, 1);
  check("column argument an array", errorvalue::num);
  // A valid column again, so that only the missing table can cause the next refusal.
  args[1].setNumber(1);
  args[0].setNumber(4);
  check("no table", errorvalue::num);
  // The first argument is still a plain number, yet the error passed in is reported ahead of the
  // num error for the missing table.
  args[1].makeError(errorvalue::ref);
  check("error argument", errorvalue::ref);
  // A header and no data row.
  ASSERT_TRUE(args[0].makeArray(1, 2));
  args[0].array->at(0, 0).setString(L"a");
  args[0].array->at(0, 1).setString(L"b");
  // Column 2 exists, so the refusal comes from having no row to draw from.
  args[1].setNumber(2);
  check("header only", errorvalue::na);
}

TEST_F(FittingFunctionsTest, SampleAndFitInfoProperties) {
  std::vector<Value>& args = u.arguments(1);
  ASSERT_TRUE(args[0].makeArray(2, 2));
  args[0].array->at(0, 0).setNumber(1);
  args[0].array->at(0, 1).setNumber(2);
  args[0].array->at(1, 0).setNumber(3);
  args[0].array->at(1, 1).setNumber(4);
  EXPECT_EQ(QorSample(nullptr, 1, args.data(), &u.context)->number, 0);  // outside registration
  u.registrationPass();
  const Value& column = *QorSample(nullptr, 1, args.data(), &u.context);
  ASSERT_EQ(column.kind, kind::array);
  ASSERT_EQ(column.array->columns, 1);
  std::vector<double> elements;
  for (std::int32_t r = 0; r < column.array->rows; ++r)
    elements.push_back(column.array->at(r, 0).number);
  // The column holds the property code, the number of values, and then the values row by row.
  EXPECT_EQ(elements, (std::vector<double>{9456, 4, 1, 2, 3, 4}));
  // A packet text gives its values.
  args[0].setString(
      L"<dist avg=\"0.5\" min=\"0\" max=\"1\" count=\"4\" type=\"single\" "
      L"ver=\"1.1\">AECA/w==");
  const Value& packetColumn = *QorSample(nullptr, 1, args.data(), &u.context);
  ASSERT_EQ(packetColumn.kind, kind::array);
  // Six rows are the code, the count and the packet's four values, which run from its min of 0 to
  // its max of 1.
  ASSERT_EQ(packetColumn.array->rows, 6);
  EXPECT_EQ(packetColumn.array->at(0, 0).number, property_code::sample);
  EXPECT_EQ(packetColumn.array->at(1, 0).number, 4);
  EXPECT_EQ(packetColumn.array->at(2, 0).number, 0);
  EXPECT_EQ(packetColumn.array->at(5, 0).number, 1);
  ASSERT_TRUE(args[0].makeArray(2, 2));
  for (std::int32_t k = 0; k < 4; ++k) args[0].array->at(k / 2, k % 2).setNumber(k + 1);
  // One text cell refuses the whole table with num. A boolean, which is neither a table nor a
  // packet text, gives the value error.
  args[0].array->at(1, 1).setString(L"x");
  EXPECT_EQ(errorOfFittingValue(*QorSample(nullptr, 1, args.data(), &u.context)), errorvalue::num);
  args[0].setBoolean(1);
  EXPECT_EQ(errorOfFittingValue(*QorSample(nullptr, 1, args.data(), &u.context)),
            errorvalue::value);

  std::vector<Value>& texts = u.arguments(2);
  texts[0].setString(L"a");
  texts[1].setString(L"b");
  const Value& info = *QorFitInfo(nullptr, 2, texts.data(), &u.context);
  // The result is a row: the property code, then the two texts in the order given.
  ASSERT_EQ(info.kind, kind::array);
  EXPECT_EQ(info.array->at(0, 0).number, property_code::fitInfo);
  EXPECT_EQ(info.array->at(0, 2).text, L"b");
  texts[1].setNumber(1);
  EXPECT_EQ(errorOfFittingValue(*QorFitInfo(nullptr, 2, texts.data(), &u.context)),
            errorvalue::value);
}

TEST_F(FittingFunctionsTest, FitsCheckTheirArguments) {
  u.singleTrial(1);
  std::vector<Value>& one = u.arguments(1);
  one[0].setNumber(5);
  EXPECT_EQ(errorOfFittingValue(*QorFit(nullptr, 1, 1, one.data(), &u.context)), errorvalue::na);
  std::vector<Value>& moments = u.arguments(4);
  moments[0].setNumber(10);
  // A text is refused even though it reads as a number.
  moments[1].setString(L"2");
  moments[2].setNumber(0);
  moments[3].setNumber(3);
  EXPECT_EQ(errorOfFittingValue(*QorMomentFit(nullptr, 1, 4, moments.data(), &u.context)),
            errorvalue::value);
  // The moments are now acceptable, so na can only come from variable 0, which has no record.
  moments[1].setNumber(2);
  EXPECT_EQ(errorOfFittingValue(*QorMomentFit(nullptr, 0, 4, moments.data(), &u.context)),
            errorvalue::na);
}

}  // namespace
}  // namespace kelvo
