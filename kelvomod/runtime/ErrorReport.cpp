#include "kelvomod/runtime/ErrorReport.h"

#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/IDMinerApi.h"

#include <string>

namespace kelvo {
namespace {

// The location text holds at most this many characters.
constexpr std::size_t kLocationLimit = 255;

// "Line<n>[<statement text>]", or "Line<n>" without a text. An error
// without a line is named by its cell, "'sheet'!R1C1", when a workbook model
// can name it; otherwise the location text is empty.
std::wstring locationText(const Context& context, std::int32_t line,
                          const std::wstring& statementText, const CellLocation* cell) {
  if (line <= 0) {
    std::wstring text;
    if (context.workbook) context.workbook->cellName(cell, text);
    return text;
  }
  std::wstring text = L"Line" + std::to_wstring(line);
  if (!statementText.empty()) text += L"[" + statementText + L"]";
  if (text.size() > kLocationLimit) text.resize(kLocationLimit);
  return text;
}

}  // namespace

std::optional<ErrorReportTexts> errorReportOf(const Context* context) {
  if (!context) return std::nullopt;
  const ThreadSlotState* slot = context->slotState(context->threadIndex());
  const std::int32_t line = slot ? slot->errorLine : context->errorLine;
  const std::wstring& statementText = slot ? slot->errorText : context->errorText;
  const CellLocation* cell = slot ? &slot->errorLocation : context->errorLocation.get();

  ErrorReportTexts report;
  report.errorCount = slot ? slot->errorCount : context->errorCount;
  report.code = slot ? slot->errorCode : context->errorCode;
  report.message = errorMessage(report.code);
  if (context->errorDetail && !context->errorDetail->detail.empty())
    report.message += L" [" + context->errorDetail->detail + L"]";
  if (const DiagnosticsRecord* diagnostics = context->diagnostics.get()) {
    report.diagnosticCount = diagnostics->count;
    report.firstDiagnosticType = diagnostics->firstType;
  }
  report.location = locationText(*context, line, statementText, cell);
  return report;
}

void reportError(Context* context, IDMinerApi* host) {
  if (!host) return;
  const std::optional<ErrorReportTexts> report = errorReportOf(context);
  if (!report) return;
  host->setParseError(report->errorCount, report->diagnosticCount, report->code,
                      report->firstDiagnosticType, report->location, report->message);
}

}  // namespace kelvo
