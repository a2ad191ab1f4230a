#pragma once
// Settings that several estimators share: row weights and the naming of
// categorical columns, kept, checked, copied and carried in Kelvo settings
// alike by every estimator that has them.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Vector.h"

#include <cpprest/json.h>

#include <vector>

namespace Vexaro {

class RowWeights {
 public:
  const Vector& get() const { return weights_; }
  // Each weight must be positive and finite.
  void set(const Vector& weights);
  // One weight per row of the training data (all 1 when none are set); a
  // count other than rows throws.
  std::vector<double> forRows(std::size_t rows) const;
  // Reads and writes the "weights" member.
  void write(web::json::value& document) const;
  void read(const web::json::value& document);

 private:
  Vector weights_;
};

class CategoricalFeatures {
 public:
  const StringVector& getNames() const { return names_; }
  const IntVector& getOffsets() const { return offsets_; }
  void setNames(const StringVector& names) { names_ = names; }
  // A negative offset throws.
  void setOffsets(const IntVector& offsets);
  // "name" and "offset" columns, one row per setting.
  DataFrame info() const;
  // The column at position col named name is set categorical.
  bool holds(const WString& name, std::size_t col) const;
  // The estimators fit numeric predictors only: any categorical setting
  // throws.
  void requireNone(const char* algorithm) const;
  // Reads and writes "categoricalFeaturesNames" and
  // "categoricalFeaturesOffsets".
  void write(web::json::value& document) const;
  void read(const web::json::value& document);

 private:
  StringVector names_;
  IntVector offsets_;
};

}  // namespace Vexaro
