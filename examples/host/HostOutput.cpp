/*
 * Turns the outcome of a formula into one line of text for the host to print. outcomeLine chooses
 * between an error line and valueText, which writes an array cell by cell and passes a lone value
 * or each cell to scalarText. That function switches on the kind and casts the payload to the type
 * belonging to it. The payload texts rest on entryText, overloaded for a number and an interval,
 * so that one template serves both the point and the interval form of a payload. Plain numbers are
 * rounded to 15 significant digits, while payload entries keep full precision.
 */
#include "examples/host/HostOutput.h"

#include "kelvomod/derivatives/AdjointSweep.h"
#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/DependencySetValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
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
  // Fifteen digits hide the rounding noise of binary fractions: 0.1 + 0.2 prints as 0.3. Unlike
  // printf, to_chars does not depend on the locale, so the decimal sign is a point everywhere. The
  // buffer is ample for 15 digits with sign, point and exponent.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
  return std::wstring(buffer, written.ptr);
}

}  // namespace

std::wstring payloadNumberText(double x) {
  if (std::isnan(x)) return L"nan";  // whatever its sign bit
  if (std::isinf(x)) return x < 0 ? L"-inf" : L"inf";
  if (x == 0) x = 0;  // no "-0"
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, so
  // 0.1 + 0.2 shows here as 0.30000000000000004.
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
  // Partials are counted from 1. For x*y at x = 2, y = 3 the text is "6 | 3, 2"; without variables
  // it ends at the bar.
  std::wstring out = entryText(p.value) + L" |";
  for (std::int32_t i = 1; i <= p.varCount; ++i)
    out += (i > 1 ? L", " : L" ") + entryText(p.partial(i));
  return out;
}

// The gradient text and " | H row 1; ...; H row n" of a Hessian payload.
template <class Payload>
std::wstring hessianText(const Payload& p) {
  // The full square matrix is written, both triangles included. For x*y at x = 2, y = 3 the whole
  // text is "6 | 3, 2 | 0, 1; 1, 0".
  std::wstring out = gradientText(p) + L" |";
  for (std::int32_t i = 1; i <= p.varCount; ++i) {
    out += i > 1 ? L"; " : L" ";
    for (std::int32_t j = 1; j <= p.varCount; ++j)
      out += (j > 1 ? L", " : L"") + entryText(p.second(i, j));
  }
  return out;
}

// The decision variables of the node's run.
std::int32_t variableCountOf(const NodeSlots& node) {
  // A node without a context or model counts as having no variables, which keeps the sweep's call
  // free of a null access.
  return node.context && node.context->model ? node.context->model->variableCount() : 0;
}

// "value | d1, ..., dn" of an adjoint node (kinds 8 and 12): the
// derivatives from the reverse sweep over the recorded nodes.
template <class Node, class Sweep>
std::wstring sweptText(const Node& node, Sweep sweep) {
  // The node holds only its value, so the derivatives are computed here, at printing time. The
  // sweep comes in as a parameter because point and interval nodes use different functions.
  const auto gradient = sweep(node, variableCountOf(node));
  std::wstring out = entryText(node.value) + L" |";
  // Slot 0 of the result is skipped, as slot i belongs to variable i. An empty result also ends
  // the loop at once.
  for (std::size_t i = 1; i < gradient.size(); ++i)
    out += (i > 1 ? L", " : L" ") + entryText(gradient[i]);
  return out;
}

// "F, S" of a linearity node, then " | T NAME" for each structure
// diagnostic type recorded in the run, with the name of its first
// occurrence.
std::wstring linearityText(const LinearityNodeValue& node) {
  std::wstring out =
      std::to_wstring(node.operandClasses[0]) + L", " + std::to_wstring(node.operandClasses[1]);
  const DiagnosticsRecord* record = node.context ? node.context->diagnostics.get() : nullptr;
  // The entries run parallel to kEntryTypes, so one index serves both. The test of record inside
  // the condition skips the loop when the run keeps no diagnostics, leaving just the two classes.
  for (std::size_t i = 0; record && i < DiagnosticsRecord::kEntryTypes.size(); ++i) {
    const DiagnosticEntry& entry = record->entries[i];
    if (entry.count == 0) continue;
    out += L" | " + std::to_wstring(DiagnosticsRecord::kEntryTypes[i]);
    if (!entry.name.empty()) out += L" " + entry.name;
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
  // The separator depends on whether something has been written, not on i, because the first
  // variable found need not be number 1. Variables 2 and 5 with 7 operations give "2, 5 | 7"; no
  // dependency at all gives " | 7".
  for (std::int32_t i = 1; i <= d.variableCount; ++i)
    if (d.dependsOn(i)) out += (out.empty() ? L"" : L", ") + std::to_wstring(i);
  return out + L" | " + std::to_wstring(d.operationCount);
}

// "value | g1, ..., gn | h1, ..., hn | M row 1; ...; M row n" of a mixed
// Hessian payload.
template <class Payload>
std::wstring mixedHessianText(const Payload& p) {
  // Writes one of the two vectors, g or h. Their slot 0 is passed over, as the variables count
  // from 1.
  const auto list = [&p](const auto& entries) {
    std::wstring out;
    for (std::int32_t i = 1; i <= p.count; ++i)
      out += (i > 1 ? L", " : L" ") + entryText(entries[static_cast<std::size_t>(i)]);
    return out;
  };
  std::wstring out = entryText(p.value) + L" |" + list(p.g) + L" |" + list(p.h) + L" |";
  // The matrix follows the two vectors, with its rows parted by semicolons and its columns by
  // commas.
  for (std::int32_t r = 1; r <= p.count; ++r) {
    out += r > 1 ? L"; " : L" ";
    for (std::int32_t i = 1; i <= p.count; ++i)
      out += (i > 1 ? L", " : L"") + entryText(p.mixedAt(r, i));
  }
  return out;
}

// "centre, error | c1, ..., cn | [enclosure]" of an affine form.
std::wstring affineText(const AffineFormValue& a) {
  // The coefficients again start at slot 1. The enclosure is printed as stored, not worked out
  // from the centre, error and coefficients.
  std::wstring out = entryText(a.centre) + L", " + entryText(a.error) + L" |";
  for (std::int32_t i = 1; i <= a.count; ++i)
    out += (i > 1 ? L", " : L" ") + entryText(a.coefficients[static_cast<std::size_t>(i)]);
  return out + L" | " + entryText(a.enclosure);
}

// A scalar; texts quoted inside arrays.
std::wstring scalarText(const Value& v, bool quoteText) {
  // The casts below are static and unchecked, so each kind must be paired with the payload type
  // that values of this kind carry; a wrong pair would be undefined behaviour. Where a payload is
  // needed but absent, the text is empty.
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
      // Inside an array the quotes keep a comma or semicolon of the text apart from the
      // separators, as in {"a,b",1}. A lone text is printed bare.
      return quoteText ? quotedText(v.text) : v.text;
    case kind::interval:
      return v.payload ? entryText(static_cast<const Interval&>(*v.payload)) : std::wstring();
    case kind::gradient:
      return v.payload ? gradientText(static_cast<const GradientValue&>(*v.payload))
                       : std::wstring();
    case kind::intervalGradient: {
      if (!v.payload) return {};
      const auto& g = static_cast<const IntervalGradientValue&>(*v.payload);
      // The curvature class is added only when the run's context has curvatureClasses set, so
      // other runs show the plain gradient text.
      const bool classed = g.context && g.context->curvatureClasses;
      return gradientText(g) + (classed ? L" | curvature " + std::to_wstring(g.curvature) : L"");
    }
    case kind::hessian:
      return v.payload ? hessianText(static_cast<const HessianValue&>(*v.payload)) : std::wstring();
    case kind::intervalHessian:
      return v.payload ? hessianText(static_cast<const IntervalHessianValue&>(*v.payload))
                       : std::wstring();
    case kind::adjointNode:
      // Both adjoint kinds share sweptText and differ in the node type and in the sweep function
      // handed over.
      return v.payload
                 ? sweptText(static_cast<const AdjointNodeValue&>(*v.payload), adjointGradient)
                 : std::wstring();
    case kind::intervalAdjointNode:
      return v.payload ? sweptText(static_cast<const IntervalAdjointNodeValue&>(*v.payload),
                                   intervalAdjointGradient)
                       : std::wstring();
    case kind::linearityNode:
      return v.payload ? linearityText(static_cast<const LinearityNodeValue&>(*v.payload))
                       : std::wstring();
    case kind::graphNode: {
      if (!v.payload) return {};
      const auto& node = static_cast<const GraphNodeValue&>(*v.payload);
      return entryText(node.value) + L" | code " + std::to_wstring(node.operation) +
             L" | constant " + entryText(node.constant);
    }
    case kind::intervalGraphNode: {
      if (!v.payload) return {};
      const auto& node = static_cast<const IntervalGraphNodeValue&>(*v.payload);
      return entryText(node.value) + L" | code " + std::to_wstring(node.operation);
    }
    case kind::mixedHessian:
      return v.payload ? mixedHessianText(static_cast<const MixedHessianValue&>(*v.payload))
                       : std::wstring();
    case kind::intervalMixedHessian:
      return v.payload ? mixedHessianText(static_cast<const IntervalMixedHessianValue&>(*v.payload))
                       : std::wstring();
    case kind::affineForm:
      return v.payload ? affineText(static_cast<const AffineFormValue&>(*v.payload))
                       : std::wstring();
    case kind::trialVector:
      return v.payload ? trialVectorText(static_cast<const VectorValue&>(*v.payload))
                       : std::wstring();
    case kind::dependencySet:
      return v.payload ? dependencySetText(static_cast<const DependencySetValue&>(*v.payload))
                       : std::wstring();
    // Kinds without a case of their own are left to the value's toText, so a newly added kind
    // still reaches some text conversion.
    default: {
      std::wstring text;
      v.toText(text, true);
      return text;
    }
  }
}

}  // namespace

std::wstring quotedText(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    // A quote inside the text is doubled, so that a single one can only mark the end: say "hi"
    // becomes "say ""hi""".
    if (c == L'"') out += L'"';
    out += c;
  }
  return out + L"\"";
}

std::wstring valueText(const Value& value) {
  // An array value whose array pointer is null is sent to scalarText as well, where it ends in the
  // default case instead of being dereferenced.
  if (value.kind != kind::array || !value.array) return scalarText(value, false);
  const ValueArray& a = *value.array;
  std::wstring out = L"{";
  // Rows and columns count from 0 here, unlike the variables in the payload texts. Two rows of two
  // give {1,2;3,4}, and an empty cell leaves nothing between its separators, as in {1,,3}.
  for (std::int32_t r = 0; r < a.rows; ++r) {
    if (r > 0) out += L';';
    for (std::int32_t c = 0; c < a.columns; ++c) {
      if (c > 0) out += L',';
      out += scalarText(a.at(r, c), true);
    }
  }
  return out + L"}";
}

bool failed(const FormulaEvaluation& evaluation) { return evaluation.error() != kNoError; }

std::wstring outcomeLine(const FormulaEvaluation& evaluation) {
  // The value is read only when the evaluation has no error; otherwise the line is built from the
  // code alone.
  if (!failed(evaluation)) return valueText(evaluation.value());
  const ErrorCode code = evaluation.error();
  std::wstring line = L"error " + std::to_wstring(code) + L": " + plainErrorMessage(code);
  // The detail is fetched once and added in brackets only when there is one, giving "error N:
  // message [detail]" or just "error N: message".
  if (const std::wstring detail = evaluation.errorDetail(); !detail.empty())
    line += L" [" + detail + L"]";
  return line;
}

}  // namespace kelvo::host
