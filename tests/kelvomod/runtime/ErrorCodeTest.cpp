/*
 * Checks how error codes turn into text and how diagnostic types turn into error codes. The raw
 * lookup is compared character for character with a hand-written list, decoration and trailing
 * blanks included, and codes beyond the table must give an empty string. The plain-text functions
 * are then checked on chosen codes and swept over the whole code range, so a new table entry that
 * strips badly shows up without a new case.
 */
#include "kelvomod/runtime/ErrorCode.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;

namespace {

struct MessageCase {
  ErrorCode code;
  const wchar_t* message;
};

// Copied by hand from the message list, trailing spaces and spelling kept.
const MessageCase kMessageCases[] = {
    {0, L""},
    {1, L"/*Solver stopped at user's request:Solver_stopped_at_user_s_request_*/"},
    {4, L"/*Invalid token:SR12*/"},
    {14, L"/*Unrecognized or uninitialized name:SR12*/"},
    {23,
     L"/*Circular reference not allowed or Formulas option 'Enable Iterative Calculation' "
     L"unchecked:SR12*/"},
    {30, L"/*Division by zero:SR9*/"},
    {41, L"/*Non-smooth special function:SR9*/"},
    {45, L"/*Circular reference cannot converge:Circular_reference_cannot_converge*/"},
    {89,
     L"/*Unexpected argument or header types in QorJoin:Unexpected_argument_or_header_types_in "
     L"_QorJoin*/"},
    {101, L"/*Use of uninitialized argument within LET*/"},
    {106,
     L"/*Too many elements when crossing parametric dimensions. Must be <= "
     L"1,000,000:Too_many_elements_when_crossing_parametric_dimensions*/ "},
    {108,
     L"/*Too many elements when crossing structural dimensions. Must be <= "
     L"1,000,000:Too_many_elements_when_crossing_structural_dimensions */ "},
    {121, L"Invalid or duplicate records in QorTableCube"},
    {130, L"Size of each data range in QorDataSrc should be the same."},
    {140, L"Expecting ':'"},
    {176,
     L"Incompatible worksheet definitions; check your worksheets: [] and activeSheet: '' "
     L"properties."},
    {182,
     L"Only one formula def is allowed within an aggregation loop when the loop is part of a "
     L"sequencial code"},
    {221, L""},
    {241,
     L"/*FEEL NOT(value) not allowed in this "
     L"expression:FEEL_NOT(value)_not_allowed_in_this_expression*/"},
    {254, L"Literal Expression as feelFormula failed in creation"},
    {291, L""},
    {300, L"System unknown error. Could be caused by lack of resources, OLE access etc."},
    {323, L"Invalid binding to a model/engine setting."},
    {324, L""},
    {325, L"Excel access via COM denied warning "},
    {333, L"Failed trials during evaluation warning "},
    {338, L"Diagnostics Cancelation warning "},
    {339, L"Gurobi operation "},
    {343, L"FEEL invalid operation converted to null "},
    {346, L"Formula retuned a non-numeric value "},
};

}  // namespace

// The comparison is on whole strings, so a changed blank or an altered misspelling in the table
// fails here. EXPECT rather than ASSERT lets one run list all the codes that differ.
TEST(ErrorMessage, MatchesTheMessageListExactly) {
  for (const MessageCase& c : kMessageCases)
    EXPECT_EQ(std::wstring(errorMessage(c.code)), c.message) << "code " << c.code;
}

TEST(ErrorMessage, CodesOutsideTheTableGiveTheEmptyMessage) {
  // The values sit just below the first code, just after 346, the last one listed above, and far
  // beyond the table.
  for (ErrorCode code : {-1, 347, 100000})
    EXPECT_EQ(std::wstring(errorMessage(code)), L"") << "code " << code;
}

TEST(ErrorMessage, CompileAndRunTimeErrorsCarryTheirTags) {
  // Formula compile errors 4 to 25 are tagged SR12, run-time errors 26 to 41 SR9.
  auto endsWith = [](const std::wstring& s, const std::wstring& tail) {
    // The size check must come first: the sizes are unsigned, so subtracting a longer tail from a
    // shorter message would wrap to a huge position and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  // Both ends of each range are included, so 25 and 26 pin the exact place where the tag changes.
  for (ErrorCode code = 4; code <= 25; ++code)
    EXPECT_TRUE(endsWith(errorMessage(code), L":SR12*/")) << "code " << code;
  for (ErrorCode code = 26; code <= 41; ++code)
    EXPECT_TRUE(endsWith(errorMessage(code), L":SR9*/")) << "code " << code;
}

// Users read every message without its decoration and trailing blanks; a
// reported message keeps what follows the table's text.
TEST(ErrorMessage, PlainMessagesLoseTheirDecoration) {
  // Code 23 loses its opening mark, its tag and its closing mark; 101 has no tag to lose. Code 108
  // has a blank on each side of its closing mark, and neither may remain, while the colon-led
  // repetition of the text goes too.
  const MessageCase cases[] = {
      {kErrorMissingLeftParen, L"Missing ("},
      {kErrorInvalidLambda, L"Invalid LAMBDA function"},
      {kErrorLambdaArgumentCount, L"Invalid number of arguments to LAMBDA"},
      {kErrorIndexMisused, L"Index [ ] misused or out of range"},
      {23,
       L"Circular reference not allowed or Formulas option 'Enable Iterative Calculation' "
       L"unchecked"},
      {101, L"Use of uninitialized argument within LET"},
      {108, L"Too many elements when crossing structural dimensions. Must be <= 1,000,000"},
      {339, L"Gurobi operation"},
      {0, L""},
  };
  for (const MessageCase& c : cases)
    EXPECT_EQ(plainErrorMessage(c.code), c.message) << "code " << c.code;
  // This sweep covers codes that the hand-written cases leave out.
  for (ErrorCode code = 0; code < kErrorMessageCount; ++code) {
    const std::wstring plain = plainErrorMessage(code);
    EXPECT_EQ(plain.find(L"/*"), std::wstring::npos) << "code " << code;
    EXPECT_EQ(plain.find(L"*/"), std::wstring::npos) << "code " << code;
    EXPECT_EQ(plain.find(L":SR"), std::wstring::npos) << "code " << code;
    // The empty test guards back(), which is undefined on an empty string; code 0, for one, has no
    // text.
    EXPECT_TRUE(plain.empty() || plain.back() != L' ') << "code " << code;
  }
  // Only the table's part is made plain: the bracketed detail after it survives, including its own
  // asterisk.
  EXPECT_EQ(plainReportedMessage(19, std::wstring(errorMessage(19)) + L" [5*chair + x]"),
            L"Type mismatch [5*chair + x]");
  // A text that does not begin with the message for code 19 comes back unchanged.
  EXPECT_EQ(plainReportedMessage(19, L"another text"), L"another text");
}

TEST(DiagnosticMessageCode, WarningOfTypeTIsMessage324PlusT) {
  // Type 5 gives 324 + 5 = 329. The second half holds types with no message, which give 0: 23 to
  // 26 lie just above the last mapped type, and 0 must not become 324.
  const struct {
    DiagnosticType type;
    ErrorCode code;
  } cases[] = {{1, 325}, {2, 326}, {5, 329}, {14, 338}, {19, 343}, {22, 346},
               {0, 0},   {23, 0},   {24, 0},   {25, 0},   {-1, 0},   {26, 0}};
  for (const auto& c : cases) EXPECT_EQ(diagnosticMessageCode(c.type), c.code) << "type " << c.type;
}
