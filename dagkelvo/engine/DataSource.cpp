/*
 * Renders a data source as readable text: the heading line made from its name, then one
 * tab-indented line per field, with the flags worded by yesNoText.
 */
#include "dagkelvo/engine/DataSource.h"

#include "dagkelvo/engine/RecordText.h"

namespace DAG::Kelvo {

Vexaro::WString DataSource::toString() const {
  Vexaro::WString text = recordHeadingLine(iName);
  // An empty field still gets its labelled line.
  text += L"\tType: " + iType + L"\n";
  text += L"\tConnection: " + iConnection + L"\n";
  text += L"\tSelection: " + iSelection + L"\n";
  text += L"\tContent: " + iContent + L"\n";
  text += L"\tDirection: " + iDirection + L"\n";
  text += std::wstring(L"\tIs Used? ") + yesNoText(isUsed) + L"\n";
  text += std::wstring(L"\tStage Binding? ") + yesNoText(isStageBinding) + L"\n";
  text += std::wstring(L"\tFitted Model? ") + yesNoText(isFittedDMModel) + L"\n";
  return text;
}

}  // namespace DAG::Kelvo
