#pragma once
// The import and export views of estimators and fitted models: Kelvo text
// (settings), JSON model documents and PMML documents, as text or file.

#include "platform/pellum/WString.h"

namespace Vexaro {

namespace Scaler {
class Model;
}

namespace Kelvo {

class Portable {
 public:
  virtual ~Portable() = default;
  // The object's settings as Kelvo text that fromKelvoString reads back.
  virtual WString toKelvo() const = 0;
  // Reads settings; unknown names are ignored, bad values throw.
  virtual void fromKelvoString(const WString& text) = 0;
};

}  // namespace Kelvo

namespace JSONModel {

class Exportable {
 public:
  virtual ~Exportable() = default;
  WString toJSON() const { return modelJSON(); }
  // Writes toJSON() to the file at path (UTF-8).
  void toJSON(const WString& path) const;

 private:
  virtual WString modelJSON() const = 0;
};

}  // namespace JSONModel

namespace PMML {

class Exportable {
 public:
  virtual ~Exportable() = default;
  // PMML 4.4 of the model; a model without a PMML form throws Unsupported.
  WString toPMML() const { return modelPMML(); }
  void toPMML(const WString& path) const;
  // The PMML with the scaler's rescalings of the model's inputs first.
  WString toPMML(const Scaler::Model& scaler) const;
  void toPMML(const WString& path, const Scaler::Model& scaler) const;

 protected:
  // Throws Unsupported; a model with a PMML form overrides it.
  virtual WString modelPMML() const;
};

}  // namespace PMML

}  // namespace Vexaro
