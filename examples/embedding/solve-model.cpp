// solve-model MODEL_FILE: solves a data-science model with the Kelvo engine
// and prints its result document. The data files are looked for in the
// model's folder; the document's "id" is the file's stem.
#include "kelvomod/engine/Modeler.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Kelvo's texts are wide; files and the terminal take UTF-8.
std::wstring widen(const std::string& text) { return std::filesystem::path(text).wstring(); }
std::string narrow(const std::wstring& text) { return std::filesystem::path(text).string(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: solve-model MODEL_FILE\n";
    return 2;
  }
  const std::filesystem::path model = std::filesystem::absolute(argv[1]);
  try {
    Vexaro::Kelvo::Modeler modeler;
    modeler.setModelSource(Vexaro::Kelvo::ModelFile)
        .setDataPath(model.parent_path().wstring())
        .setResourceID(model.stem().wstring());
    const std::wstring document = modeler.solveToString(widen(model.string()));
    std::cout << narrow(document) << '\n';
    return modeler.getStatusCode() == Vexaro::Kelvo::StatusSuccess ? 0 : 1;
  } catch (const std::exception& e) {
    // A data file that cannot be read leaves the engine as an exception.
    std::cerr << "solve-model: " << e.what() << '\n';
    return 1;
  }
}
