/*
 * Writes a sketch to an .xlsx file through libxlsxwriter. Sheets and their cells go first, because
 * tables look up their sheet by name; defined names follow, and closing the workbook is what
 * produces the file. Library errors are reported as test failures naming the cell, row, table or
 * name concerned.
 */
#include "support/WorkbookSketch.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <memory>

namespace kelvo::test {
namespace {

void writeCell(lxw_worksheet* sheet, const std::string& address, const std::string& text) {
  const lxw_row_t row = lxw_name_to_row(address.c_str());
  const lxw_col_t column = lxw_name_to_col(address.c_str());
  char* end = nullptr;
  // A text counts as a number only if strtod uses all of it: "1.5" does, "1.5 kg" stays a text.
  // Formulas are recognised first, by their "=".
  const double number = std::strtod(text.c_str(), &end);
  lxw_error error = LXW_NO_ERROR;
  if (!text.empty() && text[0] == '=')
    error = worksheet_write_formula(sheet, row, column, text.c_str(), nullptr);
  else if (!text.empty() && end == text.c_str() + text.size())
    error = worksheet_write_number(sheet, row, column, number, nullptr);
  else
    error = worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
  EXPECT_EQ(error, LXW_NO_ERROR) << address << ": " << text;
}

void addTable(lxw_workbook* book, const SketchTable& table) {
  lxw_worksheet* sheet = workbook_get_worksheet_by_name(book, table.sheet.c_str());
  ASSERT_NE(sheet, nullptr) << table.sheet;
  // Sized up front and never grown, so the pointers collected below stay valid until the library
  // call.
  std::vector<lxw_table_column> columns(table.columns.size());
  std::vector<lxw_table_column*> pointers;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    columns[c].header = const_cast<char*>(table.columns[c].c_str());
    pointers.push_back(&columns[c]);
  }
  // The library finds the end of the column list by this null pointer.
  pointers.push_back(nullptr);
  lxw_table_options options{};
  options.name = const_cast<char*>(table.name.c_str());
  options.columns = pointers.data();
  const char* range = table.range.c_str();
  EXPECT_EQ(worksheet_add_table(sheet, lxw_name_to_row(range), lxw_name_to_col(range),
                                lxw_name_to_row_2(range), lxw_name_to_col_2(range), &options),
            LXW_NO_ERROR)
      << table.name;
}

}  // namespace

void writeWorkbook(const std::filesystem::path& path, const WorkbookSketch& sketch) {
  lxw_workbook* book = workbook_new(path.c_str());
  ASSERT_NE(book, nullptr) << path;
  for (const SketchSheet& s : sketch.sheets) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, s.name.c_str());
    ASSERT_NE(sheet, nullptr) << s.name;
    for (const auto& [address, text] : s.cells) writeCell(sheet, address, text);
    for (const int row : s.hiddenRows) {
      lxw_row_col_options hidden{};
      hidden.hidden = 1;
      // Sketch rows count from 1, library rows from 0, so hidden row 5 is passed as 4.
      EXPECT_EQ(worksheet_set_row_opt(sheet, static_cast<lxw_row_t>(row - 1), LXW_DEF_ROW_HEIGHT,
                                      nullptr, &hidden),
                LXW_NO_ERROR)
          << s.name << " row " << row;
    }
  }
  for (const SketchTable& table : sketch.tables) addTable(book, table);
  for (const auto& [name, formula] : sketch.names)
    EXPECT_EQ(workbook_define_name(book, name.c_str(), formula.c_str()), LXW_NO_ERROR) << name;
  // Closing writes the file and frees the workbook, so book must not be used afterwards.
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR) << path;
}

}  // namespace kelvo::test
