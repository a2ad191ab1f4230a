/*
 * Builds the record's text: a heading line from iName, then the tab-indented model name.
 */
#include "dagkelvo/engine/FittedModel.h"

#include "dagkelvo/engine/RecordText.h"

namespace DAG::Kelvo {

Vexaro::WString FittedModel::toString() const {
  return recordHeadingLine(iName) + L"\tModel Name: " + iModelName + L"\n";
}

}  // namespace DAG::Kelvo
