// Stored results fetched by name from a result database or document file,
// and from the engine's own result storage.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/results/DataFrameDocuments.h"
#include "dagkelvo/results/ResultLookup.h"
#include "platform/pellum/Utf8.h"

namespace DAG::Kelvo {

Vexaro::WString IModeler::getResultAsJSON(const Vexaro::WString& path,
                                          const Vexaro::WString& resultName) {
  web::json::keep_object_element_order(true);
  return wideText(lookupResult(path, resultName).serialize());
}

Vexaro::DataFrame IModeler::getResultAsDataFrame(const Vexaro::WString& path,
                                                 const Vexaro::WString& resultName) {
  const web::json::value found = lookupResult(path, resultName);
  if (found.is_object() && found.has_field(U("objectType")) &&
      found.at(U("objectType")).as_string() == "dataFrame")
    return readDataFrameDocument(found);
  return Vexaro::DataFrame();
}

Vexaro::DataFrame IModeler::getResult(const Vexaro::WString& stage, const Vexaro::WString& name) {
  const Vexaro::WString resultName = stage.empty() ? name : Vexaro::WString(stage + L"." + name);
  const Vexaro::WString& path =
      resultDataStorage == Vexaro::Kelvo::StorageNone ? resultJSONFile : resultDBFile;
  // The results live in the run's files only: without one there is nothing
  // to read them from.
  if (path.empty()) throw NoResultStorage(Vexaro::toUtf8(resultName).c_str());
  return getResultAsDataFrame(path, resultName);
}

}  // namespace DAG::Kelvo
