#pragma once
// One input parameter of a stage: a value wrapper that owns its own deep
// copy of the engine's parameter, so it stays valid after the engine is gone.

#include "kelvomod/engine/IInputParameter.h"
#include "platform/pellum/StringExportable.h"
#include "platform/pellum/StringVector.h"

#include <memory>

namespace DAG::Kelvo {

class InputParameter : public virtual Vexaro::StringExportable {
 public:
  InputParameter();
  explicit InputParameter(const IInputParameter& parameter);
  InputParameter(const InputParameter& other);
  InputParameter(InputParameter&& other) noexcept;
  InputParameter& operator=(const InputParameter& other);
  InputParameter& operator=(InputParameter&& other) noexcept;
  ~InputParameter() override;

  // Keys of the number properties, in the map's order.
  Vexaro::StringVector getDoubleProperties() const;
  // The key, then the key lower-cased; NaN when neither is stored.
  double getDoubleProperty(const Vexaro::WString& key) const;
  Vexaro::StringVector getStringProperties() const;
  // The key, then the key lower-cased; empty when neither is stored.
  Vexaro::WString getStringProperty(const Vexaro::WString& key) const;
  Vexaro::StringVector getSelectedCols() const;
  Vexaro::StringVector getExcludedCols() const;
  Vexaro::StringVector getIndexCols() const;
  Vexaro::StringVector getColNames() const;
  Vexaro::StringVector getRowNames() const;
  bool isUsed() const;

  Vexaro::WString toString() const override;

 private:
  // The parameter read by the getters; an empty one for a moved-from wrapper.
  const IInputParameter& parameter() const;

  std::unique_ptr<IInputParameter> parameter_;
};

}  // namespace DAG::Kelvo
