/*
 * Tests which JSON shapes the reader turns into a data frame and which it refuses. Each test
 * writes literal documents to files and reads them back: a full table document, bare arrays, a
 * table nested under a member, and a list of records. The last test goes through malformed
 * documents and expects an Exception that names the file, so neither a crash nor silent acceptance
 * passes.
 */
#include "InputFiles.h"
#include "platform/pellum/Reader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vexaro;
using pellum::test::InputFiles;

TEST(JsonFile, ReadsATableDocument) {
  InputFiles files;
  // With the order "col" each inner array is one column: [1, 2, 3] becomes id, and row 2 of it is
  // 3. The declared types decide how values are read, so the 7 in the string column becomes a
  // text.
  const WString path = files.write("table.json", R"({
    "objectType": "dataFrame", "name": "Predictions", "order": "col",
    "rowNames": ["r1", "r2", "r3"],
    "colNames": ["id", "score", "label"],
    "colTypes": ["int", "double", "string"],
    "indexCols": ["id"],
    "data": [[1, 2, 3], [0.5, null, -1e300], ["a", null, 7]]
  })");
  const DataFrame frame = Reader::jsonFile(path, L"");
  EXPECT_EQ(frame.getName(), L"Predictions");
  EXPECT_EQ(frame.getColNames(), (StringVector{L"id", L"score", L"label"}));
  EXPECT_EQ(frame.getRowNames(), (StringVector{L"r1", L"r2", L"r3"}));
  EXPECT_EQ(frame.getIndexedColNames(), (StringVector{L"id"}));
  EXPECT_EQ(frame.getTypeName(0), TypeTrait<int>::name);
  EXPECT_EQ(frame.getTypeName(1), TypeTrait<double>::name);
  EXPECT_EQ(frame.getTypeName(2), TypeTrait<WString>::name);
  EXPECT_EQ(frame(2, 0).toInt(), 3);
  EXPECT_EQ(frame(0, 1).toDouble(), 0.5);
  EXPECT_TRUE(std::isnan(frame(1, 1).toDouble()));  // null in a real column
  EXPECT_EQ(frame(2, 1).toDouble(), -1e300);
  EXPECT_EQ(frame(1, 2).toString(), L"nan");        // null in a text column
  EXPECT_EQ(frame(2, 2).toString(), L"7");          // other values as their JSON text
}

TEST(JsonFile, RowOrderBareArraysAndSelections) {
  InputFiles files;
  // Here each inner array is a row, so three arrays of two values give three rows and two columns;
  // read as columns they would give two rows and three columns. The document has no name and gets
  // the default one.
  const DataFrame rows = Reader::jsonFile(
      files.write("rows.json", R"({"order": "row", "data": [[1, "a"], [2, "b"], [3, "c"]]})"), L"");
  EXPECT_EQ(rows.getNumRows(), 3u);
  EXPECT_EQ(rows.getNumCols(), 2u);
  EXPECT_EQ(rows.getName(), L"DataFrame");
  EXPECT_EQ(rows(2, 1).toString(), L"c");

  // A bare array is read by column and gets numbered names for columns and rows. No types are
  // declared, so even the column of numbers is text.
  const DataFrame bare =
      Reader::jsonFile(files.write("bare.json", R"([[1, 2, 3], ["a", "b", "c"]])"), L"");
  EXPECT_EQ(bare.getColNames(), (StringVector{L"Col1", L"Col2"}));
  EXPECT_EQ(bare.getRowNames(), (StringVector{L"Row1", L"Row2", L"Row3"}));
  EXPECT_EQ(bare(0, 0).getTypeCode(), 3);
  EXPECT_EQ(bare(0, 0).toString(), L"1");

  // The second argument picks the member that holds the table. Its letter case has to match, and
  // the member must be a table: "other" exists but is the number 5.
  const WString nested = files.write("nested.json", R"({"Stage1": {"data": [[1]]}, "other": 5})");
  EXPECT_EQ(Reader::jsonFile(nested, L"Stage1").getNumRows(), 1u);
  EXPECT_THROW(Reader::jsonFile(nested, L"stage1"), Exception);
  EXPECT_THROW(Reader::jsonFile(nested, L"other"), Exception);
  // A document that is just null counts as an empty frame and not as an error.
  EXPECT_TRUE(Reader::jsonFile(files.write("null.json", "null"), L"").empty());
}

TEST(JsonFile, ReadsAnArrayOfRecordsInMemberOrder) {
  InputFiles files;
  // The second record lists its members in another order. Values are matched by name, and the
  // first record sets the order of the columns. Unlike bare arrays, records get column types from
  // their values.
  const WString path = files.write("records.json", R"([
    {"zone": "north", "units": 3, "price": 2.5, "note": null},
    {"units": 4, "zone": "s\u00fcd", "price": 3, "note": true},
    {"zone": "east", "units": 5, "price": 4, "note": null}
  ])");
  const DataFrame frame = Reader::jsonFile(path, L"");
  EXPECT_EQ(frame.getColNames(), (StringVector{L"zone", L"units", L"price", L"note"}));
  EXPECT_EQ(frame.getTypeCode(0), 3);
  EXPECT_EQ(frame(1, 0).toString(), L"s\u00fcd");
  EXPECT_EQ(frame.getTypeCode(1), 1);
  EXPECT_EQ(frame(2, 1).toInt(), 5);
  EXPECT_EQ(frame.getTypeCode(2), 2);  // 2.5 makes the whole column real
  EXPECT_EQ(frame(1, 2).toDouble(), 3.0);
  // A null in a record is an empty cell, while true in the same column is kept as the text "true".
  EXPECT_EQ(frame(0, 3).getTypeCode(), 0);
  EXPECT_EQ(frame(1, 3).toString(), L"true");
}

TEST(JsonFile, RejectsWronglyShapedDocuments) {
  // 100,000 open brackets could exhaust the stack of a parser that calls itself for each level;
  // the reader has to throw instead. The string must outlive the table below, which keeps only a
  // pointer to it.
  const std::string deep(100000, '[');
  // Some cases differ from valid input by one detail. 4294967296 is 2 to the power of 32 and too
  // large for a 32-bit integer, "index-count" names one column twice, and in "bad-utf8" the byte
  // C3 needs a continuation byte from 80 to BF but is followed by 28.
  const std::pair<const char*, const char*> cases[] = {
      {"syntax.json", "{\"data\": [[1, 2]"},
      {"empty.json", ""},
      {"scalar.json", "42"},
      {"empty-array.json", "[]"},
      {"no-data.json", R"({"objectType": "dataFrame", "name": "x"})"},
      {"other-type.json", R"({"objectType": "dataFrameVector", "data": [[1]]})"},
      {"ragged.json", R"({"data": [[1, 2], [3]]})"},
      {"longer.json", R"({"data": [[1], [2, 3]]})"},
      {"empty-data.json", R"({"data": []})"},
      {"types-count.json", R"({"colTypes": ["int"], "data": [[1], [2]]})"},
      {"unknown-type.json", R"({"colTypes": ["date"], "data": [[1]]})"},
      {"names-count.json", R"({"colNames": ["a", "b"], "data": [[1]]})"},
      {"rows-count.json", R"({"rowNames": ["a", "b"], "data": [[1]]})"},
      {"index-unknown.json", R"({"indexCols": ["zz"], "data": [[1]]})"},
      {"index-count.json", R"({"indexCols": ["Col1", "Col1"], "data": [[1]]})"},
      {"int-null.json", R"({"colTypes": ["int"], "data": [[1, null]]})"},
      {"int-text.json", R"({"colTypes": ["int"], "data": [["1"]]})"},
      {"int-big.json", R"({"colTypes": ["int"], "data": [[4294967296]]})"},
      {"real-text.json", R"({"colTypes": ["double"], "data": [["x"]]})"},
      {"records-missing.json", R"([{"a": 1, "b": 2}, {"a": 1}])"},
      {"records-renamed.json", R"([{"a": 1}, {"b": 1}])"},
      {"records-nested.json", R"([{"a": [1]}])"},
      {"records-scalar.json", R"([{"a": 1}, 2])"},
      {"bad-utf8.json", "[[\"\xC3\x28\"]]"},
      {"deep.json", deep.c_str()},
  };
  InputFiles files;
  // The file name doubles as the label of the case and as the text that the error message must
  // contain.
  for (auto [name, content] : cases) {
    const WString path = files.write(name, content);
    try {
      Reader::jsonFile(path, L"");
      ADD_FAILURE() << name << " was accepted";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}
