#pragma once
// The formula text of a workbook cell rewritten for a model text: each
// reference (a cell or a range, with or without its sheet, 'quoted' sheet
// names included), defined name and structured table column is replaced by
// what the caller's resolver makes of it; texts, numbers, error literals,
// array constants and function names are copied (without the marks of
// newer functions, FunctionPrefixes.h). A reference into another workbook
// ([1]Sheet1!A1) is refused: links are never followed. Sheet!Name is the
// name as read on that sheet. A name that is none of these, nor TRUE or
// FALSE, nor a name that LET or LAMBDA defines (copied), is error 14
// (unknown name). Failures throw CSolverException.

#include "platform/pellum/xlsx/CellAddress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::DAG {

struct WorkbookReference {
  std::int32_t sheet = 0;  // from 0
  Vexaro::Xlsx::CellRange range;
};

class WorkbookReferenceResolver {
 public:
  virtual ~WorkbookReferenceResolver() = default;
  // The sheet of that name (letters in any case), -1 when there is none.
  virtual std::int32_t sheetNamed(const std::wstring& name) const = 0;
  // The text in place of the reference.
  virtual std::wstring referenceText(const WorkbookReference& reference) = 0;
  // The text in place of a name that is no function, read in a formula of
  // sheet (or qualified by it); nothing when the name is not the workbook's.
  virtual std::optional<std::wstring> nameText(const std::wstring& name, std::int32_t sheet) = 0;
  // The text in place of Table[Column].
  virtual std::wstring tableColumnText(const std::wstring& table, const std::wstring& column) = 0;
};

// The formula (without its leading "=") of a cell of sheet, rewritten.
std::wstring translateWorkbookFormula(std::wstring_view formula, std::int32_t sheet,
                                      WorkbookReferenceResolver& resolver);

// The names of the functions the formula calls, in lower case without the
// marks of newer functions, in the order they are written (texts and quoted
// sheet names skipped).
std::vector<std::wstring> calledFunctionNames(std::wstring_view formula);

// The reference the whole text is ([Sheet!]A1 or [Sheet!]A1:B2), read in a
// formula of sheet; nothing when it is none.
std::optional<WorkbookReference> parseWorkbookReference(std::wstring_view text, std::int32_t sheet,
                                                        const WorkbookReferenceResolver& resolver);

// A call that is the whole formula: its function's name and its arguments'
// texts (trimmed; an omitted argument is empty).
struct WorkbookCall {
  std::wstring name;
  std::vector<std::wstring> arguments;
};
std::optional<WorkbookCall> wholeFormulaCall(std::wstring_view formula);

// The arguments' texts (trimmed; an omitted argument is empty) of the call
// whose "(" is at open in text, and the place of its ")"; nothing when the
// call is not closed.
struct WorkbookCallArguments {
  std::vector<std::wstring> texts;
  std::size_t close = 0;
};
std::optional<WorkbookCallArguments> callArguments(std::wstring_view text, std::size_t open);

}  // namespace Corvane::DAG
