#include "examples/host/ModelSolve.h"

#include "kelvomod/engine/Modeler.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <exception>
#include <filesystem>
#include <string>

namespace kelvo::host {

int solveModelFile(const char* modelPath, const char* dataDirectory, std::ostream& out,
                   std::ostream& err) {
  const std::filesystem::path model(modelPath);
  std::string dataPath;
  if (dataDirectory) {
    dataPath = dataDirectory;
  } else {
    dataPath = model.parent_path().string();
    if (dataPath.empty()) dataPath = ".";
  }
  try {
    Vexaro::Kelvo::Modeler modeler;
    modeler.setModelSource(Vexaro::Kelvo::ModelFile)
        .setDataPath(fromUtf8(dataPath))
        .setResourceID(fromUtf8(model.stem().string()));
    const std::wstring document = modeler.solveToString(fromUtf8(modelPath));
    out << toUtf8(document) << '\n';
    out.flush();
    return modeler.getStatusCode() == Vexaro::Kelvo::StatusSuccess ? 0 : 1;
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
  } catch (...) {
    err << "error: unknown failure\n";
  }
  return 1;
}

}  // namespace kelvo::host
