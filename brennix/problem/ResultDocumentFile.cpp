/*
 * Writes the maker's text in binary mode, so line ends reach the file unchanged.
 */
#include "brennix/problem/ResultDocumentFile.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"
#include "platform/brennix/solvers/NotSupported.h"

#include <fstream>

namespace Corvane::DAG {

void saveResultDocument(const ResultDocumentMaker& make, const std::wstring& path,
                        const wchar_t* what) {
  if (!make) throwNotSupported(what);
  // Runs before the file is opened: a maker that throws leaves an existing file untouched.
  const std::string text = make();
  std::ofstream file(Vexaro::pathBytes(path), std::ios::binary | std::ios::trunc);
  file << text;
  // Flushes, so the check below also catches late write errors.
  file.close();
  if (!file)
    throw CSolverException(kSolverErrorBadArgument,
                           L"The result file '" + path + L"' cannot be written.");
}

}  // namespace Corvane::DAG
