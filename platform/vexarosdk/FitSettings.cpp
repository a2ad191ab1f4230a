/*
 * Keeps the optional row weights and categorical columns of a fit and carries them to and from a
 * JSON document. The setters check row weights and offsets before storing them, and read goes
 * through the setters, so a document meets the same rules as a caller. A field absent from the
 * document leaves the current setting as it was.
 */
#include "platform/vexarosdk/FitSettings.h"

#include <algorithm>

#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <string>

namespace Vexaro {

void RowWeights::set(const Vector& weights) {
  for (double weight : weights) {
    // The negated comparison also catches NaN, which a plain weight <= 0.0 would let through. The
    // assignment follows the loop, so a rejected vector leaves the earlier weights in place.
    if (!(weight > 0.0) || !std::isfinite(weight))
      throwBadModelInput("Row weights must be positive and finite.");
  }
  weights_ = weights;
}

std::vector<double> RowWeights::forRows(std::size_t rows) const {
  // Without weights each row counts equally: 3 rows give 1, 1, 1.
  if (weights_.empty()) return std::vector<double>(rows, 1.0);
  if (weights_.size() != rows)
    throwBadModelInput("The weights and the training data have different row counts.");
  return {weights_.begin(), weights_.end()};
}

void RowWeights::write(web::json::value& document) const {
  document["weights"] = jsonNumbers(std::vector<double>(weights_.begin(), weights_.end()));
}

void RowWeights::read(const web::json::value& document) {
  if (document.has_field("weights")) set(Vector(documentNumbers(document, "weights")));
}

void CategoricalFeatures::setOffsets(const IntVector& offsets) {
  for (int offset : offsets) {
    if (offset < 0) throwBadModelInput("A categorical column offset cannot be negative.");
  }
  offsets_ = offsets;
}

DataFrame CategoricalFeatures::info() const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"name", names_));
  frame.append(DataFrameColumn(L"offset", offsets_));
  return frame;
}

// A match in either list is enough, so a column listed only by offset is found whatever its name.
bool CategoricalFeatures::holds(const WString& name, std::size_t col) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end() ||
         std::find(offsets_.begin(), offsets_.end(), static_cast<std::int32_t>(col)) !=
             offsets_.end();
}

void CategoricalFeatures::requireNone(const char* algorithm) const {
  if (!names_.empty() || !offsets_.empty()) {
    throwBadModelInput(std::string("The ") + algorithm +
                       " takes numeric predictors only; categorical features cannot be fitted.");
  }
}

void CategoricalFeatures::write(web::json::value& document) const {
  document["categoricalFeaturesNames"] = jsonTexts(names_);
  // Widened to double for jsonNumbers, which loses nothing for an int; read casts back.
  document["categoricalFeaturesOffsets"] =
      jsonNumbers(std::vector<double>(offsets_.begin(), offsets_.end()));
}

void CategoricalFeatures::read(const web::json::value& document) {
  // Each list is replaced only if its own field is present.
  if (document.has_field("categoricalFeaturesNames"))
    setNames(documentTexts(document, "categoricalFeaturesNames"));
  if (document.has_field("categoricalFeaturesOffsets")) {
    std::vector<int> offsets;
    for (double offset : documentNumbers(document, "categoricalFeaturesOffsets")) {
      offsets.push_back(static_cast<int>(offset));
    }
    setOffsets(IntVector(std::move(offsets)));
  }
}

}  // namespace Vexaro
