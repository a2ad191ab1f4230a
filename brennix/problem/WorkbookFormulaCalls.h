#pragma once
// The parts of a workbook cell's formula text that the model reader looks
// at: the functions it calls, a reference that is the whole of an
// argument, and a call that is the whole formula (texts and 'quoted' sheet
// names skipped, the marks of newer functions dropped, FunctionPrefixes.h).

#include "platform/pellum/xlsx/CellAddress.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::DAG {

struct WorkbookReference {
  std::int32_t sheet = 0;  // from 0
  Vexaro::Xlsx::CellRange range;
};

class WorkbookSheetNames {
 public:
  virtual ~WorkbookSheetNames() = default;
  // The sheet of that name (letters in any case), -1 when there is none.
  virtual std::int32_t sheetNamed(const std::wstring& name) const = 0;
};

// The names of the functions the formula calls, in lower case without the
// marks of newer functions, in the order they are written (texts and quoted
// sheet names skipped).
std::vector<std::wstring> calledFunctionNames(std::wstring_view formula);
// The same names as the formula writes them (marks and letter case as they
// are), each handed to take, the formula's texts not copied.
void forEachCalledFunction(std::wstring_view formula,
                           const std::function<void(std::wstring_view name)>& take);

// The reference the whole text is ([Sheet!]A1 or [Sheet!]A1:B2), read in a
// formula of sheet; nothing when it is none.
std::optional<WorkbookReference> parseWorkbookReference(std::wstring_view text, std::int32_t sheet,
                                                        const WorkbookSheetNames& sheets);

// A call that is the whole formula: its function's name and its arguments'
// texts (trimmed; an omitted argument is empty).
struct WorkbookCall {
  std::wstring name;
  std::vector<std::wstring> arguments;
};
std::optional<WorkbookCall> wholeFormulaCall(std::wstring_view formula);
// The name of the call that is the whole formula as the formula writes it
// (marks and letter case as they are); nothing when no call is the whole
// formula.
std::optional<std::wstring_view> wholeFormulaCallName(std::wstring_view formula);

// The arguments' texts (trimmed; an omitted argument is empty) of the call
// whose "(" is at open in text, and the place of its ")"; nothing when the
// call is not closed.
struct WorkbookCallArguments {
  std::vector<std::wstring> texts;
  std::size_t close = 0;
};
std::optional<WorkbookCallArguments> callArguments(std::wstring_view text, std::size_t open);

}  // namespace Corvane::DAG
