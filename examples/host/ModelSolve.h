#pragma once
// `kelvo solve`: a data-science model file solved by a Modeler, its result
// document printed on one line.

#include <ostream>

namespace kelvo::host {

// Solves the model file with the data folder dataDirectory (null: the
// model's own folder) and the file's stem as the resource id; prints the
// document to out. Exit status 0 when the document reports success, else
// 1; an exception leaving the run prints "error: MESSAGE" to err, status 1.
int solveModelFile(const char* modelPath, const char* dataDirectory, std::ostream& out,
                   std::ostream& err);

}  // namespace kelvo::host
