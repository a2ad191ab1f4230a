/*
 * Checks the exported functions for data frames, their columns, rows, elements and lists, above
 * all who owns a returned pointer and what a failed call leaves behind. Most tests start from
 * sampleFrame(); frameState() turns a frame into text, so that snapshots taken before and after a
 * call can be compared. New objects are released through the matching CSharp_delete function,
 * while borrowed ones are recognised by repeated calls giving the same address. Errors show in
 * reports(), which keeps exceptions and null arguments in separate lists.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/DataFramesExports.h"
#include "bindings/csharp/generated/StringsAndVectorsExports.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// The entry that a null text argument leaves in the argumentNull list. It names the C++ parameter
// type, not the function called.
constexpr const char* kFrameTextIsNull = "Vexaro::WString const & type is null";

// Three rows r1..r3; columns a (integers), b (numbers), c (texts); a is an index column.
Vexaro::DataFrame sampleFrame() {
  Vexaro::DataFrame frame(Vexaro::WString(L"sample"));
  // The order of the appends fixes the type codes tested later: column 0 is int (1), column 1
  // double (2) and column 2 string (3).
  frame.append(Vexaro::IntVector{1, 2, 3})
      .append(Vexaro::Vector{0.5, 1.5, 2.5})
      .append(Vexaro::StringVector{L"x", L"y", L"z"});
  // The index column is chosen by name, so the columns must have their names first.
  frame.setColNames({L"a", L"b", L"c"})
      .setRowNames({L"r1", L"r2", L"r3"})
      .setIndexedColNames({L"a"});
  return frame;
}

// Everything a frame shows: name, row and column names, types, cells and index columns.
std::wstring frameState(const Vexaro::DataFrame& frame) {
  // Joining all parts into one text lets a single comparison catch a change in any of them,
  // including type changes that leave the printed cells alike.
  return frame.getName() + L"|" + frame.toString() + L"|" + frame.getTypeNames().toString() + L"|" +
         frame.getIndexedColNames().toString();
}

}  // namespace

class DataFramesExports : public RecordingCallbacks {};

TEST_F(DataFramesExports, AssignElementReplacesTheWholeFrameWhateverTheIndex) {
  Vexaro::DataFrame frame = sampleFrame();
  Vexaro::DataFrame other(Vexaro::WString(L"other"));
  other.append(Vexaro::StringVector{L"only"});
  // The index has no effect: 99 replaces the frame's name, columns and rows just as 0 would.
  CSharp_Vexaro_DataFrame_assign_element(&frame, 99, &other);
  EXPECT_EQ(frameState(frame), frameState(other));
  // A null source is reported before anything is assigned, so the frame keeps the content of the
  // previous call.
  CSharp_Vexaro_DataFrame_assign_element(&frame, 0, nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
  EXPECT_EQ(frameState(frame), frameState(other));
}

TEST_F(DataFramesExports, EveryPartLeavesItsSourceUnchanged) {
  const Vexaro::DataFrame source = sampleFrame();
  const std::wstring before = frameState(source);
  // An exclusion keeps the remaining rows or columns in source order, so r1 and r3, or a and c,
  // are left.
  const Vexaro::Util::Except notR2 = Vexaro::Util::except(Vexaro::StringVector{L"r2"}),
                             notB = Vexaro::Util::except(Vexaro::StringVector{L"b"});
  // The positions, and the names below, ask for the last entry before the first. A part that
  // ignored the requested order would start with r1 or a instead of r3 or c.
  const Vexaro::IntVector rows{2, 0}, cols{2, 0};
  const Vexaro::StringVector rowNames{L"r3", L"r1"}, colNames{L"c", L"a"};
  using Part = std::function<Vexaro::DataFrame*()>;
  // The first letter of each name stands for the row selector and the second for the column
  // selector: a takes all and is passed a plain 0, e an exclusion, i positions, s names. The table
  // holds the fifteen pairs other than all rows with all columns. The expected first row is r1 for
  // a and e, and r3 for i and s; the first column follows the same rule with a and c.
  const struct {
    const char* name;
    Part part;
    std::size_t rows, cols;
    const wchar_t* firstRow;
    const wchar_t* firstCol;
  } parts[] = {
      {"ae", [&] { return CSharp_Vexaro_DataFrame_subdf_ae(&source, 0, &notB); }, 3, 2, L"r1",
       L"a"},
      {"ai", [&] { return CSharp_Vexaro_DataFrame_subdf_ai(&source, 0, &cols); }, 3, 2, L"r1",
       L"c"},
      {"as", [&] { return CSharp_Vexaro_DataFrame_subdf_as(&source, 0, &colNames); }, 3, 2, L"r1",
       L"c"},
      {"ea", [&] { return CSharp_Vexaro_DataFrame_subdf_ea(&source, &notR2, 0); }, 2, 3, L"r1",
       L"a"},
      {"ee", [&] { return CSharp_Vexaro_DataFrame_subdf_ee(&source, &notR2, &notB); }, 2, 2, L"r1",
       L"a"},
      {"ei", [&] { return CSharp_Vexaro_DataFrame_subdf_ei(&source, &notR2, &cols); }, 2, 2, L"r1",
       L"c"},
      {"es", [&] { return CSharp_Vexaro_DataFrame_subdf_es(&source, &notR2, &colNames); }, 2, 2,
       L"r1", L"c"},
      {"ia", [&] { return CSharp_Vexaro_DataFrame_subdf_ia(&source, &rows, 0); }, 2, 3, L"r3",
       L"a"},
      {"ie", [&] { return CSharp_Vexaro_DataFrame_subdf_ie(&source, &rows, &notB); }, 2, 2, L"r3",
       L"a"},
      {"ii", [&] { return CSharp_Vexaro_DataFrame_subdf_ii(&source, &rows, &cols); }, 2, 2, L"r3",
       L"c"},
      {"is", [&] { return CSharp_Vexaro_DataFrame_subdf_is(&source, &rows, &colNames); }, 2, 2,
       L"r3", L"c"},
      {"sa", [&] { return CSharp_Vexaro_DataFrame_subdf_sa(&source, &rowNames, 0); }, 2, 3, L"r3",
       L"a"},
      {"se", [&] { return CSharp_Vexaro_DataFrame_subdf_se(&source, &rowNames, &notB); }, 2, 2,
       L"r3", L"a"},
      {"si", [&] { return CSharp_Vexaro_DataFrame_subdf_si(&source, &rowNames, &cols); }, 2, 2,
       L"r3", L"c"},
      {"ss", [&] { return CSharp_Vexaro_DataFrame_subdf_ss(&source, &rowNames, &colNames); }, 2, 2,
       L"r3", L"c"},
  };
  for (const auto& p : parts) {
    Vexaro::DataFrame* part = p.part();
    ASSERT_NE(part, nullptr) << p.name;
    EXPECT_EQ(part->getNumRows(), p.rows) << p.name;
    EXPECT_EQ(part->getNumCols(), p.cols) << p.name;
    EXPECT_EQ(part->getRowName(0), p.firstRow) << p.name;
    EXPECT_EQ(part->getColName(0), p.firstCol) << p.name;
    // Each selector used here keeps column a, so each part must also keep its role as index
    // column.
    EXPECT_TRUE(part->isIndexColumn(L"a") == part->isColumn(L"a")) << p.name;
    CSharp_delete_Vexaro_DataFrame(part);
    // Compared after the part is deleted, so memory shared between part and source would show up
    // too.
    EXPECT_EQ(frameState(source), before) << p.name;
  }
  // The cells follow their rows: r3 of column b is 2.5.
  Vexaro::DataFrame* part = CSharp_Vexaro_DataFrame_subdf_si(&source, &rowNames, &cols);
  // Row 0 of this part is r3 and its column 1 is a, because the columns were asked for as c, a.
  // The cell is therefore 3.
  EXPECT_EQ((*part)(0, 1).toInt(), 3);
  CSharp_delete_Vexaro_DataFrame(part);

  // Unknown names and positions, and null selectors, row selector first.
  const Vexaro::StringVector unknown{L"nowhere"};
  // Positions count from 0, so 3 is the first one past the three columns.
  const Vexaro::IntVector outside{3};
  EXPECT_EQ(CSharp_Vexaro_DataFrame_subdf_sa(&source, &unknown, 0), nullptr);
  EXPECT_EQ(CSharp_Vexaro_DataFrame_subdf_ai(&source, 0, &outside), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  // Both selectors are null, but only the one for the rows is reported: the first null argument
  // ends the call. The next call passes the rows and gets as far as the columns.
  EXPECT_EQ(CSharp_Vexaro_DataFrame_subdf_ei(&source, nullptr, nullptr), nullptr);
  EXPECT_EQ(CSharp_Vexaro_DataFrame_subdf_si(&source, &rowNames, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::Except const & type is null",
                                      "Vexaro::IntVector const & type is null"}));
  EXPECT_EQ(frameState(source), before);
}

TEST_F(DataFramesExports, ColumnNamesAreBorrowedAndIndexNamesAreNew) {
  Vexaro::DataFrame frame = sampleFrame();
  // The pointer leads to the frame's own list and is not deleted. It is kept to see below whether
  // a rename shows through it.
  Vexaro::StringVector* names = CSharp_Vexaro_DataFrame_iGetColNames(&frame);
  EXPECT_EQ(CSharp_Vexaro_DataFrame_iGetColNames(&frame), names);
  EXPECT_EQ(*names, (Vexaro::StringVector{L"a", L"b", L"c"}));
  // Each call makes another list here, so both results have to be deleted.
  Vexaro::StringVector* indexed = CSharp_Vexaro_DataFrame_iGetIndexedColNames(&frame);
  Vexaro::StringVector* again = CSharp_Vexaro_DataFrame_iGetIndexedColNames(&frame);
  ASSERT_NE(indexed, nullptr);
  EXPECT_NE(indexed, again);
  EXPECT_EQ(*indexed, Vexaro::StringVector{L"a"});
  CSharp_delete_Vexaro_StringVector(indexed);
  CSharp_delete_Vexaro_StringVector(again);
  const Vexaro::WString b(L"b"), beta(L"beta");
  EXPECT_EQ(CSharp_Vexaro_DataFrame_setColName__SWIG_1(&frame, &b, &beta), &frame);
  EXPECT_EQ(names->items()[1], L"beta");  // the borrowed list follows the frame
  EXPECT_EQ(CSharp_Vexaro_DataFrame_getColIndex(&frame, &beta), 1);
  // The old name is gone. The 0 returned with the exception is also the valid index of column a,
  // so only the report tells the two apart.
  EXPECT_EQ(CSharp_Vexaro_DataFrame_getColIndex(&frame, &b), 0);
  EXPECT_EQ(reports().exceptions.size(), 1u);

  Vexaro::DataFrame unnamedRows;
  unnamedRows.append(Vexaro::Vector{1, 2});
  // Rows without names are numbered from 1 as texts. The same address on a second call shows that
  // this list too is borrowed.
  Vexaro::StringVector* rowNames = CSharp_Vexaro_DataFrame_iGetRowNames(&unnamedRows);
  EXPECT_EQ(CSharp_Vexaro_DataFrame_iGetRowNames(&unnamedRows), rowNames);
  EXPECT_EQ(*rowNames, (Vexaro::StringVector{L"1", L"2"}));
}

TEST_F(DataFramesExports, MisshapedAppendsAndInsertsThrowAndChangeNothing) {
  Vexaro::DataFrame frame = sampleFrame();
  const std::wstring before = frameState(frame);
  // The frame has three rows, so two, four and again two values cannot be added.
  const Vexaro::IntVector shortInts{1, 2};
  const Vexaro::Vector longNumbers{1, 2, 3, 4};
  Vexaro::DataFrame twoRows;
  twoRows.append(Vexaro::StringVector{L"p", L"q"});
  // The right length, so that the two calls using it can fail on the position alone: 4 is past the
  // end of three columns and -1 before the start.
  const Vexaro::IntVector fits{7, 8, 9};
  const std::function<Vexaro::DataFrame*()> calls[] = {
      [&] { return CSharp_Vexaro_DataFrame_append__SWIG_0(&frame, &shortInts); },
      [&] { return CSharp_Vexaro_DataFrame_append__SWIG_1(&frame, &longNumbers); },
      [&] { return CSharp_Vexaro_DataFrame_append__SWIG_4(&frame, &twoRows); },
      [&] { return CSharp_Vexaro_DataFrame_insert__SWIG_0(&frame, 0, &shortInts); },
      [&] { return CSharp_Vexaro_DataFrame_insert__SWIG_4(&frame, 1, &twoRows); },
      [&] { return CSharp_Vexaro_DataFrame_insert__SWIG_0(&frame, 4, &fits); },
      [&] { return CSharp_Vexaro_DataFrame_insert__SWIG_0(&frame, -1, &fits); },
  };
  // One exception per call is expected, and the count follows the table when entries are added.
  for (const auto& call : calls) EXPECT_EQ(call(), nullptr);
  EXPECT_EQ(reports().exceptions.size(), std::size(calls));
  EXPECT_EQ(frameState(frame), before);

  // A column that fits goes where it is put; the index column moves along.
  EXPECT_EQ(CSharp_Vexaro_DataFrame_insert__SWIG_0(&frame, 0, &fits), &frame);
  // The new column has no name of its own and is shown as Col1 at the first position. Column a
  // moves from 0 to 1 and stays the index column, since that role follows the column and not the
  // position.
  EXPECT_EQ(frame.getColNames(), (Vexaro::StringVector{L"Col1", L"a", L"b", L"c"}));
  EXPECT_EQ(frame.getIndexedColIndices(), Vexaro::IntVector{1});
  EXPECT_EQ(frame.getRowName(2), L"r3");
}

TEST_F(DataFramesExports, ColumnsRowsAndElementsAreIndependentCopies) {
  Vexaro::DataFrame frame = sampleFrame();
  // The column position is the last argument; the 0 before it selects nothing.
  Vexaro::DataFrameColumn* column = CSharp_Vexaro_DataFrame_column_i(&frame, 0, 1);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(CSharp_Vexaro_DataFrameColumn_getColIndex(column), 1);
  EXPECT_EQ(*CSharp_Vexaro_DataFrameColumn_getRowNames(column),
            (Vexaro::StringVector{L"r1", L"r2", L"r3"}));
  const Vexaro::IntVector replacement{4, 5, 6};
  // Setting integers changes the column's type code from 2 to 1. The frame's own column b keeps 2,
  // which shows that the column is a copy.
  CSharp_Vexaro_DataFrameColumn_set__SWIG_0(column, &replacement);
  EXPECT_EQ(CSharp_Vexaro_DataFrameColumn_getTypeCode(column), 1);
  EXPECT_EQ(frame.getTypeCode(1), 2);
  const Vexaro::IntVector tooShort{1};
  // One value for three rows is refused, and the column still holds 4, 5, 6 afterwards.
  CSharp_Vexaro_DataFrameColumn_set__SWIG_0(column, &tooShort);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  Vexaro::Vector* numbers = CSharp_Vexaro_DataFrameColumn_toDoubleVector(column);
  EXPECT_EQ(*numbers, (Vexaro::Vector{4, 5, 6}));
  CSharp_delete_Vexaro_Vector(numbers);
  CSharp_delete_Vexaro_DataFrameColumn(column);

  const Vexaro::WString r2(L"r2"), c(L"c");
  // Row r2 and column c meet at the text y. The element knows its row name as well, and both texts
  // come back as new objects to be deleted.
  Vexaro::DataFrameElement* element = CSharp_Vexaro_DataFrame_element_ss(&frame, &r2, &c);
  ASSERT_NE(element, nullptr);
  Vexaro::WString* text = CSharp_Vexaro_DataFrameElement_toString(element);
  Vexaro::WString* rowName = CSharp_Vexaro_DataFrameElement_getRowName(element);
  EXPECT_EQ(*text + L"@" + *rowName, L"y@r2");
  CSharp_delete_Vexaro_WString(text);
  CSharp_delete_Vexaro_WString(rowName);
  // The element turns from text into a number, while the frame's cell at row 1, column 2 stays y.
  CSharp_Vexaro_DataFrameElement_set__SWIG_1(element, 2.25);
  EXPECT_EQ(CSharp_Vexaro_DataFrameElement_toDouble(element), 2.25);
  EXPECT_EQ(frame(1, 2).toString(), L"y");
  CSharp_delete_Vexaro_DataFrameElement(element);

  Vexaro::DataFrameRow* row = CSharp_Vexaro_DataFrame_row_s(&frame, &r2, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(CSharp_Vexaro_DataFrameRow_getRowIndex(row), 1);
  EXPECT_EQ(CSharp_Vexaro_DataFrameRow_getTypeCode__SWIG_1(row, &c), 3);
  // A single row becomes a frame that keeps the row name. Its first cell is 2, the value of a in
  // r2.
  Vexaro::DataFrame* single = CSharp_new_Vexaro_DataFrame__SWIG_2(row);
  EXPECT_EQ(single->getNumRows(), 1u);
  EXPECT_EQ(single->getRowName(0), L"r2");
  EXPECT_EQ((*single)(0, 0).toInt(), 2);
  CSharp_delete_Vexaro_DataFrame(single);
  CSharp_delete_Vexaro_DataFrameRow(row);

  // The base's own list of one frame, through the interface pointer.
  Vexaro::DataFrameColumn* named = CSharp_Vexaro_DataFrame_column_s(&frame, 0, &c);
  // The cast happens in C++, where the compiler adjusts the address if the base part does not sit
  // at the start of the object. Passing the column's own address as an untyped pointer would skip
  // that adjustment.
  Vexaro::DataFrameVector* list = CSharp_Vexaro_DataFrameExportable_toDataFrameVector(
      static_cast<Vexaro::DataFrameExportable*>(named));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].getColNames(), Vexaro::StringVector{L"c"});
  // The list is a separate object from the column it was made from, so each needs its own delete.
  CSharp_delete_Vexaro_DataFrameVector(list);
  CSharp_delete_Vexaro_DataFrameColumn(named);
}

TEST_F(DataFramesExports, FrameListsAddressFramesByPositionAndName) {
  Vexaro::DataFrameVector* frames = CSharp_new_Vexaro_DataFrameVector__SWIG_0();
  const Vexaro::DataFrame sample = sampleFrame();
  CSharp_Vexaro_DataFrameVector_push_back(frames, &sample);
  // Reported and skipped: the list still has one frame at the end.
  CSharp_Vexaro_DataFrameVector_push_back(frames, nullptr);
  const Vexaro::WString name(L"sample"), unknown(L"none");
  EXPECT_EQ(CSharp_Vexaro_DataFrameVector_element__SWIG_1(frames, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            (std::vector<std::string>{"Vexaro::DataFrameVector::value_type const & type is null",
                                      kFrameTextIsNull}));
  Vexaro::DataFrame* byName = CSharp_Vexaro_DataFrameVector_element__SWIG_1(frames, &name);
  // Name and position lead to the same address, so the pointer refers to the frame inside the list
  // and is not deleted.
  EXPECT_EQ(byName, CSharp_Vexaro_DataFrameVector_element__SWIG_0(frames, 0));
  EXPECT_EQ(CSharp_Vexaro_DataFrameVector_element__SWIG_1(frames, &unknown), nullptr);
  // With one frame in the list, position 1 is already past the end.
  EXPECT_EQ(CSharp_Vexaro_DataFrameVector_element__SWIG_0(frames, 1), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  Vexaro::DataFrame replacement(Vexaro::WString(L"replacement"));
  CSharp_Vexaro_DataFrameVector_assign_element__SWIG_1(frames, &name, &replacement);
  // The assignment found its place by the old name and then replaced the whole frame, name
  // included. The old name is therefore gone although the size is still one.
  EXPECT_EQ(CSharp_Vexaro_DataFrameVector_exists(frames, &name), 0u);
  EXPECT_EQ(CSharp_Vexaro_DataFrameVector_size(frames), 1u);
  CSharp_delete_Vexaro_DataFrameVector(frames);
}

TEST_F(DataFramesExports, ColumnTypeNamesAreStaticUtf16Texts) {
  const struct {
    std::int32_t code;
    std::u16string name;
  } codes[] = {{0, u""}, {1, u"int"}, {2, u"double"}, {3, u"string"}, {999, u""}, {-1, u""}};
  for (const auto& c : codes) {
    const char16_t* name = CSharp_Vexaro_ColumnType_getTypeName(c.code);
    ASSERT_NE(name, nullptr) << c.code;
    EXPECT_EQ(std::u16string(name), c.name) << c.code;
    // The same address on a second call means the text is kept for good and the caller has nothing
    // to free.
    EXPECT_EQ(CSharp_Vexaro_ColumnType_getTypeName(c.code), name) << c.code;
  }
}

TEST_F(DataFramesExports, JsonFormsReadBackAndBadTextsChangeNothing) {
  Vexaro::DataFrame frame = sampleFrame();
  Vexaro::WString* json = CSharp_Vexaro_DataFrame_iToJson__SWIG_1(&frame);
  ASSERT_NE(json, nullptr);
  // Searching backwards from position 0 can only match at the start, so this checks the beginning
  // of the text without fixing the rest.
  EXPECT_EQ(json->rfind(L"{\"objectType\":\"dataFrame\",\"name\":\"sample\",\"order\":\"col\",", 0),
            0u);
  // The target is named sample beforehand, so the comparison below does not show whether reading
  // sets the name.
  Vexaro::DataFrame read(Vexaro::WString(L"sample"));
  CSharp_Vexaro_DataFrame_iFromJsonString__SWIG_1(&read, json);
  EXPECT_EQ(read.toJson(), *json);  // names, types and cells come back
  CSharp_delete_Vexaro_WString(json);

  // The flag 1 puts the column names in front as a first row; 0 gives the cells only. Both forms
  // are written row by row.
  const struct {
    std::uint32_t flag;
    const wchar_t* json;
  } arrays[] = {{0, L"[[1,0.5,\"x\"],[2,1.5,\"y\"],[3,2.5,\"z\"]]"},
                {1, L"[[\"a\",\"b\",\"c\"],[1,0.5,\"x\"],[2,1.5,\"y\"],[3,2.5,\"z\"]]"}};
  for (const auto& a : arrays) {
    Vexaro::WString* rows = CSharp_Vexaro_DataFrame_iToJsonArray(&frame, a.flag);
    EXPECT_EQ(*rows, a.json);
    CSharp_delete_Vexaro_WString(rows);
  }
  Vexaro::WString* texts = CSharp_Vexaro_DataFrame_toJsonCoerce(&frame, 1);
  // Coerced to text, the number 1 becomes "1". The data run by column, so the first inner array is
  // column a over all three rows.
  EXPECT_NE(texts->find(L"\"data\":[[\"1\",\"2\",\"3\"],"), Vexaro::WString::npos);
  CSharp_delete_Vexaro_WString(texts);

  kelvo::test::TempDirectory folder;
  // The folder object has to outlive the save and the load, which both work on a file inside it.
  const Vexaro::WString path = folder.path().wstring() + L"/frame.json";
  CSharp_Vexaro_DataFrame_save(&frame, &path);
  Vexaro::DataFrame loaded(Vexaro::WString(L"sample"));
  CSharp_Vexaro_DataFrame_load(&loaded, &path);
  EXPECT_EQ(loaded.toJson(), read.toJson());
  EXPECT_TRUE(reports().exceptions.empty());

  const std::wstring before = frameState(loaded);
  // Two ways to fail: a text that breaks off after its first key, and a file that was not written.
  // Neither may alter the frame already loaded.
  const Vexaro::WString broken(L"{\"objectType\": "),
      missing = folder.path().wstring() + L"/none.json";
  CSharp_Vexaro_DataFrame_iFromJsonString__SWIG_1(&loaded, &broken);
  CSharp_Vexaro_DataFrame_load(&loaded, &missing);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  EXPECT_EQ(frameState(loaded), before);
}

TEST_F(DataFramesExports, FrameListsReadBackTheirJsonForms) {
  Vexaro::DataFrameVector frames;
  frames.setName(L"list");
  // Two frames share one name on purpose, so the count of four below also shows that reading does
  // not merge them.
  frames.push_back(sampleFrame());
  frames.push_back(sampleFrame());
  Vexaro::DataFrame third(Vexaro::WString(L"third"));
  third.append(Vexaro::IntVector{7});
  frames.push_back(third);
  // A frame without columns has to survive the round trip as well.
  frames.push_back(Vexaro::DataFrame(Vexaro::WString(L"empty")));
  Vexaro::WString* json = CSharp_Vexaro_DataFrameVector_toJson(&frames);
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(json->rfind(L"{\"objectType\":\"dataFrameVector\",\"name\":\"list\",\"frames\":[{", 0),
            0u);
  Vexaro::DataFrameVector read;
  read.setName(L"kept");
  CSharp_Vexaro_DataFrameVector_fromJsonString(&read, json);
  CSharp_delete_Vexaro_WString(json);
  ASSERT_EQ(read.size(), 4u);
  // The text carries the name list, but the reading object keeps its own name and takes only the
  // frames.
  EXPECT_EQ(read.getName(), L"kept");
  EXPECT_TRUE(read[L"empty"].empty());
  EXPECT_EQ(read[2].getName(), L"third");
  EXPECT_EQ(read[L"sample"].toJson(), frames[0].toJson());

  // The frames of a document keyed by their names.
  const Vexaro::WString keyed(L"{\"data\": {\"b\": {\"data\": [[1]]}, \"a\": {\"data\": [[2]]}}}");
  // The four frames read before are replaced, not added to. Each key turns into the name of its
  // frame, so b holds the cell 1.
  CSharp_Vexaro_DataFrameVector_fromJsonString(&read, &keyed);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[L"b"](0, 0).toInt(), 1);

  Vexaro::WString* array = CSharp_Vexaro_DataFrameVector_toJsonVectorString(&frames);
  Vexaro::DataFrameVector fromArray;
  CSharp_Vexaro_DataFrameVector_fromJsonString(&fromArray, array);
  CSharp_delete_Vexaro_WString(array);
  ASSERT_EQ(fromArray.size(), 4u);
  // The plain array form has no list around it, yet the names of the single frames are still in
  // it.
  EXPECT_EQ(fromArray[2].getName(), L"third");
  EXPECT_EQ(fromArray[2](0, 0).toInt(), 7);

  // The text is valid JSON, but a number cannot be read as frames. The failure leaves the four
  // frames in place.
  const Vexaro::WString notFrames(L"{\"data\": 3}");
  CSharp_Vexaro_DataFrameVector_fromJsonString(&fromArray, &notFrames);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  EXPECT_EQ(fromArray.size(), 4u);
}
