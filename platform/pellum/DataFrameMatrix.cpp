// The frame's matrix forms: built from, extended by and handed out as a matrix.
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Matrix.h"

namespace Vexaro {

DataFrame::DataFrame(const Matrix& matrix) {
  append(matrix);
  setName(matrix.getName());
}

DataFrame& DataFrame::append(const Matrix& matrix) { return insert(columns_.size(), matrix); }

DataFrame& DataFrame::insert(std::size_t position, const Matrix& matrix) {
  std::vector<DataFrameColumn> columns;
  for (int c = 0; c < matrix.getNumCols(); ++c)
    columns.emplace_back(L"", matrix(Util::all, c).toDoubleVector());
  return insertColumns(position, std::move(columns));
}

Matrix DataFrame::toMatrix() const { return Matrix(*this); }

Vector DataFrame::toDoubleVector() const { return toMatrix().getAsDoubleVector(); }

}  // namespace Vexaro
