/*
 * Writes the run state of a stage as text, a heading from the name followed by one tab-indented
 * line for each value it reports.
 */
#include "dagkelvo/engine/StageMetrics.h"

#include "dagkelvo/engine/RecordText.h"

namespace DAG::Kelvo {

Vexaro::WString StageMetrics::toString() const {
  Vexaro::WString text = recordHeadingLine(iName);
  text += L"\tid: " + iId + L"\n";
  text += L"\tType: " + iType + L"\n";
  text += std::wstring(L"\tattempted? ") + yesNoText(attempted) + L"\n";
  text += std::wstring(L"\tsucceeded? ") + yesNoText(succeeded) + L"\n";
  text += std::wstring(L"\tskipped? ") + yesNoText(skipped) + L"\n";
  return text;
}

}  // namespace DAG::Kelvo
