#include "examples/host/HostOutput.h"

#include "kelvomod/derivatives/DependencySetValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <charconv>
#include <cmath>

namespace kelvo::host {
namespace {

// Up to 15 significant digits; a number that is not finite as "%.15g"
// writes it (inf, -inf, nan), so that it cannot be taken for the error
// value #NUM!.
std::wstring numberText(double x) {
  if (std::isnan(x)) return L"nan";  // whatever its sign bit
  if (x == 0) x = 0;  // no "-0"
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
  return std::wstring(buffer, written.ptr);
}

}  // namespace

std::wstring payloadNumberText(double x) {
  if (std::isnan(x)) return L"nan";  // whatever its sign bit
  if (std::isinf(x)) return x < 0 ? L"-inf" : L"inf";
  if (x == 0) x = 0;  // no "-0"
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::wstring(buffer, written.ptr);
}

namespace {

std::wstring entryText(double x) { return payloadNumberText(x); }

std::wstring entryText(const Interval& x) {
  return L"[" + payloadNumberText(x.lo) + L", " + payloadNumberText(x.hi) + L"]";
}

// "value | d1, ..., dn" of a gradient payload.
template <class Payload>
std::wstring gradientText(const Payload& p) {
  std::wstring out = entryText(p.value) + L" |";
  for (std::int32_t i = 1; i <= p.varCount; ++i)
    out += (i > 1 ? L", " : L" ") + entryText(p.partial(i));
  return out;
}

// The gradient text and " | H row 1; ...; H row n" of a Hessian payload.
template <class Payload>
std::wstring hessianText(const Payload& p) {
  std::wstring out = gradientText(p) + L" |";
  for (std::int32_t i = 1; i <= p.varCount; ++i) {
    out += i > 1 ? L"; " : L" ";
    for (std::int32_t j = 1; j <= p.varCount; ++j)
      out += (j > 1 ? L", " : L"") + entryText(p.second(i, j));
  }
  return out;
}

// "e1, e2, ..." of a trial vector.
std::wstring trialVectorText(const VectorValue& v) {
  std::wstring out;
  for (std::int32_t i = 1; i <= v.count; ++i)
    out += (i > 1 ? L", " : L"") + entryText(v.element(i));
  return out;
}

// "p1, p2, ... | count" of a dependency set: the positions of the variables
// it depends on and its operation count.
std::wstring dependencySetText(const DependencySetValue& d) {
  std::wstring out;
  for (std::int32_t i = 1; i <= d.variableCount; ++i)
    if (d.dependsOn(i)) out += (out.empty() ? L"" : L", ") + std::to_wstring(i);
  return out + L" | " + std::to_wstring(d.operationCount);
}

std::wstring quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'"') out += L'"';
    out += c;
  }
  return out + L"\"";
}

// A scalar; texts quoted inside arrays.
std::wstring scalarText(const Value& v, bool quoteText) {
  switch (v.kind) {
    case kind::empty:
    case kind::missing:
      return {};
    case kind::boolean:
      return v.number != 0 ? L"TRUE" : L"FALSE";
    case kind::integer:
    case kind::number:
      return numberText(v.number);
    case kind::error:
      return errorValueText(errorValueFromNumber(v.number), false);
    case kind::text:
      return quoteText ? quoted(v.text) : v.text;
    case kind::interval:
      return v.payload ? entryText(static_cast<const Interval&>(*v.payload)) : std::wstring();
    case kind::gradient:
      return v.payload ? gradientText(static_cast<const GradientValue&>(*v.payload))
                       : std::wstring();
    case kind::intervalGradient: {
      if (!v.payload) return {};
      const auto& g = static_cast<const IntervalGradientValue&>(*v.payload);
      const bool classed = g.context && g.context->curvatureClasses;
      return gradientText(g) + (classed ? L" | curvature " + std::to_wstring(g.curvature) : L"");
    }
    case kind::hessian:
      return v.payload ? hessianText(static_cast<const HessianValue&>(*v.payload)) : std::wstring();
    case kind::intervalHessian:
      return v.payload ? hessianText(static_cast<const IntervalHessianValue&>(*v.payload))
                       : std::wstring();
    case kind::trialVector:
      return v.payload ? trialVectorText(static_cast<const VectorValue&>(*v.payload))
                       : std::wstring();
    case kind::dependencySet:
      return v.payload ? dependencySetText(static_cast<const DependencySetValue&>(*v.payload))
                       : std::wstring();
    default: {
      std::wstring text;
      v.toText(text, true);
      return text;
    }
  }
}

}  // namespace

std::wstring valueText(const Value& value) {
  if (value.kind != kind::array || !value.array) return scalarText(value, false);
  const ValueArray& a = *value.array;
  std::wstring out = L"{";
  for (std::int32_t r = 0; r < a.rows; ++r) {
    if (r > 0) out += L';';
    for (std::int32_t c = 0; c < a.columns; ++c) {
      if (c > 0) out += L',';
      out += scalarText(a.at(r, c), true);
    }
  }
  return out + L"}";
}

std::wstring plainMessage(ErrorCode code) {
  std::wstring message = errorMessage(code);
  const std::size_t open = message.find(L"/*");
  const std::size_t close = message.rfind(L"*/");
  if (open == std::wstring::npos || close == std::wstring::npos || close < open) {
    while (!message.empty() && message.back() == L' ') message.pop_back();
    return message;
  }
  message = message.substr(open + 2, close - open - 2);
  // The tag after the last ":" is an identifier without blanks.
  const std::size_t colon = message.rfind(L':');
  if (colon != std::wstring::npos && message.find(L' ', colon) == std::wstring::npos)
    message.resize(colon);
  return message;
}

bool failed(const FormulaEvaluation& evaluation) { return evaluation.error() != kNoError; }

std::wstring outcomeLine(const FormulaEvaluation& evaluation) {
  if (!failed(evaluation)) return valueText(evaluation.value());
  const ErrorCode code = evaluation.error();
  std::wstring line = L"error " + std::to_wstring(code) + L": " + plainMessage(code);
  if (const std::wstring detail = evaluation.errorDetail(); !detail.empty()) line += L" [" + detail + L"]";
  return line;
}

}  // namespace kelvo::host
