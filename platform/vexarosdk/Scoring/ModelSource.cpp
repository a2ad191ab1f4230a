/*
 * Reads the document at a path into text and passes it to the loader a derived scorer overrides.
 */
#include "platform/vexarosdk/Scoring/ModelSource.h"

#include "platform/pellum/FileText.h"

namespace Vexaro::Scoring {

void ModelSource::fromJSONFile(const WString& path) { loadJSON(Vexaro::Util::readFile(path)); }

void ModelSource::fromPMMLFile(const WString& path) { loadPMML(Vexaro::Util::readFile(path)); }

}  // namespace Vexaro::Scoring
