// The readers that the reference namer takes from the model reader: the A1
// and R1C1 cell parts of a reference, the time of day and the date-order
// check. The model reader is not built yet. Until it is, each reader
// answers only where its contract fixes the answer without reading the
// text (a text without ":" is no time of day, a date without "/" fits every
// date order); otherwise it records error 64 at the current symbol and fails.
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"

namespace kelvo {
namespace {

bool notYetSupported(Context* context) {
  if (context) context->setErrorForSymbol(kErrorNotYetSupported, nullptr, context->currentSymbol());
  return false;
}

}  // namespace

bool ReferenceNamer::parseA1Cell(std::wstring_view /*text*/, CellLocation& /*location*/) {
  return notYetSupported(context);
}

bool ReferenceNamer::parseR1C1Cell(std::wstring_view /*text*/, CellLocation& /*location*/) {
  return notYetSupported(context);
}

bool ReferenceNamer::parseTimeText(std::wstring_view text, double& /*out*/) {
  if (text.find(L':') == std::wstring_view::npos) return false;
  return notYetSupported(context);
}

bool ReferenceNamer::dateOrderPlausible(std::wstring_view text) {
  if (text.find(L'/') == std::wstring_view::npos) return true;
  return notYetSupported(context);
}

}  // namespace kelvo
