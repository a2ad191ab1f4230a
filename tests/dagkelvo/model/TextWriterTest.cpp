/*
 * Checks the text that CWriterTXT produces for rows, column bounds and the sectioned listing. Most
 * tests go through expText, which makes a new writer, runs the given calls on it, flushes the Exp
 * group and returns the text gathered there. The listing tests first hand over rows and columns
 * with setListing, which the section calls then print. A context is passed only where an error
 * code has to be read back.
 */
#include "dagkelvo/writers/CWriterTXT.h"
#include "kelvomod/runtime/Context.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Leaves inCone and inAllDifferent at their defaults; the last test sets these, as either one
// makes the listing fail.
CWriterTXT::ListingColumn listed(std::int32_t type, double lower, double upper,
                                 bool semiContinuous = false) {
  CWriterTXT::ListingColumn column;
  column.type = type;
  column.lower = lower;
  column.upper = upper;
  column.semiContinuous = semiContinuous;
  return column;
}

// The Exp text after the calls, without the closing empty line.
template <class Write>
std::wstring expText(Write write, std::int32_t dialect = 1) {
  CWriterTXT writer(nullptr, "F", 2, dialect);
  write(writer);
  writer.flushGroup(CWriter::expGroup);
  std::wstring text = writer.text(CWriter::expFile);
  // Takes off the empty line that the flush added. When nothing was written the text is empty, and
  // pop_back on an empty string is undefined, hence the check.
  if (text.size() >= 1) text.pop_back();
  // Every writer here uses folder "F" and a writer does not write over files it did not make, so a
  // file left behind would block the next one.
  writer.resetFiles();
  return text;
}

TEST(TextWriter, LinearRows) {
  const CWriter::Matrix zeros(2, std::vector<double>(2, 0.0));
  const CWriter::Matrix quadratic = {{1, -3}, {0, 2}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::int32_t row;
    const wchar_t* name;
    std::int32_t count;
    double constant;
    std::vector<double> coefficients;
    const CWriter::Matrix* matrix;
    std::int32_t relation;
    const wchar_t* expected;
  };
  // Row 0 is named "obj" and prints no right side; other rows default to "con" and their number.
  // Zero coefficients are left out, so {0, -4} gives only "- 4 v2", but an empty row still prints
  // 0 and an all-zero matrix "[ 0 ] / 2". The quadratic matrix is read entry by entry: 1 at (1,1)
  // is "v1 ^ 2", -3 at (1,2) is "v1*v2".
  const Case cases[] = {
      {3, L"", 0, 0, {}, nullptr, 4, L"con3 :  0 <= 5\n"},
      {3, L"", 1, 0, {2}, nullptr, 4, L"con3 :  + 2 v1 <= 5\n"},
      {3, L"", 0, 0, {}, &zeros, 4, L"con3 :  + [ 0 ] / 2 <= 5\n"},
      {3, L"c", 2, -1.5, {0, -4}, nullptr, 6, L"c :  - 1.5 - 4 v2 >= 5\n"},
      {0, L"", 2, 0, {1, nan}, &quadratic, 9,
       L"obj :  + 1 v1 + nan v2 + [ + 1 v1 ^ 2 - 3 v1*v2 + 2 v2 ^ 2 ] / 2\n"},
      {0, L"profit", 1, 0, {1}, nullptr, 8, L"profit :  + 1 v1\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expText([&](CWriterTXT& w) {
                w.writeLinearRow(c.row, c.name, c.count, c.constant, c.coefficients, c.matrix,
                                 c.relation, 5);
              }),
              c.expected);
  // With dialect 2 rows carry their class; dialect 4 names columns bare.
  EXPECT_EQ(expText([](CWriterTXT& w) { w.writeLinearRow(1, L"n", 1, 0, {1}, nullptr, 1, 0); }, 2),
            L"n : n : linear :  + 1 v1 = 0\n");
  // In "+ 1 1" the first 1 is the coefficient and the second is the column number without its "v".
  EXPECT_EQ(expText([](CWriterTXT& w) { w.writeLinearRow(1, L"", 1, 0, {1}, nullptr, 1, 0); }, 4),
            L"con1 :  + 1 1 = 0\n");
}

TEST(TextWriter, RowHeadersValuesAndBoundsLines) {
  // The given name appears twice, as in dialect 2 rows, while the unnamed objective below prints
  // "obj" just once.
  EXPECT_EQ(expText([](CWriterTXT& w) { w.writeRowHeader(2, L"r", 5, 3); }),
            L"r : r : nonlinear : conval > 0\n");
  EXPECT_EQ(expText([](CWriterTXT& w) { w.writeRowHeader(0, L"", 9, 4); }),
            L"obj : nonsmooth : objval\n");
  // Row -1 assigns the objective from the expression. For row 2 the flag picks what is subtracted:
  // false takes the number 3 and ignores the text, true takes the text in brackets.
  EXPECT_EQ(expText([](CWriterTXT& w) {
              w.writeRowValue(L"x+1", -1, false, 0);
              w.writeRowValue(L"x", 2, false, 3);
              w.writeRowValue(L"x", 2, true, 0);
            }),
            L"objval = x+1\nconval = conval - 3\nconval = conval - (x)\n");
  // A bound of 1e30 or -1e30 means none, and that side is dropped from the line.
  EXPECT_EQ(expText([](CWriterTXT& w) {
              w.writeColumnBounds(1, L"", 4, 0, 1e30);
              w.writeColumnBounds(2, L"", 4, -1e30, 7);
              w.writeColumnBounds(3, L"", 4, -2, 7);
            }),
            L"v1 >= 0\nv2 <= 7\n-2 <= v3 <= 7\n");
  // Dialect 2 adds the name and class of the column, so a column without bounds still gets a line;
  // in dialect 3 the same column writes nothing.
  EXPECT_EQ(expText([](CWriterTXT& w) {
              w.writeColumnBounds(1, L"b", 3, 0, 1);
              w.writeColumnBounds(2, L"", 4, -1e30, 1e30);
            },
                    2),
            L"v1 : b : binary : 0 <= v1 <= 1\nv2 : real\n");
  EXPECT_EQ(expText([](CWriterTXT& w) { w.writeColumnBounds(2, L"", 4, -1e30, 1e30); }, 3), L"");
}

TEST(TextWriter, Tables) {
  CWriterTXT writer(nullptr, "F", 2, 1);
  std::wstring out;
  EXPECT_TRUE(writer.operatorSymbol(29, out));
  EXPECT_EQ(out, L"<>");
  EXPECT_FALSE(writer.operatorSymbol(30, out));
  // Code 23 has a word of its own, "log", whatever name is passed. Code 500 falls back to the
  // passed name in capitals, and a code with the bit 32768 set keeps that name as written.
  EXPECT_TRUE(writer.functionName(23, L"LN", out));
  EXPECT_EQ(out, L"log");
  EXPECT_TRUE(writer.functionName(500, L"myFn", out));
  EXPECT_EQ(out, L"MYFN");
  EXPECT_TRUE(writer.functionName(32768 | 5, L"userFn", out));
  EXPECT_EQ(out, L"userFn");
  EXPECT_FALSE(writer.functionName(0, L"", out));
  EXPECT_TRUE(writer.relationText(8, out));
  EXPECT_EQ(out, L"Minimize");
  // A failed lookup also clears out, which still held "Minimize" from the call before.
  EXPECT_FALSE(writer.relationText(2, out));
  EXPECT_EQ(out, L"");
  EXPECT_FALSE(writer.declareVariable(L"x", 6, 0, 0));
}

TEST(TextWriter, ListingSections) {
  using Row = CWriterTXT::ListingRow;
  const std::wstring text = expText([](CWriterTXT& w) {
    w.setListing({Row{9, L"A1", {}}, Row{4, L"A2", {3, 1}}},
                 {listed(2, 0, 1), listed(4, 0, 1e30), listed(3, 0, 0)});
    w.writeRowsSection(true);
    // Row 0 dense over columns 1..3; row 1 sparse: its first entry is
    // column 3, its second column 1.
    w.writeColumnsSection(3, 2, {{0, 1, 2, 3}, {10, 5, 6}});
  });
  // Element 0 of each row is its constant, so 10 lands under RHS. A2 lists columns {3, 1}, so 5
  // goes to v3 and 6 to v1, while v2 has only its objective entry. Row 0 prints as "obj" although
  // it was listed as A1. v2 has no line under BOUNDS because 0 to 1e30 is the default range.
  EXPECT_EQ(text,
            L"\nOBJSENSE\n MAX\n\nROWS\n N  obj\n L  A2\n"
            L"\nCOLUMNS\n"
            L"    v1        obj       1              A2        6              \n"
            L"    v2        obj       2              \n"
            L"    v3        obj       3              A2        5              \n"
            L"\nRHS\n    RHS1      A2        10             \n"
            L"\nBOUNDS\n BV BND1      v1        \n LI BND1      v3        0\n"
            L" UI BND1      v3        0\n");
  // Row and column appear as bare numbers in dialect 4, and the coefficient 4 is printed as given.
  EXPECT_EQ(expText([](CWriterTXT& w) { w.writeQuadraticSection(-1, 1, {{4}}); }, 4),
            L"\nQMATRIX\n    1         1         4              \n");
}

TEST(TextWriter, BoundsOfListedColumns) {
  struct Case {
    CWriterTXT::ListingColumn column;
    const wchar_t* expected;
  };
  // An integer column from 0 to 1 is written as binary. The range 0 to 1e30 needs no line for a
  // continuous column, but an integer one still gets its LI line. A semi-continuous column repeats
  // its upper bound in an SC line after the usual two.
  const Case cases[] = {
      {listed(2, 0, 1), L" BV BND1      v1        \n"},
      {listed(3, 0, 1), L" BV BND1      v1        \n"},
      // An integer column fixed at 0 or 1 keeps its value.
      {listed(3, 1, 1), L" LI BND1      v1        1\n UI BND1      v1        1\n"},
      {listed(3, 0, 0), L" LI BND1      v1        0\n UI BND1      v1        0\n"},
      {listed(4, -1e30, 1e30), L" FR BND1      v1        \n"},
      {listed(4, 0, 1e30), L""},
      {listed(3, 0, 1e30), L" LI BND1      v1        0\n"},
      // No lower bound: opened, or the reader would take 0.
      {listed(4, -1e30, 5), L" MI BND1      v1        \n UB BND1      v1        5\n"},
      {listed(4, 2, 5, true), L" LB BND1      v1        2\n UB BND1      v1        5\n"
                              L" SC BND1      v1        5\n"},
  };
  for (const Case& c : cases) {
    const std::wstring text = expText([&](CWriterTXT& w) {
      w.setListing({}, {c.column});
      w.writeColumnsSection(1, 0, {});
    });
    // Skips the heading, 6 letters and a line break, which is expected even when no bounds follow
    // it.
    EXPECT_EQ(text.substr(text.find(L"BOUNDS\n") + 7), c.expected) << c.expected;
  }
}

TEST(TextWriter, ConeAndAllDifferentColumnsCannotBeListed) {
  // Exactly one of the two flags is set per round, so each code is tied to its own cause.
  for (const auto& [cone, code] : {std::pair{true, 124}, std::pair{false, 125}}) {
    kelvo::Context context;
    CWriterTXT writer(&context, "F", 2, 1);
    CWriterTXT::ListingColumn column;
    column.inCone = cone;
    column.inAllDifferent = !cone;
    writer.setListing({}, {column});
    EXPECT_FALSE(writer.writeColumnsSection(1, 0, {}));
    EXPECT_EQ(context.errorCode, code);
  }
}

}  // namespace
