#pragma once
// The numbers of sheet columns as the ranges within one column read them: a
// span of a column's rows, read from the host once, whose numbers the
// ranges lying in it hold as views (ValueArray) rather than as copies; and
// which of its cells are no plain number (a formula, a blank, a text, a
// boolean, an error, a cell of a spill), so that a range holding one of
// them is read cell by cell instead. A span that a range outgrows is read
// anew at twice its rows or more: ranges that grow a row at a time read
// each cell of the column a few times in all.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kelvo {

class SheetColumnNumbers {
 public:
  struct Span {
    std::int32_t firstRow = 0;  // from 1
    std::int32_t rows = 0;
    std::shared_ptr<double[]> numbers;  // of the plain-number cells; 0 for the others
    // Of each row, the cells above it in the span that are no plain number
    // (rows + 1 counts: the last one of the whole span); empty, with no
    // numbers, for a span without a plain number (a column of formulas).
    std::vector<std::int32_t> othersAbove;

    bool holds(std::int32_t first, std::int32_t last) const {
      return first >= firstRow && last < firstRow + rows;
    }
    // Whether rows first..last, which the span holds, are all plain numbers.
    bool allNumbers(std::int32_t first, std::int32_t last) const {
      return !othersAbove.empty() &&
             othersAbove[static_cast<std::size_t>(last + 1 - firstRow)] ==
                 othersAbove[static_cast<std::size_t>(first - firstRow)];
    }
    const double* at(std::int32_t row) const { return numbers.get() + (row - firstRow); }
  };

  // The span of the sheet's column that holds rows first..last, or null.
  const Span* find(std::int32_t sheet, std::int32_t column, std::int32_t first,
                   std::int32_t last) const;
  // The rows to read for rows first..last of the column, when no span holds
  // them: those rows and the ones the column's span has, and at least twice
  // as many rows as that span, as far as lastRow (the sheet's last used row).
  std::pair<std::int32_t, std::int32_t> rowsToRead(std::int32_t sheet, std::int32_t column,
                                                   std::int32_t first, std::int32_t last,
                                                   std::int32_t lastRow) const;
  // Keeps the span read for the column in place of the one it had (ranges
  // that hold views of that one keep its numbers).
  const Span& keep(std::int32_t sheet, std::int32_t column, Span span);

 private:
  std::map<std::pair<std::int32_t, std::int32_t>, Span> spans_;  // by sheet, column
};

}  // namespace kelvo
