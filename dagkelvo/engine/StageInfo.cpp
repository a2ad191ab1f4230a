/*
 * Builds the text form of a stage description: a heading made from the stage name, then
 * tab-indented entries in a fixed order, with nested records and lists supplying their text
 * through their own toString.
 */
#include "dagkelvo/engine/StageInfo.h"

#include "dagkelvo/engine/RecordText.h"

namespace DAG::Kelvo {

Vexaro::WString StageInfo::toString() const {
  Vexaro::WString text = recordHeadingLine(iName);
  text += L"\tType: " + iType + L"\n";
  text += L"\tReusable Model: " + iReusableModel + L"\n";
  text += L"\tReusable Model Info: " + reusableModelInfo.toString() + L"\n";
  text += std::wstring(L"\tTerminal? ") + yesNoText(isTerminal) + L"\n";
  for (const Vexaro::StringVector* list :
       {&iSuccessors, &iPredecessors, &iPipeline, &iResultsForBindings, &iAllResults}) {
    text += L"\t" + list->toString() + L"\n";
  }
  text += L"\t" + iDataSources.toString() + L"\n";
  text += L"\t" + iInputParameters.toString() + L"\n";
  text += L"\t" + fittedModel.toString() + L"\n";
  return text;
}

}  // namespace DAG::Kelvo
