#pragma once
// Reports of fitted models as JSON texts: one member per evaluation record,
// named after it; "null" when there are no records. Tables are matrix frame
// documents when the record asks for a data frame, else arrays of rows
// (headed by the column names when it asks for the header). A record with
// "store" also writes its table to the result database as table
// REPORT.EVALUATION; a record bound to a csv or json connection also writes
// that file.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IDatabase.h"
#include "platform/vexarosdk/Supervised.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <memory>
#include <utility>
#include <vector>

namespace Vexaro {
class SQLTransformer;
}

namespace Vexaro::Kelvo {

struct ExportInfo {
  WString dataKind;
  WString connection;
  WString selection;
  bool asDataFrame = true;
  bool withHeader = true;
  bool store = false;
};

using ExportList = std::vector<std::pair<WString, ExportInfo>>;

class Reporter {
 public:
  // predictions (of the scoring frame, else of X), coefficients, r2, rmse.
  static WString regression(const ExportList& exports, const WString& reportName,
                            Database::IDatabase* database,
                            const std::shared_ptr<Supervised::Modelable>& model, const DataFrame& X,
                            const DataFrame& Y, bool useForScoring, const DataFrame& scoringFrame,
                            const WString& simulationText);
  // predictions, posteriorProbabilities, accuracy, confusionMatrix.
  static WString classification(const ExportList& exports, const WString& reportName,
                                Database::IDatabase* database,
                                const std::shared_ptr<Supervised::Modelable>& model,
                                const DataFrame& X, const DataFrame& Y, bool useForScoring,
                                const DataFrame& scoringFrame, const WString& simulationText);
  // clusters, centers, totalWithinSS, silhouette.
  static WString clustering(const ExportList& exports, const WString& reportName,
                            Database::IDatabase* database,
                            const std::shared_ptr<Unsupervised::Clustering::Clusterable>& model,
                            const DataFrame& X);
  // forecasts, fittedValues; an empty forecaster throws.
  static WString forecasting(const ExportList& exports, const WString& reportName,
                             Database::IDatabase* database,
                             const std::shared_ptr<TimeSeries::Forecastable>& model,
                             const WString& parameters, const DataFrame& X,
                             const DataFrame& validX);
  // transformedData; of a latent semantic analysis also conceptImportance
  // and termImportance.
  static WString transformation(const ExportList& exports, const WString& reportName,
                                Database::IDatabase* database,
                                const std::shared_ptr<Transformable>& model,
                                const WString& parameters, const DataFrame& X, const DataFrame& Y);
  // transformedData: the query's result.
  static WString sqlTransformation(const ExportList& exports, const WString& reportName,
                                   Database::IDatabase* database, const SQLTransformer& transformer,
                                   const DataFrameVector& frames);
};

}  // namespace Vexaro::Kelvo
