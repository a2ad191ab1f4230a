#pragma once
// A program with the names of its variables, constraints and objective, as
// built from a model or read from an .lp or .mps file.

#include "platform/brennix/solvers/BoundedProgram.h"

#include <string>
#include <vector>

namespace Corvane {

struct NamedProgram {
  BoundedProgram program;
  std::vector<std::wstring> variableNames;
  std::vector<std::wstring> rowNames;
  // A constraint function's value is its row's activity plus its shift;
  // empty: no shifts.
  std::vector<double> rowShift;
  std::wstring objectiveName;
  bool maximize = false;  // the program minimises the negated objective
};

// The program of an .lp or .mps file (by its extension, any case). Throws
// CSolverException when the file cannot be read or is no such program, and
// for a file of any other name. (A workbook is told by its bytes before.)
NamedProgram readProgramFile(const std::wstring& path);

}  // namespace Corvane
