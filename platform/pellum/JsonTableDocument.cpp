/*
 * Builds frames from JSON table documents and from bare arrays of column arrays. Cells checks that
 * the data is rectangular and hides whether it is stored by column or by row; column then turns
 * one column of it into typed values. frameFromTableDocument reads the members in turn, filling in
 * defaults for the optional ones, and sets the names once the columns are in the frame. A missing
 * member and a null one count as the same.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/NameGeneration.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <functional>
#include <limits>

namespace Vexaro {
namespace {

using web::json::value;

// The member when the document has it and it is not null.
const value* presentMember(const value& document, const char* name) {
  // Callers take nullptr as the sign to use a default. The pointer leads into the document, which
  // must outlive it.
  if (!document.is_object() || !document.has_field(name)) return nullptr;
  const value& found = document.at(name);
  return found.is_null() ? nullptr : &found;
}

const web::json::array* arrayMember(const value& document, const char* name, const WString& path) {
  const value* found = presentMember(document, name);
  if (!found) return nullptr;
  if (!found->is_array())
    throwBadShape(path, std::string("member \"") + name + "\" is not an array");
  return &found->as_array();
}

// Items that are no strings become their JSON text, so the number 2020 becomes the name 2020.
StringVector textsOf(const web::json::array& items, const WString& path) {
  StringVector texts;
  for (const value& item : items) texts.push_back(jsonText(item, path));
  return texts;
}

// The cells: data[column][row] in column order, data[row][column] in row order;
// every inner array must have the same length.
class Cells {
 public:
  // Keeps a reference to data, which must outlive this object. The checks here are what lets at
  // use one length for all the inner arrays.
  Cells(const web::json::array& data, bool columnOrder, const WString& path)
      : data_(data), columnOrder_(columnOrder) {
    if (data.size() == 0) throwBadShape(path, "\"data\" is empty");
    // The first inner array is tested for being an array before its length is taken, so the later
    // ones can be compared with it.
    for (const value& inner : data)
      if (!inner.is_array() || inner.as_array().size() != data.at(0).as_array().size())
        throwBadShape(path, "the arrays of \"data\" differ in length or are no arrays");
    // Two inner arrays of three cells are 3 rows by 2 columns in column order, and 2 rows by 3
    // columns in row order.
    const std::size_t outer = data.size(), innerSize = data.at(0).as_array().size();
    cols_ = columnOrder ? outer : innerSize;
    rows_ = columnOrder ? innerSize : outer;
  }
  std::size_t rows() const { return rows_; }
  std::size_t cols() const { return cols_; }
  const value& at(std::size_t row, std::size_t col) const {
    return columnOrder_ ? data_.at(col).as_array().at(row) : data_.at(row).as_array().at(col);
  }

 private:
  const web::json::array& data_;
  bool columnOrder_;
  std::size_t rows_ = 0, cols_ = 0;
};

// Positions come in counted from 0 and are reported from 1.
[[noreturn]] void badCell(const WString& path, std::size_t row, std::size_t col,
                          const char* wanted) {
  throw ConversionFailure("Row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) +
                          " of file " + quoted(path) + " is not " + wanted + ".");
}

// Converts one column by the type name given. The column is returned without a name;
// frameFromTableDocument names the columns together at the end.
DataFrameColumn column(const Cells& cells, std::size_t col, const WString& type,
                       const WString& path) {
  if (type == TypeTrait<int>::name) {
    IntVector values;
    for (std::size_t row = 0; row < cells.rows(); ++row) {
      const value& cell = cells.at(row, col);
      if (!cell.is_number()) badCell(path, row, col, "an integer");
      const double number =
          cell.as_number().is_int32() ? cell.as_number().to_int32() : cell.as_double();
      // The open bounds lie one past the 32-bit range on both sides because the cast cuts toward
      // zero: 2147483647.9 still becomes 2147483647. The test must come before the cast, which is
      // undefined outside the range, and it is written so that NaN fails too.
      if (!(number > -2147483649.0 && number < 2147483648.0))
        badCell(path, row, col, "a 32-bit integer");
      values.push_back(static_cast<std::int32_t>(number));  // a fraction is cut toward zero
    }
    return DataFrameColumn(L"", std::move(values));
  }
  if (type == TypeTrait<double>::name) {
    Vector values;
    for (std::size_t row = 0; row < cells.rows(); ++row) {
      const value& cell = cells.at(row, col);
      // NaN marks the missing number; frames write numbers that are not finite as null.
      if (cell.is_null()) {
        values.push_back(std::numeric_limits<double>::quiet_NaN());
      } else if (cell.is_number()) {
        values.push_back(cell.as_double());
      } else {
        badCell(path, row, col, "a number");
      }
    }
    return DataFrameColumn(L"", std::move(values));
  }
  if (type == TypeTrait<WString>::name) {
    StringVector values;
    for (std::size_t row = 0; row < cells.rows(); ++row) {
      const value& cell = cells.at(row, col);
      // A null becomes the text nan and can then no longer be told from a cell that held that
      // text.
      values.push_back(cell.is_null() ? WString(L"nan") : jsonText(cell, path));
    }
    return DataFrameColumn(L"", std::move(values));
  }
  // Reached for a type name that is none of the three above.
  throw Exception("File " + quoted(path) + " gives column " + std::to_string(col + 1) +
                      " the unknown type " + quoted(type) + ".",
                  InvalidData);
}

// A names list of the wanted length, else the generated names.
StringVector namesOf(const value& document, const char* member, std::size_t count,
                     const wchar_t* prefix, const WString& path) {
  const web::json::array* given = arrayMember(document, member, path);
  // The bounds 1 and count + 1 span count names.
  if (!given) return Util::generateNames(prefix, 1, static_cast<int>(count) + 1);
  // Callers index the result up to count, so a list of another length must not get through.
  if (given->size() != count)
    throw NumColumnsMismatch("File " + quoted(path) + " has " + std::to_string(given->size()) +
                             " entries in \"" + member + "\" for " + std::to_string(count) + ".");
  return textsOf(*given, path);
}

}  // namespace

DataFrame frameFromTableDocument(const value& document, const WString& path) {
  DataFrame frame;
  // This form carries no types or names: its cells are read as text and its names are generated.
  if (document.is_array()) {  // a bare array of column arrays
    const Cells cells(document.as_array(), true, path);
    for (std::size_t col = 0; col < cells.cols(); ++col)
      frame.append(column(cells, col, TypeTrait<WString>::name, path));
    frame.setName(L"DataFrame");
    frame.setColNames(Util::generateNames(L"Col", 1, static_cast<int>(cells.cols()) + 1));
    frame.setRowNames(Util::generateNames(L"Row", 1, static_cast<int>(cells.rows()) + 1));
    return frame;
  }
  if (const value* type = presentMember(document, "objectType");
      type && jsonText(*type, path) != L"dataFrame")
    throwBadShape(path, "its \"objectType\" is not \"dataFrame\"");
  const value* name = presentMember(document, "name");
  frame.setName(name ? jsonText(*name, path) : WString(L"DataFrame"));
  const value* order = presentMember(document, "order");
  // A missing order means column order. A text other than "col" is read as row order.
  if (order && !order->is_string()) throwBadShape(path, "\"order\" is not a text");
  const web::json::array* data = arrayMember(document, "data", path);
  if (!data) throwBadShape(path, "it has no \"data\" array");
  const Cells cells(*data, !order || order->as_string() == "col", path);

  // Without "colTypes" this yields generated names that merely fill the list; typed keeps them
  // from being used as types, and the columns are read as text.
  const StringVector types = namesOf(document, "colTypes", cells.cols(), L"", path);
  const bool typed = arrayMember(document, "colTypes", path) != nullptr;
  for (std::size_t col = 0; col < cells.cols(); ++col)
    frame.append(column(cells, col, typed ? types.items()[col] : TypeTrait<WString>::name, path));
  frame.setColNames(namesOf(document, "colNames", cells.cols(), L"Col", path));
  frame.setRowNames(namesOf(document, "rowNames", cells.rows(), L"Row", path));
  // Index columns are looked up by name, so this has to follow setColNames. A name that is no
  // column is refused before the frame takes the list.
  if (const web::json::array* indexCols = arrayMember(document, "indexCols", path)) {
    const StringVector names = textsOf(*indexCols, path);
    if (names.size() > cells.cols())
      throw NumColumnsMismatch("File " + quoted(path) +
                               " names more index columns than the table has.");
    for (const WString& indexName : names)
      if (!frame.isColumn(indexName))
        throwBadShape(path, "\"indexCols\" names no column " + quoted(indexName));
    frame.setIndexedColNames(names);
  }
  return frame;
}

}  // namespace Vexaro
