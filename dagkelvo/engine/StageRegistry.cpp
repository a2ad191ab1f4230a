// The registry side of the engine object: what the model reader registers
// through the IDAGApi callbacks. Callbacks naming a stage that was never
// added change nothing.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/results/LocaleCase.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

namespace DAG::Kelvo {

namespace {

// Removes the first occurrence of marker, if any.
void eraseFirstMarker(std::wstring& text, const wchar_t* marker) {
  const std::size_t at = text.find(marker);
  if (at != std::wstring::npos) text.erase(at, std::char_traits<wchar_t>::length(marker));
}

bool isMessageTagDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The reader's message without its comment markers and its "SR<digits>"
// resource tags (every tag).
std::wstring cleanReaderMessage(const wchar_t* message) {
  // A null message counts as empty text.
  std::wstring text = message ? message : L"";
  eraseFirstMarker(text, L"/*");
  eraseFirstMarker(text, L"*/");
  std::wstring cleaned;
  cleaned.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // A tag needs at least one digit after "SR": "SR12: bad" becomes ": bad", while "SR: bad"
    // stays whole. The size test keeps the look at the third character inside the text.
    if (text.compare(i, 2, L"SR") == 0 && i + 2 < text.size() && isMessageTagDigit(text[i + 2])) {
      i += 2;
      while (i < text.size() && isMessageTagDigit(text[i])) ++i;
      continue;
    }
    cleaned += text[i++];
  }
  return cleaned;
}

// The name of a binding map; std::out_of_range (the message a checked
// look-up gives) when it has none.
const std::wstring& datasetBindingName(const IDAGApi::StringProperties& binding) {
  const auto found = binding.find(L"name");
  if (found == binding.end()) throw std::out_of_range("invalid unordered_map<K, T> key");
  return found->second;
}

// The names of a stage's dataset bindings, looked up by hash: a stage may
// bind thousands of sources. A binding without a name fails every look-up
// that the bindings before it do not answer, as a scan in order would.
class BoundSourceNames {
 public:
  // Stops at the first binding without a name. Names after it are not stored, because an in-order
  // scan would have failed before reaching them.
  explicit BoundSourceNames(const std::vector<IDAGApi::StringProperties>& bindings) {
    for (const auto& binding : bindings) {
      if (!binding.contains(L"name")) {
        nameless_ = &binding;
        return;
      }
      names_.insert(datasetBindingName(binding));
    }
  }
  bool contains(const std::wstring& name) const {
    if (names_.contains(name)) return true;
    // This call throws, since the binding it is given has no name. It runs only after the stored
    // names gave no match, so an earlier binding with the wanted name still answers true.
    if (nameless_) datasetBindingName(*nameless_);
    return false;
  }

 private:
  std::unordered_set<std::wstring> names_;
  // Points into the vector passed to the constructor, which therefore has to outlive this object;
  // addStage owns that vector for the whole call.
  const IDAGApi::StringProperties* nameless_ = nullptr;
};

// A data source from the reader's seven texts: name, type, connection,
// selection, content, direction, used.
std::shared_ptr<DataSource> dataSourceFromTexts(const IDAGApi::TextList& texts) {
  auto source = std::make_shared<DataSource>();
  // A row shorter than seven texts gives empty text for the missing ones, so isUsed is then false.
  const auto text = [&texts](std::size_t i) { return i < texts.size() ? texts[i] : L""; };
  source->iName = text(0);
  source->iType = text(1);
  source->iConnection = text(2);
  source->iSelection = text(3);
  source->iContent = text(4);
  source->iDirection = text(5);
  source->isUsed = text(6) == L"true";
  source->isStageBinding = source->iType == L"stage";
  // A fitted model is recognised by type and content together: "json" with "json-model", or "xml"
  // with "pmml-model". Crossed pairs do not count.
  source->isFittedDMModel = (source->iType == L"json" && source->iContent == L"json-model") ||
                            (source->iType == L"xml" && source->iContent == L"pmml-model");
  return source;
}


}  // namespace

// Replaces the values of an earlier report; null location or message texts are stored as empty.
void IModeler::reportModelError(std::int32_t reportedErrorCount, std::int32_t,
                                std::int32_t reportedErrorCode,
                                std::int32_t reportedFirstDiagnosticType,
                                const wchar_t* locationText, const wchar_t* message) {
  errorCount = reportedErrorCount;
  errorCode = reportedErrorCode;
  firstDiagnosticType = reportedFirstDiagnosticType;
  errorLocation = locationText ? locationText : L"";
  errorMessage = cleanReaderMessage(message);
}

// Builds the stage completely before registering it. Each data source row goes one of three ways:
// a "fittedModel" row fills fittedModel, a row whose name is among the dataset bindings is
// dropped, and the others become data sources in their given order.
void IModeler::addStage(const std::wstring& name, const std::wstring& declaredType,
                        const std::wstring& sectionType, const TextList& parents, const TextRows&,
                        const TextRows& dataSources, std::vector<StringProperties> datasetBindings,
                        const TextList& resultsForBindings, const TextList& allResults,
                        std::int32_t solutionIndex, std::int32_t, std::int32_t) {
  auto stage = std::make_shared<Stage>();
  stage->name = name;
  stage->declaredType = declaredType;
  stage->sectionType = sectionType;
  stage->parents = parents;
  stage->resultsForBindings = resultsForBindings;
  stage->allResults = allResults;
  stage->solutionIndex = solutionIndex;
  // Built once for the whole loop, so each row costs a hash look-up instead of a scan. With a
  // nameless binding, the throw comes only when a row's name is not found among the names before
  // it.
  const BoundSourceNames bound(datasetBindings);
  for (const TextList& texts : dataSources) {
    const std::wstring sourceName = texts.empty() ? L"" : texts[0];
    // Such a row holds name, type and model name in that order. If a stage has several, the last
    // one stays. The test comes before the binding look-up, so a fitted model is kept even when a
    // binding has the same name.
    if (texts.size() > 1 && texts[1] == L"fittedModel") {
      auto fitted = std::make_shared<FittedModel>();
      fitted->iName = sourceName;
      fitted->iModelName = texts.size() > 2 ? texts[2] : L"";
      stage->fittedModel = std::move(fitted);
      continue;
    }
    if (bound.contains(sourceName)) continue;
    stage->dataSources.push_back(dataSourceFromTexts(texts));
  }
  // Reached only if no look-up threw, so a stage with a failing binding is not registered half
  // filled.
  appendStage(std::move(stage));
}

// A non-empty invokeModel later makes prepareNamedStage resolve a reusable model instead of asking
// the reader for the stage's text.
void IModeler::setStageModelInfo(const std::wstring& name, const std::wstring& invokeModel,
                                 const std::wstring&, const std::wstring& modelName,
                                 const std::wstring&, const std::wstring& recency, double) {
  const auto stage = findStage(name);
  if (!stage) return;
  stage->invokeModel = invokeModel;
  stage->modelName = modelName;
  stage->recency = recency;
}

void IModeler::setFlowName(const std::wstring& name, const std::wstring& responseFormatText,
                           const std::wstring&, const std::wstring&) {
  flowName = name;
  // The "standalone" response format keeps the results in the document.
  if (responseFormat == Vexaro::Kelvo::ResponseWithResults) return;
  // Any text other than exactly "standalone", the empty one included, selects the format without
  // results.
  responseFormat = responseFormatText == L"standalone" ? Vexaro::Kelvo::ResponseWithResults
                                                       : Vexaro::Kelvo::ResponseWithoutResults;
}

// Appends without looking for an existing parameter of the same name; setInputParameterDetails
// then fills in the first match.
void IModeler::addInputParameter(const std::wstring& stageName, const std::wstring&,
                                 const std::wstring&, const Vexaro::InlineRows& valueLists,
                                 const StringProperties& stringProperties) {
  const auto stage = findStage(stageName);
  if (!stage) return;
  auto parameter = std::make_shared<IInputParameter>();
  parameter->stringProperties = stringProperties;
  parameter->valueRows = valueLists;
  stage->inputParameters.push_back(std::move(parameter));
}

// Replaces the properties, column and row lists and values of the first parameter whose name
// matches without regard to case. Nothing is merged with what addInputParameter stored, and
// nothing changes when apply is false or no name matches.
void IModeler::setInputParameterDetails(
    const std::wstring& stageName, const std::wstring& parameterName, bool apply,
    const StringProperties& stringProperties, const NumberProperties& numberProperties,
    const Vexaro::InlineRows& valueLists, const TextList& indexColumns,
    const TextList& selectedColumns, const TextList& excludedColumns, const TextList& columnNames,
    const TextList& rowNames) {
  if (!apply) return;
  const auto stage = findStage(stageName);
  if (!stage) return;
  for (const auto& parameter : stage->inputParameters) {
    if (!sameIgnoringCase(parameter->getStringProperty(L"name"), parameterName)) continue;
    parameter->numberProperties = numberProperties;
    // This also replaces the "name" property that the look-up above reads, so later calls match
    // against the new name.
    parameter->stringProperties = stringProperties;
    parameter->selectedColumns = selectedColumns;
    parameter->excludedColumns = excludedColumns;
    parameter->indexColumns = indexColumns;
    parameter->columnNames = columnNames;
    parameter->rowNames = rowNames;
    parameter->valueRows = valueLists;
    return;
  }
}

}  // namespace DAG::Kelvo
