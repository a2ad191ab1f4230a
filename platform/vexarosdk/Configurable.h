#pragma once
// The shared views of the library's objects. A configurable object (an
// estimator, a partitioner, the SQL transformer) is named and configured by
// Kelvo settings, which it shows as text (toString) and as a frame
// (toDataFrame). A fitted model shows itself as its JSON document. An
// estimator can tell whether its settings hold (isValid) and go back to
// its default settings (reset, which keeps its name).

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/StringExportable.h"
#include "platform/vexarosdk/NamedObject.h"
#include "platform/vexarosdk/Portable.h"

namespace Vexaro {

// Columns "parameter" and "value" (texts; nested settings as JSON text),
// one row per member of the settings object.
DataFrame settingsFrame(const WString& kelvoText);

class Configurable : public NamedObject, public Kelvo::Portable, public StringExportable {
 public:
  WString toString() const override { return toKelvo(); }
  virtual DataFrame toDataFrame() const { return settingsFrame(toKelvo()); }
};

class FittedModel : public NamedObject,
                    public ModelNameIdentifiable,
                    public JSONModel::Exportable,
                    public PMML::Exportable,
                    public Kelvo::Portable,
                    public virtual StringExportable {
 public:
  WString toString() const override { return toJSON(); }
};

// An estimator without settings is always valid and has nothing to reset;
// every estimator with settings overrides both (VEXARO_ESTIMATOR_AS).
class Validatable {
 public:
  virtual ~Validatable() = default;
  // The settings read back without fault.
  virtual bool isValid() const { return true; }
  virtual void reset() {}
};

// True when the call returns without throwing the library's exception.
template <typename Call>
bool succeeds(Call&& call) {
  try {
    call();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Inside a concrete estimator: the covariant setName, and isValid and
// reset over a default-constructed estimator of the class (the data checks
// of its interface stay visible).
#define VEXARO_ESTIMATOR_AS(Self)                                             \
  VEXARO_NAMED_AS(Self)                                                       \
  using ValidityChecks::isValid;                                              \
  bool isValid() const override {                                             \
    return ::Vexaro::succeeds([this] { Self().fromKelvoString(toKelvo()); }); \
  }                                                                           \
  void reset() override {                                                     \
    const ::Vexaro::WString name = getName();                                 \
    *this = Self();                                                           \
    setName(name);                                                            \
  }

}  // namespace Vexaro
