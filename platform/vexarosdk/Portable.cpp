/*
 * Turns a model's JSON or PMML text into a UTF-8 file. Each file overload builds the whole text
 * first through the text overload, so a model that throws Unsupported does so before writing
 * starts. The scaler overloads rewrite the finished PMML through normalizedPmml.
 */
#include "platform/vexarosdk/Portable.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/FrameText.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Scaler.h"

namespace Vexaro {
namespace {

void writeModelFile(const WString& path, const WString& text) {
  writeFileBytes(path, toUtf8(text));
}

}  // namespace

void JSONModel::Exportable::toJSON(const WString& path) const { writeModelFile(path, toJSON()); }

WString PMML::Exportable::modelPMML() const {
  throw Exception("This model has no PMML form.", Unsupported);
}

void PMML::Exportable::toPMML(const WString& path) const { writeModelFile(path, toPMML()); }

WString PMML::Exportable::toPMML(const Scaler::Model& scaler) const {
  return normalizedPmml(toPMML(), scaler.normalization());
}

void PMML::Exportable::toPMML(const WString& path, const Scaler::Model& scaler) const {
  writeModelFile(path, toPMML(scaler));
}

}  // namespace Vexaro
