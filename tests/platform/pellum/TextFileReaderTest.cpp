/*
 * Writes small text files through InputFiles and checks what the Reader functions make of them:
 * typed frames, all-text frames and 0/1 item indicators. The type of a column follows from all its
 * fields, so one late value can turn an integer column into reals or text. Type codes run through
 * the checks: 1 for integers, 2 for reals, 3 for text and 0 for an empty element. The remaining
 * tests cover refused files and arguments, the line numbers in messages, and records larger than
 * one reading chunk.
 */
#include "InputFiles.h"
#include "platform/pellum/Convert.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/ItemIndicators.h"
#include "platform/pellum/Reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

using namespace Vexaro;
using pellum::test::InputFiles;

namespace {

DataFrame readCsv(const WString& path, bool header = true) {
  // The empty third argument leaves the default separator, the comma; no selection and no options
  // are given.
  return Reader::textFileQuery(path, header, L"", L"", L"");
}

}  // namespace

TEST(TextFileQuery, TypedColumnsWithEmptyFields) {
  InputFiles files;
  const WString path = files.write("typed.csv",
                                   "id,price,name,note\n"
                                   "1,2.5,apple,\n"
                                   "2,,\"pear, green\",x\n"
                                   ",-3e2,\"say \"\"hi\"\"\",\n");
  const DataFrame frame = readCsv(path);
  // Fatal on a mismatch, because the checks below index rows up to 2.
  ASSERT_EQ(frame.getNumRows(), 3u);
  EXPECT_EQ(frame.getColNames(), (StringVector{L"id", L"price", L"name", L"note"}));
  EXPECT_EQ(frame.getTypeCode(0), 1);
  EXPECT_EQ(frame.getTypeCode(1), 2);
  EXPECT_EQ(frame.getTypeCode(2), 3);
  EXPECT_EQ(frame.getTypeCode(3), 3);

  EXPECT_EQ(frame(1, 0).getTypeCode(), 1);
  EXPECT_EQ(frame(1, 0).toInt(), 2);
  // An empty field becomes an empty element and does not affect the type of its column, which
  // stays integer.
  EXPECT_EQ(frame(2, 0).getTypeCode(), 0);
  EXPECT_EQ(frame(0, 1).getTypeCode(), 2);
  EXPECT_EQ(frame(0, 1).toDouble(), 2.5);
  EXPECT_EQ(frame(2, 1).toDouble(), -300.0);
  EXPECT_EQ(frame(1, 1).getTypeCode(), 0);
  EXPECT_EQ(frame(1, 2).toString(), L"pear, green");
  // A doubled quote inside a quoted field stands for one quote.
  EXPECT_EQ(frame(2, 2).toString(), L"say \"hi\"");
  EXPECT_EQ(frame(0, 3).getTypeCode(), 0);
  EXPECT_EQ(frame(1, 3).getTypeCode(), 3);
}

TEST(TextFileQuery, WithoutHeaderTheFirstLineIsData) {
  InputFiles files;
  const WString path = files.write("plain.csv", "a,b\r\n1,2\r\n");
  const DataFrame frame = readCsv(path, false);
  EXPECT_EQ(frame.getNumRows(), 2u);
  EXPECT_EQ(frame.getColNames(), (StringVector{L"Col1", L"Col2"}));
  EXPECT_EQ(frame(0, 0).toString(), L"a");
  EXPECT_EQ(frame(1, 1).toString(), L"2");
  EXPECT_EQ(frame.getTypeCode(1), 3);  // the text "b" makes the column text

  // A file with only a header is accepted: no rows, but the column names are kept.
  const DataFrame headerOnly = readCsv(files.write("header.csv", "x,y\n"));
  EXPECT_TRUE(headerOnly.empty());
  EXPECT_EQ(headerOnly.getColNames(), (StringVector{L"x", L"y"}));
}

TEST(TextFileQuery, ColumnTypesFollowTheValues) {
  InputFiles files;
  const WString path = files.write("kinds.csv",
                                   "\xEF\xBB\xBFwide,big,nan,text\n"
                                   "1,4294967296,nan,caf\xC3\xA9\n"
                                   "-2147483648,1,2,007\n");
  const DataFrame frame = readCsv(path);
  EXPECT_EQ(frame.getColName(0), L"wide");  // byte-order mark dropped
  EXPECT_EQ(frame.getTypeCode(0), 1);
  // Written as a difference because 2147483648 does not fit an int, so the plain literal with a
  // minus sign would have a wider type.
  EXPECT_EQ(frame(1, 0).toInt(), -2147483647 - 1);
  EXPECT_EQ(frame.getTypeCode(1), 2);  // beyond 32 bits: the column becomes real
  EXPECT_EQ(frame(0, 1).toDouble(), 4294967296.0);
  // The word nan is read as a number, so it does not make the column text.
  EXPECT_TRUE(std::isnan(frame(0, 2).toDouble()));
  EXPECT_EQ(frame(0, 3).toString(), L"caf\u00e9");
  EXPECT_EQ(frame.getTypeCode(3), 3);
  EXPECT_EQ(frame(1, 3).toString(), L"007");  // a text column keeps fields as written
}

TEST(TextFileQuery, RejectsBadInputWithAMessageNamingTheFile) {
  // The two UTF-8 cases differ in kind: the byte C3 needs a continuation byte after it and 28 is
  // none, while FF cannot occur in UTF-8 at all.
  const std::pair<const char*, const char*> cases[] = {
      {"ragged-long.csv", "a,b\n1,2\n3,4,5\n"},
      {"ragged-short.csv", "a,b\n1,2\n3\n"},
      {"unclosed.csv", "a,b\n1,\"open\n"},
      {"stray-quote.csv", "a,b\n1,x\"y\n"},
      {"bad-utf8.csv", "a,b\n1,\xC3\x28\n"},
      {"bad-utf8-header.csv", "a,\xFF\n1,2\n"},
      {"empty.csv", ""},
      {"blank-lines.csv", "\n\n\n"},
  };
  InputFiles files;
  for (auto [name, content] : cases) {
    const WString path = files.write(name, content);
    try {
      readCsv(path);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the other cases still run.
      ADD_FAILURE() << name << " was accepted";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST(TextFileQuery, OpensOnlyRegularFilesAtExactlyThePath) {
  InputFiles files;
  files.write("data.csv", "a\n1\n");
  EXPECT_THROW(readCsv(files.pathOf("missing.csv")), Exception);
  EXPECT_THROW(readCsv(WString(files.directory().wstring())), Exception);
  EXPECT_THROW(readCsv(L"data.csv"), Exception);  // no directory is put in front
  const WString fifo = files.pathOf("pipe.csv");
  // Opening a pipe for reading normally waits for a writer, so the kind of file has to be known
  // before a blocking open; otherwise this test would hang.
  ASSERT_EQ(::mkfifo((files.directory() / "pipe.csv").c_str(), 0600), 0);
  EXPECT_THROW(readCsv(fifo), Exception);  // refused at once, never blocks
  // One byte over the limit, so this checks the boundary itself.
  std::filesystem::resize_file(files.directory() / "data.csv",
                               maxFileBytes + 1);  // sparse: no disk used
  EXPECT_THROW(readCsv(files.pathOf("data.csv")), Exception);
}

TEST(TextFileQuery, RefusesSelectionsAndOptions) {
  InputFiles files;
  const WString path = files.write("data.csv", "a\n1\n");
  try {
    // The selection text is what gets refused here, with its own error code; the last call of the
    // test shows that option text alone is accepted.
    Reader::textFileQuery(path, true, L"", L"select a from t", L"x=1;");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.code(), Unsupported);
    EXPECT_STREQ(e.what(), "Selections on text files are not supported.");
  }
  EXPECT_THROW(Reader::textFileQuery(path, true, L";", L"", L""), Exception);
  EXPECT_EQ(Reader::textFileQuery(path, true, L"", L"", L"unused=1;").getNumRows(), 1u);
}

TEST(CorpusFile, KeepsEveryColumnAsText) {
  InputFiles files;
  const WString path = files.write("docs.csv", "id,text\n1,first document\n2,\"second, longer\"\n");
  // The id column would be integer under textFileQuery; here it stays text, so "2" comes back as a
  // string.
  const DataFrame frame = Reader::corpusFile(path, true);
  EXPECT_EQ(frame.getTypeCode(0), 3);
  EXPECT_EQ(frame(1, 0).toString(), L"2");
  EXPECT_EQ(frame(1, 1).toString(), L"second, longer");
}

TEST(ItemsetToBinary, FilesAndTablesGiveItemIndicators) {
  InputFiles files;
  // Each line is one basket. The blank line makes no row, so four lines give three rows, and the
  // item columns come out sorted by name.
  const WString path = files.write("baskets.csv", "milk,bread\nbread\n\nbeer,milk,bread\n");
  const DataFrame fromFile = Reader::itemsetToBinary(path);
  EXPECT_EQ(fromFile.getColNames(), (StringVector{L"beer", L"bread", L"milk"}));
  ASSERT_EQ(fromFile.getNumRows(), 3u);
  const int expected[3][3] = {{0, 1, 1}, {0, 1, 0}, {1, 1, 1}};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_EQ(fromFile(r, c).toInt(), expected[r][c]) << r << "," << c;
  EXPECT_THROW(Reader::itemsetToBinary(files.write("none.csv", "")), Exception);

  DataFrame table;
  table.setName(L"baskets");
  table.append(DataFrameColumn(L"a", StringVector{L"x", L"y"}));
  // The flags mark the first element as empty, so t1 holds only x and no item with an empty name
  // appears.
  table.append(DataFrameColumn(L"b", StringVector{L"", L"x"}, {true, false}));
  table.setRowNames({L"t1", L"t2"});
  const DataFrame binary = Util::itemsetToBinary(table);
  EXPECT_EQ(binary.getColNames(), (StringVector{L"x", L"y"}));
  // Row names and the name of the table carry over to the result.
  EXPECT_EQ(binary.getRowNames(), (StringVector{L"t1", L"t2"}));
  EXPECT_EQ(binary(0, 1).toInt(), 0);
  EXPECT_EQ(binary(1, 1).toInt(), 1);
  EXPECT_EQ(binary.getName(), L"baskets");
}

TEST(TextFileQuery, ColumnsThatTurnToTextKeepEveryFieldAsWritten) {
  InputFiles files;
  // Column a looks numeric until its last row. By then 007 and 1.50 must still be available as
  // text, since writing the numbers back would give 7 and 1.5.
  const WString path = files.write("late.csv",
                                   "a,b,c,d\n"
                                   "007,,1,1\n"
                                   "1.50,,2,2.5\n"
                                   "x,y,,3\n");
  const DataFrame frame = readCsv(path);
  EXPECT_EQ(frame.getTypeCode(0), 3);
  EXPECT_EQ(Convert::toStringVector(frame(Util::all, L"a")), (StringVector{L"007", L"1.50", L"x"}));
  EXPECT_EQ(frame.getTypeCode(1), 3);  // text after empty fields only
  EXPECT_EQ(frame(0, 1).getTypeCode(), 0);
  EXPECT_EQ(frame(2, 1).toString(), L"y");
  EXPECT_EQ(frame.getTypeCode(2), 1);
  // The trailing empty field leaves column c an integer column with an empty last element.
  EXPECT_EQ(frame(2, 2).getTypeCode(), 0);
  EXPECT_EQ(frame.getTypeCode(3), 2);  // integers, then a real: all reals
  EXPECT_EQ(frame(0, 3).toDouble(), 1.0);
  EXPECT_EQ(frame(2, 3).toDouble(), 3.0);
}

namespace {

// Every element of the frame as text, row by row (an empty element as "").
std::vector<std::vector<std::wstring>> cellTexts(const DataFrame& frame) {
  std::vector<std::vector<std::wstring>> rows(frame.getNumRows());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < frame.getNumCols(); ++c)
      rows[r].push_back(frame(r, c).getTypeCode() == 0 ? L"" : frame(r, c).toString());
  return rows;
}

}  // namespace

TEST(TextFile, QuotingBlanksLineEndsAndSeparators) {
  using Rows = std::vector<std::vector<std::wstring>>;
  // Quotes protect what they enclose: in the second case the comma, the line break and the single
  // blank all stay in their fields, and the doubled quote becomes one.
  const struct {
    const char* text;
    const wchar_t* separator;
    Rows rows;
  } cases[] = {
      {" a , b \t,\"c\"  \n", L"", {{L"a", L"b", L"c"}}},  // blanks dropped
      {"\"x,y\r\nz\"\"\",\" \"\n", L"", {{L"x,y\r\nz\"", L" "}}},
      {"a\rb\r\n\r\n \n\nc", L"", {{L"a"}, {L"b"}, {L"c"}}},  // CR, CRLF, blank lines
      {"a,\n,b", L"", {{L"a", L""}, {L"", L"b"}}},  // empty first and last fields
      {"1,5;x\n", L";", {{L"1,5", L"x"}}},
      {"a \t b\n", L"\t", {{L"a", L"b"}}},
      {"a  \"b\"\n", L" ", {{L"a", L"", L"b"}}},  // a blank that separates is no blank
  };
  InputFiles files;
  for (const auto& c : cases) {
    const WString path = files.write("dialect.csv", c.text);
    // Read without a header, so every line that is not blank has to show up as a row.
    EXPECT_EQ(cellTexts(Reader::textFile(path, false, c.separator)), c.rows) << c.text;
  }
}

TEST(TextFile, MalformedTextNamesItsLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"a,b\n1,2\nx\"y,3\n", "near line 3: a quote inside a field that does not begin with one"},
      {"a,b\n\"1\n2\",3\n\"4\" x,5\n", "near line 4: text after the closing quote of a field"},
      {"a,b\n\"1\n2,3\n", "ends inside a quoted field"},
  };
  InputFiles files;
  for (auto [text, expected] : cases) {
    try {
      readCsv(files.write("bad.csv", text));
      ADD_FAILURE() << text << " was accepted";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

// The file is read in chunks of 1 MiB: records that a chunk cuts, and a
// field longer than a chunk, arrive whole.
TEST(TextFile, RecordsCutByTheReadingChunksArriveWhole) {
  std::string text = "id,value,note\n";
  // 3 MiB, so this one field spans several chunks.
  const std::string longNote(3 << 20, 'n');
  const std::size_t rows = 100000;
  for (std::size_t row = 0; row < rows; ++row) {
    text += std::to_string(row) + "," + std::to_string(row) + ".25,";
    // Row 70000 is tested first because it is also a multiple of 7. Its three closing quotes are
    // one escaped quote and the end of the field, so the value ends in a quote.
    text += row == 70000 ? "\"" + longNote + "\"\"\"" : row % 7 == 0 ? "\"a\nb\"" : "x";
    text += "\r\n";
  }
  InputFiles files;
  const DataFrame frame = readCsv(files.write("long.csv", text));
  ASSERT_EQ(frame.getNumRows(), rows);
  EXPECT_EQ(frame.getTypeCode(0), 1);
  EXPECT_EQ(frame.getTypeCode(1), 2);
  // The first and last rows, and the long record with the one before it, where a wrongly joined
  // chunk would shift the values.
  for (std::size_t row : {std::size_t{0}, std::size_t{69999}, std::size_t{70000}, rows - 1}) {
    EXPECT_EQ(frame(row, 0).toInt(), static_cast<int>(row));
    // A quarter is exact in binary, so the values can be compared for equality.
    EXPECT_EQ(frame(row, 1).toDouble(), static_cast<double>(row) + 0.25);
  }
  EXPECT_EQ(frame(70000, 2).toString(), WString(std::wstring(longNote.begin(), longNote.end()) + L"\""));
  EXPECT_EQ(frame(rows - 1, 2).toString(), L"x");
  // 69993 is 7 * 9999, so this row has the quoted note with a line break in it.
  EXPECT_EQ(frame(69993, 2).toString(), L"a\nb");

  // Blank lines across chunks are skipped, and counted in a message.
  const std::size_t blankLines = 3 << 20;
  try {
    readCsv(files.write("blank.csv", "a\n" + std::string(blankLines, '\n') + "1\nx\"\n"));
    ADD_FAILURE() << "a stray quote was accepted";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("near line " + std::to_string(blankLines + 3) + ":"),
              std::string::npos)
        << e.what();
  }
}
