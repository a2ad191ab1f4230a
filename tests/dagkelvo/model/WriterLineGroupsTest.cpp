/*
 * Checks how CWriter gathers lines in groups, keeps their text in memory and stores it in
 * temporary files. Write and append calls fill a group, which goes to its file when it reaches 32
 * lines or is flushed; text() returns the copy in memory, which must match the file. The objective
 * mode sends Ini and Exp lines to files of their own. A writer creates its files itself and
 * removes only those, so a foreign file or link at the same path must survive.
 */
#include "dagkelvo/writers/CWriter.h"
#include "platform/pellum/Utf8.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that bytes are compared unchanged. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::wstring numberedLines(int first, int last) {
  std::wstring text;
  for (int i = first; i <= last; ++i) text += L"L" + std::to_wstring(i) + L"\n";
  return text;
}

TEST(WriterLineGroups, ThirtyTwoLinesGoToTheFileAtOnce) {
  kelvo::test::TempDirectory dir;
  CWriter writer(nullptr, dir.path().string(), 2, 1);
  const std::string exp = (dir.path() / "~tmpExp.txt").string();
  EXPECT_EQ(writer.temporaryFileName(CWriter::expFile), exp);
  // 31 lines stay in memory, so no file exists until the next one fills the group.
  for (int i = 1; i <= 31; ++i) ASSERT_TRUE(writer.writeExpLine(L"L" + std::to_wstring(i)));
  EXPECT_FALSE(fs::exists(exp));
  ASSERT_TRUE(writer.writeExpLine(L"L32"));
  std::wstring expected = numberedLines(1, 32);
  // Copying wide characters to bytes one by one works here because the lines hold only ASCII.
  EXPECT_EQ(fileText(exp), std::string(expected.begin(), expected.end()));
  EXPECT_EQ(writer.text(CWriter::expFile), expected);
  struct stat info {};
  ASSERT_EQ(::stat(exp.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  ASSERT_TRUE(writer.writeExpLine(L"L33"));
  ASSERT_TRUE(writer.flushAll());
  EXPECT_EQ(writer.text(CWriter::expFile), numberedLines(1, 33) + L"\n");
  // A group that was never written leaves no file and no text.
  EXPECT_FALSE(fs::exists(writer.temporaryFileName(CWriter::dimFile)));
  EXPECT_EQ(writer.text(CWriter::dimFile), L"");

  writer.resetFiles();
  EXPECT_FALSE(fs::exists(exp));
  EXPECT_EQ(writer.text(CWriter::expFile), L"");
  // resetFiles on a writer whose files are gone is harmless.
  writer.resetFiles();
}

TEST(WriterLineGroups, IndentsAppendsAndObjectiveMode) {
  kelvo::test::TempDirectory dir;
  CWriter writer(nullptr, dir.path().string(), 2, 1);
  // Appends add no line break, so "a" and "b" share a line that writeDimLine then finishes; its
  // indent of 2 becomes 8 spaces before "c".
  writer.appendDim(L"a");
  writer.appendDim(L"b");
  writer.writeDimLine(L"c", 2);
  // Affects only lines written from here on, which then go to objIniFile and objExpFile.
  writer.setObjectiveMode(true);
  writer.writeIniLine(L"i");
  writer.writeExpLine(L"e");
  writer.flushAll();
  EXPECT_EQ(writer.text(CWriter::dimFile), L"ab        c\n\n");
  EXPECT_EQ(writer.text(CWriter::objIniFile), L"i\n\n");
  EXPECT_EQ(writer.text(CWriter::objExpFile), L"e\n\n");
  EXPECT_EQ(writer.text(CWriter::expFile), L"");
  EXPECT_TRUE(fs::exists(writer.temporaryFileName(CWriter::objExpFile)));
  EXPECT_FALSE(fs::exists(writer.temporaryFileName(CWriter::expFile)));
}

TEST(WriterLineGroups, LongTextsStartALineOfTheirOwnAndStayWhole) {
  kelvo::test::TempDirectory dir;
  CWriter writer(nullptr, dir.path().string(), 2, 1);
  const std::wstring head(32000, L'x');
  const std::wstring tail(40000, L'y');
  writer.appendExp(head);
  writer.appendExp(tail);  // beyond 32,767 together: a new line first
  writer.writeExpLine(L"z");  // the line is full: "z" starts the next
  writer.flushAll();
  // Compared with == inside EXPECT_TRUE so that a failure does not print 72,000 characters.
  EXPECT_TRUE(writer.text(CWriter::expFile) == head + L"\n" + tail + L"\nz\n\n");
  // The 5 extra bytes are the breaks after head and tail, the "z", its break and the closing empty
  // line.
  EXPECT_EQ(fs::file_size(writer.temporaryFileName(CWriter::expFile)),
            head.size() + tail.size() + 5);
}

TEST(WriterLineGroups, FilesHoldWholeUtf8) {
  kelvo::test::TempDirectory dir;
  CWriter writer(nullptr, dir.path().string(), 2, 1);
  // Quotes and the backslash are stored as they are, while the accented letter takes two bytes and
  // the emoji four.
  writer.writeSetLine(L"caf\u00e9 \U0001F600 \"q\" \\");
  writer.flushAll();
  EXPECT_EQ(fileText(writer.temporaryFileName(CWriter::setFile)),
            "caf\xc3\xa9 \xf0\x9f\x98\x80 \"q\" \\\n\n");
}

// A text of megabytes, mixed with two and four byte characters and
// written while the objective mode changes, stays whole in memory and in
// the files.
TEST(WriterLineGroups, LongTextsStayWholeInMemoryAndInTheFiles) {
  kelvo::test::TempDirectory dir;
  CWriter writer(nullptr, dir.path().string(), 2, 1);
  std::wstring exp, objExp;
  for (int i = 0; i < 40000; ++i) {
    // 20016 is 625 full groups and 16 lines, so the switch falls in the middle of a group. The
    // 19984 lines after it also leave 16 over, which is why both texts end with an empty line.
    if (i == 20016) {
      // Must come before the mode changes, so that the 16 waiting lines are stored as Exp lines.
      ASSERT_TRUE(writer.flushGroup(CWriter::expGroup));
      writer.setObjectiveMode(true);
    }
    const std::wstring line = L"x(" + std::to_wstring(i) + L") = " +
                              (i % 7 ? L"0.5 * y + tmp" : L"caf\u00e9 \U0001F600 ") +
                              std::wstring(i % 90, L'a');
    ASSERT_TRUE(writer.writeExpLine(line));
    (i < 20016 ? exp : objExp) += line + L"\n";
  }
  ASSERT_TRUE(writer.flushAll());
  // Each flush of a group in the middle of its 32 lines ends with an empty line.
  exp += L"\n";
  objExp += L"\n";
  EXPECT_TRUE(writer.text(CWriter::expFile) == exp);
  EXPECT_TRUE(writer.text(CWriter::objExpFile) == objExp);
  EXPECT_TRUE(fileText(writer.temporaryFileName(CWriter::expFile)) == Vexaro::toUtf8(exp));
  EXPECT_TRUE(fileText(writer.temporaryFileName(CWriter::objExpFile)) == Vexaro::toUtf8(objExp));
}

TEST(WriterLineGroups, FilesOfOthersAreNeitherWrittenNorDeleted) {
  kelvo::test::TempDirectory dir;
  const fs::path userFile = dir.path() / "~tmpExp.txt";
  const fs::path target = dir.path() / "target";
  std::ofstream(userFile) << "mine";
  std::ofstream(target) << "keep";
  // The link stands where the Dim file would go; writing through it would change "target".
  fs::create_symlink(target, dir.path() / "~tmpDim.txt");
  {
    CWriter writer(nullptr, dir.path().string(), 2, 1);
    writer.writeExpLine(L"e");
    writer.writeDimLine(L"d");
    // Flushing fails as the path is taken, but the lines stay available through text().
    EXPECT_FALSE(writer.flushGroup(CWriter::expGroup));
    EXPECT_FALSE(writer.flushGroup(CWriter::dimGroup));
    // The text has each line once, even after a second flush.
    EXPECT_TRUE(writer.flushGroup(CWriter::expGroup));
    EXPECT_EQ(writer.text(CWriter::expFile), L"e\n\n");
    // Neither file was made by this writer, so neither the reset nor the end of the block may
    // delete it.
    writer.resetFiles();
  }
  EXPECT_EQ(fileText(userFile.string()), "mine");
  EXPECT_EQ(fileText(target.string()), "keep");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "~tmpDim.txt"));
}

TEST(WriterLineGroups, AFolderOfMoreThan255CharactersIsRefused) {
  CWriter writer(nullptr, "/tmp/" + std::string(300, 'f'), 2, 1);
  // A refused folder leaves the file name empty. Flushing then reports failure, yet the line is
  // still kept in memory.
  EXPECT_EQ(writer.temporaryFileName(CWriter::expFile), "");
  writer.writeExpLine(L"e");
  EXPECT_FALSE(writer.flushAll());
  EXPECT_EQ(writer.text(CWriter::expFile), L"e\n\n");
}

// The base class returns false for these constructs and leaves out empty; CWriterTXT, for one,
// answers some of them itself.
TEST(WriterLineGroups, TheBaseAnswersNoConstruct) {
  CWriter writer(nullptr, "F", 2, 1);
  std::wstring out;
  EXPECT_FALSE(writer.operatorSymbol(21, out));
  EXPECT_FALSE(writer.declareVariable(L"x", 6, 0, 0));
  EXPECT_FALSE(writer.writeRowsSection(true));
  EXPECT_EQ(out, L"");
}

}  // namespace
