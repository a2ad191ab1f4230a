#include "platform/vexarosdk/Scoring/ModelSource.h"

#include "platform/pellum/FileText.h"

namespace Vexaro::Scoring {

void ModelSource::fromJSONFile(const WString& path) { loadJSON(Util::readFile(path)); }

void ModelSource::fromPMMLFile(const WString& path) { loadPMML(Util::readFile(path)); }

}  // namespace Vexaro::Scoring
