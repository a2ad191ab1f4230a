#pragma once
// Reference names of a run: canonical texts for cell locations (b2,
// aa10:ab12, s2!a1:c3), reference texts and defined names turned into
// symbols, names of the elements of array-valued symbols, and cell texts
// turned into values of an expected type. The namer also holds the loaded
// model text. The context owns it.

#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvo {

class Context;
class Symbol;
class SymbolTable;
class Value;

// The type a cell text is converted to by ReferenceNamer::textToValue.
namespace texttype {
inline constexpr std::int32_t zero = 1;  // the integer 0 whatever the text
inline constexpr std::int32_t boolean = 2;
inline constexpr std::int32_t number = 3;
inline constexpr std::int32_t date = 4;
inline constexpr std::int32_t any = 5;
}  // namespace texttype

class ReferenceNamer {
 public:
  // A namer of the context's symbol table; it puts the context into model
  // text mode, where errors are located by model line.
  explicit ReferenceNamer(Context* context);
  ReferenceNamer(const ReferenceNamer&) = delete;
  ReferenceNamer& operator=(const ReferenceNamer&) = delete;

  // Creates the context's namer and loads the model file or text; a load
  // that fails records error 133 with a detail saying why.
  static ReferenceNamer* create(Context* context, const wchar_t* fileName, const wchar_t* text);

  // Keeps text, encoded as the model text, when one is given; otherwise
  // reads the file (see readModelTextFile). False when the file cannot be
  // read or is too large; true with neither a file name nor a text.
  bool loadText(const wchar_t* fileName, const wchar_t* text);

  // The canonical text of location: column letters and row of the first
  // cell, then ":" and the last cell for a range, prefixed with "s<n>!" for
  // a sheet other than the current one. False (out empty) when a row or
  // column is below 1 or a column lies beyond yzz.
  bool cellText(const CellLocation& location, std::wstring& out) const;
  // Reads a reference text (optionally "sheet name!" before the cell part)
  // into out; nonzero when it is a reference of a known sheet.
  std::int32_t parseReference(std::wstring_view text, CellLocation& out, bool a1);
  // The symbol of a reference text or defined name, created (kind 1) unless
  // noCreate is set, and linked to the formula cells, the containing range
  // and the table it covers. found is true only when an already resolved
  // symbol comes back unchanged. Null when nothing is found and noCreate is
  // set, or when the symbol cannot be created.
  Symbol* resolveReference(std::int32_t sheetHint, std::wstring_view text, bool* found,
                           const wchar_t* suffix, bool noCreate);
  // The symbol of a name or reference text, created when missing (no
  // defined names, no links); found tells whether it existed.
  Symbol* resolveName(std::wstring_view text, bool* found);
  // The symbol defined under the name (compared in lower case); null for a
  // null name or none.
  Symbol* findDefinedName(const wchar_t* name) const;
  // The first table symbol whose range overlaps s's location, linked into
  // s's list; null when s has a formula, no location, or no table overlaps.
  Symbol* findTableFor(Symbol* s);
  // The name of an element of an array-valued symbol: name, name[column]
  // for one row, name[row] for one column, name[row,column] otherwise.
  static std::wstring indexedName(std::wstring_view name, std::int32_t row, std::int32_t column,
                                  std::int32_t rows, std::int32_t columns);
  // The array symbol of name[r] or name[r,c], with out set to the selected
  // element positions (0 selects a whole row or column). Null when the text
  // has no such brackets, the positions are no numbers or lie outside the
  // array, or the name is no array (notArray set then).
  Symbol* resolveIndexedName(std::wstring_view text, CellLocation& out, bool& notArray);

  // Converts a cell text (the part before a "%", divided by 100 when there
  // is one) to a value of the expected type; false, with value unchanged,
  // when it does not convert.
  bool textToValue(std::int32_t type, std::wstring_view text, Value& value,
                   const CellLocation* location);
  // 1 for "true", 0 for "false" (any letter case), NaN otherwise.
  static double textToBoolean(std::wstring_view text);
  // The number of a decimal floating-point text with nothing left over;
  // NaN otherwise.
  static double textToNumber(std::wstring_view text);
  // A date serial (0 < d <= 2958465) or a time of day; NaN otherwise.
  static double textToDate(std::wstring_view text);

  // Readers of the model reader: the A1 and R1C1 cell parts of a reference,
  // a time of one ":" ("h:mm" hours and minutes, "m:s.f" minutes and
  // seconds), and whether a date text fits the user's date order.
  static bool parseA1Cell(std::wstring_view text, CellLocation& location);
  static bool parseR1C1Cell(std::wstring_view text, CellLocation& location);
  static bool parseTimeText(std::wstring_view text, double& out);
  static bool dateOrderPlausible(std::wstring_view text);

  std::uint8_t integerSwitch = 0;  // a text with a cell location converts to the integer 0
  std::int32_t currentSheet = 0;   // the sheet of unqualified references
  std::vector<std::wstring> sheetNames;  // sheet n is entry n - 1
  std::vector<Symbol*> tableSymbols;     // a table's range is its value's linked value's location
  std::unordered_map<std::wstring, Symbol*> definedNames;  // by lower-case name
  Context* context;
  SymbolTable* symbols;
  std::string modelText;  // UTF-8, see ModelTextUtf8.h
  std::uint8_t fromFile = 0;

 private:
  // A new reference symbol (kind 1) for key, with an array value for a
  // range and the location when it is valid; null when it cannot be made.
  Symbol* createReferenceSymbol(std::wstring_view key, const CellLocation& location);
  // Turns s, just entered into the table, into such a reference symbol;
  // null when it cannot be made.
  Symbol* makeReferenceSymbol(Symbol* s, const CellLocation& location);
  // Appends to s's list the formula symbols of the cells of range.
  void linkFormulaCells(Symbol& s, const CellLocation& range);
  // Why the last load failed, for the error detail.
  std::wstring loadFailure_;
};

}  // namespace kelvo
