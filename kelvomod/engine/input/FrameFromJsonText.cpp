/*
 * Reads the plain numeric matrix document directly from its UTF-8 text and leaves everything else
 * to the JSON library and frameFromJson. NumberMatrixText walks the text once, keeps the cells as
 * views and the other members in optionals, and builds the frame only after the whole text has
 * been accepted. This is necessary because "order" and "colTypes" may come after "data". Any doubt
 * is thrown as an exception, which frameFromJsonText swallows before it starts again from the
 * text, so a direct reading that stops halfway leaves nothing behind.
 */
#include "kelvomod/engine/input/FrameFromJsonText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvomod/engine/input/FrameFromJson.h"
#include "kelvomod/engine/input/JsonTextCursor.h"
#include "platform/pellum/NameGeneration.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Kelvo {
namespace {

// Where the direct reading stops, the document is left to the JSON library
// and frameFromJson.
[[noreturn]] void giveUp() { jsonTextUnsure(); }

// Text columns have no entry here, so a document that types a column as text goes to
// frameFromJson.
enum class CellType { Real, Integer };

// A number as the JSON library reads it: an integer literal through a
// 64-bit integer, any other through the nearest double.
double realCell(std::string_view cell) {
  // A view without data marks a null cell, as cell() returns it; the test is on the pointer, not
  // on the length.
  if (cell.data() == nullptr) return std::numeric_limits<double>::quiet_NaN();
  const char* end = cell.data() + cell.size();
  std::int64_t whole = 0;
  // from_chars stops at the first character that cannot belong to an integer. "12" is used up and
  // converts here, while "12.5" stops at the point and is read again as a double below. Digits
  // beyond 64 bits are used up too but report an error, and such a number is left to the JSON
  // library.
  const auto [stop, error] = std::from_chars(cell.data(), end, whole);
  if (stop == end) {
    if (error != std::errc()) giveUp();
    return static_cast<double>(whole);
  }
  double number = 0;
  const auto [numberStop, numberError] = std::from_chars(cell.data(), end, number);
  if (numberError != std::errc() || numberStop != end) giveUp();
  return number;
}

// Only integer literals of 32 bits; the rest of the integer rules (cuts,
// failures) are frameFromJson's.
std::int32_t integerCell(std::string_view cell) {
  // A null has no integer value; giving up lets jsonIntegerCell raise the proper failure.
  if (cell.data() == nullptr) giveUp();
  const char* end = cell.data() + cell.size();
  std::int32_t value = 0;
  // "7.0" stops at the point and gives up, although it would convert to 7 in frameFromJson, which
  // owns the rule for cutting.
  const auto [stop, error] = std::from_chars(cell.data(), end, value);
  if (error != std::errc() || stop != end) giveUp();
  return value;
}

WString wideText(std::string_view utf8) {
  std::wstring text;
  if (!decodeUtf8(utf8, text)) giveUp();
  return WString(std::move(text));
}

// The matrix layout of a frame document whose cells are numbers and nulls,
// read in one pass over the text; the cells stay views into the text until
// the column types are known.
class NumberMatrixText : JsonTextCursor {
 public:
  explicit NumberMatrixText(std::string_view text) : JsonTextCursor(text) {}

  DataFrame read() {
    readMembers();
    skipBlanks();
    // Text after the object, a missing matrix or missing column types all end the direct reading.
    // The types are required because untyped columns would be text columns. A missing object type
    // is accepted, as it is in dataFrameFromJson.
    if (!atEnd() || !data_ || !types_) giveUp();
    return frame();
  }

 private:
  void readMembers() {
    expect('{');
    // An empty object is let through here and rejected in read(), since data_ is still unset.
    if (next('}')) return;
    do {
      const std::string_view key = plainString();
      expect(':');
      readMember(key);
    } while (next(','));
    expect('}');
  }

  void readMember(std::string_view key) {
    if (key == "objectType") {
      once(objectType_);
      // Any other object type is given up rather than reported, so that the failure comes from
      // frameFromJson.
      if (plainString() != "dataFrame") giveUp();
      objectType_ = true;
    } else if (key == "name") {
      once(name_);
      name_ = wideText(plainString());
    } else if (key == "order") {
      once(order_);
      const std::string_view order = plainString();
      if (order != "col" && order != "row") giveUp();
      order_ = order;
    } else if (key == "data") {
      once(data_);
      readData();
      data_ = true;
    } else if (key == "colTypes") {
      once(types_);
      types_ = readTypes();
    } else if (std::optional<StringVector>* names = nameListMember(key)) {
      once(*names);
      *names = nameList();
    } else {
      giveUp();
    }
  }

  // Returns the slot to fill so that the three name lists share one duplicate check and one
  // reader; a null pointer means the key is unknown.
  std::optional<StringVector>* nameListMember(std::string_view key) {
    if (key == "colNames") return &colNames_;
    if (key == "rowNames") return &rowNames_;
    if (key == "indexCols") return &indexCols_;
    return nullptr;
  }

  template <typename Member>
  static void once(const std::optional<Member>& member) {
    // A filled optional means that the key was seen before. The choice between duplicates is the
    // JSON library's, so the direct reading does not make one.
    if (member) giveUp();
  }

  // An array of arrays of equal, non-zero length.
  void readData() {
    expect('[');
    do {
      const std::size_t before = cells_.size();
      expect('[');
      do cells_.push_back(cell());
      while (next(','));
      expect(']');
      const std::size_t length = cells_.size() - before;
      // The first inner array fixes the length and the others must match it. Equal lengths are
      // what allow cells_ to be one flat list indexed through inner_.
      if (outer_ == 0) inner_ = length;
      if (length != inner_) giveUp();
      ++outer_;
    } while (next(','));
    expect(']');
  }

  std::vector<CellType> readTypes() {
    std::vector<CellType> types;
    for (const std::string_view name : plainStrings()) {
      const WString type = wideText(name);
      if (type == TypeTrait<double>::name)
        types.push_back(CellType::Real);
      else if (type == TypeTrait<int>::name)
        types.push_back(CellType::Integer);
      else
        giveUp();
    }
    return types;
  }

  StringVector nameList() {
    StringVector names;
    for (const std::string_view name : plainStrings()) names.push_back(wideText(name));
    return names;
  }

  std::vector<std::string_view> plainStrings() {
    std::vector<std::string_view> strings;
    expect('[');
    if (next(']')) return strings;
    do strings.push_back(plainString());
    while (next(','));
    expect(']');
    return strings;
  }

  // A number as its text, or null as a view without data.
  std::string_view cell() {
    skipBlanks();
    // The length is tested first so that the four-byte view cannot reach past the end of the text.
    if (end_ - p_ >= 4 && std::string_view(p_, 4) == "null") {
      p_ += 4;
      return {};
    }
    return number();
  }

  // A string without escapes or control characters, as its bytes.
  std::string_view plainString() {
    expect('"');
    const char* start = p_;
    while (p_ != end_ && *p_ != '"') {
      // An escape would make the raw bytes differ from the string's value, and this returns a view
      // of the raw bytes. The cast keeps bytes from 0x80 up, parts of multi-byte characters, from
      // counting as control characters where char is signed.
      if (*p_ == '\\' || static_cast<unsigned char>(*p_) < 0x20) giveUp();
      ++p_;
    }
    if (p_ == end_) giveUp();
    // The length leaves out the closing quote, and the cursor ends up just behind it.
    return std::string_view(start, static_cast<std::size_t>(p_++ - start));
  }

  DataFrame frame() const {
    const bool columnOrder = !order_ || *order_ == "col";
    const std::size_t numCols = columnOrder ? outer_ : inner_;
    const std::size_t numRows = columnOrder ? inner_ : outer_;
    if (types_->size() != numCols) giveUp();
    DataFrame frame;
    frame.setName(name_ ? *name_ : WString(L"DataFrame"));
    for (std::size_t col = 0; col < numCols; ++col) {
      const auto at = [&](std::size_t row) {
        // With [[1,2,3],[4,5,6]], inner_ is 3. In column order, column 1 and row 2 give index
        // 1*3+2 = 5, the cell 6; in row order the same index belongs to row 1 and column 2.
        return columnOrder ? cells_[col * inner_ + row] : cells_[row * inner_ + col];
      };
      if ((*types_)[col] == CellType::Real) {
        std::vector<double> values(numRows);
        for (std::size_t row = 0; row < numRows; ++row) values[row] = realCell(at(row));
        frame.append(DataFrameColumn(L"", Vector(std::move(values))));
      } else {
        std::vector<std::int32_t> values(numRows);
        for (std::size_t row = 0; row < numRows; ++row) values[row] = integerCell(at(row));
        frame.append(DataFrameColumn(L"", IntVector(std::move(values))));
      }
    }
    frame.setColNames(colNames_ ? *colNames_ : generatedNames(L"Col", numCols));
    frame.setRowNames(rowNames_ ? *rowNames_ : generatedNames(L"Row", numRows));
    if (indexCols_) {
      if (indexCols_->size() > numCols) giveUp();
      frame.setIndexedColNames(*indexCols_);
    }
    return frame;
  }

  static StringVector generatedNames(const wchar_t* prefix, std::size_t count) {
    // The end passed below is count + 1, so a count equal to the largest int is refused before the
    // addition could overflow.
    if (count >= static_cast<std::size_t>(std::numeric_limits<int>::max())) giveUp();
    return Util::generateNames(prefix, 1, static_cast<int>(count) + 1);
  }

  // Views into the text given to the constructor, which must outlive this object; order_ holds
  // such a view too.
  std::vector<std::string_view> cells_;
  std::size_t outer_ = 0;
  std::size_t inner_ = 0;
  // Only the presence of a value matters here and in data_; the bool itself is not read.
  std::optional<bool> objectType_;
  std::optional<WString> name_;
  std::optional<std::string_view> order_;
  std::optional<bool> data_;
  std::optional<std::vector<CellType>> types_;
  std::optional<StringVector> colNames_;
  std::optional<StringVector> rowNames_;
  std::optional<StringVector> indexCols_;
};

}  // namespace

DataFrame frameFromJsonText(std::string_view utf8) {
  try {
    // The catch covers everything, including failures while the frame is built. The parse below
    // stands outside the try, so its exceptions do reach the caller.
    return NumberMatrixText(utf8).read();
  } catch (...) {
    // Whatever stopped the direct reading, frameFromJson decides.
  }
  return frameFromJson(web::json::value::parse(std::string(utf8)));
}

}  // namespace Vexaro::Kelvo
