#pragma once
// The implementation object of a Modeler: the model source kind, the
// evaluation names of the last run and the engine, and the setters through
// which the workflow engine hands down a stage's context. run is the path
// from a model to its result text.

#include "kelvomod/engine/ExportAttributes.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/IInputParameter.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/StringVector.h"

#include <memory>
#include <vector>

namespace Vexaro::Kelvo {

class KELVOMOD_API IModeler {
 public:
  IModeler() = default;
  IModeler(const IModeler&) = default;
  IModeler& operator=(const IModeler&) = default;

  void setDAGInputParamCollection(
      const std::vector<std::shared_ptr<DAG::Kelvo::IInputParameter>>& parameters);
  void setDatabase(Database::IDatabase& database);
  void setDatabaseKept(bool kept);
  void setFittedModel(const WString& model);
  void setIsTerminal(bool terminal);
  void setKeepEvaluations(bool keep);
  void setParentOutputFile(const WString& stage, const WString& file);
  void setResponseFormat(const ResponseFormatType& format);
  void setResultDataStorage(DataStorageType storage);
  void setResultsForBinding(const StringVector& results);

  // Runs the model (a file path when the source kind is 1, else the text)
  // in the mode and returns the result document. Each run starts from a
  // clean state with status 0, "Success". A model that cannot be read gives
  // status -3 and its failure document; an exception that leaves the run
  // sets status -1 (or -4 for a foreign object) and its message first.
  std::wstring run(const WString& model, RunMode mode);

  ModelSourceType modelSource = ModelText;
  StringVector evaluations;
  IEngine engine;
};

}  // namespace Vexaro::Kelvo
