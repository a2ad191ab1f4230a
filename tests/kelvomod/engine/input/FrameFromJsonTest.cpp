/*
 * Checks how a parsed JSON document becomes a DataFrame. frameFromJson accepts the different
 * layouts, while dataFrameFromJson, dataFrameFromColumnsJson and dataFrameVectorFromJson are also
 * called directly for their own. Inner arrays are columns unless the order is row, and cells
 * become text unless colTypes says otherwise. Wrong counts and unusable values raise the engine's
 * own exceptions, but a missing member or cell comes through as the JSON library's json_exception,
 * so callers have to expect both families.
 */
#include "kelvomod/engine/input/FrameFromJson.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8.h"

// cpprestsdk's text macro U would rename a template parameter of gtest.
#undef U
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Vexaro::Kelvo {
namespace {

using web::json::value;

value parsedFrameDocument(const std::string& text) { return value::parse(text); }

std::wstring frameCellText(const DataFrame& frame, std::size_t row, std::size_t col) {
  return frame(row, col).toString();
}

TEST(FrameFromJson, BareArrayReadsAsTextColumnsInColumnOrder) {
  // Two inner arrays of three cells make two columns and three rows. Without colTypes even the
  // numbers are stored as text, and the missing names are made up, counting from 1.
  const DataFrame frame = frameFromJson(parsedFrameDocument(R"([[1,2,3],["a","b","c"]])"));
  ASSERT_EQ(frame.getNumCols(), 2u);
  ASSERT_EQ(frame.getNumRows(), 3u);
  EXPECT_EQ(frame.getColNames(), (StringVector{L"Col1", L"Col2"}));
  EXPECT_EQ(frame.getRowNames(), (StringVector{L"Row1", L"Row2", L"Row3"}));
  EXPECT_EQ(frame.getTypeName(0), TypeTrait<WString>::name);
  EXPECT_EQ(frameCellText(frame, 0, 0), L"1");
  EXPECT_EQ(frameCellText(frame, 2, 0), L"3");
  EXPECT_EQ(frameCellText(frame, 1, 1), L"b");
  EXPECT_EQ(frame.getName(), L"DataFrame");
}

TEST(FrameFromJson, RowOrderSwapsTheShape) {
  // The same cells as in the bare array, now taken as two rows of three, so the last cell moves
  // from row 2, column 1 to row 1, column 2.
  const DataFrame frame =
      frameFromJson(parsedFrameDocument(R"({"order":"row","data":[[1,2,3],["a","b","c"]]})"));
  EXPECT_EQ(frame.getNumCols(), 3u);
  EXPECT_EQ(frame.getNumRows(), 2u);
  EXPECT_EQ(frameCellText(frame, 1, 2), L"c");
}

TEST(FrameFromJson, ShortSecondColumnFailsInBothLayouts) {
  // The first column sets the row count, here 3, so the second one runs out at its third cell.
  // Each entry point has its own message for that, and both are pinned below.
  const value document = parsedFrameDocument(R"({"data":[[1,2,3],[4,5]]})");
  try {
    dataFrameFromJson(document);
    FAIL() << "no failure";
  } catch (const web::json::json_exception& e) {
    EXPECT_STREQ(e.what(), "index out of bounds");
  }
  try {
    frameFromJson(document);
    FAIL() << "no failure";
  } catch (const web::json::json_exception& e) {
    EXPECT_STREQ(e.what(), "Key not found");
  }
  // A longer second column is cut to the first one's length.
  EXPECT_EQ(dataFrameFromJson(parsedFrameDocument(R"([[1],[4,5]])")).getNumRows(), 1u);
}

TEST(FrameFromJson, TypedColumnsNamesAndNulls) {
  // The type names come from TypeTrait, so the document matches whatever names the platform uses.
  const std::string types = "[\"" + toUtf8(TypeTrait<int>::name) + "\",\"" +
                            toUtf8(TypeTrait<double>::name) + "\",\"" +
                            toUtf8(TypeTrait<WString>::name) + "\"]";
  // The columns are i = 1, -2.9; r = 0.5, null; t = null, true. An int cell drops its fraction
  // towards zero, so -2.9 gives -2. A null is NaN in a double column and the word nan in a text
  // column, and the numeric name 7 is taken as text.
  const DataFrame frame = dataFrameFromJson(
      parsedFrameDocument(R"({"objectType":"dataFrame","name":7,"colTypes":)" + types +
                          R"(,"data":[[1,-2.9],[0.5,null],[null,true]],"colNames":["i","r","t"],)"
                          R"("rowNames":["x","y"],"indexCols":["t"]})"));
  EXPECT_EQ(frame.getName(), L"7");
  EXPECT_EQ(frame(0, 0).toInt(), 1);
  EXPECT_EQ(frame(1, 0).toInt(), -2);
  EXPECT_TRUE(std::isnan(frame(1, 1).toDouble()));
  EXPECT_EQ(frameCellText(frame, 0, 2), L"nan");
  EXPECT_EQ(frameCellText(frame, 1, 2), L"true");
  EXPECT_EQ(frame.getRowNames(), (StringVector{L"x", L"y"}));
  EXPECT_EQ(frame.getIndexedColNames(), (StringVector{L"t"}));
}

TEST(FrameFromJson, BadDocumentsThrowTheirKinds) {
  const std::string intType = "[\"" + toUtf8(TypeTrait<int>::name) + "\"]";
  // An int column has no way to hold a null, a text, or a number beyond its range such as
  // 3000000000, which exceeds 2147483647. Each entry brings its own brackets and so forms one
  // column of one cell.
  for (const char* cells : {"[null]", "[3000000000]", "[1e300]", "[\"a\"]"}) {
    SCOPED_TRACE(cells);
    const value document = parsedFrameDocument(R"({"colTypes":)" + intType + R"(,"data":[)" +
                                               std::string(cells) + "]}");
    EXPECT_ANY_THROW(dataFrameFromJson(document));
  }
  EXPECT_THROW(dataFrameFromJson(
                   parsedFrameDocument(R"({"colTypes":)" + intType + R"(,"data":[[3000000000]]})")),
               ConversionFailure);
  EXPECT_THROW(dataFrameFromJson(parsedFrameDocument(R"({"objectType":"table","data":[[1]]})")),
               ConversionFailure);
  // Two columns with one name: a list of names has to match the column count, and so does a list
  // of types.
  EXPECT_THROW(dataFrameFromJson(parsedFrameDocument(R"({"data":[[1],[2]],"colNames":["a"]})")),
               NumColumnsMismatch);
  EXPECT_THROW(dataFrameFromJson(parsedFrameDocument(R"({"data":[[1]],"colTypes":["a","b"]})")),
               NumColumnsMismatch);
  // With no columns there is none to take the row count from; this is a JSON failure, not a count
  // mismatch.
  EXPECT_THROW(dataFrameFromJson(parsedFrameDocument(R"({"data":[]})")), web::json::json_exception);
  // Built by hand because the cell is the byte 0xff, which cannot occur in UTF-8; turning it into
  // wide text has to fail instead of substituting a character.
  EXPECT_THROW(dataFrameFromJson(value::array({value::array({value::string("\xff")})})),
               ConversionFailure);
  // A text instead of an array of types leaves text columns.
  EXPECT_EQ(
      dataFrameFromJson(parsedFrameDocument(R"({"colTypes":"x","data":[[1]]})")).getTypeName(0),
      TypeTrait<WString>::name);
}

TEST(FrameFromJson, ColumnsLayout) {
  const std::string document =
      R"({"objectType":"dataFrame","name":"f","numRows":9,"numCols":2,"columns":[)"
      R"({"name":"n","typeCode":1,"data":[4,5]},{"name":"s","typeCode":3,"data":["p",null]}],)"
      R"("rowNames":["a","b"],"indexedColNames":null})";
  // In this layout each column carries its own name, type code and cells. A null in the text
  // column again reads as nan.
  const DataFrame frame = frameFromJson(parsedFrameDocument(document));
  EXPECT_EQ(frame.getName(), L"f");
  EXPECT_EQ(frame.getColNames(), (StringVector{L"n", L"s"}));
  EXPECT_EQ(frame(1, 0).toInt(), 5);
  EXPECT_EQ(frameCellText(frame, 1, 1), L"nan");
  value withoutRows = parsedFrameDocument(document);
  // The member has to be present although its value is not held against the data: the document
  // above says 9 rows, its columns have two cells, and it still reads.
  withoutRows.erase("numRows");
  EXPECT_THROW(dataFrameFromColumnsJson(withoutRows), web::json::json_exception);
}

TEST(FrameFromJson, VectorOfFrames) {
  const DataFrameVector frames = dataFrameVectorFromJson(parsedFrameDocument(
      R"({"objectType":"dataFrameVector","name":"v","data":{"a":[[1]],"b":[[2],[3]]}})"));
  EXPECT_EQ(frames.getName(), L"v");
  ASSERT_EQ(frames.size(), 2u);
  // The frame b is [[2],[3]], two columns of one row, and keeps its place after a.
  EXPECT_EQ(frames[1].getNumCols(), 2u);
  // Unlike a single frame, a vector may be empty.
  EXPECT_TRUE(dataFrameVectorFromJson(
                  parsedFrameDocument(R"({"objectType":"dataFrameVector","name":"v","data":{}})"))
                  .empty());
}

}  // namespace
}  // namespace Vexaro::Kelvo
