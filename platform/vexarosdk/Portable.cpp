#include "platform/vexarosdk/Portable.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Scaler.h"

#include <fstream>

namespace Vexaro {
namespace {

void writeModelFile(const WString& path, const WString& text) {
  std::ofstream out(toUtf8(path), std::ios::binary | std::ios::trunc);
  const std::string bytes = toUtf8(text);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Exception("The model file " + quoted(path) + " cannot be written.", FileAccess);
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
