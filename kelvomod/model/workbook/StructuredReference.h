#pragma once
// A structured table reference (Table1[Price], Table1[[#Headers],[Price]],
// Table1[@Price], [Price] inside the table) turned into the rectangle of
// cells it denotes: a small reader over the reference text and a resolver
// that combines the items' rows and columns by range and intersection.
// One object serves one reference.

#include "kelvomod/runtime/CellLocation.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

struct TableRecord;
struct WorkbookRecord;

enum class StructuredTokenKind : std::uint32_t {
  SpecialItem = 2,  // an item written with "#"
  Name = 3,         // a column name, or the table name
  None = 7,         // nothing read
  End = 8,
  Separator = 9,    // the list separator
  Range = 12,       // ":"
};

// The reference text and the reading position.
struct ReferenceTextCursor {
  void setText(std::wstring_view text);
  // The character at the position; 0 at the end.
  wchar_t current() const { return position < text.size() ? text[position] : L'\0'; }
  // 0, staying put, at the end; otherwise one character on, then past any
  // line feeds and carriage returns; the character reached.
  wchar_t next();

  std::wstring text;
  std::size_t position = 0;
};

class StructuredReference {
 public:
  // Texts of this length or longer are not read.
  static constexpr std::size_t kTextLimit = 8193;

  // True when text is a structured reference of one of the book's tables:
  // it has a "[", no "!" (sheet-qualified forms are not structured
  // references here) and names a table of the book (an empty table name:
  // the table whose range holds the formula cell). With language 10 the
  // Spanish special items (lower case) are read as their English ones.
  bool begin(std::wstring_view text, const CellLocation* formulaCell, const WorkbookRecord& book,
             std::uint32_t languageCode, wchar_t listSeparator);
  // The rectangle of the reference, after a successful begin; call it once.
  // An item that matches nothing (an unknown column, a header or totals row
  // the table lacks, an unknown special item) makes the result cleared
  // rather than leaving the table unrestricted; items that do not overlap
  // give a rectangle that is not valid.
  void resolve(CellLocation& out);

  const TableRecord* table() const { return table_; }

 private:
  void translateSpecialItems();
  void skipBlanks();
  // Reads the table name (tableMode) or one item into name_.
  void readItem(bool tableMode);
  void nextToken();
  // An item, widened to the bounding box of the items joined to it by ":".
  void resolveItemRange(CellLocation& out);
  void resolveItem(CellLocation& out);
  void resolveSpecialItem(CellLocation& out);
  void resolveColumnItem(CellLocation& out);
  // Narrows a table-range copy to the data rows.
  void narrowToData(CellLocation& out) const;

  ReferenceTextCursor text_;
  StructuredTokenKind kind_ = StructuredTokenKind::None;
  std::wstring name_;
  const CellLocation* formulaCell_ = nullptr;  // not owned
  const TableRecord* table_ = nullptr;         // not owned
  std::uint8_t rowMark_ = 0;                   // the text holds "@"
  std::uint8_t specialItems_ = 0;              // the text holds "#"
  std::uint32_t languageCode_ = 0;
  wchar_t listSeparator_ = 0;
  bool unmatched_ = false;  // an item matched nothing
};

// Replaces the first occurrence of searched (exact case); whether there was
// one.
bool replaceFirstText(std::wstring& text, std::wstring_view searched,
                      std::wstring_view replacement);

}  // namespace kelvo
