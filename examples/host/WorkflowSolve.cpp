#include "examples/host/WorkflowSolve.h"

#include "dagkelvo/engine/Modeler.h"
#include "dagkelvo/model/FlowHeader.h"
#include "examples/host/FailureDocument.h"
#include "examples/host/HostTracker.h"
#include "examples/host/Interrupts.h"
#include "examples/host/ModelSolve.h"
#include "examples/host/ProgressLine.h"
#include "examples/host/RunFiles.h"
#include "kelvomod/runtime/ModelTextUtf8.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/ZipPackage.h"

#include <cpprest/json.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>

namespace kelvo::host {

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes;
  // Read in blocks: a result document may hold millions of bytes.
  char block[1 << 16];
  while (file.read(block, sizeof block) || file.gcount() > 0)
    bytes.append(block, static_cast<std::size_t>(file.gcount()));
  return bytes;
}

bool isJsonDocument(const std::string& path) {
  try {
    web::json::value::parse(fileBytes(path));
    return true;
  } catch (const web::json::json_exception&) {
    return false;
  }
}

void applyOptions(const SolveOptions& options, const RunFiles& files,
                  DAG::Kelvo::Modeler& modeler) {
  modeler.setModel(Vexaro::pathText(options.model))
      .setModelSource(Vexaro::Kelvo::ModelFile)
      .setDataPath(Vexaro::pathText(dataFolderOf(options)))
      .setResourceID(Vexaro::pathText(std::filesystem::path(options.model).stem().string()))
      .setResultJSONFile(Vexaro::pathText(files.resultFile()))
      .setKeepIntermediateResults(options.keepIntermediateResults);
  for (const std::string& parameter : options.parameters) {
    const std::size_t equals = parameter.find('=');
    modeler.setInputParam(fromUtf8(parameter.substr(0, equals)),
                          fromUtf8(parameter.substr(equals + 1)));
  }
  for (const std::string& reusable : options.reusableModels) {
    const std::size_t equals = reusable.find('=');
    modeler.setReusableModel(fromUtf8(reusable.substr(0, equals)),
                             fromUtf8(reusable.substr(equals + 1)));
  }
  if (!options.stagesToSkip.empty()) {
    Vexaro::StringVector stages;
    for (const std::string& stage : options.stagesToSkip) stages.push_back(fromUtf8(stage));
    modeler.setStagesToSkip(stages);
  }
  if (options.reuse) modeler.setExistingResultJSONFile(Vexaro::pathText(*options.reuse));
  if (options.reuseDatabase) modeler.setExistingResultDBFile(Vexaro::pathText(*options.reuseDatabase));
  if (files.resultDatabase()) {
    modeler.setResultDBFile(Vexaro::pathText(*files.resultDatabase()))
        .setResultDataStorage(Vexaro::Kelvo::StorageDatabase);
  }
}

// The text of the document's first member, the "status" object, found by
// a scan that follows its strings and brackets (the document itself may be
// large: only its status is read); empty when the document does not start
// with one.
std::string statusText(const std::string& document) {
  const std::string start = "{\"status\":";
  if (document.rfind(start, 0) != 0) return {};
  int depth = 0;
  bool inString = false;
  for (std::size_t i = start.size(); i < document.size(); ++i) {
    const char c = document[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return document.substr(start.size(), i + 1 - start.size());
    }
  }
  return {};
}

// 0 when the document's "status" has "success" true, else 1.
int successCode(const std::string& document) {
  try {
    return web::json::value::parse(statusText(document)).at("success").as_bool() ? 0 : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

// Sets the modeler up from the options, runs it, puts the files it wrote in
// place and prints the document this run wrote; the exit status is that of
// statusOf for the document.
int runWorkflowFile(const SolveOptions& options,
                    const std::function<void(DAG::Kelvo::Modeler&)>& run,
                    const std::function<int(const std::string&)>& statusOf, std::ostream& out,
                    std::ostream& err) {
  try {
    RunFiles files(options.model, options.resultFile, options.resultDatabase);
    std::wstring statusMessage;
    {
      // The modeler lets go of the files it wrote before they are moved.
      ProgressLine line(options.quiet);
      HostTracker tracker(line);
      DAG::Kelvo::Modeler modeler;
      applyOptions(options, files, modeler);
      modeler.setWorkflowTracker(tracker);
      run(modeler);
      statusMessage = modeler.getStatusMessage();
    }
    // A stopped run leaves the files of earlier runs as they were.
    if (interruptSignal() != 0) {
      err << "kelvo: stopped by a signal; no result was kept\n";
      return interruptedExitStatus();
    }
    const std::string document = fileBytes(files.resultFile());
    if (document.empty()) {
      printDocument(failureDocument(options.model, Vexaro::Kelvo::StatusException,
                                    toUtf8(statusMessage)),
                    out);
      return 1;
    }
    files.keep();
    printDocument(document, out);
    return statusOf(document) == 0 ? 0 : 1;
  } catch (...) {
    printCurrentException(options.model, out);
  }
  return 1;
}

}  // namespace

bool isWorkflowText(const std::wstring& text) {
  const std::string modelText = encodeModelText(text);
  HeaderCursor cursor(modelText);
  std::int32_t firstLine = 0;
  std::int32_t lastLine = 0;
  FlowRecord flow;
  HeaderResult result = HeaderResult::ok;
  readFlowHeader(cursor, firstLine, lastLine, flow, result);
  return !flow.flowName.empty() || result == HeaderResult::missingComma;
}

bool isWorkbookFile(const std::string& path) {
  std::string start(64, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  return Vexaro::Xlsx::startsAsZipArchive(start) || path.ends_with(".xlsx");
}

bool usesWorkbookDrivers(const std::string& path) {
  // A program's extension as the workflow modeler tells it: exact, lower
  // case.
  const std::string extension = std::filesystem::path(path).extension().string();
  return isWorkbookFile(path) || extension == ".lp" || extension == ".mps";
}

bool isStandaloneEngineModel(const std::string& path) {
  try {
    DAG::Kelvo::Modeler modeler;
    modeler.setModel(Vexaro::pathText(path)).setModelSource(Vexaro::Kelvo::ModelFile);
    if (!modeler.isStandalone()) return false;
    const std::wstring type = modeler.getModelInformation().iType;
    return type == L"optimization" || type == L"simulation" || type == L"calculation" ||
           type == L"decision";
  } catch (const std::exception&) {
    return false;
  }
}

int solveWorkflowFile(const SolveOptions& options, std::ostream& out, std::ostream& err) {
  const bool workbookDrivers = usesWorkbookDrivers(options.model);
  return runWorkflowFile(options, [&](DAG::Kelvo::Modeler& modeler) {
    if (workbookDrivers) {
      modeler.solveExcelOrLPMPS(options.stage ? fromUtf8(*options.stage) : std::wstring());
    } else if (options.stage) {
      modeler.solve(fromUtf8(*options.stage));
    } else {
      modeler.solve();
    }
  }, successCode, out, err);
}

int diagnoseWorkflowFile(const SolveOptions& options, bool verbose, std::ostream& out,
                         std::ostream& err) {
  const bool workbookDrivers = usesWorkbookDrivers(options.model);
  return runWorkflowFile(options, [&](DAG::Kelvo::Modeler& modeler) {
    modeler.setDiagnosticVerboseFormat(verbose);
    if (workbookDrivers) {
      modeler.diagnoseExcelOrLPMPS(options.stage ? fromUtf8(*options.stage) : std::wstring());
    } else if (options.stage) {
      modeler.diagnose(fromUtf8(*options.stage));
    } else {
      modeler.diagnose();
    }
  }, successCode, out, err);
}

int printStoredResult(const std::string& path, const std::string& name, std::ostream& out,
                      std::ostream& err) {
  try {
    const std::string result =
        kelvo::toUtf8(DAG::Kelvo::Modeler::getResultAsJSON(Vexaro::pathText(path), fromUtf8(name)));
    // A result database answers null for a name it does not hold.
    if (result == "null") {
      err << "error: " << path << " holds no result " << name << '\n';
      return 1;
    }
    printDocument(result, out);
    return 0;
  } catch (const web::json::json_exception&) {
    // The JSON library's own texts ("Key not found", a parse position) say
    // less than which of the two went wrong.
    if (isJsonDocument(path))
      err << "error: " << path << " holds no result " << name << '\n';
    else
      err << "error: " << path << " is neither a result database nor a result document\n";
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace kelvo::host
