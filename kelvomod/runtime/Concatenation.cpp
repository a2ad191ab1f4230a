// The & operator: the texts of two Values joined.
#include "kelvomod/runtime/OperatorFrame.h"
#include "kelvomod/runtime/OperatorServices.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/TextEdit.h"
#include "kelvomod/runtime/ValueConversion.h"

#include <string>

namespace kelvo {
namespace {

constexpr const wchar_t* kConcatName = L"Operator &";

}  // namespace

const Value& concatValues(const Value& x, const Value& y) {
  operators::Frame f(x);
  if (x.kind == kind::error) return f.copyOf(x);
  if (y.kind == kind::error) return f.copyOf(y);
  if (x.isAnalysisForm() || y.isAnalysisForm())
    return f.produced(x.analysisBinary(y, true, kConcatName));
  if (x.kind == kind::dimensionList || y.kind == kind::dimensionList)
    return f.produced(x.mergeDependencies(y));
  if (x.kind == kind::dependencySet || y.kind == kind::dependencySet)
    return f.produced(x.unionDependencies(y, true));
  if (x.kind == kind::trialVector || x.kind == kind::dimArray || y.kind == kind::trialVector ||
      y.kind == kind::dimArray) {
    if (f.context) f.context->setErrorForSymbol(kErrorTypeMismatch, nullptr, f.current);
    return f.error(errorvalue::value);
  }
  // On a sheet evaluated the alternate way, only text-like operands join.
  const bool numberLike = x.kind <= kind::affineForm || y.kind <= kind::affineForm;
  if (numberLike && f.context && sheetFlagSet(*f.context, f.current))
    return f.error(errorvalue::value);
  // Both texts as the text functions read them (error operands never get
  // here).
  std::wstring joined = worksheetText(x);
  joined += worksheetText(y);
  if (joined.size() >= kWorkBufferLength) {
    if (f.context) f.context->setErrorForSymbol(kErrorStringTooLong, nullptr, f.current);
    return f.error(errorvalue::value);
  }
  f.scratch.setString(joined);
  return f.scratch;
}

}  // namespace kelvo
