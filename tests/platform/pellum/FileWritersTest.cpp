/*
 * Round-trip and failure tests for the table writers and readers. A small mixed frame goes out as
 * CSV, JSON and XML and is compared cell by cell with what the matching reader returns. A larger
 * table is written from a child process with bounds, so that a file-size limit or a blocking pipe
 * ends the child and not the test run. The last two tests feed hand-written bytes to the readers
 * to check separators, headers, encodings and refused XML.
 */
#include "InputFiles.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Writer.h"
#include "support/BoundedChild.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

using namespace Vexaro;

namespace {

// Integers, numbers with a gap, and texts with a separator, a quote, markup
// and a line break.
DataFrame mixedFrame() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"n", IntVector{1, -2, 3}));
  // The flags mark the gaps: the third value is flagged, so its 0 is only a placeholder and the
  // cell counts as empty.
  frame.append(DataFrameColumn(L"x", Vector{0.5, 2.25, 0}, {false, false, true}));
  frame.append(DataFrameColumn(L"t", StringVector{L"a,b", L"say \"hi\" <&>", L"two\nlines"}));
  return frame;
}

// A JSON document writes an empty cell as null, which reads back as NaN.
void expectSameCells(const DataFrame& actual, const DataFrame& expected, bool gapsAsNaN) {
  // These assertions leave only this helper, and the caller goes on with its next format. They
  // also keep the loops below from indexing cells that the actual frame lacks.
  ASSERT_EQ(actual.getColNames(), expected.getColNames());
  ASSERT_EQ(actual.getNumRows(), expected.getNumRows());
  for (std::size_t col = 0; col < expected.getNumCols(); ++col) {
    EXPECT_EQ(actual.getTypeCode(col), expected.getTypeCode(col)) << col;
    for (std::size_t row = 0; row < expected.getNumRows(); ++row) {
      // In a JSON round trip the gap in column x, row 2, is an empty cell on one side and NaN on
      // the other. Its type and text would differ, so the cell is checked by itself and skipped by
      // the general comparison.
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
  // The readers are wrapped in lambdas to fix a call with the path alone, since textFile can also
  // take a header flag and a separator. The writers match the two-argument pointer as they are.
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
  // The directory "missing" does not exist, and the writer has to report that instead of returning
  // quietly.
  EXPECT_THROW(Writer::textFile(frame, files.pathOf("missing/t.csv")), Exception);
  // Column names become XML element names, and "1 x" cannot be one: it starts with a digit and
  // holds a space.
  DataFrame badName;
  badName.append(DataFrameColumn(L"1 x", IntVector{1}));
  EXPECT_THROW(Writer::xmlFile(badName, files.pathOf("bad.xml")), Exception);
}

// Every writer replaces its target whole or not at all: a text the file
// system cannot take whole (a file-size limit: EFBIG) leaves the earlier
// file byte for byte, a FIFO is refused at once (a child that hangs is
// ended at its deadline), and a hard link to the earlier file elsewhere
// keeps the earlier bytes.
TEST(FileWriters, EveryWriterReplacesItsTargetWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  // 4000 entries from "word 0" to "word 3999" make about 35,000 characters before any markup, far
  // above the limit of 4096 set below.
  DataFrame large;
  StringVector words;
  for (int i = 0; i < 4000; ++i) words.push_back(L"word " + std::to_wstring(i));
  large.append(DataFrameColumn(L"t", words));
  const struct {
    const char* name;
    std::function<void(const WString&)> write;
  } writers[] = {
      {"t.csv", [&](const WString& p) { Writer::textFile(large, p); }},
      {"t.json", [&](const WString& p) { Writer::jsonFile(large, p); }},
      {"t.xml", [&](const WString& p) { Writer::xmlFile(large, p); }},
      {"t.xlsx", [&](const WString& p) { Writer::excelFile(large, p); }},
      {"list.json", [&](const WString& p) { words.save(p); }},
  };
  // None of the writers would produce 120 letters "e", so equality with this text later proves an
  // untouched file and inequality a replaced one.
  const std::string earlier(120, 'e');
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    // Each writer needs a fresh directory: in a shared one, the second round's mkfifo would fail
    // because "pipe" already exists.
    const pellum::test::InputFiles files;
    const WString target = files.write(writer.name, earlier);
    // Runs the writer in a child process, so the bounds do not touch the test itself. Exit status
    // 0 means the write went through, 1 means it threw an Exception, and the message travels back
    // as the child's output.
    const auto failure = [&](const WString& path, const kelvo::test::ChildBounds& bounds) {
      return kelvo::test::runBounded(
          [&](std::string& report) {
            try {
              writer.write(path);
              return 0;
            } catch (const Exception& e) {
              report = e.what();
              return 1;
            }
          },
          bounds);
    };
    const kelvo::test::ChildEnd tooLarge = failure(target, {2, 4096});
    EXPECT_EQ(tooLarge.exitStatus, 1);
    // The message has to name the target the caller asked for, so that the user learns which file
    // could not be written.
    EXPECT_NE(tooLarge.output.find(toUtf8(target)), std::string::npos) << tooLarge.output;
    EXPECT_EQ(kelvo::test::fileText(files.directory() / writer.name), earlier);

    const fs::path fifo = files.directory() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing normally blocks until a reader appears. The timeout check
    // therefore tells a prompt refusal from a hang, and the later is_fifo check shows that no
    // regular file was put in its place.
    const kelvo::test::ChildEnd refused = failure(WString(fifo.wstring()), {});
    EXPECT_FALSE(refused.timedOut);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.output.find(fifo.string() + "' cannot be written: not a regular file."),
              std::string::npos)
        << refused.output;
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A hard link is a second name for the same file. Rewriting the target in place would change
    // the linked text too, so earlier bytes there show that the target's name now leads to a new
    // file.
    const kelvo::test::TempDirectory outside;
    fs::create_hard_link(files.directory() / writer.name, outside.path() / "linked");
    writer.write(target);
    EXPECT_NE(kelvo::test::fileText(files.directory() / writer.name), earlier);
    EXPECT_EQ(kelvo::test::fileText(outside.path() / "linked"), earlier);
    // This runs after the failed, the refused and the successful write, so a working file left
    // behind by one of them would be found here.
    for (const auto& entry : fs::directory_iterator(files.directory()))
      EXPECT_EQ(entry.path().filename().string().find(".kelvo-"), std::string::npos)
          << entry.path();
  }
}

TEST(TextReaders, SeparatorsHeadersAndWholeTexts) {
  const pellum::test::InputFiles files;
  const WString semicolons = files.write("s.csv", "a;b\n1;x,y\n2;z\n");
  const DataFrame frame = Reader::textFile(semicolons, true, L";");
  EXPECT_EQ(frame.getColNames(), (StringVector{L"a", L"b"}));
  EXPECT_EQ(frame(0, 1).toString(), L"x,y");
  // Without a header the line "a;b" counts as data, which gives three rows instead of two.
  EXPECT_EQ(Reader::textFile(semicolons, false, L";").getNumRows(), 3u);
  // A separator of two characters is refused, and so is the quote, which already has a meaning in
  // the format.
  EXPECT_THROW(Reader::textFile(semicolons, true, L";;"), Exception);
  EXPECT_THROW(Reader::textFile(semicolons, true, L"\""), Exception);
  // The corpus reader keeps 12 as text, although the column holds nothing but a number.
  EXPECT_EQ(Reader::corpusFile(files.write("c.csv", "doc\n12\n")).getTypeCode(0), TextType);
  // The first three bytes are the UTF-8 byte order mark, which must not end up in the text; C3 A9
  // is the encoding of U+00E9.
  EXPECT_EQ(Reader::textToString(files.write("u.txt", "\xEF\xBB\xBFh\xC3\xA9")), L"h\u00e9");
  // The items a and b give one column each; the second b adds none.
  EXPECT_EQ(Reader::itemsetToBinary(files.write("i.txt", "a|b\nb\n"), L"|").getNumCols(), 2u);
}

TEST(XmlReader, RefusesDocumentTypesAndRaggedRows) {
  const pellum::test::InputFiles files;
  // The ragged case has one cell in each row, so counting cells is not enough: the names a and b
  // differ. The first two documents are otherwise well-formed, so the document type alone has to
  // cause the refusal.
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
  // Column a holds 1 and 2.5 and becomes a number column. The element b without content gives an
  // empty cell, not an empty text.
  const DataFrame frame =
      Reader::xmlFile(files.write("ok.xml", "<t><r><a>1</a><b/></r><r><a>2.5</a><b>x</b></r></t>"));
  EXPECT_EQ(frame.getTypeCode(0), NumberType);
  EXPECT_EQ(frame(0, 1).getTypeCode(), EmptyType);
}
