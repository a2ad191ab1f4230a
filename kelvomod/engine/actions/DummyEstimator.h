#pragma once
// The engine's adapter for the library's transformers that need no
// training (samplers, partitioners, summarizers, the synthetic-data
// generator): an unsupervised estimator whose fit makes a new T configured
// with the estimator's Kelvo text (its parameters) and keeps nothing of it.
// Its settings views are empty. The stratified sampler and the oversampling partitioner take
// the fit's column as strata or target, and refuse a fit without one.

#include "kelvomod/engine/EngineExceptions.h"
#include "platform/vexarosdk/Partitioner.h"
#include "platform/vexarosdk/Sampling.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <memory>

namespace Vexaro::Kelvo {

template <class T>
class DummyEstimatorBase : public Unsupervised::Estimatable {
 public:
  DummyEstimatorBase() { NamedObject::setName(L"Dummy Estimator"); }
  DataFrame toDataFrame() const override { return {}; }
  WString toKelvo() const override { return {}; }
  void fromKelvoString(const WString& text) override { text_ = text; }

 protected:
  // A new T with the estimator's settings.
  std::shared_ptr<T> configured() const {
    auto made = std::make_shared<T>();
    if (!text_.empty()) made->fromKelvoString(text_);
    return made;
  }

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame&) const override {
    return configured();
  }

  WString text_;
};

template <class T>
class DummyEstimator : public DummyEstimatorBase<T> {
 public:
  VEXARO_NAMED_AS(DummyEstimator)
};

template <>
class DummyEstimator<Sampling::StratifiedSampler>
    : public DummyEstimatorBase<Sampling::StratifiedSampler> {
 public:
  VEXARO_NAMED_AS(DummyEstimator)

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame&) const override { throw NoStrata(); }
  std::shared_ptr<Transformable> internal_fit(const DataFrame&,
                                              const DataFrameColumn& column) const override {
    auto sampler = configured();
    sampler->setStrata(column);
    return sampler;
  }
};

template <>
class DummyEstimator<Oversampling::Partitioner>
    : public DummyEstimatorBase<Oversampling::Partitioner> {
 public:
  VEXARO_NAMED_AS(DummyEstimator)

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame&) const override {
    throw NoPartitioVariable();
  }
  std::shared_ptr<Transformable> internal_fit(const DataFrame&,
                                              const DataFrameColumn& column) const override {
    auto partitioner = configured();
    partitioner->setTarget(column);
    return partitioner;
  }
};

}  // namespace Vexaro::Kelvo
