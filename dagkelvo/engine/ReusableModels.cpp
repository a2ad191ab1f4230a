// A stage that invokes a reusable model: the model the caller mapped to
// the stage's reference, checked against the stage's declared interface.

#include "dagkelvo/engine/ReusableModels.h"

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/ReusableModelInfo.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/StageRun.h"
#include "dagkelvo/engine/WorkbookPath.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "kelvomod/model/StrictJsonText.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <optional>

namespace DAG::Kelvo {

namespace {

// The text from its first "{" on, read as model text (names need no
// quotes, as model texts are written).
std::optional<web::json::value> documentFrom(const std::wstring& text) {
  // Whatever precedes the first brace is skipped, so a header line before the model does not
  // disturb parsing. A text without a brace gives no document, which interfacesCompatible turns
  // into false.
  const std::size_t brace = text.find(L'{');
  if (brace == std::wstring::npos) return std::nullopt;
  std::error_code error;
  web::json::value document =
      web::json::value::parse(Vexaro::toUtf8(kelvo::strictJsonText(text.substr(brace))), error);
  if (error) return std::nullopt;
  return document;
}

// Every member name of `from`'s section but "comment" is one of `to`'s.
bool namesContained(const web::json::value& from, const web::json::value& to) {
  // as_object throws on a value that is not an object, so sectionFits checks both sections before
  // it calls this.
  for (const auto& [name, value] : from.as_object()) {
    (void)value;
    if (name != U("comment") && !to.has_field(name)) return false;
  }
  return true;
}

// With bothWays the two name sets must be equal apart from "comment"; without it b may name fewer
// members than a. If a has outputs x and y and b only x, the one-way check passes, but a two-way
// check fails because y is not in b. Only names are compared, not the members' contents.
bool sectionFits(const web::json::value& a, const web::json::value& b, const char* key,
                 bool bothWays) {
  const utility::string_t name = utility::conversions::to_string_t(key);
  const bool inA = a.is_object() && a.has_field(name);
  const bool inB = b.is_object() && b.has_field(name);
  if (!inA && !inB) return true;
  if (inA != inB) return false;
  const web::json::value& sectionA = a.at(name);
  const web::json::value& sectionB = b.at(name);
  if (!sectionA.is_object() || !sectionB.is_object()) return false;
  return namesContained(sectionB, sectionA) && (!bothWays || namesContained(sectionA, sectionB));
}

}  // namespace

// Outputs are checked one way because a stage may use just some of the results that the model
// offers, while inputs and data sources must match exactly.
bool interfacesCompatible(const std::wstring& reusableInterface, const std::wstring& stageModel) {
  try {
    const std::optional<web::json::value> a = documentFrom(reusableInterface);
    const std::optional<web::json::value> b = documentFrom(stageModel);
    if (!a || !b) return false;
    return sectionFits(*a, *b, "inputParameters", true) &&
           sectionFits(*a, *b, "outputResults", false) &&
           sectionFits(*a, *b, "datasources", true);
  } catch (const std::exception&) {
    // An exception while reading or comparing counts as a mismatch, so the caller has a single
    // failure to handle.
    return false;
  }
}

// Fills run.modelRef from the caller's mapping, then generates that model's interface and compares
// it with the stage's own model text. The run record is already changed when a mismatch throws.
void IModeler::resolveReusableModel(StageRun& run) {
  const Vexaro::WString reference = run.stageRecord->invokeModel;
  const auto found = reusableModels.find(reference);
  if (found == reusableModels.end())
    throw UnableToLocateReusableModel(Vexaro::toUtf8(reference).c_str());
  const Vexaro::WString& reusable = found->second;
  // A null stage model becomes empty text, which has no brace and so ends in
  // InterfaceModelMismatch.
  const wchar_t* stageText = readerStageModel(run.stage);
  const std::wstring stageModel = stageText ? stageText : L"";
  Vexaro::WString reusableInterface;
  if (!workbookPartOf(reusable).empty()) {
    stageMetrics[run.stageKey].iKind = isLpMps ? L"LpMps" : L"Excel";
    const ReusableModelInfo parts(reference);
    run.modelRef = reusable;
    // The file comes from the mapping and just the worksheet from the reference: "M:B.xlsx!Sheet1"
    // mapped to "/data/B.xlsx" gives "/data/B.xlsx!Sheet1".
    if (!parts.iWorksheet.empty()) run.modelRef += L"!" + parts.iWorksheet;
    run.workbookMode = true;
    reusableInterface = generateInterface(run.modelRef, Vexaro::Kelvo::ModelFile, L"");
  } else {
    // The mapped value may be a file path or the model text itself; resolveModelText tells them
    // apart.
    run.modelRef = resolveModelText(reference, reusable);
    reusableInterface = generateInterface(run.modelRef, Vexaro::Kelvo::ModelText, L"");
  }
  if (!interfacesCompatible(reusableInterface, stageModel))
    throw InterfaceModelMismatch(Vexaro::toUtf8(run.stage).c_str(),
                                 Vexaro::toUtf8(reference).c_str());
}

}  // namespace DAG::Kelvo
