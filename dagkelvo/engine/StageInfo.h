#pragma once
// What the model declares about one stage.

#include "dagkelvo/engine/DataSourceCollection.h"
#include "dagkelvo/engine/FittedModel.h"
#include "dagkelvo/engine/InputParameterCollection.h"
#include "dagkelvo/engine/ReusableModelInfo.h"
#include "platform/pellum/StringExportable.h"
#include "platform/pellum/StringVector.h"

namespace DAG::Kelvo {

struct StageInfo : public virtual Vexaro::StringExportable {
  Vexaro::WString iName;
  Vexaro::WString iType;
  Vexaro::WString iReusableModel;
  ReusableModelInfo reusableModelInfo;
  bool isTerminal = false;
  Vexaro::WString iRecency;
  Vexaro::StringVector iPipeline;
  Vexaro::StringVector iSuccessors;
  Vexaro::StringVector iPredecessors;
  Vexaro::StringVector iAllResults;
  Vexaro::StringVector iResultsForBindings;
  DataSourceCollection iDataSources;
  InputParameterCollection iInputParameters;
  FittedModel fittedModel;

  // Every field but the recency; nested texts get one tab before their
  // first line only.
  Vexaro::WString toString() const override;
};

}  // namespace DAG::Kelvo
