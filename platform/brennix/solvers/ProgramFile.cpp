#include "platform/brennix/solvers/NamedProgram.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <CoinLpIO.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinMpsIO.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <limits>

namespace Corvane {
namespace {

double fromCoin(double v, double infinity) {
  if (v >= infinity) return std::numeric_limits<double>::infinity();
  if (v <= -infinity) return -std::numeric_limits<double>::infinity();
  return v;
}

std::wstring widen(const char* text) {
  std::wstring wide;
  for (const char* c = text ? text : ""; *c; ++c) wide.push_back(static_cast<unsigned char>(*c));
  return wide;
}

bool endsWith(const std::wstring& path, const std::wstring& extension) {
  if (path.size() < extension.size()) return false;
  std::wstring tail = path.substr(path.size() - extension.size());
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return tail == extension;
}

// The program of a reader with CoinMpsIO's and CoinLpIO's accessors.
template <typename Reader>
NamedProgram programOf(const Reader& reader, double infinity) {
  NamedProgram named;
  BoundedProgram& p = named.program;
  const int n = reader.getNumCols();
  const int m = reader.getNumRows();
  p.variables = n;
  const double* objective = reader.getObjCoefficients();
  for (int j = 0; j < n; ++j) {
    p.lower.push_back(fromCoin(reader.getColLower()[j], infinity));
    p.upper.push_back(fromCoin(reader.getColUpper()[j], infinity));
    p.integer.push_back(reader.isInteger(j));
    p.objective.push_back(objective[j]);
    named.variableNames.push_back(widen(reader.columnName(j)));
  }
  p.rows.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(n), 0.0);
  const CoinPackedMatrix& matrix = *reader.getMatrixByRow();
  for (int i = 0; i < m; ++i) {
    const CoinShallowPackedVector row = matrix.getVector(i);
    for (int k = 0; k < row.getNumElements(); ++k)
      p.rows[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) +
             static_cast<std::size_t>(row.getIndices()[k])] = row.getElements()[k];
    p.rowLower.push_back(fromCoin(reader.getRowLower()[i], infinity));
    p.rowUpper.push_back(fromCoin(reader.getRowUpper()[i], infinity));
    named.rowNames.push_back(widen(reader.rowName(i)));
  }
  return named;
}

}  // namespace

NamedProgram readProgramFile(const std::wstring& path) {
  const bool lp = endsWith(path, L".lp");
  if (!lp && !endsWith(path, L".mps"))
    throw CSolverException(kSolverErrorBadArgument,
                           L"The file '" + path + L"' is neither a workbook nor an .lp or .mps program.");
  const std::filesystem::path file(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw CSolverException(kSolverErrorBadArgument, L"The file '" + path + L"' cannot be read.");
  CoinMessageHandler quiet;
  quiet.setLogLevel(0);
  if (lp) {
    CoinLpIO reader;
    reader.passInMessageHandler(&quiet);
    // Read from the open file, which the reader closes: by name it would
    // look for other names.
    FILE* input = std::fopen(file.c_str(), "r");
    if (!input)
      throw CSolverException(kSolverErrorBadArgument, L"The file '" + path + L"' cannot be read.");
    try {
      reader.readLp(input);
    } catch (const CoinError&) {
      throw CSolverException(kSolverErrorBadArgument, L"The file '" + path + L"' is no LP file.");
    }
    NamedProgram named = programOf(reader, reader.getInfinity());
    named.objectiveName = widen(reader.getObjName());
    named.program.constant = -reader.objectiveOffset();
    // The reader negates a maximum's objective.
    named.maximize = reader.wasMaximization();
    return named;
  }
  CoinMpsIO reader;
  reader.passInMessageHandler(&quiet);
  if (reader.readMps(file.string().c_str(), "") != 0)
    throw CSolverException(kSolverErrorBadArgument, L"The file '" + path + L"' is no MPS file.");
  NamedProgram named = programOf(reader, reader.getInfinity());
  named.objectiveName = widen(reader.getObjectiveName());
  named.program.constant = -reader.objectiveOffset();
  return named;
}

}  // namespace Corvane
