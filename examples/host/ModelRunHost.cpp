/*
 * Receives the interpreter's calls during a model run and writes the values they carry to a stream
 * as text lines. runModel creates the host, gives it to a RunDriver and lets the driver call back;
 * the data callbacks turn cells or numbers into a Value, which valueText formats, and printLine
 * writes it as UTF-8. Output therefore appears while the run goes on, in call order. A reported
 * error is held in errorLine_ instead, and runModel prints it after the driver has returned
 * failure.
 */
#include "examples/host/ModelRunHost.h"

#include "examples/host/HostOutput.h"
#include "kelvomod/engine/RunDriver.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace kelvo::host {
namespace {

// Cells of either numeric type are stored as plain numbers, and a boolean cell is true for a
// number other than 0. The types without a case of their own release the value.
void storeVariantCell(const VariantCell& cell, Value& v) {
  switch (cell.type) {
    case VariantCell::Type::boolean:
      v.setBoolean(cell.number != 0 ? 1 : 0);
      break;
    case VariantCell::Type::integer:
    case VariantCell::Type::number:
      v.setNumber(cell.number);
      break;
    case VariantCell::Type::error: {
      const double n = cell.number;
      // Converting a double outside the target's range to an integer is undefined, so the range is
      // tested first. NaN fails both comparisons and, like a number out of range, is passed on as
      // 0.
      const bool fits = n >= std::numeric_limits<std::int32_t>::min() &&
                        n <= std::numeric_limits<std::int32_t>::max();
      v.setError(static_cast<ErrorValueCode>(
          fromWorksheetErrorValue(fits ? static_cast<std::int32_t>(n) : 0)));
      break;
    }
    case VariantCell::Type::text:
      // A text cell may carry a null pointer, which becomes an empty string.
      v.setString(cell.text ? *cell.text : std::wstring());
      break;
    default:
      v.release();
      break;
  }
}

// One cell as a scalar, more as an array (short rows padded with empty
// cells).
void cellsIntoValue(const CellTable& rows, Value& v) {
  // The widest row sets the column count: rows of 3 and 1 cells make a 2 by 3 array, and the last
  // two places of the second row are not written by the loop below.
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  if (rows.size() == 1 && columns == 1) {
    storeVariantCell(rows[0][0], v);
    return;
  }
  // With no rows, no columns or a failed makeArray, no cell is stored and the caller still prints
  // the name's line.
  if (rows.empty() || columns == 0 ||
      !v.makeArray(static_cast<std::int32_t>(rows.size()), static_cast<std::int32_t>(columns)))
    return;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      storeVariantCell(rows[r][c],
                       v.array->at(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)));
}

}  // namespace

void ModelRunHost::printLine(const std::wstring& line) { out_ << toUtf8(line) << '\n'; }

void ModelRunHost::printCells(const std::wstring& name, const CellTable& rows) {
  Value v;
  cellsIntoValue(rows, v);
  printLine(name + L" = " + valueText(v));
}

void ModelRunHost::printNumbers(const std::wstring& name, const NumberProperties& numbers) {
  // Sorting a copy makes the output independent of the container's own order, so that the lines of
  // two runs can be compared.
  std::vector<std::pair<std::wstring, double>> sorted(numbers.begin(), numbers.end());
  std::sort(sorted.begin(), sorted.end());
  Value v;
  for (const auto& [key, number] : sorted) {
    v.setNumber(number);
    printLine(name + L"." + key + L" = " + valueText(v));
  }
}

void ModelRunHost::setParseError(std::int32_t, std::int32_t, std::int32_t errorCode, std::int32_t,
                                 const std::wstring& location, const std::wstring& message) {
  // The message is the table's text with " [detail]" appended: the detail
  // is kept, the decoration dropped.
  errorLine_ =
      L"error " + std::to_wstring(errorCode) + L": " + plainReportedMessage(errorCode, message);
  if (!location.empty()) errorLine_ += L" at " + location;
}

void ModelRunHost::addBoundData(std::int32_t, const wchar_t* name,
                                const std::vector<std::int32_t>& firstCell,
                                const std::vector<std::int32_t>& lastCell,
                                const std::vector<double>& values, const TextList&,
                                const std::wstring&) {
  // The corners are row and column pairs, both inclusive: first {2, 1} and last {4, 2} give 3 rows
  // and 2 columns. The subtraction is done in 64 bits because the difference of two 32-bit numbers
  // may not fit in 32. A corner without exactly two numbers gives a size of 0.
  const std::int64_t rows = firstCell.size() == 2 && lastCell.size() == 2
                                ? std::int64_t{lastCell[0]} - firstCell[0] + 1
                                : 0;
  const std::int64_t columns = firstCell.size() == 2 && lastCell.size() == 2
                                   ? std::int64_t{lastCell[1]} - firstCell[1] + 1
                                   : 0;
  Value v;
  // A single cell takes the first value even if more were handed over. A larger block needs
  // exactly one value per cell; otherwise v is left as constructed and the line is printed with
  // that.
  if (rows == 1 && columns == 1 && !values.empty()) {
    v.setNumber(values[0]);
  } else if (rows > 0 && columns > 0 &&
             static_cast<std::uint64_t>(rows * columns) == values.size() &&
             rows <= std::numeric_limits<std::int32_t>::max() &&
             columns <= std::numeric_limits<std::int16_t>::max() &&
             v.makeArray(static_cast<std::int32_t>(rows), static_cast<std::int32_t>(columns))) {
    // Values are laid out row by row: in a block of 3 rows and 2 columns, values[2] goes to the
    // first column of the second row.
    std::size_t next = 0;
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < columns; ++c) v.array->at(r, c).setNumber(values[next++]);
  }
  printLine(std::wstring(name ? name : L"") + L" = " + valueText(v));
}

// Prints nothing, as do the other empty overrides below; the run's output is limited to values and
// number properties.
void ModelRunHost::setModelHeader(const std::wstring&, const std::wstring&, const std::wstring&,
                                  const std::wstring&, const std::wstring&, double) {}

void ModelRunHost::addDataSource(const DataSourceRecord& record, const TextProperties&,
                                 const NumberProperties& numberProperties, const TextList&,
                                 const TextList&) {
  printNumbers(record.name, numberProperties);
}

void ModelRunHost::addDatasetText(const DatasetRecord&, std::uint8_t, const TextProperties&,
                                  const NumberProperties&, const std::wstring&, const TextList&,
                                  const TextList&, const TextList&, const TextList&,
                                  const TextList&) {}

void ModelRunHost::addDataset(const DatasetRecord& record, std::uint8_t, const TextProperties&,
                              const NumberProperties& numberProperties, const CellTable& valueRows,
                              const TextList&, const TextList&, const TextList&, const TextList&,
                              const TextList&) {
  // The cells come before the number properties, and both use the record's name, so a dataset's
  // lines stay together under one prefix.
  printCells(record.name, valueRows);
  printNumbers(record.name, numberProperties);
}

void ModelRunHost::addModel(const FittedModelRecord& record, const TextProperties&,
                            const NumberProperties& numberProperties, const std::wstring&) {
  printNumbers(record.name, numberProperties);
}

void ModelRunHost::addEstimator(const EstimatorRecord& record, const TextProperties&,
                                const NumberProperties& numberProperties, const std::wstring&,
                                const std::wstring&, const std::wstring&) {
  printNumbers(record.name, numberProperties);
}

void ModelRunHost::addEstimatorTables(const EstimatorRecord&, const TextProperties&,
                                      const NumberProperties&, const NumberMap&, const NumberMap&,
                                      const std::vector<std::int32_t>&, const std::vector<double>&,
                                      const TextList&, const TextList&, const TextList&) {}

void ModelRunHost::addEstimatorTerms(const EstimatorRecord&, const NumberMap&, const TextList&,
                                     const TextList&, const TextList&, const TextList&,
                                     const TextList&, const TextList&, const TextRows&,
                                     const TextRows&) {}

void ModelRunHost::addAction(const ActionRecord& record, const TextProperties&,
                             const NumberProperties& numberProperties, const std::wstring&,
                             const TextRows&, const std::wstring&) {
  printNumbers(record.name, numberProperties);
}

// The host has no frames to offer, so the out parameter is set to null explicitly and the caller
// never reads an unset pointer.
void ModelRunHost::getDataFrame(const wchar_t*, Vexaro::DataFrame*& frame) { frame = nullptr; }

void ModelRunHost::addInlineData(const wchar_t* name, const wchar_t*, const CellTable& valueRows,
                                 const TextProperties&) {
  // A null name is printed as an empty one, since building a std::wstring from a null pointer is
  // undefined.
  printCells(name ? name : L"", valueRows);
}

void ModelRunHost::getParentData(const wchar_t*, Vexaro::DataFrame*& frame) { frame = nullptr; }

bool runModel(const char* path, const wchar_t* text, std::ostream& out) {
  // The driver keeps working with the host's address, so the host is declared first and is
  // destroyed last.
  ModelRunHost host(out);
  RunDriver driver(&host);
  const bool ran = driver.run(path, text);
  // An error that was reported during a run that still succeeds is not printed.
  if (!ran) {
    const std::wstring& line = host.errorLine();
    out << (line.empty() ? std::string("error: the model run failed") : toUtf8(line)) << '\n';
  }
  // Flushed on success and on failure, so the lines have left the stream's buffer before the
  // caller acts on the result.
  out.flush();
  return ran;
}

}  // namespace kelvo::host
