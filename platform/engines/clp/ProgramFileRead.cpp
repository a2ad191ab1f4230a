// Programs read from .lp and .mps files by CoinUtils' readers.
#include "platform/engines/clp/ClpSolves.h"

#include <CoinLpIO.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinMpsIO.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Corvane::ClpEngine {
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

ProgramFileReading readProgramFile(const char* file, bool lp, NamedProgram& named) {
  CoinMessageHandler quiet;
  quiet.setLogLevel(0);
  if (lp) {
    CoinLpIO reader;
    reader.passInMessageHandler(&quiet);
    // Read from the open file, which the reader closes: by name it would
    // look for other names.
    FILE* input = std::fopen(file, "r");
    if (!input) return ProgramFileReading::unreadable;
    try {
      reader.readLp(input);
    } catch (const CoinError&) {
      return ProgramFileReading::malformed;
    }
    named = programOf(reader, reader.getInfinity());
    named.objectiveName = widen(reader.getObjName());
    named.program.constant = -reader.objectiveOffset();
    // The reader negates a maximum's objective.
    named.maximize = reader.wasMaximization();
    return ProgramFileReading::read;
  }
  CoinMpsIO reader;
  reader.passInMessageHandler(&quiet);
  if (reader.readMps(file, "") != 0) return ProgramFileReading::malformed;
  named = programOf(reader, reader.getInfinity());
  named.objectiveName = widen(reader.getObjectiveName());
  named.program.constant = -reader.objectiveOffset();
  return ProgramFileReading::read;
}

}  // namespace Corvane::ClpEngine
