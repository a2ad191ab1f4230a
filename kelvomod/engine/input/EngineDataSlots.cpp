// The engine's slots that receive the model's header, data sources,
// datasets, fitted model and input parameters, and answer the frames the
// interpreter asks for.

#include <algorithm>
#include <string>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/EngineWords.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/input/FittedModelLocations.h"
#include "kelvomod/engine/input/InlineRows.h"
#include "kelvomod/engine/input/ParentStageData.h"
#include "kelvomod/engine/input/ReadDataSource.h"
#include "kelvomod/model/EntryKeys.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"

namespace Vexaro::Kelvo {
namespace {

// addInlineData registers a source under this prefix plus the parameter's name, and getParentData
// looks it up the same way, so both must build the name alike: parameter p gives src__p.
const wchar_t* const kStageSourcePrefix = L"src__";

// The first workflow input parameter whose "name" is name.
std::shared_ptr<DAG::Kelvo::IInputParameter> workflowInputParameter(const ModelerSettings& settings,
                                                                    const std::wstring& name) {
  // Entries may be null and are passed over.
  for (const auto& parameter : settings.dagInputParams)
    if (parameter && parameter->getStringProperty(L"name") == name) return parameter;
  return nullptr;
}

// result up to its first "." and ".currentValue", when its last part is
// finalValue (any case); else result unchanged.
std::wstring currentValueResult(const std::wstring& result) {
  // "x.y.FinalValue" becomes "x.currentValue": the middle part is dropped too, as the cut is at
  // the first dot. A plain "finalValue" has no dot, so the whole text is kept and the result is
  // "finalValue.currentValue".
  const std::size_t last = result.rfind(L'.');
  const std::wstring lastPart = last == std::wstring::npos ? result : result.substr(last + 1);
  if (!kelvo::equalsIgnoringAsciiCase(lastPart, L"finalValue")) return result;
  return result.substr(0, result.find(L'.')) + L".currentValue";
}

// Builds the dataset with its frame already filled, so prepareDatasets does not load it again.
// Registering it is left to the caller.
std::shared_ptr<Dataset> inlineDataset(const std::wstring& name, const InlineRows& rows) {
  auto dataset = Dataset::create();
  dataset->name = name;
  dataset->frame = InlineVariant::toDataFrame(rows);
  dataset->frame.setName(name);
  return dataset;
}

// A data source is read by its type, connection, selection, content,
// direction, "headerExists" and its parameters (readDataSource), beside the
// keys the reader reads for every entry. A setting of another name, such as
// a CSV file's "delimiter", would go unread: it is refused naming the
// settings a data source takes.
void checkDataSourceSettings(const std::wstring& name, const kelvo::TextProperties& texts,
                             const kelvo::NumberProperties& numbers) {
  // Only a key that entryKeyOf classes as a parameter can be refused. Of those, headerExists
  // passes in any case of letters, while the section key must match exactly.
  const auto check = [&name](const std::wstring& key) {
    if (kelvo::entryKeyOf(key, kelvo::section::dataSources) != kelvo::EntryKey::parameter ||
        kelvo::equalsIgnoringAsciiCase(key, L"headerExists") || key == Word::SECTION)
      return;
    throw Vexaro::Exception("Data source " + Vexaro::quoted(name) + " takes no setting " +
                                Vexaro::quoted(key) +
                                "; it takes 'type', 'connection', 'selection', 'content', "
                                "'direction', 'headerExists', 'parameters'.",
                            Vexaro::InvalidData);
  };
  for (const auto& [key, text] : texts) check(key);
  for (const auto& [key, number] : numbers) check(key);
}

}  // namespace

// An empty outer name keeps the model name already set, while the other texts are overwritten even
// when empty. The last two arguments are ignored.
void IEngine::setModelHeader(const std::wstring& modelTitleText, const std::wstring& usingArgument,
                             const std::wstring& modelDescriptionText,
                             const std::wstring& outerName, const std::wstring&, double) {
  modelTitle = modelTitleText;
  if (!outerName.empty()) modelName = outerName;
  usingText = usingArgument;
  modelDescription = modelDescriptionText;
}

void IEngine::addDataSource(const kelvo::DataSourceRecord& record,
                            const kelvo::TextProperties& textProperties,
                            const kelvo::NumberProperties& numberProperties,
                            const kelvo::TextList& parameterNames,
                            const kelvo::TextList& parameterValues) {
  // Checked before anything is built, so a refused source is never registered.
  checkDataSourceSettings(record.name, textProperties, numberProperties);
  auto source = DataSource::create();
  source->name = record.name;
  source->stringProperties = textProperties;
  source->numberProperties = numberProperties;
  // A repeated name takes the later value, in the place of its first.
  for (std::size_t i = 0; i < parameterNames.size() && i < parameterValues.size(); ++i) {
    auto& parameters = source->parameters;
    // A linear search keeps the parameters in order of first appearance: names a, b, a with values
    // 1, 2, 3 give a=3, b=2. The loop ends with the shorter list, so a name without a value is
    // dropped.
    const auto same = std::find_if(parameters.begin(), parameters.end(),
                                   [&](const auto& p) { return p.first == parameterNames[i]; });
    if (same != parameters.end()) same->second = parameterValues[i];
    else parameters.emplace_back(parameterNames[i], parameterValues[i]);
  }
  setDataSource(record.name, std::move(source));
}

void IEngine::addDataset(const kelvo::DatasetRecord& record, std::uint8_t update,
                         const kelvo::TextProperties& textProperties,
                         const kelvo::NumberProperties& numberProperties,
                         const kelvo::CellTable& valueRows, const kelvo::TextList& indexCols,
                         const kelvo::TextList& selectedCols, const kelvo::TextList& excludedCols,
                         const kelvo::TextList& colNames, const kelvo::TextList& rowNames) {
  // An update changes an existing dataset in place and does nothing when the name is unknown. It
  // replaces the five column and name lists whole, so an empty list clears the old one; properties
  // and rows passed with an update are not used.
  std::shared_ptr<Dataset> dataset = update ? getDataset(record.name) : Dataset::create();
  if (!dataset) return;
  dataset->indexColumns = indexCols;
  dataset->selectedColumns = selectedCols;
  dataset->excludedColumns = excludedCols;
  dataset->columnNames = colNames;
  dataset->rowNames = rowNames;
  if (update) return;
  dataset->name = record.name;
  dataset->stringProperties = textProperties;
  dataset->numberProperties = numberProperties;
  dataset->valueRows = valueRows;
  ModelDescription::addDataset(record.name, std::move(dataset));
}

void IEngine::addModel(const kelvo::FittedModelRecord& record,
                       const kelvo::TextProperties& textProperties,
                       const kelvo::NumberProperties& numberProperties,
                       const std::wstring& simulationText) {
  auto model = std::make_shared<Model>();
  model->name = record.name;
  model->stringProperties = textProperties;
  model->numberProperties = numberProperties;
  model->simulationText = simulationText;
  // The model is handed over before its format is known; the branches below go on filling the same
  // object.
  setScoringModel(model);
  // A fitted model given in the settings takes precedence, and the binding is then not looked at.
  // Without one, the model must be bound to a known source whose content names the format, or an
  // exception is thrown.
  if (settings.fittedModel.empty()) {
    const auto source = getDataSource(model->stringProperty(L"binding"));
    if (!source) throw NoSuchDatasource();
    const std::wstring& content = source->stringProperty(L"content");
    if (content.empty()) throw UnrecognizedFittedModelFormat();
    model->format = fittedModelFormatOfContent(content);
  } else {
    takeFittedModelSetting(settings.fittedModel, *model);
  }
  // Set after both branches, so an exception in either skips the switch to scoring.
  modelType = ModelType::SCORING;
  scoringModelLoaded = true;
}

// Answers with a pointer to a frame held elsewhere, not a copy; for an ordinary source it points
// into the source itself. Null means that there is no table to give, which is not an error,
// whereas an unknown source throws.
void IEngine::getDataFrame(const wchar_t* name, DataFrame*& frame) {
  frame = nullptr;
  const auto source = getDataSource(name ? name : L"");
  if (!source) throw NoSuchDatasource();
  if (source->stringProperty(Keyword::DATA_TYPE) == Keyword::DATA_TYPE_STAGE) {
    const std::wstring stage = source->stringProperty(L"connection");
    if (stage.empty()) throw NoConnectionInDatasource();
    const std::wstring result = source->stringProperty(L"selection");
    if (result.empty()) throw NoSelectionInDatasource();
    // The result is asked for as named first, and after any standard exception once more with its
    // final value swapped for the current one. A name that does not end in finalValue is simply
    // asked for again unchanged. An exception from the second call reaches the caller, with frame
    // still null.
    DataFrame* answer = nullptr;
    try {
      getParentStageData(*this, stage, result, &answer);
    } catch (const std::exception&) {
      getParentStageData(*this, stage, currentValueResult(result), &answer);
    }
    frame = answer;
    return;
  }
  // The table is read on first use and kept in the source, so later calls answer from there.
  if (source->frame.empty()) {
    DataFrame read = readDataSource(*this, source);
    // What was read from an export source is not kept, so the caller gets null. For fitted-model
    // content the first cell is the model text; it goes to its own field and frame stays null as
    // well. The emptiness test also guards the access to cell (0, 0).
    if (source->stringProperty(L"direction") != L"export" && !read.empty()) {
      if (isFittedModelContent(source->stringProperty(L"content")))
        source->fittedModelText = read(0, 0).toString();
      else
        source->frame = std::move(read);
    }
  }
  if (!source->frame.empty()) frame = &source->frame;
}

// Looks for the parameter's data in three places and stops at the first that has any: a workflow
// value that refers to a stage result, the workflow parameter's own rows, then the rows written in
// the model. The middle argument is not used.
void IEngine::addInlineData(const wchar_t* name, const wchar_t*, const kelvo::CellTable& valueRows,
                            const kelvo::TextProperties& textProperties) {
  const std::wstring parameterName = name ? name : L"";
  const auto parameter = workflowInputParameter(settings, parameterName);
  if (parameter && !parameter->getStringProperty(L"value").empty()) {
    const std::wstring& reference = parameter->getStringProperty(L"value");
    const std::wstring sourceName = kStageSourcePrefix + parameter->getStringProperty(L"name");
    // The reference splits at its first dot: "s1.out.finalValue" gives connection "s1" and
    // selection "out.finalValue". Without a dot, both are the whole text.
    const std::size_t dot = reference.find(L'.');
    auto source = DataSource::create();
    source->name = sourceName;
    source->stringProperties[Keyword::DATA_TYPE] = Keyword::DATA_TYPE_STAGE;
    source->stringProperties[L"connection"] = reference.substr(0, dot);
    source->stringProperties[L"selection"] =
        dot == std::wstring::npos ? reference : reference.substr(dot + 1);
    source->stringProperties[L"content"] = parameter->getStringProperty(L"content");
    setDataSource(sourceName, std::move(source));
    auto dataset = Dataset::create();
    dataset->name = parameterName;
    dataset->stringProperties = parameter->stringProperties;
    // Must follow the copy of the parameter's properties, which replaces the whole map and would
    // wipe out the binding.
    dataset->stringProperties[L"binding"] = sourceName;
    ModelDescription::addDataset(parameterName, std::move(dataset));
    // The frame is not needed yet; the call makes a bad reference fail here. For example, ".out"
    // has an empty connection and "s1." an empty selection, and each throws. The dataset itself
    // gets no frame at this point.
    DataFrame* ignored = nullptr;
    getDataFrame(sourceName.c_str(), ignored);
    return;
  }
  // Only the first cell decides: when it is empty, the workflow rows are passed over and the
  // model's own rows are tried.
  if (parameter && !parameter->valueRows.empty() && !parameter->valueRows.front().empty() &&
      parameter->valueRows.front().front().type != InlineCell::Empty) {
    const std::wstring& datasetName = parameter->getStringProperty(L"name");
    ModelDescription::addDataset(datasetName, inlineDataset(parameterName, parameter->valueRows));
    return;
  }
  // The last resort: with no value in the model's rows either, the parameter has no data and the
  // exception names it.
  if (!hasInlineValue(valueRows)) throw UnableToRetrieveParamValue(toUtf8(parameterName).c_str());
  auto dataset = inlineDataset(parameterName, inlineRowsOf(valueRows));
  dataset->stringProperties = textProperties;
  ModelDescription::addDataset(parameterName, std::move(dataset));
}

// Relies on addInlineData having run for a parameter with a workflow value, since that call
// registers the source asked for here. Other parameters are answered from the dataset of the same
// name; a missing dataset or an empty frame gives null instead of an exception. The pointer leads
// into the dataset, so the caller sees later changes to its frame.
void IEngine::getParentData(const wchar_t* name, DataFrame*& frame) {
  frame = nullptr;
  const std::wstring parameterName = name ? name : L"";
  const auto parameter = workflowInputParameter(settings, parameterName);
  if (parameter && !parameter->getStringProperty(L"value").empty()) {
    const std::wstring sourceName = kStageSourcePrefix + parameter->getStringProperty(L"name");
    getDataFrame(sourceName.c_str(), frame);
    return;
  }
  const auto dataset = getDataset(parameterName);
  if (dataset && !dataset->frame.empty()) frame = &dataset->frame;
}

}  // namespace Vexaro::Kelvo
