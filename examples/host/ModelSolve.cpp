#include "examples/host/ModelSolve.h"

#include "examples/host/HostTracker.h"
#include "examples/host/Interrupts.h"
#include "examples/host/ProgressLine.h"
#include "examples/host/WorkflowSolve.h"
#include "kelvomod/engine/Modeler.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/FileText.h"

#include <exception>
#include <filesystem>
#include <string>

namespace kelvo::host {

void printDocument(const std::string& document, std::ostream& out) {
  out << document << '\n';
  out.flush();
}

int solveModel(const SolveOptions& options, std::ostream& out, std::ostream& err) {
  if (usesWorkbookDrivers(options.model)) return solveWorkflowFile(options, out, err);
  bool workflow = false;
  try {
    workflow = isWorkflowText(Vexaro::Util::readFile(fromUtf8(options.model)));
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
    return 1;
  }
  if (workflow || isStandaloneEngineModel(options.model))
    return solveWorkflowFile(options, out, err);
  if (options.usesWorkflowOptions()) {
    err << "kelvo: " << options.model << " is no workflow model: only --data applies\n";
    return 2;
  }
  const std::string data = dataFolderOf(options);
  return solveModelFile(options.model.c_str(), options.dataDirectory ? data.c_str() : nullptr, out,
                        err, options.quiet);
}

int solveModelFile(const char* modelPath, const char* dataDirectory, std::ostream& out,
                   std::ostream& err, bool quiet) {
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
        .setDataPath(fromUtf8(dataPath))
        .setResourceID(fromUtf8(model.stem().string()))
        .setProgressTracking(tracker);
    const std::wstring document = modeler.solveToString(fromUtf8(modelPath));
    line.clear();
    if (interruptSignal() != 0) {
      err << "kelvo: stopped by a signal\n";
      return interruptedExitStatus();
    }
    printDocument(toUtf8(document), out);
    return modeler.getStatusCode() == Vexaro::Kelvo::StatusSuccess ? 0 : 1;
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
  } catch (...) {
    err << "error: unknown failure\n";
  }
  return 1;
}

}  // namespace kelvo::host
