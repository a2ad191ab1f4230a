#pragma once
// Frames as the engines need them: numbers column by column, class labels
// as indices of the classes in order of first appearance.

#include "platform/pellum/DataFrame.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Vexaro {

struct NumericRows {
  std::size_t rows = 0;
  std::size_t cols = 0;
  std::vector<double> values;  // column-major: column 0's rows first
  double at(std::size_t row, std::size_t col) const { return values[col * rows + row]; }
};

// Every column must be numeric (integers or numbers) and every value finite;
// an empty frame throws. what names the data in messages.
NumericRows numericRows(const DataFrame& frame, const std::string& what);
// The same columns and checks without copying the number columns: they are
// read where the frame keeps them, so the frame must outlive the result;
// integer columns are converted.
struct NumericColumns {
  std::size_t rows = 0;
  std::vector<const double*> columns;          // each rows long
  std::vector<std::vector<double>> converted;  // the integer columns' numbers
};
NumericColumns numericColumns(const DataFrame& frame, const std::string& what);
// The values of a numeric column, all finite.
std::vector<double> numericValues(const DataFrameColumn& column, const std::string& what);

struct ClassLabels {
  StringVector classes;          // in order of first appearance
  std::vector<int> indices;      // per row, into classes
};

// The texts of a column as class labels; empty elements throw.
ClassLabels classLabels(const DataFrameColumn& column);

// The values of a numeric column with NaN for every empty or non-finite
// element; a text column throws.
std::vector<double> numericValuesWithGaps(const DataFrameColumn& column, const std::string& what);
// The column is numbers or integers.
bool isNumericColumn(const DataFrameColumn& column);

// The given rows of frame, in the given order (a row may repeat), with the
// column types, empty elements, row names and the frame's name kept.
DataFrame frameRows(const DataFrame& frame, const std::vector<std::size_t>& rows);

// The mask itself when it flags an element, else an empty mask (a column
// without empty elements).
std::vector<bool> compactEmptyMask(std::vector<bool> mask);
// A number column whose NaN values are empty elements.
DataFrameColumn numberColumnWithGaps(const WString& name, std::vector<double> values);

// A frame of one number column.
DataFrame numberColumnFrame(const WString& name, std::vector<double> values);
// frame with number columns appended, each a name and its values.
DataFrame withNumberColumns(
    DataFrame frame, std::initializer_list<std::pair<const wchar_t*, std::vector<double>>> columns);
// A frame of one text column.
DataFrame textColumnFrame(const WString& name, StringVector values);
// A frame of one integer column.
DataFrame integerColumnFrame(const WString& name, std::vector<int> values);
// The "predictions" frame of a classifier: per row of class scores (one a
// class, in the classes' order), the class of the largest (the first of
// equals).
DataFrame mostLikelyClassFrame(const StringVector& classes,
                               const std::vector<std::vector<double>>& rows);
// A number column per class, named by it, of the rows' scores.
DataFrame classScoreFrame(const StringVector& classes,
                          const std::vector<std::vector<double>>& rows);

}  // namespace Vexaro
