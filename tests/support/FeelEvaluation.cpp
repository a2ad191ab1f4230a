/*
 * Evaluates one FEEL text in a context of its own and renders the outcome as one line, either the
 * value or the error. The constructor builds the context, compiles the text and, if that succeeds,
 * runs the code and converts its value into the result. Errors stay on the context, where line()
 * looks before it formats the result. Formatting recurses through arrays, so nested lists become
 * nested braces.
 */
#include "support/FeelEvaluation.h"
#include "kelvomod/decision/DecisionRunObjects.h"

#include "examples/host/HostOutput.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FeelCompiler.h"

#include <cmath>

namespace kelvo::test {
namespace {

// One end of a range: nothing when unbounded, a text endpoint as it
// stands, a temporal one as its ISO text.
std::wstring feelRangeEndText(double bound, const std::wstring& text, ValueKind endpointKind) {
  // NaN means the end is held as text, so this test comes before any number formatting. An
  // infinite end adds nothing: with both ends infinite and excluded, the range reads (..).
  if (std::isnan(bound)) return text;
  if (std::isinf(bound)) return {};
  std::wstring out;
  if (isFeelTemporalKind(endpointKind) && formatByPrefix(endpointKind, bound, out)) return out;
  Value number;
  number.setNumber(bound);
  return host::valueText(number);
}

std::wstring feelRangeText(const FeelRange& r) {
  return (r.startIncluded ? L"[" : L"(") + feelRangeEndText(r.start, r.startText, r.endpointKind) +
         L".." + feelRangeEndText(r.end, r.endText, r.endpointKind) + (r.endIncluded ? L"]" : L")");
}

// Text is quoted only inside an array; at the top level it stands bare. A 2 by 2 array of nulls
// gives {null,null;null,null}, and one without rows gives {}.
std::wstring feelElementText(const Value& v, bool inList) {
  if (v.kind == kind::feelNull) return L"null";
  if (v.kind == kind::feelRange)
    return v.payload ? feelRangeText(static_cast<const FeelRange&>(*v.payload)) : L"null";
  if (v.kind == kind::text && inList) return host::quotedText(v.text);
  if (v.kind != kind::array || !v.array) return host::valueText(v);
  std::wstring out = L"{";
  for (std::int32_t r = 0; r < v.array->rows; ++r) {
    if (r > 0) out += L';';
    for (std::int32_t c = 0; c < v.array->columns; ++c) {
      if (c > 0) out += L',';
      out += feelElementText(v.array->at(r, c), true);
    }
  }
  return out + L"}";
}

}  // namespace

std::wstring feelValueText(const Value& value) { return feelElementText(value, false); }

FeelEvaluation::FeelEvaluation(const std::wstring& text) : context_(std::make_unique<Context>()) {
  Context* c = context_.get();
  // The symbol table must exist before the FEEL runtime, which is handed its pointer.
  c->symbolTable = std::make_unique<SymbolTable>(c);
  c->functionTable = std::make_unique<CFunctionTable>(c);
  c->evaluator = std::make_unique<CEvaluator>(c);
  decisionObjects(*c).feelRuntime = std::make_unique<FeelRuntime>(c, c->symbolTable.get());
  result_.setContext(c);

  // With no scope and no declared names, a free name in the text fails as unknown.
  const std::optional<FeelExpression> expression =
      FeelCompiler(*decisionObjects(*c).feelRuntime).compile(text);
  compiled_ = expression.has_value();
  if (!compiled_) return;
  // The formula evaluator's conversion of FEEL results.
  c->evaluator->convertFeelResult(
      text.c_str(), *decisionObjects(*c).feelRuntime->run(*expression, nullptr), result_);
}

// Runs before the members are destroyed, so the context still exists here.
FeelEvaluation::~FeelEvaluation() { result_.release(); }

ErrorCode FeelEvaluation::error() const {
  return context_->errorCount > 0 ? context_->errorCode : kNoError;
}

std::wstring FeelEvaluation::line() const {
  const ErrorCode code = error();
  if (code == kNoError) return feelValueText(result_);
  std::wstring line = L"error " + std::to_wstring(code) + L": " + plainErrorMessage(code);
  // For "1 )" the detail is the text from the failing token, so the line ends in [)].
  if (context_->errorDetail && !context_->errorDetail->detail.empty())
    line += L" [" + context_->errorDetail->detail + L"]";
  return line;
}

}  // namespace kelvo::test
