#pragma once
// A fitted model that a stage uses.

#include "platform/pellum/StringExportable.h"

namespace DAG::Kelvo {

class FittedModel : public virtual Vexaro::StringExportable {
 public:
  // The name under which the stage refers to it.
  Vexaro::WString iName;
  // The name of the fitted model itself.
  Vexaro::WString iModelName;

  Vexaro::WString toString() const override;
};

}  // namespace DAG::Kelvo
