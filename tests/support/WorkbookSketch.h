#pragma once
// Small .xlsx workbooks written at test time with libxlsxwriter: sheets of
// cells given by address and text (a text that starts with "=" is a
// formula, one that reads whole as a number a number, any other a text),
// rows hidden, defined names ("name" of the workbook, "Sheet!name" of a sheet) and
// structured tables over cells written as well.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::test {

struct SketchSheet {
  using Cells = std::vector<std::pair<std::string, std::string>>;  // address, text
  SketchSheet(std::string sheetName, Cells sheetCells, std::vector<int> hidden = {})
      : name(std::move(sheetName)), cells(std::move(sheetCells)), hiddenRows(std::move(hidden)) {}

  std::string name;
  Cells cells;
  std::vector<int> hiddenRows;  // from 1
};

struct SketchTable {
  std::string sheet;
  std::string range;  // header row included, e.g. "A1:B4"
  std::string name;
  std::vector<std::string> columns;
};

struct WorkbookSketch {
  std::vector<SketchSheet> sheets;
  std::vector<std::pair<std::string, std::string>> names;  // name, formula
  std::vector<SketchTable> tables;
};

// Writes the workbook at path; fails the calling test on any error.
void writeWorkbook(const std::filesystem::path& path, const WorkbookSketch& sketch);

}  // namespace kelvo::test
