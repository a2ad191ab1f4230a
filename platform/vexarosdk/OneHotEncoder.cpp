/*
 * Learns for each column either its list of category texts or, for a numeric column to pass
 * through, an empty list, and applies those lists to new data. Estimator::fit builds the lists and
 * hands them to Model, where colNames_ and categories_ run in parallel: one position means the
 * same column in both. Model::transform goes through the columns in that order and writes either
 * the numbers as they are or one flag column per category. An empty list is the mark of a numeric
 * column, so code that fills categories_ must keep that meaning.
 */
#include "platform/vexarosdk/OneHotEncoder.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>

namespace Vexaro::OneHotEncoder {

Model::Model(StringVector colNames, std::vector<StringVector> categories,
             CategoricalFeatures categorical)
    : colNames_(std::move(colNames)),
      categories_(std::move(categories)),
      categorical_(std::move(categorical)) {
  // Keeps both lists equally long, because the loops over colNames_ index categories_ without a
  // check of their own.
  if (colNames_.empty() || categories_.size() != colNames_.size()) {
    throwBadModelInput("The one-hot encoder's categories do not match its columns.");
  }
}

Model& Model::setCategories(const WString& colName, const StringVector& categories) {
  // Sorting a copy brings repeated categories side by side for adjacent_find; the caller's order
  // is kept, since it decides the order of the output columns.
  StringVector sorted = categories;
  std::sort(sorted.begin(), sorted.end());
  if (categories.empty() || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    throwBadModelInput("The categories of " + quoted(colName) +
                       " must be distinct and at least one.");
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  if (found == colNames_.end()) {
    colNames_.push_back(colName);
    categories_.push_back(categories);
  } else {
    // Replacing the empty list of a numeric column turns it into an encoded one.
    categories_[static_cast<std::size_t>(found - colNames_.begin())] = categories;
  }
  return *this;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrameVector frames;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    // Numeric columns yield no frame, so a frame's position can differ from its column's; look
    // frames up by name.
    if (categories_[col].empty()) continue;
    DataFrame frame;
    frame.append(DataFrameColumn(L"category", categories_[col]));
    frame.setName(colNames_[col]);
    frames.push_back(std::move(frame));
  }
  return frames;
}

DataFrame Model::transform(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const DataFrameColumn& column = columns(Util::all, col);
    const StringVector& categories = categories_[col];
    if (categories.empty()) {
      frame.append(
          DataFrameColumn(colNames_[col], Vector(numericValues(column, "data to encode"))));
      continue;
    }
    // Looks each distinct value up once instead of once per row. With training categories red,
    // blue and the rows blue, red, blue, the classes are blue, red, known is 1, 0 and the indices
    // are 0, 1, 0, so the flags for red become 0, 1, 0.
    const ClassLabels values = classLabels(column);
    std::vector<std::size_t> known;  // the training category of each value seen here
    for (const WString& value : values.classes) {
      const auto found = std::find(categories.begin(), categories.end(), value);
      if (found == categories.end()) {
        throwBadModelInput("The category " + quoted(value) + " of column " +
                           quoted(colNames_[col]) + " was not seen in training.");
      }
      known.push_back(static_cast<std::size_t>(found - categories.begin()));
    }
    for (std::size_t category = 0; category < categories.size(); ++category) {
      IntVector flags;
      for (int index : values.indices)
        flags.push_back(known[static_cast<std::size_t>(index)] == category ? 1 : 0);
      frame.append(DataFrameColumn(colNames_[col] + L"_" + categories[category], std::move(flags)));
    }
  }
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::ONE_HOT_ENCODING,
                    getName(), getModelName(), colNames_);
  document["categories"] = jsonTextLists(categories_);
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  std::vector<StringVector> categories;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& column = X(Util::all, col);
    // A numeric column listed as categorical is still encoded, and a text column is encoded
    // whether listed or not.
    const bool passed = isNumericColumn(column) && !categorical_.holds(X.getColName(col), col);
    categories.push_back(passed ? StringVector() : classLabels(column).classes);
  }
  Model model(X.getColNames(), std::move(categories), categorical_);
  model.setName(getName());
  return model;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

}  // namespace Vexaro::OneHotEncoder
