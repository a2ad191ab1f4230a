/*
 * Filters a frame by copying the wanted columns into a new one, which then replaces it.
 */
#include "dagkelvo/results/IndexAndNamedColumns.h"

#include "dagkelvo/results/LocaleCase.h"

namespace DAG::Kelvo {

void keepIndexAndNamedColumns(Corvane::Data::CMemoryDataFrame& frame,
                              const std::wstring& columnName, bool exact) {
  Corvane::Data::CMemoryDataFrame kept(frame.get_Name(), frame.get_NumRows());
  for (std::size_t c = 0; c < frame.get_NumColumns(); ++c) {
    const auto& column = frame.get_Column(c);
    const bool named =
        exact ? column.name == columnName : sameIgnoringCase(column.name, columnName);
    // -1 marks a column that is no index column.
    if (column.primaryIndex == -1 && !named) continue;
    kept.AddColumn(column.name, column.dataType, column.values);
    // The position in kept can differ from c: if column 1 is dropped, column 2 lands at 1.
    kept.set_PrimaryIndex(kept.get_NumColumns() - 1, column.primaryIndex);
  }
  frame = std::move(kept);
}

}  // namespace DAG::Kelvo
