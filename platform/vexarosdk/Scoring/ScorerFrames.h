#pragma once
// What a scoring object shows of its loaded model as frames, and as the text
// of those frames.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/DataFrameVectorExportable.h"

namespace Vexaro::Scoring {

class ScorerFrames : public DataFrameVectorExportable {
 public:
  WString toString() const override { return toDataFrameVector().toString(); }
};

// A frame named name holding the texts as its column "feature".
DataFrame featureFrame(const StringVector& names);

}  // namespace Vexaro::Scoring
