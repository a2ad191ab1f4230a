/*
 * Holds the description as plain public texts and flags, with no check that they agree; the flags
 * start false, and toString prints every field.
 */
#pragma once
// One data source that a stage declares.

#include "platform/pellum/StringExportable.h"

namespace DAG::Kelvo {

class DataSource : public virtual Vexaro::StringExportable {
 public:
  Vexaro::WString iName;
  Vexaro::WString iType;
  Vexaro::WString iConnection;
  Vexaro::WString iSelection;
  Vexaro::WString iContent;
  Vexaro::WString iDirection;
  bool isUsed = false;
  bool isStageBinding = false;
  bool isFittedDMModel = false;

  Vexaro::WString toString() const override;
};

}  // namespace DAG::Kelvo
