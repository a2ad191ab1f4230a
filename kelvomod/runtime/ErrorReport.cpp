#include "kelvomod/runtime/ErrorReport.h"

#include "kelvomod/engine/IDMinerApi.h"
#include "kelvomod/formula/CWorkbookLink.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/Context.h"

#include <string>

namespace kelvo {
namespace {

// The location text holds at most this many characters.
constexpr std::size_t kLocationLimit = 255;

// "Line<n>[<statement text>]", or "Line<n>" without a text. An error
// without a line is named by its cell, "'sheet'!R1C1", when a workbook model
// can name it; otherwise the location text is empty.
std::wstring locationText(const Context& context, std::int32_t line, const std::wstring& statementText,
                          const CellLocation* cell) {
  if (line <= 0) {
    std::wstring text;
    const CWorkbookModel* model = context.workbook ? context.workbook->linkedModel.get() : nullptr;
    if (model) model->locationText(cell, true, false, false, text);
    return text;
  }
  std::wstring text = L"Line" + std::to_wstring(line);
  if (!statementText.empty()) text += L"[" + statementText + L"]";
  if (text.size() > kLocationLimit) text.resize(kLocationLimit);
  return text;
}

}  // namespace

void reportError(Context* context, IDMinerApi* host) {
  if (!context || !host) return;
  const ThreadSlotState* slot = context->slotState(context->threadIndex());
  const std::int32_t count = slot ? slot->errorCount : context->errorCount;
  const ErrorCode code = slot ? slot->errorCode : context->errorCode;
  const std::int32_t line = slot ? slot->errorLine : context->errorLine;
  const std::wstring& statementText = slot ? slot->errorText : context->errorText;
  const CellLocation* cell = slot ? &slot->errorLocation : context->errorLocation.get();

  std::wstring message = errorMessage(code);
  if (context->errorDetail && !context->errorDetail->detail.empty())
    message += L" [" + context->errorDetail->detail + L"]";

  const DiagnosticsRecord* diagnostics = context->diagnostics.get();
  host->setParseError(count, diagnostics ? diagnostics->count : 0, code,
                      diagnostics ? diagnostics->firstType : 0,
                      locationText(*context, line, statementText, cell), message);
}

}  // namespace kelvo
