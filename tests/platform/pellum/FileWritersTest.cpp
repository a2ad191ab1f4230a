#include "InputFiles.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Vexaro;

namespace {

// Integers, numbers with a gap, and texts with a separator, a quote, markup
// and a line break.
DataFrame mixedFrame() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"n", IntVector{1, -2, 3}));
  frame.append(DataFrameColumn(L"x", Vector{0.5, 2.25, 0}, {false, false, true}));
  frame.append(DataFrameColumn(L"t", StringVector{L"a,b", L"say \"hi\" <&>", L"two\nlines"}));
  return frame;
}

// A JSON document writes an empty cell as null, which reads back as NaN.
void expectSameCells(const DataFrame& actual, const DataFrame& expected, bool gapsAsNaN) {
  ASSERT_EQ(actual.getColNames(), expected.getColNames());
  ASSERT_EQ(actual.getNumRows(), expected.getNumRows());
  for (std::size_t col = 0; col < expected.getNumCols(); ++col) {
    EXPECT_EQ(actual.getTypeCode(col), expected.getTypeCode(col)) << col;
    for (std::size_t row = 0; row < expected.getNumRows(); ++row) {
      if (gapsAsNaN && expected(row, col).getTypeCode() == EmptyType) {
        EXPECT_TRUE(std::isnan(actual(row, col).toDouble())) << row << "," << col;
        continue;
      }
      EXPECT_EQ(actual(row, col).getTypeCode(), expected(row, col).getTypeCode())
          << row << "," << col;
      EXPECT_EQ(actual(row, col).toString(), expected(row, col).toString()) << row << "," << col;
    }
  }
}

}  // namespace

TEST(FileWriters, EachFormatReadsBackAsWritten) {
  const pellum::test::InputFiles files;
  const DataFrame frame = mixedFrame();
  const struct {
    const char* name;
    void (*write)(const DataFrame&, const WString&);
    std::function<DataFrame(const WString&)> read;
    bool gapsAsNaN;
  } formats[] = {
      {"t.csv", Writer::textFile, [](const WString& p) { return Reader::textFile(p); }, false},
      {"t.json", Writer::jsonFile, [](const WString& p) { return Reader::jsonFile(p); }, true},
      {"t.xml", Writer::xmlFile, [](const WString& p) { return Reader::xmlFile(p); }, false},
  };
  for (const auto& format : formats) {
    SCOPED_TRACE(format.name);
    const WString path = files.pathOf(format.name);
    format.write(frame, path);
    expectSameCells(format.read(path), frame, format.gapsAsNaN);
  }
  EXPECT_THROW(Writer::textFile(frame, files.pathOf("missing/t.csv")), Exception);
  DataFrame badName;
  badName.append(DataFrameColumn(L"1 x", IntVector{1}));
  EXPECT_THROW(Writer::xmlFile(badName, files.pathOf("bad.xml")), Exception);
}

TEST(TextReaders, SeparatorsHeadersAndWholeTexts) {
  const pellum::test::InputFiles files;
  const WString semicolons = files.write("s.csv", "a;b\n1;x,y\n2;z\n");
  const DataFrame frame = Reader::textFile(semicolons, true, L";");
  EXPECT_EQ(frame.getColNames(), (StringVector{L"a", L"b"}));
  EXPECT_EQ(frame(0, 1).toString(), L"x,y");
  EXPECT_EQ(Reader::textFile(semicolons, false, L";").getNumRows(), 3u);
  EXPECT_THROW(Reader::textFile(semicolons, true, L";;"), Exception);
  EXPECT_THROW(Reader::textFile(semicolons, true, L"\""), Exception);
  EXPECT_EQ(Reader::corpusFile(files.write("c.csv", "doc\n12\n")).getTypeCode(0), TextType);
  EXPECT_EQ(Reader::textToString(files.write("u.txt", "\xEF\xBB\xBFh\xC3\xA9")), L"h\u00e9");
  EXPECT_EQ(Reader::itemsetToBinary(files.write("i.txt", "a|b\nb\n"), L"|").getNumCols(), 2u);
}

TEST(XmlReader, RefusesDocumentTypesAndRaggedRows) {
  const pellum::test::InputFiles files;
  const struct {
    const char* what;
    const char* bytes;
  } cases[] = {
      {"internal entity", "<!DOCTYPE t [<!ENTITY e \"boom\">]><t><r><a>&e;</a></r></t>"},
      {"external entity",
       "<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><t><r><a>&e;</a></r></t>"},
      {"external subset", "<!DOCTYPE t SYSTEM \"http://127.0.0.1:9/t.dtd\"><t><r><a>1</a></r></t>"},
      {"not well-formed", "<t><r><a>1</a></r>"},
      {"no rows", "<t/>"},
      {"ragged rows", "<t><r><a>1</a></r><r><b>2</b></r></t>"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(Reader::xmlFile(files.write("bad.xml", c.bytes)), Exception) << c.what;
  }
  const DataFrame frame =
      Reader::xmlFile(files.write("ok.xml", "<t><r><a>1</a><b/></r><r><a>2.5</a><b>x</b></r></t>"));
  EXPECT_EQ(frame.getTypeCode(0), NumberType);
  EXPECT_EQ(frame(0, 1).getTypeCode(), EmptyType);
}
