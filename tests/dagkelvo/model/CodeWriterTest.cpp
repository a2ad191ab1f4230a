/*
 * Checks the source text that the VB, C# and C++ code writers generate for declarations,
 * assignments, conditions, initial values and names. Calls on a writer add lines to separate
 * groups such as dimFile, expFile and iniFile, which are read back after flushAll. Expression
 * texts carry a leading digit that isn't part of the generated code: "1a+b" is written as a+b, and
 * the digit helps decide whether brackets are needed. The last tests attach a writer to a Context,
 * where it words symbolic derivatives and moves texts that are too long into temporaries.
 */
#include "dagkelvo/writers/CCodeWriter.h"
#include "kelvomod/derivatives/GradientKernels.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/SymbolicText.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Language = CCodeWriter::Language;

// The dialect matters to the name tables: with 6 the VB writer calls the square root Sqr, with 7
// Sqrt.
std::unique_ptr<CCodeWriter> writerFor(Language language, std::int32_t dialect = 6) {
  switch (language) {
    case Language::vb:
      return std::make_unique<CWriterVB>(nullptr, "F", 3, dialect);
    case Language::cs:
      return std::make_unique<CWriterCS>(nullptr, "F", 5, dialect);
    default:
      return std::make_unique<CWriterCPP>(nullptr, "F", 4, dialect);
  }
}

// The text of a file after the calls, without the closing empty line.
template <class Write>
std::wstring textOf(Language language, CWriter::File file, Write write) {
  // Each call gets a new writer, so the numbering of temporaries and the text of one case can't
  // leak into the next.
  std::unique_ptr<CCodeWriter> writer = writerFor(language);
  write(*writer);
  writer->flushAll();
  std::wstring text = writer->text(file);
  // The group ends in an empty line, as the raw texts in TemporariesCountPerWriter show with their
  // two final breaks. One is dropped here, and a group without text is left alone.
  if (!text.empty()) text.pop_back();
  writer->resetFiles();
  return text;
}

TEST(CodeWriter, Declarations) {
  struct Case {
    Language language;
    std::int32_t type, rows, columns;
    const wchar_t* expected;
  };
  // VB declares the highest index and the C languages the size, so 3 rows give x(2) in VB while 2
  // by 3 gives x[2][3] in C#. Zero columns leave out the second dimension, and zero rows make a
  // plain variable.
  const Case cases[] = {
      {Language::vb, 6, 3, 0, L"Dim x(2) As Double\n"},
      {Language::vb, 3, 2, 4, L"Dim x(1,3) As Integer\n"},
      {Language::vb, 0, 0, 0, L"Dim x As Variant\n"},
      {Language::cs, 6, 2, 3, L"double x[2][3];\n"},
      {Language::cs, 7, 0, 0, L"string x;\n"},
      {Language::cpp, 7, 4, 0, L"char* x[4];\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(textOf(c.language, CWriter::dimFile,
                     [&](CCodeWriter& w) { w.declareVariable(L"x", c.type, c.rows, c.columns); }),
              c.expected);
}

TEST(CodeWriter, RangeAssignmentsLoop) {
  kelvo::Value value;
  value.kind = kelvo::kind::number;
  value.number = 1.5;
  // A range of 3 rows and 1 column needs a loop over r alone, and the column index is the constant
  // 0. The loop end is inclusive, so 3 rows run to 2.
  EXPECT_EQ(textOf(Language::vb, CWriter::expFile,
                   [&](CCodeWriter& w) { w.assignCell(L"x", value, 3, 1); }),
            L"For r=0 To 2\n    x(r,0) = 1.5\nNext\n");
  EXPECT_EQ(textOf(Language::cs, CWriter::expFile,
                   [&](CCodeWriter& w) { w.assignCell(L"x", value, 2, 2); }),
            L"for (r=0; r<=1; r++) {\nfor (c=0; c<=1; c++) {\n    x[r][c] = 1.5;\n}\n}\n");
  // An expression over the loop variables assigned to one cell sets r and c first.
  kelvo::Context context;
  kelvo::Value expression(&context);
  ASSERT_TRUE(expression.setKind(kelvo::kind::symbolicText));
  auto& text = static_cast<kelvo::SymbolicText&>(*expression.payload);
  // The leading 2 is the level digit and doesn't appear in the assigned text.
  text.text = L"2y(r,c)+1";
  text.leadFlag = 1;
  EXPECT_EQ(textOf(Language::vb, CWriter::expFile,
                   [&](CCodeWriter& w) { w.assignCell(L"x", expression, 0, 0); }),
            L"r = 0\nc = 0\nx = y(r,c)+1\n");
}

TEST(CodeWriter, TemporariesCountPerWriter) {
  std::unique_ptr<CCodeWriter> writer = writerFor(Language::vb);
  std::wstring first, expression = L"1a+b";
  writer->newTemporary(first);
  // newTemporary declares tmp1 and assigns nothing, while toTemporary declares tmp2, assigns the
  // expression to it and puts "0tmp2" in its place. Both names are therefore in the declarations,
  // but one assignment is written. The name from newTemporary comes back without a level digit.
  writer->toTemporary(expression);
  EXPECT_EQ(first, L"tmp1");
  EXPECT_EQ(expression, L"0tmp2");
  writer->flushAll();
  EXPECT_EQ(writer->text(CWriter::dimFile), L"Dim tmp1 As Variant\nDim tmp2 As Variant\n\n");
  EXPECT_EQ(writer->text(CWriter::expFile), L"tmp2 = a+b\n\n");
  writer->resetFiles();
}

TEST(CodeWriter, InitialValuesByKind) {
  kelvo::Context context;
  kelvo::Value division(&context), other(&context), text(&context), array(&context);
  division.makeError(static_cast<kelvo::ErrorValueCode>(-536608761));
  // An error code without a name of its own is written as XE_NA.
  other.makeError(12345);
  text.setString(L"say \"hi\"\\");
  // Cell (0,1) is left unset, and no line is expected for it in the output.
  ASSERT_TRUE(array.makeArray(1, 3));
  array.array->at(0, 0).kind = kelvo::kind::number;
  array.array->at(0, 0).number = 2;
  array.array->at(0, 2).setString(L"t");
  auto write = [&](CCodeWriter& w) {
    w.initValue(L"a", division);
    w.initValue(L"b", other);
    w.initValue(L"c", text);
    w.initValue(L"d", array);
    // The position counts from 1, so 2 becomes index 1 in the generated text.
    w.initNumber(L"e", 0.5, 2);
  };
  // VB doubles a quote and leaves the backslash as it is, while C# and C++ put a backslash before
  // both. C++ also fills strings with wcscpy where the other two assign them.
  EXPECT_EQ(textOf(Language::vb, CWriter::iniFile, write),
            L"a = XE_DIV0\nb = XE_NA\nc = \"say \"\"hi\"\"\\\"\nd(0,0) = 2\nd(0,2) = \"t\"\n"
            L"e(1) = 0.5\n");
  EXPECT_EQ(textOf(Language::cs, CWriter::iniFile, write),
            L"a = XE_DIV0;\nb = XE_NA;\nc = \"say \\\"hi\\\"\\\\\";\nd[0][0] = 2;\n"
            L"d[0][2] = \"t\";\ne[1] = 0.5;\n");
  EXPECT_EQ(textOf(Language::cpp, CWriter::iniFile, write),
            L"a = XE_DIV0;\nb = XE_NA;\nwcscpy(c, L\"say \\\"hi\\\"\\\\\");\nd[0][0] = 2;\n"
            L"wcscpy(d[0][2], L\"t\");\ne[1] = 0.5;\n");
}

TEST(CodeWriter, StringLiteralsHoldControlCharacters) {
  const std::wstring text = L"a\nb\u0001\U0001F600";
  // VB has no escapes inside a literal, so control characters become ChrW calls joined with &. The
  // character beyond the 16-bit range must come through whole in all three languages, also where
  // wchar_t splits it into two units.
  EXPECT_EQ(writerFor(Language::vb)->stringLiteral(text),
            L"\"a\" & ChrW(10) & \"b\" & ChrW(1) & \"\U0001F600\"");
  EXPECT_EQ(writerFor(Language::cs)->stringLiteral(text), L"\"a\\nb\\u0001\U0001F600\"");
  EXPECT_EQ(writerFor(Language::cpp)->stringLiteral(text), L"L\"a\\nb\\u0001\U0001F600\"");
}

TEST(CodeWriter, NameTables) {
  struct Case {
    Language language;
    std::int32_t dialect, code;
    const wchar_t* name;
    const wchar_t* expected;
  };
  // A function with a native counterpart gets that name, such as Math.Pow, and others go to the XF
  // helper, reached with a dot in VB and C# and with -> in C++. The code with 32768 set keeps the
  // name it was given.
  const Case functions[] = {
      {Language::vb, 6, 48, L"sqrt", L"Sqr"},   {Language::vb, 7, 48, L"sqrt", L"Sqrt"},
      {Language::vb, 6, 2, L"acos", L"XF.ACOS"}, {Language::cs, 1, 34, L"power", L"Math.Pow"},
      {Language::cs, 1, 7, L"atan2", L"XF.ATAN2"}, {Language::cpp, 1, 939, L"max", L"_max"},
      {Language::cpp, 1, 500, L"npv", L"XF->NPV"}, {Language::cpp, 1, 32768 | 3, L"mine", L"mine"},
  };
  for (const Case& c : functions) {
    std::wstring out;
    EXPECT_TRUE(writerFor(c.language, c.dialect)->functionName(c.code, c.name, out));
    EXPECT_EQ(out, c.expected);
  }
  std::wstring out;
  EXPECT_FALSE(writerFor(Language::cs)->functionName(500, L"", out));
  EXPECT_FALSE(writerFor(Language::cs)->operatorSymbol(18, out));
  EXPECT_TRUE(writerFor(Language::cs)->operatorSymbol(23, out));
  EXPECT_EQ(out, L"+");
  EXPECT_FALSE(writerFor(Language::cpp)->operatorSymbol(23, out));
  EXPECT_TRUE(writerFor(Language::vb)->relationText(4, out));
  EXPECT_EQ(out, L"Asc(\"L\")");
  // A false result doesn't mean that the output is untouched: here it still holds 'O', and the
  // type lookup below returns false with "Object".
  EXPECT_FALSE(writerFor(Language::cpp)->relationText(8, out));
  EXPECT_EQ(out, L"'O'");
  EXPECT_FALSE(writerFor(Language::vb, 7)->typeName(9, out));
  EXPECT_EQ(out, L"Object");
  // An index of -1 stands for the loop variable of that dimension, r for rows and c for columns.
  EXPECT_TRUE(writerFor(Language::vb)->indexSuffix(out, -1, 4));
  EXPECT_EQ(out, L"(r,4)");
  EXPECT_TRUE(writerFor(Language::cs)->indexSuffix(out, 2, -1));
  EXPECT_EQ(out, L"[2][c]");
}

TEST(CodeWriter, ConditionsRowsAndCoefficients) {
  kelvo::Value arguments[2];
  arguments[0].kind = kelvo::kind::boolean;
  arguments[0].number = 1;
  arguments[1].kind = kelvo::kind::integer;
  arguments[1].number = 3;
  // With two arguments there is a condition and a value but no alternative, so the Else branch
  // assigns 0.0.
  EXPECT_EQ(textOf(Language::vb, CWriter::expFile,
                   [&](CCodeWriter& w) { w.writeIf(L"x", 2, arguments, 1); }),
            L"    If true Then\n        x = 3\n    Else\n        x = 0.0\nEndIf\n");
  EXPECT_EQ(textOf(Language::cpp, CWriter::expFile,
                   [&](CCodeWriter& w) {
                     // Row -1 means the objective and goes to objval[0]. A row of 0 or more goes
                     // to lhs, and with the flag set the value is subtracted from what is there.
                     w.writeRowValue(L"a", -1, false, 0);
                     w.writeRowValue(L"a", 2, true, 0);
                     const CWriter::GradientTexts gradient = {L"00", L"1a+b", L"0c"};
                     // Three entries start at position 1 with step 2, which gives positions 1, 3
                     // and 5. The first text is "00", so nothing is subtracted at 1 and no line
                     // appears for it.
                     w.writeCoefficients(3, &gradient, 1, 2, true);
                     // Start -1 selects the objective's array, and without gradient texts both
                     // entries are set to 0.
                     w.writeCoefficients(2, nullptr, -1, 1, false);
                   }),
            L"objval[0] = a;\nlhs[2] = lhs[2] - (a);\nmatval[3] = matval[3]-(a+b);\n"
            L"matval[5] = matval[5]-c;\nobj[0] = 0;\nobj[1] = 0;\n");
  std::wstring out;
  writerFor(Language::vb)->powerText(L"1a+b", L"02", out);
  // The sum gets brackets as the base of ^, but not as an argument of Math.Pow, where the comma
  // already separates it.
  EXPECT_EQ(out, L"0(a+b)^2");
  writerFor(Language::cs)->squareText(L"1a+b", out);
  EXPECT_EQ(out, L"0Math.Pow(a+b, 2)");
  // Subtracting the zero text "00" leaves the first operand unchanged, so no "-0" gets into the
  // generated code.
  EXPECT_EQ(subtractExpression(L"00", L"00"), L"00");
  EXPECT_EQ(subtractExpression(L"0a", L"00"), L"0a");
}

TEST(CodeWriter, CopiesBetweenCells) {
  EXPECT_EQ(textOf(Language::vb, CWriter::expFile,
                   [](CCodeWriter& w) {
                     // With the last flag set, the offsets are added to r and c. In the next call
                     // the target has no index, and the source then takes the first pair, giving
                     // s(1,2).
                     w.copyCells(L"t", L"s", true, true, 1, 2, 3, 4, true);
                     w.copyCells(L"t", L"s", false, true, 1, 2, 3, 4, false);
                   }),
            L"t(1+r,2+c) = s(3+r,4+c)\nt = s(1,2)\n");
  EXPECT_EQ(textOf(Language::cs, CWriter::expFile,
                   [](CCodeWriter& w) { w.copyCells(L"t", L"s", true, false, 1, 2, 3, 4, false); }),
            L"t[1][2] = s;\n");
}

// A code writer attached to a Context is the formula writer of the symbolic
// derivative mode: texts name the variables and functions in the writer's
// language, and a text too long to compose with moves into a temporary of
// the generated code.
TEST(CodeWriter, SymbolicDerivativeTextsInTheWritersLanguage) {
  for (const Language language : {Language::vb, Language::cs, Language::cpp}) {
    SCOPED_TRACE(static_cast<int>(language));
    kelvo::Context context;
    context.symbolicText = true;
    std::unique_ptr<CCodeWriter> owned = writerFor(language);
    // Taken before ownership passes to the context below. The object itself stays where it is, so
    // the reference remains valid after the move.
    CCodeWriter& writer = *owned;
    context.writer = std::move(owned);
    kelvo::GradientValue scratch;
    context.scratchGradient = &scratch;
    ASSERT_TRUE(scratch.resize(2, &context));
    kelvo::Value x(&context), y(&context), result(&context);
    for (const auto& [v, d] : {std::pair{&x, 1}, std::pair{&y, 2}}) {
      ASSERT_TRUE(v->setKindSized(kelvo::kind::gradient, 2));
      // x and y are seeded as variables 1 and 2. Slots in gradText count from 1, but the generated
      // var array counts from 0, so x is var(0) in VB.
      kelvo::gradientOf(*v).seedVariable(d, 0, d);
    }
    std::wstring var0, var1, exp;
    ASSERT_TRUE(writer.variableText(var0, 0));
    ASSERT_TRUE(writer.variableText(var1, 1));
    ASSERT_TRUE(writer.functionName(16, L"EXP", exp));
    EXPECT_EQ(var1, language == Language::vb ? L"0var(1)" : L"0var[1]");
    EXPECT_EQ(kelvo::gradientOf(x).valueText, var0);

    ASSERT_TRUE(kelvo::gradientFunction(kelvo::ElementaryFunction::exp, x, result));
    const std::wstring call = L"0" + exp + L"(" + var0.substr(1) + L")";
    EXPECT_EQ(kelvo::gradientOf(result).valueText, call);
    // The derivative of exp is the same call again. The leading digits are cut off before
    // comparing, so the two texts may differ in level. Slot 2 stays "00" because x doesn't depend
    // on y.
    EXPECT_EQ(kelvo::gradientOf(result).gradText[1].substr(1), call.substr(1));
    EXPECT_EQ(kelvo::gradientOf(result).gradText[2], L"00");

    // Two texts of 16,400 characters: the product would reach the limit, so
    // the second becomes tmp1, assigned in the Exp group.
    const std::wstring longBody(16399, L'a');
    kelvo::gradientOf(x).valueText = L"0" + longBody;
    kelvo::gradientOf(y).valueText = L"0" + std::wstring(16399, L'b');
    ASSERT_TRUE(kelvo::gradientArithmetic(kelvo::KernelOperation::product, x, y, result));
    // The offset skips the level digit and the 16399 letters of the first factor, which must
    // remain in place unshortened.
    EXPECT_EQ(kelvo::gradientOf(result).valueText.substr(longBody.size() + 1), L"*tmp1");
    writer.flushAll();
    const std::wstring assigned = writer.text(CWriter::expFile);
    EXPECT_EQ(assigned.substr(0, 7), L"tmp1 = ");
    // The text of the temporary starts right after "tmp1 = " with the body itself, so the level
    // digit has been removed.
    EXPECT_EQ(assigned.substr(7, 3), L"bbb");
    EXPECT_EQ(context.errorCount, 0);
    writer.resetFiles();
  }
}

// The base writer has no temporaries: its length guard leaves a text.
TEST(CodeWriter, TheBaseWriterLeavesLongTextsAlone) {
  CWriter writer(nullptr, "F", 3, 6);
  // At 40001 characters this text alone is longer than the two factors of the previous test
  // together, which came to 32800.
  std::wstring text = L"0" + std::wstring(40000, L'a');
  const std::wstring before = text;
  // The second text is passed as null, so the guard has to cope with a single text.
  writer.shortenTwo(5, text, nullptr);
  EXPECT_EQ(text, before);
}

}  // namespace
