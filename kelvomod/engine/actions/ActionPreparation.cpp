// The frames an action works on and the evaluation records it reports.

#include "kelvomod/engine/CapturedText.h"
#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/EngineWords.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/input/DataFilePath.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/vexarosdk/KelvoWords.h"

#include <algorithm>
#include <cwctype>

namespace Vexaro::Kelvo {
namespace {

// The local shared pointer ends with this call, so the returned reference relies on the engine
// holding the data set too.
const Dataset& namedDataset(const ModelDescription& engine, const std::wstring& name) {
  const auto dataset = engine.getDataset(name);
  if (!dataset) throw UnableToRetrieveDataset(kelvo::toUtf8(name).c_str());
  return *dataset;
}

void appendWhenNotEmpty(DataFrameVector& frames, const DataFrame& frame) {
  if (!frame.empty()) frames.push_back(frame);
}

// The object with every member key lower-cased (the global locale's
// wide-character mapping).
web::json::value withLowerCaseKeys(const web::json::value& object) {
  // Keys that differ only in case collapse into one member, and the later value replaces the
  // earlier: "Name" followed by "NAME" leaves one "name".
  web::json::value lowered = web::json::value::object(true);
  for (const auto& [key, value] : object.as_object()) {
    std::wstring wide = kelvo::fromUtf8(key);
    std::transform(wide.begin(), wide.end(), wide.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    lowered[kelvo::toUtf8(wide)] = value;
  }
  return lowered;
}

// A missing member or one that is not a text throws the library's json_exception, so callers need
// no check of their own. The key has to match the lower-cased members.
std::wstring memberText(const web::json::value& object, const std::wstring& key) {
  return kelvo::fromUtf8(object.at(kelvo::toUtf8(key)).as_string());
}

// bindEvaluation confines a connection to the data folder only for the kinds listed here, so a new
// file kind must be added to this list.
bool isFileDataKind(const std::wstring& kind) {
  for (const WString* fileKind :
       {&Keyword::DATA_TYPE_CSV, &Keyword::DATA_TYPE_XML, &Keyword::DATA_TYPE_EXCEL,
        &Keyword::DATA_TYPE_JSON, &Keyword::DATA_TYPE_ACCESS, &Keyword::DATA_TYPE_MSACCESS}) {
    if (kind == *fileKind) return true;
  }
  return false;
}

// Where a bound evaluation goes: the source's kind, connection and
// selection. File connections stay inside the data folder.
void bindEvaluation(const ModelDescription& engine, const DataSource& source, ExportInfo& info) {
  info.dataKind = source.stringProperty(Keyword::DATA_TYPE);
  // A source without a kind or a connection cannot receive anything and fails the action, whereas
  // an empty selection is accepted.
  if (info.dataKind.empty()) throw FailedToRetrieveEvaluations();
  const std::wstring& connection = source.stringProperty(Word::CONNECTION);
  if (connection.empty()) throw FailedToRetrieveEvaluations();
  info.selection = source.stringProperty(Word::SELECTION);
  info.connection = isFileDataKind(info.dataKind)
                        ? confinedDataFilePath(engine.settings.dataPath, connection, source.name)
                        : connection;
}

}  // namespace

// DATA takes precedence over TRAIN_DATA. With neither set, the result comes back without any
// frames, not even the empty validation placeholders, and the simulation data set is not looked
// at.
ActionData IEngine::getActionData(const Action& action) const {
  ActionData data;
  data.dataSetName = action.stringProperty(Word::DATA);
  if (data.dataSetName.empty()) data.dataSetName = action.stringProperty(Word::TRAIN_DATA);
  if (data.dataSetName.empty()) return data;

  const Dataset& training = namedDataset(*this, data.dataSetName);
  appendWhenNotEmpty(data.features, training.frame);
  appendWhenNotEmpty(data.targets, training.targetFrame);

  const std::wstring& validation = action.stringProperty(Word::VALID_DATA);
  if (validation.empty()) {
    // With no validation set named, empty frames stand in for it: a training set with both frames
    // gives two features and two targets, the second of each empty. A named set with an empty
    // frame adds nothing instead, and an empty training frame moves the validation entry to index
    // 0, so check sizes before indexing.
    data.features.push_back(DataFrame());
    data.targets.push_back(DataFrame());
  } else {
    const Dataset& validating = namedDataset(*this, validation);
    appendWhenNotEmpty(data.features, validating.frame);
    appendWhenNotEmpty(data.targets, validating.targetFrame);
  }

  const std::wstring& simulation = action.stringProperty(Word::SIMULATION_DATA);
  if (!simulation.empty()) data.simulationFrame = namedDataset(*this, simulation).frame;
  return data;
}

// Turns the action's evaluation list into export records, kept under the action's name. The
// records are stored only at the end, so an element that throws leaves none of this call's records
// behind; an action without evaluations still gets an empty list.
void IEngine::prepareAction(const Action& action) {
  ExportList records;
  if (action.evaluationsText.empty()) {
    evaluationRecords.put(action.name, records);
    return;
  }
  const web::json::value evaluations = parseJsonText(cutJsonArrayText(action.evaluationsText));
  if (!evaluations.is_array()) throw FailedToRetrieveEvaluations();

  // Wanted names are qualified by the action: for action "fit", the evaluation "accuracy" is kept
  // if the list holds exactly "fit.accuracy". With keepEvaluations on, the list is not consulted.
  const auto kept = [&](const std::wstring& name) {
    if (settings.keepEvaluations) return true;
    const WString qualified(action.name + L"." + name);
    const StringVector& wanted = settings.resultsForBinding;
    return std::find(wanted.begin(), wanted.end(), qualified) != wanted.end();
  };
  // Stored for the later stages that read them, and in a database file that
  // the run keeps.
  const bool store =
      settings.resultDataStorage != StorageNone && (!settings.isTerminal || settings.databaseKept);

  for (const web::json::value& element : evaluations.as_array()) {
    std::pair<WString, ExportInfo> record;
    ExportInfo& info = record.second;
    if (element.is_string()) {
      record.first = kelvo::fromUtf8(element.as_string());
      if (!kept(record.first)) continue;
      // Simplified results affect only evaluations given as a plain name; the object form sets
      // these two flags through its own members or keeps the defaults of ExportInfo.
      if (settings.simplifyResults) info.asDataFrame = info.withHeader = false;
    } else if (element.is_object()) {
      const web::json::value members = withLowerCaseKeys(element);
      record.first = memberText(members, Word::NAME);
      // A dropped evaluation is skipped before its flags and binding are read, so mistakes in
      // those go unreported; its name is read first and must be present.
      if (!kept(record.first)) continue;
      const std::string frameKey = kelvo::toUtf8(Keyword::EVALUATION_DATAFRAME);
      const std::string headerKey = kelvo::toUtf8(Keyword::EVALUATION_HEADER);
      if (members.has_field(frameKey)) info.asDataFrame = members.at(frameKey).as_bool();
      if (members.has_field(headerKey)) info.withHeader = members.at(headerKey).as_bool();
      if (members.has_field(kelvo::toUtf8(Word::BINDING))) {
        // An unknown source name leaves the record unbound without an error, while a source that
        // is found but incomplete makes bindEvaluation throw.
        if (const auto source = getDataSource(memberText(members, Word::BINDING)))
          bindEvaluation(*this, *source, info);
      }
    } else {
      // A single element that is neither a text nor an object, such as a number, fails the whole
      // action.
      throw FailedToRetrieveEvaluations();
    }
    info.store = store;
    records.push_back(std::move(record));
  }
  evaluationRecords.put(action.name, std::move(records));
}

}  // namespace Vexaro::Kelvo
