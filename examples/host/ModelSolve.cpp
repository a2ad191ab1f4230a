#include "examples/host/ModelSolve.h"

#include "examples/host/FailureDocument.h"
#include "examples/host/HostTracker.h"
#include "examples/host/Interrupts.h"
#include "examples/host/ProgressLine.h"
#include "examples/host/RunFiles.h"
#include "examples/host/WorkflowSolve.h"
#include "kelvomod/engine/Modeler.h"
#include "kelvomod/model/DataScienceText.h"
#include "kelvomod/model/ModelTextSyntax.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace kelvo::host {

void printDocument(const std::string& document, std::ostream& out) {
  out << document << '\n';
  out.flush();
}

namespace {

// A well-formed text of another kind than data science that its reader
// refuses (isStandaloneEngineModel said no) goes to that reader too, so that
// the refusal is its own (a key it does not know, a missing colon), not a
// data-science model's; a text that is not well formed stays with the
// data-science engine, which tells it as the syntax error it is.
bool isRefusedTextOfAnotherKind(const std::string& utf8) {
  if (holdsDataScienceWord(utf8)) return false;
  Context syntax;
  return checkModelTextSyntax(syntax, utf8);
}

}  // namespace

int solveModel(const SolveOptions& options, std::ostream& out, std::ostream& err) {
  if (usesWorkbookDrivers(options.model)) return solveWorkflowFile(options, out, err);
  bool workflowDrivers = false;
  {
    // The text is let go before the model is solved: the engine reads the
    // file itself, and a copy held here would stay for the whole run.
    Vexaro::WString text;
    try {
      text = Vexaro::Util::readFile(Vexaro::pathText(options.model));
    } catch (const std::exception&) {
      printCurrentException(options.model, out);
      return 1;
    }
    workflowDrivers = isWorkflowText(text) || isStandaloneEngineModel(options.model) ||
                      isRefusedTextOfAnotherKind(kelvo::toUtf8(text));
  }
  if (workflowDrivers) return solveWorkflowFile(options, out, err);
  if (options.usesWorkflowOnlyOptions()) {
    err << "kelvo: " << options.model
        << " is no workflow model: only --data, --out and --quiet apply\n";
    return 2;
  }
  const std::string data = dataFolderOf(options);
  return solveModelFile(options.model.c_str(), options.dataDirectory ? data.c_str() : nullptr, out,
                        err, options.quiet,
                        options.resultFile ? options.resultFile->c_str() : nullptr);
}

std::string withFileStatus(const std::string& document, const std::string& modelPath) {
  web::json::keep_object_element_order(true);
  web::json::value parsed;
  try {
    parsed = web::json::value::parse(document);
  } catch (const web::json::json_exception&) {
    return document;
  }
  if (!parsed.has_object_field("status")) return document;
  web::json::value& status = parsed.at("status");
  status[U("id")] = web::json::value::string(documentId(modelPath));
  // "Location: Line8; ..." of a model that could not be read.
  const std::string text =
      status.has_string_field("codeText") ? status.at("codeText").as_string() : std::string();
  const std::string prefix = "Location: Line";
  int line = 0;
  if (text.rfind(prefix, 0) == 0 && !status.has_field("line")) {
    const char* digits = text.c_str() + prefix.size();
    const auto [end, error] = std::from_chars(digits, text.c_str() + text.size(), line);
    if (error == std::errc() && end != digits && line > 0)
      status[U("line")] = web::json::value::number(line);
  }
  return parsed.serialize();
}

int solveModelFile(const char* modelPath, const char* dataDirectory, std::ostream& out,
                   std::ostream& err, bool quiet, const char* resultFile) {
  const std::filesystem::path model(modelPath);
  std::string dataPath;
  if (dataDirectory) {
    dataPath = dataDirectory;
  } else {
    dataPath = model.parent_path().string();
    if (dataPath.empty()) dataPath = ".";
  }
  try {
    ProgressLine line(quiet);
    HostActionTracker tracker(line);
    Vexaro::Kelvo::Modeler modeler;
    modeler.setModelSource(Vexaro::Kelvo::ModelFile)
        .setDataPath(Vexaro::pathText(dataPath))
        .setResourceID(Vexaro::pathText(model.stem().string()))
        .setProgressTracking(tracker);
    std::string document;
    // The engine writes the result file into the run's private folder; it
    // replaces the target only when the run is over, so a stopped run
    // leaves the earlier file as it was.
    std::optional<RunFiles> files;
    if (resultFile) {
      // The engine writes the result file itself and says nothing when it
      // cannot: the host reads the file back, so a missing one is told.
      files.emplace(modelPath, std::string(resultFile), std::nullopt);
      modeler.setResultFile(Vexaro::pathText(files->resultFile()));
      modeler.solve(Vexaro::pathText(modelPath));
      std::ifstream written(files->resultFile(), std::ios::binary);
      document.assign(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
    } else {
      document = kelvo::toUtf8(modeler.solveToString(Vexaro::pathText(modelPath)));
    }
    line.clear();
    if (interruptSignal() != 0) {
      err << "kelvo: stopped by a signal\n";
      return interruptedExitStatus();
    }
    if (files && !document.empty()) files->keep();
    if (document.empty()) {
      printDocument(failureDocument(modelPath, Vexaro::Kelvo::StatusException,
                                    std::string("Cannot write the result file '") + resultFile +
                                        "'."),
                    out);
      return 1;
    }
    const bool succeeded = modeler.getStatusCode() == Vexaro::Kelvo::StatusSuccess;
    printDocument(succeeded ? document : withFileStatus(document, modelPath), out);
    return succeeded ? 0 : 1;
  } catch (...) {
    printCurrentException(modelPath, out);
  }
  return 1;
}

}  // namespace kelvo::host
