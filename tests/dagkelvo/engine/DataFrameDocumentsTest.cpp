// The test framework comes before cpprestsdk, whose text macro U would
// rename one of its template parameters.
#include <gtest/gtest.h>

#include "dagkelvo/results/DataFrameDocuments.h"
#include "platform/pellum/Exception.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace DAG::Kelvo;

namespace {

// A table with one text, one integer and one real column, holding the values JSON cannot carry as
// numbers and the texts that look like them.
Vexaro::DataFrame priceTable() {
  Vexaro::DataFrame frame;
  frame.setName(L"prices");
  frame.append(Vexaro::StringVector{L"pen", L"nan", L"NaN"});
  frame.append(Vexaro::IntVector{1, 2, 3});
  const double inf = std::numeric_limits<double>::infinity();
  frame.append(Vexaro::Vector{std::numeric_limits<double>::quiet_NaN(), inf, -inf});
  frame.setColNames(Vexaro::StringVector{L"item", L"count", L"price"});
  frame.setRowNames(Vexaro::StringVector{L"r1", L"r2", L"r3"});
  frame.setIndexedColNames(Vexaro::StringVector{L"item"});
  return frame;
}

TEST(DataFrameDocuments, TheTableDocumentInItsOrder) {
  // The whole text is compared, so member order counts as well. Data is listed column by column.
  // The text "nan" is written as null while "NaN" stays a text, and NaN and both infinities become
  // null because JSON has no numbers for them.
  EXPECT_EQ(
      dataFrameToJson(priceTable()).serialize(),
      R"({"objectType":"dataFrame","name":"prices","order":"col","rowNames":["r1","r2","r3"],)"
      R"("colNames":["item","count","price"],"colTypes":["string","int","double"],)"
      R"("indexCols":["item"],"data":[["pen",null,"NaN"],[1,2,3],[null,null,null]]})");
  // A default-made table gives a JSON null instead of an empty document.
  EXPECT_TRUE(dataFrameToJson(Vexaro::DataFrame()).is_null());
}

TEST(DataFrameDocuments, ATableReadsBackAsWritten) {
  const Vexaro::DataFrame read = readDataFrameDocument(dataFrameToJson(priceTable()));
  EXPECT_EQ(read.getName(), L"prices");
  EXPECT_EQ(read.getColNames(), (Vexaro::StringVector{L"item", L"count", L"price"}));
  EXPECT_EQ(read.getRowNames(), (Vexaro::StringVector{L"r1", L"r2", L"r3"}));
  EXPECT_EQ(read.getIndexedColNames(), (Vexaro::StringVector{L"item"}));
  // The arguments are row, then column. The null in a text column reads back as "nan", the text it
  // was written from.
  EXPECT_EQ(read(1, 0).toString(), L"nan");
  EXPECT_EQ(read(2, 1).toInt(), 3);
  // This cell was minus infinity; written as null, it comes back as NaN, so infinities do not
  // survive the round trip.
  EXPECT_TRUE(std::isnan(read(2, 2).toDouble()));
}

TEST(DataFrameDocuments, BareDocumentsAndFaultyOnes) {
  // With data alone, the table, its columns and its rows get default names and the columns are
  // read as text. The inner arrays are columns: row 1 of column 0 is "2", the second value of
  // [1,2].
  const Vexaro::DataFrame bare =
      dataFrameFromJson(web::json::value::parse(R"({"data":[[1,2],[3,4]]})"));
  EXPECT_EQ(bare.getName(), L"DataFrame");
  EXPECT_EQ(bare.getColNames(), (Vexaro::StringVector{L"Col1", L"Col2"}));
  EXPECT_EQ(bare.getRowNames(), (Vexaro::StringVector{L"Row1", L"Row2"}));
  EXPECT_EQ(bare(1, 0).toString(), L"2");
  EXPECT_EQ(bare.getTypeCode(1), Vexaro::TextType);

  const char* faulty[] = {
      R"({"data":[[1,2],[3]]})",                                     // ragged
      R"({"colTypes":["int"],"data":[[1,null]]})",                   // null integer
      R"({"colTypes":["int"],"data":[[4294967296]]})",               // beyond 32 bits
      R"({"colNames":["a","b"],"data":[[1]]})",                      // names of the wrong size
      R"({"data":[]})",                                              // no cells
      R"({"objectType":"dataFrameVector","data":[[1]]})",            // another kind
      R"({"data":"cells"})",                                         // mistyped
  };
  // Each document is valid JSON, so parse succeeds and the exception comes from
  // readDataFrameDocument.
  for (const char* document : faulty) {
    EXPECT_ANY_THROW(readDataFrameDocument(web::json::value::parse(document))) << document;
  }
}

TEST(DataFrameDocuments, RepeatedNamesInATableList) {
  // The list becomes an object keyed by table name, so repeated names need a suffix to stay apart:
  // three tables named X become "X", "X - 2" and "X - 3". The unnamed, empty table keeps the key
  // "" and a null value.
  Vexaro::DataFrameVector frames;
  frames.setName(L"all");
  Vexaro::DataFrame frame;
  frame.append(Vexaro::IntVector{1});
  frame.setName(L"X");
  for (int i = 0; i < 3; ++i) frames.push_back(frame);
  frames.push_back(Vexaro::DataFrame());
  const web::json::value document = dataFrameVectorToJson(frames);
  EXPECT_EQ(document.at("objectType").as_string(), "dataFrameVector");
  std::vector<std::string> keys;
  // The key "" is expected last, where sorting would put it first, so the members must keep the
  // order of the list.
  for (const auto& member : document.at("data").as_object()) keys.push_back(member.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"X", "X - 2", "X - 3", ""}));
  EXPECT_TRUE(document.at("data").at("").is_null());
  EXPECT_TRUE(dataFrameVectorToJson(Vexaro::DataFrameVector()).is_null());
}

}  // namespace
