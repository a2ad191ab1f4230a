/*
 * Turns an engine frame into a data-library table and turns tables into JSON values. The frame
 * path walks the columns once, picks a cell conversion from the column's type number and collects
 * the names alongside, so names and columns stay in step. The JSON path has the shared table
 * writers produce text in a local string and then parses that text into a value, so the layout is
 * decided by the writers alone.
 */
#include "dagkelvo/results/TableConversions.h"

#include "dagkelvo/results/DataFrameDocuments.h"
#include "dagkelvo/results/JsonTextWriter.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cwchar>
#include <limits>

namespace DAG::Kelvo {
namespace {

using Corvane::Data::CMemoryDataFrame;
using Corvane::Data::ColumnValues;

constexpr std::int32_t kHasValues = Corvane::Data::DFDataType_HasValues;

// The first rows values of a block of that form; std::bad_variant_access
// when the block has another form, std::out_of_range when it is short.
template <typename T>
const std::vector<T>& block(const ColumnValues& values, std::size_t rows) {
  const auto& typed = std::get<std::vector<T>>(values);
  if (typed.size() < rows) throw std::out_of_range("short column");
  return typed;
}

// The text follows the time zone of the process. The cast is compared with the input to catch a
// time_t too narrow for the value, and wcsftime returns 0 when the result does not fit the buffer;
// both cases end as "nan", as does a failed localtime_r.
Vexaro::WString timeText(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  wchar_t text[32];
  if (static_cast<std::int64_t>(time) != seconds || !localtime_r(&time, &local) ||
      std::wcsftime(text, 32, L"%d.%m.%Y %H:%M:%S", &local) == 0)
    return L"nan";
  return text;
}

// Going through block first guarantees that reading up to rows stays inside the column; a longer
// column is cut at rows.
template <typename T, typename Convert>
Vexaro::StringVector texts(const ColumnValues& values, std::size_t rows, Convert convert) {
  const auto& typed = block<T>(values, rows);
  Vexaro::StringVector column;
  for (std::size_t r = 0; r < rows; ++r) column.push_back(convert(typed[r]));
  return column;
}

// Appends exactly one column for whatever kind it is given, or throws. An unlisted kind still gets
// a full column of "nan", because the caller adds a name after this call and the two counts must
// agree.
void appendColumn(Vexaro::DataFrame& table, std::int32_t kind, const ColumnValues& values,
                  std::size_t rows) {
  if (kind == 1) {
    table.append(texts<std::uint8_t>(values, rows, [](std::uint8_t b) {
      return Vexaro::WString(b == 1 ? L"true" : L"false");
    }));
  } else if (kind >= 2 && kind <= 9) {
    const auto& typed = block<std::int32_t>(values, rows);
    table.append(Vexaro::IntVector(std::vector<std::int32_t>(
        typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(rows))));
  } else if (kind >= 10 && kind <= 12) {
    const auto& typed = block<double>(values, rows);
    std::vector<double> reals(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(rows));
    // Replaces NaNs of differing sign or payload bits with one pattern.
    for (double& v : reals)
      if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
    table.append(Vexaro::Vector(std::move(reals)));
  } else if (kind == 13) {
    table.append(texts<std::optional<std::string>>(values, rows, [](const auto& t) {
      // Each byte widened as it is, without code-page conversion.
      if (!t) return Vexaro::WString(L"nan");
      std::wstring wide;
      // The cast matters where char is signed: byte 0xE9 must widen to 233, not to a negative
      // value turned into some huge character.
      for (const char byte : *t) wide.push_back(static_cast<unsigned char>(byte));
      return Vexaro::WString(std::move(wide));
    }));
  } else if (kind == 14) {
    table.append(texts<std::optional<std::wstring>>(
        values, rows, [](const auto& t) { return Vexaro::WString(t ? *t : L"nan"); }));
  } else if (kind == 17) {
    table.append(texts<std::int64_t>(values, rows, timeText));
  } else {
    table.append(Vexaro::StringVector(rows, Vexaro::WString(L"nan")));
  }
}

}  // namespace

Vexaro::DataFrame memoryFrameToDataFrame(const CMemoryDataFrame& frame) {
  try {
    Vexaro::DataFrame table;
    const std::size_t rows = frame.get_NumRows();
    Vexaro::StringVector names;
    for (std::size_t c = 0; c < frame.get_NumColumns(); ++c) {
      const std::int32_t type = frame.get_ColumnDataType(c);
      // Skips before both the append and the name, so a column without values leaves no gap
      // between the two lists.
      if (!(type & kHasValues)) continue;
      // The low five bits hold the kind; higher bits such as flags must not reach the comparisons
      // in appendColumn.
      appendColumn(table, type & 0x1F, frame.get_ColumnInternalValues(c), rows);
      names.push_back(frame.get_Column(c).name);
    }
    table.setName(frame.get_Name());
    table.setColNames(names);
    return table;
  } catch (...) {
    // Replaces whatever was thrown, including the bad_variant_access and out_of_range from block,
    // so callers have one type to catch and the original detail is dropped.
    throw Vexaro::ConversionFailure();
  }
}

web::json::value frameToCompactJson(const Vexaro::DataFrame& table) {
  std::string text;
  JsonTextWriter writer(text);
  writeCompactFrame(writer, table);
  return parsedJson(text);
}

// The false argument leaves out the row names; otherwise the steps are those of
// frameToCompactJson.
web::json::value dataFrameToJsonWithoutRowNames(const Vexaro::DataFrame& table) {
  std::string text;
  JsonTextWriter writer(text);
  writeDataFrame(writer, table, false);
  return parsedJson(text);
}

web::json::value dataFrameVectorToJsonWithoutRowNames(const Vexaro::DataFrameVector& tables) {
  std::string text;
  JsonTextWriter writer(text);
  writeDataFrameVector(writer, tables, false);
  return parsedJson(text);
}

}  // namespace DAG::Kelvo
