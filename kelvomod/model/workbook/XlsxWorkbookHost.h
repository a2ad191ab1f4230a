#pragma once
// A workbook host over an .xlsx file, read whole by the data library's
// workbook reader: the file is book 1, the active book; its sheets, the
// cells' values and formula texts (without the file's marks of newer
// functions, FunctionPrefixes.h; spans of sheets written out, SheetSpans.h;
// whole rows as ranges, WholeRows.h),
// the defined names of either scope and
// the used ranges come from the file. The host evaluates nothing, opens no
// other workbook (an external reference stays unresolved, so no link is
// ever fetched), and has no pivot tables; its row flags mark the rows a
// sheet hides. An array formula of the file is an array block of its range,
// a dynamic-array formula the anchor of a spill over the range the file
// gives it (the spill's cells then calculated anew from the anchor's).

#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/model/workbook/HostSheetCells.h"
#include "kelvomod/model/workbook/WorkbookHost.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class XlsxWorkbookHost : public WorkbookHost {
 public:
  struct Sheet {
    std::wstring name;
    bool isWorksheet = true;
    HostSheetCells cells;  // formula texts with their leading "="
    HostRect used;                   // firstRow 0: no cells
    // The cells whose formula text is no formula (CWorkbookModel::
    // isFormulaText: "=" and blanks alone, or nothing), and those whose
    // formula may call a data table (CWorkbookModel::mayCallDataTable),
    // each in the sheet's order: almost always none, so that a cell's
    // formula index tells what its formula is without the text being read.
    std::vector<Vexaro::Xlsx::CellPosition> textsNotFormulas;
    std::vector<Vexaro::Xlsx::CellPosition> textsMayCallDataTable;

    // What the cell's formula is.
    HostFormulaKind formulaKind(const HostSheetCells::Cell& cell) const;
    // Notes what the cell's formula text, given it now, is.
    void noteFormulaText(Vexaro::Xlsx::CellPosition position, const std::wstring& formula);
  };

  // Reads the workbook at path; throws Vexaro::Exception naming the file.
  explicit XlsxWorkbookHost(const std::wstring& path);
  // The workbook at path, opened already as workbook.
  XlsxWorkbookHost(const std::wstring& path, const Vexaro::Xlsx::Workbook& workbook);

  // Gives model the record of the book (its sheets with their used ranges
  // and its structured tables) and the book's calculation settings; the
  // first sheet is the active one.
  void attachTo(CWorkbookModel& model) const;

  // The sheet (from 1) of book 0 or 1, or null.
  const Sheet* sheetAt(std::int32_t book, std::int32_t sheet) const;
  // The cell (row and column from 1) of a sheet, or null.
  const HostSheetCells::Cell* cellAt(std::int32_t sheet, std::int32_t row,
                                     std::int32_t column) const;
  // Gives the cell (row and column from 1) of a worksheet the formula (with
  // its "="), the cell made when it is blank, so that the ranges that hold
  // it read it as a formula cell. Before attachTo.
  void setFormula(std::int32_t sheet, std::int32_t row, std::int32_t column,
                  const std::wstring& formula);

  bool openWorkbook(const std::wstring& path) override;
  bool getSheetRange(std::int32_t book, std::int32_t sheet, const std::wstring& text,
                     std::unique_ptr<WorkbookHostRange>& range) override;
  bool getRangeByText(const std::wstring& text, std::unique_ptr<WorkbookHostRange>& range) override;
  bool getRangeByRect(std::int32_t book, std::int32_t sheet, std::int32_t firstColumn,
                      std::int32_t firstRow, std::int32_t lastColumn, std::int32_t lastRow,
                      std::unique_ptr<WorkbookHostRange>& range) override;
  // Straight from the sheet's cells, without a range.
  bool readCell(std::int32_t book, std::int32_t sheet, std::int32_t row, std::int32_t column,
                HostCellRead& cell) override;
  bool evaluate(const std::wstring& text, InlineCell& cell, InlineGrid& grid) override;
  bool getBookName(std::int32_t book, std::wstring& name, std::wstring& second) override;
  bool getNameFormula(std::int32_t book, const std::wstring& name, std::wstring& formula) override;
  bool getSheetCount(std::int32_t book, std::int32_t& count) override;
  bool getSheetName(std::int32_t book, std::int32_t sheet, std::wstring& name) override;
  bool getSheetFlag(std::int32_t book, std::int32_t sheet, std::uint8_t& flag) override;
  bool getSheetType(std::int32_t book, std::int32_t sheet, std::int32_t& type) override;
  bool getSheetNameFormula(std::int32_t book, std::int32_t sheet, const std::wstring& name,
                           std::wstring& formula) override;
  bool getUsedRange(std::int32_t book, std::int32_t sheet, HostRect& rect) override;
  bool getPivotName(const HostRect& rect, std::wstring& name) override;
  bool getPivotRanges(const HostRect& rect, std::unique_ptr<WorkbookHostRange>& rowLabels,
                      std::unique_ptr<WorkbookHostRange>& columnLabels,
                      std::unique_ptr<WorkbookHostRange>& dataBody,
                      std::unique_ptr<WorkbookHostRange>& wholeTable) override;
  bool getPivotFields(const HostRect& rect, std::vector<std::wstring>& columnFields,
                      std::vector<std::wstring>& rowFields) override;
  bool getPivotItems(const HostRect& rect, std::int32_t columnFieldCount,
                     std::vector<std::vector<std::wstring>>& columnItems,
                     std::int32_t rowFieldCount,
                     std::vector<std::vector<std::wstring>>& rowItems) override;

 private:
  // Takes the workbook's sheets, their cells read one by one into the
  // host's own (HostSheetCells.h), names, tables and settings.
  void take(const std::wstring& path, const Vexaro::Xlsx::Workbook& workbook);
  // The rectangle of "Sheet!A1:B2" ('quoted' sheet names included) or of a
  // workbook-scope name standing for one.
  std::optional<HostRect> locate(const std::wstring& text) const;
  // The formula of the name of that scope (-1: the workbook), or null.
  const std::wstring* nameFormula(std::int32_t scope, const std::wstring& name) const;

  std::wstring bookName_;
  std::vector<Sheet> sheets_;  // sheet i is entry i - 1
  std::vector<Vexaro::Xlsx::DefinedName> names_;
  std::vector<Vexaro::Xlsx::Table> tables_;
  Vexaro::Xlsx::CalculationSettings calculation_;
};

}  // namespace kelvo
