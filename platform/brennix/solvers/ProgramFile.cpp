/*
 * Turns a path into a named program: the extension picks the format, the file is checked to exist,
 * and the Clp engine module does the reading. A wrong extension, an unreadable file and a
 * malformed one each end as a CSolverException that names the path.
 */
#include "platform/brennix/solvers/NamedProgram.h"

#include "platform/brennix/solvers/CSolverException.h"
#include "platform/brennix/solvers/ProgramEngines.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>

namespace Corvane {
namespace {

bool endsWith(const std::wstring& path, const std::wstring& extension) {
  if (path.size() < extension.size()) return false;
  std::wstring tail = path.substr(path.size() - extension.size());
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return tail == extension;
}

}  // namespace

NamedProgram readProgramFile(const std::wstring& path) {
  const bool lp = endsWith(path, L".lp");
  if (!lp && !endsWith(path, L".mps"))
    throw CSolverException(
        kSolverErrorBadArgument,
        L"The file '" + path + L"' is neither a workbook nor an .lp or .mps program.");
  const std::filesystem::path file(path);
  std::error_code error;
  // With an error code passed in, a failed lookup gives false instead of throwing, so it ends in
  // the same message as a missing file or a directory.
  if (!std::filesystem::is_regular_file(file, error))
    throw CSolverException(kSolverErrorBadArgument, L"The file '" + path + L"' cannot be read.");
  NamedProgram named;
  std::wstring fault;
  switch (linearProgramEngine().readProgramFile(file.c_str(), lp, named, fault)) {
    case ProgramFileReading::read:
      return named;
    case ProgramFileReading::unreadable:
      throw CSolverException(kSolverErrorBadArgument, L"The file '" + path + L"' cannot be read.");
    case ProgramFileReading::malformed:
      break;
  }
  throw CSolverException(kSolverErrorBadArgument,
                         L"The file '" + path + (lp ? L"' is no LP file." : L"' is no MPS file.") +
                             (fault.empty() ? L"" : L" " + fault));
}

}  // namespace Corvane
