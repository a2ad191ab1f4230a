#pragma once
// The name and model name every estimator and fitted model carries, and the
// macros that give a concrete class setters that return the class itself.

#include "platform/pellum/WString.h"

namespace Vexaro {

class NamedObject {
 public:
  virtual ~NamedObject() = default;
  const WString& getName() const { return name_; }
  virtual NamedObject& setName(const WString& name) {
    name_ = name;
    return *this;
  }

 private:
  WString name_;
};

class ModelNameIdentifiable {
 public:
  virtual ~ModelNameIdentifiable() = default;
  const WString& getModelName() const { return modelName_; }
  virtual ModelNameIdentifiable& setModelName(const WString& name) {
    modelName_ = name;
    return *this;
  }

 private:
  WString modelName_;
};

// Inside a concrete class: setName answers the class itself.
#define VEXARO_NAMED_AS(Self)                                   \
  Self& setName(const ::Vexaro::WString& name) override {       \
    ::Vexaro::NamedObject::setName(name);                       \
    return *this;                                               \
  }

// Inside a fitted model's class: setName and setModelName answer the class.
#define VEXARO_MODEL_NAMED_AS(Self)                                \
  VEXARO_NAMED_AS(Self)                                            \
  Self& setModelName(const ::Vexaro::WString& name) override {     \
    ::Vexaro::ModelNameIdentifiable::setModelName(name);           \
    return *this;                                                  \
  }

}  // namespace Vexaro
