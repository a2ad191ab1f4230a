#include "brennix/problem/ResultDocumentFile.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"
#include "platform/brennix/solvers/NotSupported.h"
#include "platform/os/FileReplacement.h"

namespace Corvane::DAG {

void saveResultDocument(const ResultDocumentMaker& make, const std::wstring& path,
                        const wchar_t* what) {
  if (!make) throwNotSupported(what);
  if (platform::os::replaceFileContent(Vexaro::pathBytes(path), make()) != 0)
    throw CSolverException(kSolverErrorBadArgument,
                           L"The result file '" + path + L"' cannot be written.");
}

}  // namespace Corvane::DAG
